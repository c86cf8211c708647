// The commands of modelhost: one table that the parsing of the command line,
// the usage text and the dispatch all read.
#pragma once

#include <iosfwd>
#include <string>

namespace host {

class Session;

struct Command {
  const char* name;
  // The command's own argument after the model, as the usage shows it, and
  // what it is, as an error says it; both null when it takes none.
  const char* argument = nullptr;
  const char* argumentMeaning = nullptr;
  // Its line in the usage; a line feed starts a continuation line.
  const char* description = "";
  bool takesSet = false;        // --set NAME=VALUE
  bool takesInit = false;       // --init
  bool needsEquations = false;  // runs once the equations are set up
  // Runs on a session whose defaults (then script and settings) are applied;
  // returns the exit status, or throws PluginError with a one-line reason.
  int (*run)(Session& session, const std::string& argument, std::ostream& out, std::ostream& messages) = nullptr;
};

// The command of that name; null when there is none.
const Command* findCommand(const std::string& name);
// The usage text, line feeds included.
std::string usage();
// The names of the commands that take an option, as a sentence lists them:
// "properties, residuals, jacobian and check".
std::string commandsTaking(bool Command::*option);

}  // namespace host
