// The check of a session's model, once its equations are set up.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "recorded_equations.h"

namespace host {

class Session;

// Compiled residuals and derivatives against the recorded trees, derivatives
// against central differences; prints a summary, true when all agree
// (no derivative disagrees with the differences).
bool runCheck(Session& session, std::ostream& out);
// The central-difference part of the check for given derivative entries (in
// pattern order) at the point whose residuals `base` holds: each row's
// derivative by each variable agrees, disagrees, is undecided or is not
// finite (see README); true when none disagrees.
bool checkDifferences(Session& session, const RecordedEquations::Evaluation& base,
                      const std::vector<double>& derivatives, std::ostream& out);

// The messages the model's own derivatives gave against those of the trees'
// derivatives: a line with their number, and where they differ both lists
// (the first five of each, shown escaped); true when they are the same.
bool compareMessages(const std::vector<std::string>& compiled, const std::vector<std::string>& trees,
                     std::ostream& out);

}  // namespace host
