// Driving one model object through the host protocol, as the host application does.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugin.h"
#include "recorded_equations.h"
#include "text.h"
#include "zelvox/inspect.h"

namespace host {

class Session {
 public:
  // Loads the plug-in, hands it the host's message sink and options handler
  // where it takes them, and creates the model object. Messages from the
  // plug-in go to `messages`, one line each.
  Session(const std::string& nameOrPath, std::ostream& messages);
  ~Session();

  Plugin& plugin() { return *plugin_; }
  QX_ModelType& model() { return *model_; }
  // Releases the host's reference to the model object; what its release
  // throws comes out as a PluginError. A session whose model is still held
  // when it ends releases it then, and an exception goes unreported.
  void releaseModel();

  // SetDims, then ExecuteAssignments. When the second index-set pass gave a
  // set another range than the first pass (a range sized by a parameter that
  // the statements themselves assign), some elements did not exist when their
  // statements ran: the host applies the defaults once more, as it does after
  // any change of dimension. Returns the number of rounds (1 or 2).
  int applyDefaults();
  // Distinct statement numbers of the last round of assignments, ascending.
  const std::vector<int>& statements() const { return statements_; }
  int assignmentResult() const { return assignmentResult_; }

  // SetUpEquations, then JacPattern into a pattern buffer of the host's.
  // Returns false when either reports failure (a negative result), with the
  // reason: the operation, its result and the plug-in's messages of the call.
  bool setUpEquations(std::string& why);
  int structureResult() const { return structureResult_; }
  int patternResult() const { return patternResult_; }
  int counterBase() const { return counterBase_; }
  // Pattern entries that JacPattern appended (how far it moved its pointer).
  long long patternAdvance() const { return patternAdvance_; }
  int groupBase() const { return groupBase_; }
  // The equations as the host recorded them; valid after setUpEquations.
  const RecordedEquations& recorded() const { return *recorded_; }
  // Residuals and Jacobian of the model itself for all groups (group 0, from
  // position 0); `computed` is false for a model that leaves evaluation to the
  // host (it answers 0 at once).
  std::vector<double> compiledResiduals(bool& computed);
  std::vector<double> compiledJacobian(bool& computed, std::vector<std::string>* messages);

  // While set, the plug-in's message lines are collected here instead of printed.
  void captureMessages(std::vector<std::string>* lines);

  // Applies NAME=VALUE (NAME, NAME(k) or NAME(i,j), with as many indices as
  // the array has) to a real variable or integer parameter; throws
  // PluginError with a one-line reason otherwise. A real value too small for
  // a double is the value it rounds to; one too large is out of range. A
  // value is a finite number; `nan` and `inf` are values too only where the
  // caller says Any (to reach the branches a model takes for them).
  enum class Values { Any, Finite };
  void set(const std::string& assignment, Values values = Values::Finite);

  // Runs the model's script `name` as a host starts a model from its "init"
  // script: each line "Me.<element>.value = <value>" sets a real variable or
  // integer parameter (the element named as in the properties, case ignored:
  // NAME, NAME(k) or NAME(i,j)) or one of the host's own properties
  // ComponentList and UserNotes (a text in double quotes); the command lines
  // DisableIncrementalUpdate and EnableIncrementalUpdate change nothing here.
  // Every line is checked before any is applied: a line that cannot be
  // applied throws PluginError naming the line, and nothing changes.
  void runScript(const std::string& name);
  // The host properties that a script gave a text, in the order first given.
  const std::vector<std::pair<std::string, std::string>>& hostProperties() const { return hostProperties_; }

  // The registered properties in registration order.
  std::vector<QX_Containable*> properties() const;
  // Finds a property or element by NAME or NAME(k) / NAME(i,j); null when
  // none. The name's case counts unless `anyCase`.
  QX_Containable* find(const std::string& name, bool anyCase = false) const;

 private:
  class Sink;
  class Handler;
  // Message lines held back, handed to the sink as if they came now.
  void printMessages(const std::vector<std::string>& lines);
  std::unique_ptr<Sink> sink_;
  std::unique_ptr<Handler> handler_;
  std::unique_ptr<Plugin> plugin_;
  ModelPtr model_;
  std::vector<int> statements_;
  int assignmentResult_ = 0;
  int structureResult_ = 0;
  int patternResult_ = 0;
  int counterBase_ = 0;
  int groupBase_ = 0;
  long long patternAdvance_ = 0;
  std::vector<long long> pattern_;
  std::unique_ptr<RecordedEquations> recorded_;
  std::vector<std::pair<std::string, std::string>> hostProperties_;
};

}  // namespace host
