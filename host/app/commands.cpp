/*
 * Maps each command name to a run function through the constant table kCommands, and builds the
 * usage text and the lists of commands that take an option from that same table. Every run
 * function takes the session, the argument, the output stream and a messages stream, and returns
 * an exit status. Reports print and return 0, check returns 1 when runCheck fails, and script
 * throws PluginError for an unknown script name. Lookup, usage and the option lists all walk the
 * table in declared order, so reordering it reorders the usage too.
 */
#include "commands.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "reports.h"
#include "session.h"

namespace host {

namespace {

// A report that prints to standard output alone.
template <void (*print)(Session&, std::ostream&)>
int report(Session& session, const std::string&, std::ostream& out, std::ostream&) {
  // One instantiation per print function, so each table entry stays a plain function pointer; the
  // argument and the messages stream go unused.
  print(session, out);
  return 0;
}

int script(Session& session, const std::string& name, std::ostream& out, std::ostream&) {
  // Each byte of the name becomes one char16_t unit, the form ScriptText takes.
  const std::u16string wide(name.begin(), name.end());
  const char16_t* text = session.model().ScriptText(wide.c_str(), 0);
  if (!text) throw PluginError("the model has no script '" + name + "'");
  // A body of whole lines ends with its line feed; a header alone gets one.
  const std::string shown = printable(narrow(text), Lines::Many);
  // A shown text "a\nb" gets one line feed added, "a\n" gets none, and an empty text prints a bare
  // line feed.
  out << shown << (shown.empty() || shown.back() != '\n' ? "\n" : "");
  return 0;
}

int jacobian(Session& session, const std::string&, std::ostream& out, std::ostream& messages) {
  printJacobian(session, out, messages);
  return 0;
}

int check(Session& session, const std::string&, std::ostream& out, std::ostream&) {
  // The exit status carries the verdict: 0 when every part of runCheck passed, 1 otherwise.
  return runCheck(session, out) ? 0 : 1;
}

// Fields not named in an entry keep their default initializers, so only the options a command uses
// appear.
constexpr Command kCommands[] = {
    {.name = "summary",
     .description = "plug-in, type text, counts of properties, statements, set ranges",
     .run = report<printSummary>},
    {.name = "properties",
     .description = "one line per property and element: kind, range, value, datum, spec",
     .takesSet = true,
     .takesInit = true,
     .run = report<printProperties>},
    {.name = "script",
     .argument = "NAME",
     .argumentMeaning = "a script name",
     .description = "the text of the script NAME",
     .run = script},
    {.name = "equations",
     .description = "every equation and condition the model registered, as prefix trees",
     .takesSet = true,
     .needsEquations = true,
     .run = report<printEquations>},
    {.name = "residuals",
     .description = "<row> <equation> <value> per row at the current values",
     .takesSet = true,
     .takesInit = true,
     .needsEquations = true,
     .run = report<printResiduals>},
    {.name = "jacobian",
     .description = "<row> <variable> <value> per derivative entry in pattern order",
     .takesSet = true,
     .takesInit = true,
     .needsEquations = true,
     .run = jacobian},
    {.name = "check",
     .description = "compiled residuals and derivatives against the trees and against\n"
                    "central differences; exit status 1 when they disagree",
     .takesSet = true,
     .takesInit = true,
     .needsEquations = true,
     .run = check},
};

// A head such as "  script NAME" (13 characters) is padded to 23; a longer head gets a single
// space instead.
constexpr std::size_t kNameWidth = 23;  // where the descriptions start in the usage

// The pointer to a bool member selects which flag, such as takesInit, filters the table.
std::vector<std::string> namesTaking(bool Command::*option) {
  std::vector<std::string> names;
  for (const auto& command : kCommands)
    if (command.*option) names.emplace_back(command.name);
  return names;
}

}  // namespace

const Command* findCommand(const std::string& name) {
  const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [&](const Command& command) { return name == command.name; });
  // Null means no command has that name; callers must test for it.
  return found == std::end(kCommands) ? nullptr : found;
}

std::string commandsTaking(bool Command::*option) {
  const auto names = namesTaking(option);
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k)
    text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
  return text;
}

std::string usage() {
  std::string text =
      "usage: modelhost <command> <model name or plug-in path> [arguments] [--init] [--set NAME=VALUE ...]\n"
      "commands:\n";
  for (const auto& command : kCommands) {
    std::string head = std::string("  ") + command.name + (command.argument ? std::string(" ") + command.argument : "");
    head.resize(std::max(kNameWidth, head.size() + 1), ' ');
    std::string_view description = command.description;
    // Each line of a description is printed on its own line, and lines after the first are
    // indented by kNameWidth spaces to align under the first.
    for (std::size_t line = 0; !description.empty(); ++line) {
      const auto end = std::min(description.find('\n'), description.size());
      text += (line == 0 ? head : std::string(kNameWidth, ' ')) + std::string(description.substr(0, end)) + '\n';
      // When no line feed remains, end equals the size, and the min keeps remove_prefix from going
      // past the end.
      description.remove_prefix(std::min(end + 1, description.size()));
    }
  }
  std::string takingInit;
  for (const auto& name : namesTaking(&Command::takesInit)) takingInit += (takingInit.empty() ? "" : ", ") + name;
  text += "--init runs the model's \"init\" script after the defaults (" + takingInit + ").\n";
  text +=
      "--set NAME=VALUE (NAME, NAME(k) or NAME(i,j)) changes a real variable or integer parameter after\n"
      "                 the defaults and the script.\n";
  return text;
}

}  // namespace host
