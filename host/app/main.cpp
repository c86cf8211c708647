// modelhost: loads a model plug-in, drives its model object through the host
// protocol and shows what it declares and computes.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "session.h"

namespace {

constexpr const char* kUsage =
    "usage: modelhost <command> <model name or plug-in path> [arguments]\n"
    "commands:\n"
    "  summary              plug-in, type text, counts of properties, statements, set ranges\n"
    "  properties           one line per property and element: kind, range, value, datum, spec\n"
    "  script NAME          the text of the script NAME\n";

int fail(const std::string& message) {
  std::cerr << "modelhost: " << message << '\n';
  return 2;
}

std::string narrow(const char16_t* text) {
  std::string out;
  for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage;
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  if (command != "summary" && command != "properties" && command != "script")
    return fail("unknown command '" + command + "' (try --help)");
  if (args.size() < 2) return fail("'" + command + "' needs a model name or plug-in path");
  const std::size_t expected = command == "script" ? 3 : 2;
  if (args.size() != expected)
    return fail(command == "script" ? "'script' needs a model and a script name"
                                    : "too many arguments for '" + command + "'");
  try {
    host::Session session(args[1], std::cerr);
    session.applyDefaults();
    if (command == "summary") {
      host::printSummary(session, std::cout);
    } else if (command == "properties") {
      host::printProperties(session, std::cout);
    } else {
      std::u16string name(args[2].begin(), args[2].end());
      const char16_t* text = session.model().ScriptText(name.c_str(), 0);
      if (!text) return fail("the model has no script '" + args[2] + "'");
      std::cout << narrow(text) << '\n';
    }
  } catch (const host::PluginError& error) {
    return fail(error.what());
  } catch (const std::exception& error) {
    return fail(std::string("the model failed: ") + error.what());
  }
  return 0;
}
