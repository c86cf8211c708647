// What the equation engines ask of a model class, stated once.
//
// A model class must have the fields that its equation operations keep
// between calls (PROTOCOL_EQUATION_FIELDS gives them; the skeleton's class
// body holds them):
//   groupBase      the last group handed out before the model's own groups
//   localEqnCount  the rows SetUpEquations registered
//   localNzCount   the nonzeros JacPattern registered
//
// It may declare, each read only here:
//   static constexpr bool kFrameLookups = true;
//       reach every array element of SetUpEquations and JacPattern through
//       the frame's forwarders, AsArrayBase then FindElement or FindElement2,
//       at each occurrence; otherwise the model asks the array's Find
//       itself, as Residuals and Jacobian always do.
//   static constexpr bool kFrameMath = true;
//       the derivative rules take the square of a quotient's factor and the
//       factor of abs from the frame's Square and Sign.
//   static constexpr bool kContainsGroupFirst = true;
//       Residuals and Jacobian ask ContainsGroup of every group, 0 included,
//       before anything else; otherwise only of a group other than 0.
//   static constexpr bool kSetUpTestsParent = true;
//       SetUpEquations tests parentOverride; the object declares the same
//       equations whatever it holds.
//   static constexpr bool kThenConditionsFirst = true;
//       Jacobian evaluates the condition of a statement nested in a
//       then-branch wherever it evaluates the enclosing statement's own,
//       whether that branch is active or not; otherwise a condition only
//       where its branch is active (protocol::DerivativeWalk).
//   static constexpr bool kTreesOnly = true;
//       the equations exist only as the trees that JacPattern records: the
//       families have no residual and derivative entry points, and Residuals
//       and Jacobian answer 0 at once.
//   void derivativeMessage(const char* message);
//       receives the messages of the derivative rules; otherwise they go to
//       the host through SuPrint with code 0.
#pragma once

#include <concepts>

namespace protocol {

template <class Model>
concept EquationModel = requires(Model& model) {
  { model.groupBase } -> std::same_as<int&>;
  { model.localEqnCount } -> std::same_as<long long&>;
  { model.localNzCount } -> std::same_as<long long&>;
};

// Each declaration above, read as false where the class does not make it.
#define PROTOCOL_MODEL_DECLARES(function, name)                  \
  template <class Model>                                          \
  constexpr bool function() {                                     \
    if constexpr (requires { Model::name; }) return Model::name; \
    else return false;                                            \
  }
PROTOCOL_MODEL_DECLARES(frameLookups, kFrameLookups)
PROTOCOL_MODEL_DECLARES(frameMath, kFrameMath)
PROTOCOL_MODEL_DECLARES(containsGroupFirst, kContainsGroupFirst)
PROTOCOL_MODEL_DECLARES(setUpTestsParent, kSetUpTestsParent)
PROTOCOL_MODEL_DECLARES(thenConditionsFirst, kThenConditionsFirst)
PROTOCOL_MODEL_DECLARES(treesOnly, kTreesOnly)
#undef PROTOCOL_MODEL_DECLARES

template <class Model>
concept OwnDerivativeMessages = requires(Model& model, const char* message) { model.derivativeMessage(message); };

}  // namespace protocol

// The fields of an equation model (see above), zero before the first call.
#define PROTOCOL_EQUATION_FIELDS   \
  int groupBase = 0;               \
  long long localEqnCount = 0;     \
  long long localNzCount = 0;
