/*
 * Evaluates recorded prefix-token expression trees and rebuilds the model's nested conditional
 * statements from the recorded equations. Tree parses one token vector recursively into a node
 * array, children before parents. While parsing, it computes each node's value at the variables'
 * current values, a running bound on that value's rounding error, and an FNV-1a fingerprint of the
 * sides and signs it meets. Its derive method then walks down from the root, carrying a product of
 * factors to each variable leaf. RecordedEquations' constructor nests statements into then- and
 * else-branches using the pattern marks, and maps rows to top-level statements and pattern entries
 * to rows and variables. Its residuals and jacobian methods visit only the branch whose condition
 * is nonzero, building a fresh Tree for each equation they reach.
 */
#include "recorded_equations.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "zelvox/operations.h"

namespace host {

namespace {

using zelvox::TreeToken;

namespace op = zelvox::operations;

// Stands for "no finite bound", for example a divisor whose error interval reaches zero.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A bound on the error of c = op(a, b) computed in floating point from
// operands that carry errors of at most ea and eb: how far the exact
// operation moves when its operands move that far, plus the rounding of the
// operation itself (half a unit of the last place for the arithmetic and
// the square root, which round correctly, a unit for the library's other
// functions, and the spacing of the smallest numbers where the result
// underflows).
double roundingOf(int code, double a, double ea, double b, double eb, double c) {
  // A non-finite result has no finite bound, and this keeps inf or NaN out of the arithmetic
  // below.
  if (!std::isfinite(c)) return kInfinity;
  // Half a relative unit of the last place plus the smallest subnormal, which covers underflow;
  // for c = 1.0 this is about 1.11e-16.
  const double own = 0.5 * DBL_EPSILON * std::fabs(c) + DBL_TRUE_MIN;
  // One unit of the last place, for functions that need not round correctly.
  const double library = 2.0 * own;
  switch (code) {
    case EOp_Identity:
    // Both pass their operand's error through unchanged and add no rounding, since neither moves
    // further than its operand.
    case EOp_Abs: return ea;
    case EOp_Max:
    // The result is one of the operands, so it moves no more than the larger of the two errors.
    case EOp_Min: return std::max(ea, eb);
    case EOp_Add:
    case EOp_Subtract: return ea + eb + own;
    // (a+da)(b+db) - ab expands to a·db + b·da + da·db; for a=2, ea=0.1, b=3, eb=0.2 this gives
    // 0.4+0.3+0.02 = 0.72 plus own.
    case EOp_Multiply: return std::fabs(a) * eb + std::fabs(b) * ea + ea * eb + own;
    // (a+e)² - a² = 2ae + e², bounded with |a|.
    case EOp_Square: return (2.0 * std::fabs(a) + ea) * ea + own;
    case EOp_Divide:
      // The divisor's interval includes zero, so the quotient is unbounded.
      if (std::fabs(b) <= eb) return kInfinity;
      // (a+da)/(b+db) - a/b = (da - c·db)/(b+db), and |b+db| is at least |b|-eb; for a=1, ea=0,
      // b=2, eb=0.5, c=0.5 this is 0.25/1.5 ≈ 0.167.
      return (ea + std::fabs(c) * eb) / (std::fabs(b) - eb) + own;
    case EOp_Sqrt:
      // An exact operand leaves only the rounding of the root itself.
      if (ea == 0.0) return own;
      // sqrt(a) - sqrt(a-ea) = ea/(sqrt(a)+sqrt(a-ea)), with c as sqrt(a), capped by sqrt(ea),
      // which bounds the root's change over any interval of width ea; for a=4, ea=0.01 this is
      // 0.01/(1.9975+2) ≈ 0.0025.
      return std::min(ea / (std::sqrt(std::max(a - ea, 0.0)) + c), std::sqrt(ea)) + own;
    // exp(a+ea) - exp(a) = c·(e^ea - 1); expm1 keeps precision when ea is tiny.
    case EOp_Exp: return c * std::expm1(ea) + library;
    case EOp_Log:
    case EOp_Log10: {
      if (ea == 0.0) return library;
      // The operand's interval reaches zero or below, where the logarithm is unbounded.
      if (a <= ea) return kInfinity;
      // The larger change of the concave logarithm is on the low side, log(a) - log(a-ea); for
      // a=10, ea=1 it is -log1p(-0.1) ≈ 0.105.
      const double spread = -std::log1p(-ea / a);
      // A base-10 logarithm divides the natural spread by ln 10.
      return (code == EOp_Log ? spread : spread / std::log(10.0)) + library;
    }
    case EOp_Power: {
      // Exact operands leave only the library's rounding.
      if (ea == 0.0 && eb == 0.0) return library;
      // For a zero base, the error is the largest value of ea raised to any exponent in [b-eb,
      // b+eb].
      if (a == 0.0) {
        // That needs every exponent in the range to be positive; otherwise the power is unbounded
        // near zero.
        if (b <= eb) return kInfinity;
        // For example, ea=0.01, b=2, eb=0 gives 1e-4.
        return std::max(std::pow(ea, b - eb), std::pow(ea, b + eb)) + library;
      }
      // A negative base has a value only at a whole exponent, which must be exact.
      if (std::fabs(a) <= ea || (a < 0.0 && eb > 0.0)) return kInfinity;
      // This bounds the change of ln|c| = b·ln|a|: the change of ln|a| is at most ea/(|a|-ea), and
      // the exponent's error adds ln|a|·eb. For a=2, ea=0.1, b=3, eb=0 it is 0.3/1.9 ≈ 0.158.
      const double relative = std::fabs(b) * ea / (std::fabs(a) - ea) + std::fabs(std::log(std::fabs(a))) * eb;
      // expm1 turns that bound on the change of the logarithm into an absolute error; with c=8
      // this is 8·0.171 ≈ 1.37.
      return std::fabs(c) * std::expm1(relative) + library;
    }
    default: return 0.0;  // comparisons and logic: exact 1.0 or 0.0
  }
}

// The side an Abs, Max or Min node takes, as its derivative rule reads it.
bool sideOf(int code, double a, double b) {
  // At a tie, Abs counts zero as the nonnegative side, and Max and Min both count it as true.
  switch (code) {
    case EOp_Abs: return a >= 0.0;
    case EOp_Max: return b - a <= 0.0;
    default: return a - b <= 0.0;  // Min
  }
}

// A recorded tree with its nodes' values, for the derivative walk.
class Tree {
 public:
  // The Tree keeps a reference to tokens, so it must not outlive them; the whole vector must form
  // exactly one tree.
  explicit Tree(const std::vector<TreeToken>& tokens) : tokens_(tokens) {
    std::size_t at = 0;
    root_ = parse(at);
    if (at != tokens.size()) throw std::runtime_error("a recorded tree has tokens after its end");
  }

  // The root is pushed last, so root_ is the last node's index.
  double value() const { return nodes_[static_cast<std::size_t>(root_)].value; }
  double rounding() const { return nodes_[static_cast<std::size_t>(root_)].rounding; }
  std::uint64_t sides() const { return sides_; }

  // Values that are inf or NaN are ignored, so a tree of only such values gives 0.0.
  double magnitude() const {
    double largest = 0.0;
    for (const auto& node : nodes_)
      if (std::isfinite(node.value)) largest = std::max(largest, std::fabs(node.value));
    return largest;
  }

  // The outer factor starts at 1.0; one entry is appended per variable leaf reached, in token
  // order.
  template <class Report>
  void derive(std::vector<double>& out, Report& report) const {
    derive(root_, 1.0, out, report);
  }

 private:
  // The a and b fields are indices into nodes_, and -1 where there is no such operand; token
  // points into tokens_.
  struct Node {
    const TreeToken* token;
    int a = -1;
    int b = -1;
    double value = 0.0;
    double rounding = 0.0;  // bound on the error of value
    // Marks that a variable leaf lies somewhere beneath; derive skips subtrees without one.
    bool variables = false;
  };

  // Reads one node in prefix order, advancing at past it and its operands, and returns its index;
  // operands are pushed first, so their indices are smaller than their parent's.
  int parse(std::size_t& at) {
    // The tokens ran out while an operator still expected operands.
    if (at >= tokens_.size()) throw std::runtime_error("a recorded tree ends early");
    const TreeToken& token = tokens_[at++];
    Node node{&token};
    switch (token.kind) {
      case TreeToken::Real:
      case TreeToken::Integer: node.value = token.real; break;
      case TreeToken::Variable:
        // The variable's value is read at parse time, so each Tree is a snapshot of the current
        // values.
        node.value = token.variable->CurrentReal();
        node.variables = true;
        break;
      case TreeToken::Op: {
        if (!op::known(token.code))
          throw std::runtime_error("a recorded tree holds the unknown operation #" + std::to_string(token.code));
        node.a = parse(at);
        const Node& a = nodes_[static_cast<std::size_t>(node.a)];
        node.variables = a.variables;
        // These are copied now because parsing b pushes onto nodes_, which may reallocate and
        // leave the reference a dangling.
        const double av = a.value, ea = a.rounding;
        double bv = 0.0, eb = 0.0;
        if (op::operands(token.code) == 1) {
          node.value = op::value(token.code, av, 0.0);
        } else {
          // This flag is copied before parsing b for the same reason.
          const bool avar = a.variables;
          node.b = parse(at);
          const Node& b = nodes_[static_cast<std::size_t>(node.b)];
          bv = b.value;
          eb = b.rounding;
          node.variables = avar || b.variables;
          // The right operand is still parsed to consume its tokens, but when the left decides And
          // or Or, the result ignores bv.
          if (token.code == EOp_And && av == 0.0) node.value = 0.0;
          else if (token.code == EOp_Or && av != 0.0) node.value = 1.0;
          else node.value = op::value(token.code, av, bv);
        }
        // Comparisons and logic fall to the default case, which gives 0.
        node.rounding = roundingOf(token.code, av, ea, bv, eb, node.value);
        // The fingerprint depends on the order of these notes, which is the post-order of the
        // nodes.
        if (token.code == EOp_Abs || token.code == EOp_Max || token.code == EOp_Min) note(sideOf(token.code, av, bv) ? 2u : 1u);
        // A divisor's sign, and a negative power's base's: where it changes,
        // the function has a pole between the two points.
        if (token.code == EOp_Divide) note(signOf(bv));
        if (token.code == EOp_Power && bv < 0.0) note(signOf(av));
        break;
      }
    }
    // Pushed only after its operands, which keeps the post-order.
    nodes_.push_back(node);
    return static_cast<int>(nodes_.size() - 1);
  }

  // One step of the fingerprint of sides (FNV-1a).
  void note(std::uint64_t side) { sides_ = (sides_ ^ side) * 0x100000001b3ull; }
  // The codes 4, 5 and 6 differ from the sides 1 and 2, and zero or NaN takes 6, so a sign never
  // feeds the same step value as a side.
  static std::uint64_t signOf(double value) { return value > 0.0 ? 4u : value < 0.0 ? 5u : 6u; }

  // The outer factor is the product of the factors from the root down to this node; reaching a
  // variable leaf appends it as that leaf's entry.
  template <class Report>
  void derive(int index, double outer, std::vector<double>& out, Report& report) const {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    // A subtree with no variables adds no entries and needs no factors.
    if (!node.variables) return;
    if (node.token->kind == TreeToken::Variable) {
      out.push_back(outer);
      return;
    }
    const int code = node.token->code;
    if (op::isCondition(code)) return;  // conditions have no entries
    const Node& a = nodes_[static_cast<std::size_t>(node.a)];
    if (op::operands(code) == 1) {
      // op::factorA takes the operand values and the outer factor; what it returns becomes the
      // outer factor for operand a.
      derive(node.a, op::factorA(code, a.value, 0.0, outer, report), out, report);
      return;
    }
    const Node& b = nodes_[static_cast<std::size_t>(node.b)];
    // Operand a is walked before b, matching the token order of the variable leaves, so the k-th
    // entry of out is the k-th variable token.
    if (a.variables) derive(node.a, op::factorA(code, a.value, b.value, outer, report), out, report);
    if (b.variables) derive(node.b, op::factorB(code, a.value, b.value, outer, report), out, report);
  }

  // A reference to the caller's vector, so each Tree lives only inside the call that builds it.
  const std::vector<TreeToken>& tokens_;
  std::vector<Node> nodes_;
  int root_ = -1;
  // The 64-bit FNV-1a offset basis, from which every note step starts.
  std::uint64_t sides_ = 0xcbf29ce484222325ull;
};

}  // namespace

// Each of these three builds a fresh Tree, so the result reflects the variables' values at the
// time of the call.
double RecordedEquations::value(const std::vector<TreeToken>& tokens) { return Tree(tokens).value(); }

double RecordedEquations::magnitude(const std::vector<TreeToken>& tokens) { return Tree(tokens).magnitude(); }

RecordedEquations::Value RecordedEquations::evaluate(const std::vector<TreeToken>& tokens) {
  const Tree tree(tokens);
  return {tree.value(), tree.rounding(), tree.sides()};
}

// Depth-first: the statement's own record first, which is the condition record for a conditional,
// then the then-branch, then the else-branch.
template <class Visit>
void RecordedEquations::Statement::forEachRecord(Visit&& visit) const {
  visit(*record);
  for (const auto* branch : {&then_, &else_})
    for (const auto& s : *branch) s.forEachRecord(visit);
}

// The row is the raw equationIndex, not offset by counterBase; a conditional takes the minimum
// over both branches, and INT_MAX when both are empty.
int RecordedEquations::Statement::firstRow() const {
  if (!condition) return record->equationIndex;
  int first = INT_MAX;
  for (const auto* branch : {&then_, &else_})
    for (const auto& s : *branch) first = std::min(first, s.firstRow());
  return first;
}

// Rebuilds the statements from the order in which JacPattern registered them:
// an equation is a statement; a branch mark followed by a condition closes
// the then-branch (the statements since the condition's first equation) and
// opens the else-branch, which the next mark not followed by a condition closes.
RecordedEquations::RecordedEquations(const zelvox::ModelState& state, int counterBase) : counterBase_(counterBase) {
  const auto& records = state.expressions;
  const auto& marks = state.patternMarks;
  // A stack of the bodies that receive new statements: the bottom is the top level, and each
  // conditional pushes its else-branch.
  std::vector<std::vector<Statement>*> open{&statements_};
  std::size_t mark = 0;
  int lastRow = -1;
  // Consumes every mark placed before record beforeRecord. The last such mark, when a condition
  // record follows it, ends a then-branch and returns true. Every other mark pops one open
  // else-branch, never the top level. For example, two marks before a condition: the first pops,
  // and the second returns true.
  auto closeBranches = [&](std::size_t beforeRecord) {
    while (mark < marks.size() && marks[mark].afterRecords == beforeRecord) {
      ++mark;
      const bool thenEnds = beforeRecord < records.size() && records[beforeRecord].condition &&
                            !(mark < marks.size() && marks[mark].afterRecords == beforeRecord);
      if (thenEnds) return true;
      if (open.size() > 1) open.pop_back();
    }
    return false;
  };
  // The loop runs one step past the last record so that marks after it still close branches.
  for (std::size_t r = 0; r <= records.size(); ++r) {
    const bool conditionFollows = closeBranches(r);
    if (r == records.size()) break;
    const auto& record = records[r];
    if (!record.condition) {
      Statement s;
      s.record = &record;
      open.back()->push_back(std::move(s));
      lastRow = std::max(lastRow, record.equationIndex);
      continue;
    }
    // A condition record must be preceded by a mark that ends its then-branch.
    if (!conditionFollows) throw std::runtime_error("a condition without the end of its then-branch");
    std::vector<Statement>& body = *open.back();
    Statement conditional;
    conditional.record = &record;
    conditional.condition = true;
    std::size_t first = body.size();
    while (first > 0 && body[first - 1].firstRow() >= record.firstEquation) --first;
    conditional.then_.assign(std::make_move_iterator(body.begin() + static_cast<long>(first)),
                             std::make_move_iterator(body.end()));
    body.erase(body.begin() + static_cast<long>(first), body.end());
    body.push_back(std::move(conditional));
    // This pointer into body stays valid because statements go only to open.back(), so body
    // receives nothing more until this else-branch is popped.
    open.push_back(&body.back().else_);
  }
  // Rows run from counterBase to the largest equation row; for counterBase 10 and lastRow 14 that
  // is 5 rows, or 0 with no equations.
  rows_ = lastRow < counterBase ? 0 : lastRow - counterBase + 1;
  statementOfRow_.assign(static_cast<std::size_t>(rows_), -1);
  // Rows in both branches of a conditional map to that conditional's top-level index; rows that no
  // equation names stay -1.
  for (std::size_t k = 0; k < statements_.size(); ++k)
    statements_[k].forEachRecord([&](const zelvox::ExpressionRecord& record) {
      const int row = record.equationIndex - counterBase;
      if (!record.condition && row >= 0 && row < rows_) statementOfRow_[static_cast<std::size_t>(row)] = static_cast<int>(k);
    });
  entries_ = state.patternEntries;
  entryRows_.assign(static_cast<std::size_t>(entries_), -1);
  entryVariables_.assign(static_cast<std::size_t>(entries_), nullptr);
  // Each equation's variable tokens take consecutive pattern positions from patternOffset, in
  // token order, the same order derive produces; positions at or past entries_ are dropped.
  for (const auto& record : records) {
    if (record.condition) continue;
    long long at = record.patternOffset;
    for (const auto& token : record.tokens)
      if (token.kind == TreeToken::Variable && at < entries_) {
        entryRows_[static_cast<std::size_t>(at)] = record.equationIndex - counterBase;
        entryVariables_[static_cast<std::size_t>(at)] = token.variable;
        ++at;
      }
  }
}

template <class Visit>
void RecordedEquations::walk(const Statement& s, Visit& visit) const {
  if (!s.condition) {
    visit(*s.record);
    return;
  }
  // The condition is evaluated now, at the current values; any nonzero value, NaN included, takes
  // the then-branch.
  for (const auto& inner : value(s.record->tokens) != 0.0 ? s.then_ : s.else_) walk(inner, visit);
}

template <class Visit>
void RecordedEquations::walk(const std::vector<Statement>& body, Visit& visit) const {
  for (const auto& s : body) walk(s, visit);
}

void RecordedEquations::evaluateInto(const zelvox::ExpressionRecord& record, Evaluation& into) const {
  const int row = record.equationIndex - counterBase_;
  // Rows outside the counted range are ignored.
  if (row < 0 || row >= rows_) return;
  const auto r = static_cast<std::size_t>(row);
  const Value result = evaluate(record.tokens);
  into.residuals[r] = result.value;
  into.active[r] = &record;
  into.rounding[r] = result.rounding;
  into.sides[r] = result.sides;
}

// Rows that no visited equation writes keep a NaN residual, a null active record, a NaN rounding
// and a sides value of 0: rows of inactive branches, and rows that no equation names.
RecordedEquations::Evaluation RecordedEquations::residuals() const {
  Evaluation result;
  const auto rows = static_cast<std::size_t>(rows_);
  result.residuals.assign(rows, std::nan(""));
  result.active.assign(rows, nullptr);
  result.rounding.assign(rows, std::nan(""));
  result.sides.assign(rows, 0);
  auto visit = [&](const zelvox::ExpressionRecord& record) { evaluateInto(record, result); };
  walk(statements_, visit);
  return result;
}

// Each k must index statements_, and into must already hold rows_ slots, as an Evaluation from
// residuals() does.
void RecordedEquations::residuals(const std::vector<int>& which, Evaluation& into) const {
  auto visit = [&](const zelvox::ExpressionRecord& record) { evaluateInto(record, into); };
  for (const int k : which) walk(statements_[static_cast<std::size_t>(k)], visit);
}

// Entries of equations in inactive branches are never visited and keep 0.0; out is reused across
// equations.
std::vector<double> RecordedEquations::jacobian(std::vector<std::string>* messages) const {
  std::vector<double> entries(static_cast<std::size_t>(entries_), 0.0);
  auto report = [&](const char* message) {
    if (messages) messages->emplace_back(message);
  };
  std::vector<double> out;
  auto visit = [&](const zelvox::ExpressionRecord& record) {
    out.clear();
    Tree(record.tokens).derive(out, report);
    for (std::size_t k = 0; k < out.size(); ++k) {
      // The k-th derivative of an equation belongs to pattern position patternOffset + k.
      const long long at = record.patternOffset + static_cast<long long>(k);
      if (at < entries_) entries[static_cast<std::size_t>(at)] = out[k];
    }
  };
  walk(statements_, visit);
  return entries;
}

}  // namespace host
