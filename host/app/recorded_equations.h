// The host's evaluation of the equations a model registered as expression
// trees: the statements rebuilt from the recorded equations, conditions and
// branch marks, their residuals by row and their derivative entries by
// position in the pattern. This is how a model that has only trees is
// evaluated, and the reference the compiled residuals and derivatives of the
// other models are checked against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zelvox/inspect.h"

namespace host {

class RecordedEquations {
 public:
  // `counterBase` is the equation counter the generic model's JacPattern returned.
  RecordedEquations(const zelvox::ModelState& state, int counterBase);

  int rows() const { return rows_; }
  long long entries() const { return entries_; }

  struct Evaluation {
    std::vector<double> residuals;                         // by row
    std::vector<const zelvox::ExpressionRecord*> active;  // the equation that gives each row
    std::vector<double> rounding;                          // by row: see Value::rounding
    std::vector<std::uint64_t> sides;                      // by row: see Value::sides
  };
  Evaluation residuals() const;
  // Evaluates only the top-level statements `which` (indices of
  // statementOfRow) into `into`, which holds one slot per row: the rows of
  // other statements keep what they held.
  void residuals(const std::vector<int>& which, Evaluation& into) const;
  // The top-level statement that gives each row: a perturbation of a
  // variable changes only the rows of the statements that name it.
  const std::vector<int>& statementOfRow() const { return statementOfRow_; }
  // One value per pattern entry; the entries of inactive branches are 0.0.
  // Messages of the derivative rules are appended to `messages`.
  std::vector<double> jacobian(std::vector<std::string>* messages) const;
  // The row of each pattern entry, and the variable behind it.
  const std::vector<int>& entryRows() const { return entryRows_; }
  const std::vector<QX_VarParam*>& entryVariables() const { return entryVariables_; }

  // Value of a recorded tree at the current values.
  static double value(const std::vector<zelvox::TreeToken>& tokens);
  // The value with what a judge of derivatives by differences needs to know
  // of it: a bound on the rounding error it carries (a running bound, node by
  // node, from the values the tree actually combines, so a large divisor adds
  // nothing and a cancellation of large terms adds their rounding), and the
  // sides that its Abs, Max and Min nodes take with the signs of its divisors
  // and of the bases of its negative powers, as one fingerprint: where it
  // changes, the function has a kink or a pole between the two points.
  struct Value {
    double value = 0.0;
    double rounding = 0.0;
    std::uint64_t sides = 0;
  };
  static Value evaluate(const std::vector<zelvox::TreeToken>& tokens);
  // The largest magnitude among the finite values of a tree's nodes: the
  // scale of the rounding error in its value.
  static double magnitude(const std::vector<zelvox::TreeToken>& tokens);

 private:
  struct Statement {
    const zelvox::ExpressionRecord* record = nullptr;
    bool condition = false;
    std::vector<Statement> then_;
    std::vector<Statement> else_;
    int firstRow() const;
    template <class Visit>
    void forEachRecord(Visit&& visit) const;
  };
  template <class Visit>
  void walk(const std::vector<Statement>& body, Visit& visit) const;
  void evaluateInto(const zelvox::ExpressionRecord& record, Evaluation& into) const;
  template <class Visit>
  void walk(const Statement& statement, Visit& visit) const;

  int counterBase_;
  int rows_ = 0;
  long long entries_ = 0;
  std::vector<Statement> statements_;
  std::vector<int> entryRows_;
  std::vector<QX_VarParam*> entryVariables_;
  std::vector<int> statementOfRow_;
};

}  // namespace host
