// modelhost: loads a model plug-in, drives its model object through the host
// protocol and shows what it declares and computes.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "session.h"

namespace {

constexpr const char* kUsage =
    "usage: modelhost <command> <model name or plug-in path> [arguments] [--init] [--set NAME=VALUE ...]\n"
    "commands:\n"
    "  summary              plug-in, type text, counts of properties, statements, set ranges\n"
    "  properties           one line per property and element: kind, range, value, datum, spec\n"
    "  script NAME          the text of the script NAME\n"
    "  equations            every equation and condition the model registered, as prefix trees\n"
    "  residuals            <row> <equation> <value> per row at the current values\n"
    "  jacobian             <row> <variable> <value> per derivative entry in pattern order\n"
    "  check                compiled residuals and derivatives against the trees and against\n"
    "                       central differences; exit status 1 when they disagree\n"
    "--init runs the model's \"init\" script after the defaults (properties, residuals, jacobian, check).\n"
    "--set NAME=VALUE (NAME, NAME(k) or NAME(i,j)) changes a real variable or integer parameter after\n"
    "                 the defaults and the script.\n";

// One line on standard error. Messages quote the user's words and the plug-in's
// texts, which may hold control characters: those are shown escaped.
int fail(const std::string& message) {
  std::cerr << "modelhost: " << host::printable(message) << '\n';
  return 2;
}

std::string narrow(const char16_t* text) {
  std::string out;
  for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

// A closed standard output would be taken over by the next file the program
// opens (the plug-in, its folder), and writes would go there or be lost
// unnoticed. Holding it open for reading only makes every write to it fail,
// which finish() reports.
void holdClosedOutput() {
  if (::fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF) return;
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0 && fd != STDOUT_FILENO) {
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
}

// The exit status once standard output is flushed: output that could not be
// written is an error, whatever the command's own status.
int finish(int status) {
  // std::cout writes through stdout's buffer; a write that failed earlier left
  // its mark on both, but only a failure of this last flush tells why.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = flushed ? 0 : errno;
  std::cout.flush();
  if (flushed && std::cout && !std::ferror(stdout)) return status;
  return fail(std::string("cannot write the output") + (error ? std::string(": ") + std::strerror(error) : ""));
}

int run(const std::vector<std::string>& words) {
  if (words.empty()) {
    std::cerr << kUsage;  // usage as an error: nothing asked for it
    return 2;
  }
  if (words[0] == "--help" || words[0] == "-h") {
    std::cout << kUsage;
    return 0;
  }
  std::vector<std::string> args, settings;
  bool init = false;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (words[k] == "--init") {
      init = true;
    } else if (words[k] == "--set") {
      if (k + 1 == words.size()) return fail("--set needs NAME=VALUE");
      settings.push_back(words[++k]);
    } else if (words[k].rfind("--set=", 0) == 0) {
      settings.push_back(words[k].substr(6));
    } else if (words[k].rfind("--", 0) == 0) {
      return fail("unknown option '" + words[k] + "' (try --help)");
    } else {
      args.push_back(words[k]);
    }
  }
  if (args.empty()) return fail("no command (try --help)");
  const std::string command = args[0];
  static const std::set<std::string> kCommands = {"summary",   "properties", "script", "equations",
                                                  "residuals", "jacobian",   "check"};
  if (!kCommands.count(command)) return fail("unknown command '" + command + "' (try --help)");
  if (args.size() < 2) return fail("'" + command + "' needs a model name or plug-in path");
  const std::size_t expected = command == "script" ? 3 : 2;
  if (args.size() != expected)
    return fail(command == "script" ? "'script' needs a model and a script name"
                                    : "too many arguments for '" + command + "'");
  const bool evaluates = command == "residuals" || command == "jacobian" || command == "check";
  if (!settings.empty() && !evaluates && command != "properties" && command != "equations")
    return fail("--set applies to properties, equations, residuals, jacobian and check");
  if (init && !evaluates && command != "properties")
    return fail("--init applies to properties, residuals, jacobian and check");
  // The session outlives the handlers below: an exception that the plug-in
  // threw is read while the plug-in is still loaded.
  std::unique_ptr<host::Session> loaded;
  try {
    loaded = std::make_unique<host::Session>(args[1], std::cerr);
    host::Session& session = *loaded;
    session.applyDefaults();
    if (init) session.runScript("init");
    for (const auto& setting : settings) session.set(setting, host::Session::Values::Finite);
    if (command == "summary") {
      host::printSummary(session, std::cout);
      return 0;
    }
    if (command == "properties") {
      host::printProperties(session, std::cout);
      return 0;
    }
    if (command == "script") {
      std::u16string name(args[2].begin(), args[2].end());
      const char16_t* text = session.model().ScriptText(name.c_str(), 0);
      if (!text) return fail("the model has no script '" + args[2] + "'");
      // A body of whole lines ends with its line feed; a header alone gets one.
      const std::string shown = host::printable(narrow(text), host::Lines::Many);
      std::cout << shown << (shown.empty() || shown.back() != '\n' ? "\n" : "");
      return 0;
    }
    std::string why;
    if (!session.setUpEquations(why)) return fail(why);
    if (command == "equations") host::printEquations(session, std::cout);
    else if (command == "residuals") host::printResiduals(session, std::cout);
    else if (command == "jacobian") host::printJacobian(session, std::cout, std::cerr);
    else return host::runCheck(session, std::cout) ? 0 : 1;
  } catch (const host::PluginError& error) {
    return fail(error.what());
  } catch (const std::exception& error) {
    return fail(std::string("the model failed: ") + error.what());
  } catch (...) {
    return fail("the model failed with an exception that is not a standard one");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  holdClosedOutput();
  return finish(run(std::vector<std::string>(argv + 1, argv + argc)));
}
