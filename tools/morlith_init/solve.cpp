/*
 * Finds values for the unknowns that bring the model's residual rows to zero. System binds the
 * session's recorded equations to the caller's unknowns and gives each unknown a column. It maps
 * every recorded derivative entry to one of those columns, and it reads residuals and derivatives
 * through the model's own Residuals and Jacobian calls. solve first runs newton on the whole
 * system from the current values. If that fails, it restores the start values, orders the rows
 * into blocks with dataFlowBlocks, solves each block with solveBlock while the other unknowns stay
 * put, and runs newton on the whole system again.
 */
#include "solve.h"

#include <Eigen/Sparse>
#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <unordered_map>

#include "unwritten.h"

namespace morlith_init {

namespace {

using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using Vector = Eigen::VectorXd;

// Derivative entries of inactive branches are not written: the buffer is
// filled beforehand with the host's mark of a slot not written.
using host::isUnwritten;
using host::unwritten;

// Keeps references to the session, the unknowns and the recorded equations, so all three must
// outlive it; the column of an unknown is its position in the caller's vector.
class System {
 public:
  System(host::Session& session, const std::vector<QX_REALVARIABLE*>& unknowns)
      : session_(session), unknowns_(unknowns), recorded_(session.recorded()) {
    rows_ = recorded_.rows();
    // The system must be square, one row per unknown, or the Newton matrix could not be factored;
    // with 5 rows and 4 unknowns construction throws.
    if (static_cast<std::size_t>(rows_) != unknowns.size())
      throw std::runtime_error(std::to_string(rows_) + " rows for " + std::to_string(unknowns.size()) + " unknowns");
    for (std::size_t c = 0; c < unknowns.size(); ++c) column_[static_cast<QX_VarParam*>(unknowns[c])] = static_cast<int>(c);
    const auto& variables = recorded_.entryVariables();
    // An entry whose variable is not an unknown, such as a fixed input, keeps column -1 and is
    // left out of both the derivatives and the structure.
    entryColumn_.resize(variables.size(), -1);
    for (std::size_t k = 0; k < variables.size(); ++k)
      if (auto it = column_.find(variables[k]); it != column_.end()) entryColumn_[k] = it->second;
  }

  int rows() const { return rows_; }
  std::string name(int c) const { return zelvox::displayName(*unknowns_[static_cast<std::size_t>(c)]); }

  Vector values() const {
    Vector x(rows_);
    for (int c = 0; c < rows_; ++c) x[c] = unknowns_[static_cast<std::size_t>(c)]->CurrentValue();
    return x;
  }
  void setValues(const Vector& x) {
    for (int c = 0; c < rows_; ++c) unknowns_[static_cast<std::size_t>(c)]->SetCurrentValue(x[c]);
  }
  void setValue(int c, double value) { unknowns_[static_cast<std::size_t>(c)]->SetCurrentValue(value); }
  double value(int c) const { return unknowns_[static_cast<std::size_t>(c)]->CurrentValue(); }

  Vector residuals() {
    // Filled with NaN so that a row the model does not write reads as not finite; the end the
    // model returns must equal the row count, or the call throws.
    std::vector<double> buffer(static_cast<std::size_t>(rows_) + 1, std::nan(""));
    const int end = session_.model().Residuals(buffer.data(), 0, 0);
    if (end != rows_) throw std::runtime_error("Residuals returned " + std::to_string(end));
    return Eigen::Map<Vector>(buffer.data(), rows_);
  }

  // The derivatives of the active branches, as (row, column, value) of the unknowns.
  std::vector<Eigen::Triplet<double>> jacobian() {
    const auto& rowsOf = recorded_.entryRows();
    // Every slot starts as the host's unwritten mark, so entries of inactive branches can be told
    // apart from written zeros and dropped.
    std::vector<double> buffer(rowsOf.size() + 1, unwritten());
    std::vector<std::string> messages;
    // Messages the model issues while computing derivatives go into this local list, which is
    // discarded when the method returns.
    session_.captureMessages(&messages);
    const int end = session_.model().Jacobian(buffer.data(), 0, 0);
    session_.captureMessages(nullptr);
    if (end != static_cast<int>(rowsOf.size())) throw std::runtime_error("Jacobian returned " + std::to_string(end));
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(rowsOf.size());
    // An entry is kept only when it belongs to an unknown, has a row of its own and was written by
    // this call.
    for (std::size_t k = 0; k < rowsOf.size(); ++k)
      if (entryColumn_[k] >= 0 && rowsOf[k] >= 0 && !isUnwritten(buffer[k]))
        entries.emplace_back(rowsOf[k], entryColumn_[k], buffer[k]);
    return entries;
  }

  // The unknowns each row names in any branch.
  std::vector<std::vector<int>> structure() const {
    // Unlike jacobian, this takes every recorded entry whatever branch is active, and each row's
    // list is sorted and deduplicated, so a row naming an unknown twice lists it once.
    std::vector<std::vector<int>> columns(static_cast<std::size_t>(rows_));
    const auto& rowsOf = recorded_.entryRows();
    for (std::size_t k = 0; k < rowsOf.size(); ++k)
      if (entryColumn_[k] >= 0 && rowsOf[k] >= 0) columns[static_cast<std::size_t>(rowsOf[k])].push_back(entryColumn_[k]);
    for (auto& list : columns) {
      std::sort(list.begin(), list.end());
      list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return columns;
  }

 private:
  host::Session& session_;
  const std::vector<QX_REALVARIABLE*>& unknowns_;
  const host::RecordedEquations& recorded_;
  int rows_ = 0;
  // Maps each unknown to its column; entryColumn_ applies it to each recorded derivative entry
  // once, at construction.
  std::unordered_map<const QX_VarParam*, int> column_;
  std::vector<int> entryColumn_;
};

// Each residual is divided by the larger of 1 and its active record's magnitude: 2e-12 in a row of
// magnitude 100 scales to 2e-14, in a row of magnitude 0.5 it stays 2e-12; a row with no active
// record is divided by 1.
double largestScaled(host::Session& session, const Vector& residuals) {
  const auto evaluation = session.recorded().residuals();
  double largest = 0.0;
  for (int r = 0; r < residuals.size(); ++r) {
    const auto* record = evaluation.active[static_cast<std::size_t>(r)];
    const double magnitude = record ? host::RecordedEquations::magnitude(record->tokens) : 0.0;
    const double scaled = std::fabs(residuals[r]) / std::max(1.0, magnitude);
    if (!(scaled <= largest)) largest = scaled;  // a NaN wins
  }
  return largest;
}

// Newton on the whole system from the current values. Converged when every
// row is within kTolerance of zero relative to its magnitude; a step that
// leads to values that are not finite is halved.
constexpr double kTolerance = 1e-13;

// iterations ends as the number of Newton steps taken; false is returned, with why set, when the
// scaled residual is not finite, the limit is reached, the matrix is singular or no step is
// accepted.
bool newton(System& system, host::Session& session, int limit, int& iterations, std::string& why, std::ostream& log) {
  Eigen::SparseLU<SparseMatrix, Eigen::COLAMDOrdering<int>> lu;
  for (iterations = 0;; ++iterations) {
    Vector f = system.residuals();
    const double scaled = largestScaled(session, f);
    log << "  newton " << iterations << ": largest scaled residual " << scaled << '\n';
    if (scaled <= kTolerance) return true;
    // The limit is tested after convergence, so with a limit of 40 the values after the fortieth
    // step are still checked.
    if (!std::isfinite(scaled) || iterations == limit) {
      why = std::isfinite(scaled) ? "not converged in " + std::to_string(limit) + " iterations" : "values not finite";
      return false;
    }
    const auto entries = system.jacobian();
    SparseMatrix j(system.rows(), system.rows());
    j.setFromTriplets(entries.begin(), entries.end());
    lu.compute(j);
    if (lu.info() != Eigen::Success) {
      log << "  the derivatives are singular: " << lu.lastErrorMessage() << '\n';
      // Counts the nonzero derivatives of each column and logs at most ten unknowns that have none
      // in any row.
      std::vector<int> entriesOf(static_cast<std::size_t>(system.rows()), 0);
      for (const auto& e : entries) entriesOf[static_cast<std::size_t>(e.col())] += e.value() != 0.0;
      int shown = 0;
      for (int c = 0; c < system.rows() && shown < 10; ++c)
        if (!entriesOf[static_cast<std::size_t>(c)]) log << "    no derivative by " << system.name(c) << '\n', ++shown;
      why = "singular derivatives";
      return false;
    }
    // Solves J·dx = −f for the full Newton step.
    const Vector dx = lu.solve(-f);
    const Vector x = system.values();
    // The full step where it brings the residuals down, else the first of
    // its halves that does.
    const double before = f.norm();
    double step = 1.0;
    // The step runs 1, 1/2, 1/4 and so on. After 40 halvings any finite norm is accepted even if
    // it grew, so the values are restored and the run fails only when halvings 40 to 60 all give
    // non-finite residuals.
    for (int halvings = 0;; ++halvings, step /= 2) {
      system.setValues(x + step * dx);
      const double after = system.residuals().norm();
      if (after < before || (halvings >= 40 && std::isfinite(after))) break;
      if (halvings == 60) {
        system.setValues(x);
        why = "no step brings the residuals down";
        log << "  " << why << '\n';
        return false;
      }
    }
  }
}

// Rows matched to unknowns (a maximum matching by augmenting paths), then the
// strongly connected blocks of "row needs the row that gives its unknown", in
// the order in which they can be solved.
std::vector<std::vector<int>> dataFlowBlocks(const std::vector<std::vector<int>>& columns,
                                            std::vector<int>& columnOf, std::ostream& log) {
  // columns[r] lists the unknowns row r names; rowOf and columnOf hold the matching both ways, and
  // columnOf goes back to the caller for solveBlock.
  const int n = static_cast<int>(columns.size());
  std::vector<int> rowOf(static_cast<std::size_t>(n), -1);
  columnOf.assign(static_cast<std::size_t>(n), -1);
  // Marks a column as visited in the current augmenting search; each search stamps with its own
  // row number, so no reset between searches is needed.
  std::vector<int> seen(static_cast<std::size_t>(n), -1);
  // Cheap matches first, then augmenting paths for the rest.
  for (int r = 0; r < n; ++r)
    for (int c : columns[static_cast<std::size_t>(r)])
      if (rowOf[static_cast<std::size_t>(c)] < 0) {
        rowOf[static_cast<std::size_t>(c)] = r;
        columnOf[static_cast<std::size_t>(r)] = c;
        break;
      }
  // Gives row r a column: a free column is taken at once, a taken one only if its holder can move
  // to another column it names. Example: row 0 holds column 0 and row 1 names only column 0; row 1
  // gets column 0 only if row 0 can move.
  std::function<bool(int, int)> augment = [&](int r, int stamp) {
    for (int c : columns[static_cast<std::size_t>(r)]) {
      if (seen[static_cast<std::size_t>(c)] == stamp) continue;
      seen[static_cast<std::size_t>(c)] = stamp;
      const int other = rowOf[static_cast<std::size_t>(c)];
      if (other < 0 || augment(other, stamp)) {
        rowOf[static_cast<std::size_t>(c)] = r;
        columnOf[static_cast<std::size_t>(r)] = c;
        return true;
      }
    }
    return false;
  };
  int unmatched = 0;
  for (int r = 0; r < n; ++r)
    if (columnOf[static_cast<std::size_t>(r)] < 0 && !augment(r, r)) ++unmatched;
  // A row left without a column means the rows cannot each be solved for an unknown of their own,
  // so the ordering stops here.
  if (unmatched) throw std::runtime_error(std::to_string(unmatched) + " rows have no unknown of their own");
  log << "  every row matched to an unknown\n";

  // Tarjan: a block is closed after every block it needs, so the blocks come
  // out in the order of solving.
  std::vector<int> index(static_cast<std::size_t>(n), -1), low(static_cast<std::size_t>(n), 0), stack;
  std::vector<char> onStack(static_cast<std::size_t>(n), 0);
  std::vector<std::vector<int>> blocks;
  int counter = 0;
  // Edges run from row r to the row matched to each column r names; r's own column is skipped.
  std::function<void(int)> visit = [&](int r) {
    index[static_cast<std::size_t>(r)] = low[static_cast<std::size_t>(r)] = counter++;
    stack.push_back(r);
    onStack[static_cast<std::size_t>(r)] = 1;
    for (int c : columns[static_cast<std::size_t>(r)]) {
      const int next = rowOf[static_cast<std::size_t>(c)];
      if (next == r) continue;
      if (index[static_cast<std::size_t>(next)] < 0) {
        visit(next);
        low[static_cast<std::size_t>(r)] = std::min(low[static_cast<std::size_t>(r)], low[static_cast<std::size_t>(next)]);
      } else if (onStack[static_cast<std::size_t>(next)]) {
        low[static_cast<std::size_t>(r)] = std::min(low[static_cast<std::size_t>(r)], index[static_cast<std::size_t>(next)]);
      }
    }
    // r roots a block when nothing reached from it leads back to an earlier row still on the
    // stack; the stack down to r is then the block.
    if (low[static_cast<std::size_t>(r)] == index[static_cast<std::size_t>(r)]) {
      std::vector<int> block;
      int member;
      do {
        member = stack.back();
        stack.pop_back();
        onStack[static_cast<std::size_t>(member)] = 0;
        block.push_back(member);
      } while (member != r);
      // Sorted, so that a block's local indices follow row order.
      std::sort(block.begin(), block.end());
      blocks.push_back(std::move(block));
    }
  };
  for (int r = 0; r < n; ++r)
    if (index[static_cast<std::size_t>(r)] < 0) visit(r);
  return blocks;
}

// Newton on one block's rows for the block's unknowns, the rest held.
void solveBlock(System& system, const std::vector<int>& block, const std::vector<int>& columnOfRow,
                std::vector<int>& localOfRow, std::ostream& log) {
  // localOfRow must be all -1 on entry. It maps the block's rows to local indices during the call
  // and is reset at the end, so one vector serves every block.
  std::vector<int> blockColumns;
  for (std::size_t k = 0; k < block.size(); ++k) {
    localOfRow[static_cast<std::size_t>(block[k])] = static_cast<int>(k);
    blockColumns.push_back(columnOfRow[static_cast<std::size_t>(block[k])]);
  }
  std::unordered_map<int, int> localOfColumn;
  for (std::size_t k = 0; k < blockColumns.size(); ++k) localOfColumn[blockColumns[k]] = static_cast<int>(k);
  const int size = static_cast<int>(block.size());
  Eigen::SparseLU<SparseMatrix, Eigen::COLAMDOrdering<int>> lu;
  // At most 60 iterations. The loop also ends on exactly zero residuals, a singular or non-finite
  // step, a step no halving accepts, or a step too small to matter; none of these is a failure to
  // the caller.
  for (int iteration = 0; iteration < 60; ++iteration) {
    const Vector all = system.residuals();
    Vector f(size);
    for (int k = 0; k < size; ++k) f[k] = all[block[static_cast<std::size_t>(k)]];
    if (f.cwiseAbs().maxCoeff() == 0.0) break;
    std::vector<Eigen::Triplet<double>> entries;
    // The full derivatives are cut down to the block's rows and to the columns matched to them;
    // derivatives by other unknowns are dropped, since those unknowns are held.
    for (const auto& e : system.jacobian()) {
      const int row = localOfRow[static_cast<std::size_t>(e.row())];
      if (row < 0) continue;
      if (auto it = localOfColumn.find(e.col()); it != localOfColumn.end()) entries.emplace_back(row, it->second, e.value());
    }
    SparseMatrix j(size, size);
    j.setFromTriplets(entries.begin(), entries.end());
    lu.compute(j);
    if (lu.info() != Eigen::Success) {
      log << "  block at row " << block.front() << " (" << size << " rows, " << system.name(blockColumns.front())
          << "): singular derivatives\n";
      break;
    }
    const Vector dx = lu.solve(-f);
    if (!dx.allFinite()) break;
    Vector x(size);
    for (int k = 0; k < size; ++k) x[k] = system.value(blockColumns[static_cast<std::size_t>(k)]);
    // The full step where it brings the block's residuals down, else the
    // first of its halves that does (a reciprocal, say, started far from its
    // root would otherwise throw Newton off).
    const double before = f.norm();
    double step = 1.0;
    bool stuck = false;
    for (int halvings = 0;; ++halvings, step /= 2) {
      for (int k = 0; k < size; ++k) system.setValue(blockColumns[static_cast<std::size_t>(k)], x[k] + step * dx[k]);
      const Vector next = system.residuals();
      double after = 0.0;
      // Only the block's rows count toward the norm that is compared with before.
      for (int r : block) after += next[r] * next[r];
      if (std::sqrt(after) < before || (halvings >= 40 && std::isfinite(after))) break;
      if (halvings == 60) {
        for (int k = 0; k < size; ++k) system.setValue(blockColumns[static_cast<std::size_t>(k)], x[k]);
        log << "  block at row " << block.front() << " (" << size << " rows, " << system.name(blockColumns.front())
            << "): no step brings its residuals down\n";
        stuck = true;
        break;
      }
    }
    if (stuck) break;
    bool small = true;
    // A value of 300 stops once its step is at most 3e-13; values below 1 in magnitude use the
    // absolute bound 1e-15.
    for (int k = 0; k < size; ++k) small = small && std::fabs(step * dx[k]) <= 1e-15 * std::max(1.0, std::fabs(x[k]));
    if (small) break;
  }
  for (int r : block) localOfRow[static_cast<std::size_t>(r)] = -1;
  const Vector after = system.residuals();
  double worst = 0.0;
  // Any non-finite residual makes worst infinite; a worst above 1e-9 is only logged, and the
  // whole-system Newton in solve has the last word.
  for (int r : block) worst = std::isfinite(after[r]) ? std::max(worst, std::fabs(after[r])) : INFINITY;
  if (!(worst <= 1e-9))
    log << "  block at row " << block.front() << " (" << size << " rows, " << system.name(blockColumns.front())
        << ") left at a residual of " << worst << '\n';
}

}  // namespace

// Reads the residuals through the session's compiledResiduals rather than through System, so it
// needs no unknowns; scaled follows largestScaled, and largest is the plain largest absolute
// residual.
void residualFigures(host::Session& session, double& scaled, double& largest) {
  bool computed = false;
  const auto values = session.compiledResiduals(computed);
  if (!computed) throw std::runtime_error("the model computes no residuals");
  const Vector f = Eigen::Map<const Vector>(values.data(), static_cast<Eigen::Index>(values.size()));
  scaled = largestScaled(session, f);
  largest = f.cwiseAbs().maxCoeff();
}

SolveReport solve(host::Session& session, const std::vector<QX_REALVARIABLE*>& unknowns, std::ostream& log) {
  System system(session, unknowns);
  SolveReport report;
  // Kept so that the data-flow pass starts from the defaults, not from wherever a failed Newton
  // left the values.
  const Vector start = system.values();

  log << "Newton from the defaults\n";
  report.start = "defaults";
  bool converged = false;
  // An exception in the first attempt, such as a wrong Residuals count, becomes its recorded
  // reason, and the data-flow pass follows.
  try {
    converged = newton(system, session, 40, report.iterations, report.fromDefaults, log);
  } catch (const std::exception& error) {
    report.fromDefaults = error.what();
    log << "  " << error.what() << '\n';
  }
  if (!converged) {
    log << "data-flow order\n";
    system.setValues(start);
    report.start = "data-flow order";
    std::vector<int> columnOfRow;
    // The block order uses every recorded entry, not only those of the active branch.
    const auto blocks = dataFlowBlocks(system.structure(), columnOfRow, log);
    report.blocks = static_cast<int>(blocks.size());
    for (const auto& block : blocks) report.largestBlock = std::max(report.largestBlock, static_cast<int>(block.size()));
    log << "  " << blocks.size() << " blocks, the largest of " << report.largestBlock << " rows\n";
    std::vector<int> localOfRow(static_cast<std::size_t>(system.rows()), -1);
    for (const auto& block : blocks) solveBlock(system, block, columnOfRow, localOfRow, log);
    log << "Newton from the data-flow values\n";
    std::string why;
    // The reason for a second failure is not kept, and report.iterations now counts only this
    // attempt's steps; exceptions here reach the caller.
    converged = newton(system, session, 40, report.iterations, why, log);
  }
  report.converged = converged;
  // The figures are taken at the values the last attempt left, converged or not.
  residualFigures(session, report.largestScaled, report.largestResidual);
  return report;
}

}  // namespace morlith_init
