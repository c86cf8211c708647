// The reports of the command-line host on a session's model.
#pragma once

#include <iosfwd>

namespace host {

class Session;

// Plug-in, type text, counts of properties and statements, set ranges.
void printSummary(Session& session, std::ostream& out);
// One line per property and element: kind, range, value, datum, specification.
void printProperties(Session& session, std::ostream& out);
// The following need the equations set up (Session::setUpEquations).
// Every equation and condition registration, in order, as prefix trees.
void printEquations(Session& session, std::ostream& out);
// <row> <equation> <value> per row.
void printResiduals(Session& session, std::ostream& out);
// <row> <variable> <value> per derivative entry in pattern order; the
// plug-in's messages of the derivatives go to `messages`.
void printJacobian(Session& session, std::ostream& out, std::ostream& messages);

}  // namespace host
