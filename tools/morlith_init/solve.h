// Solving a model's rows for its computed elements with Newton's method on
// the model's own residuals and derivatives.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "session.h"

namespace morlith_init {

struct SolveReport {
  bool converged = false;
  std::string start;          // "defaults" or "data-flow order"
  std::string fromDefaults;   // why Newton from the defaults did not converge
  int iterations = 0;         // Newton iterations on the whole system, from that start
  int blocks = 0;             // data-flow start: blocks solved in order, and the largest
  int largestBlock = 0;
  double largestScaled = 0.0;  // max over rows of |residual| / max(1, magnitude of the row's terms)
  double largestResidual = 0.0;
};

// Solves the session's rows (after setUpEquations) for `unknowns`, which must
// be as many as the rows; the other elements keep their values. Newton from
// the current values first; where that does not converge, the rows are put in
// data-flow order (a matching of rows to unknowns, then the strongly connected
// blocks in dependency order), each block is solved in turn, and Newton on the
// whole system finishes from there. Branches are chosen at every iterate by
// the model itself. Progress goes to `log`.
SolveReport solve(host::Session& session, const std::vector<QX_REALVARIABLE*>& unknowns, std::ostream& log);

// The largest |residual| / max(1, magnitude) over the rows at the current
// values, magnitude being the largest node value of the row's active tree;
// and the largest |residual|.
void residualFigures(host::Session& session, double& scaled, double& largest);

}  // namespace morlith_init
