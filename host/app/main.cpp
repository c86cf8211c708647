// modelhost: loads a model plug-in, drives its model object through the host
// protocol and shows what it declares and computes.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "containment.h"
#include "session.h"

namespace {

// One line on standard error. Messages quote the user's words and the plug-in's
// texts, which may hold control characters: those are shown escaped.
int fail(const std::string& message) {
  host::noteReported();
  return host::errorLine(message);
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

// Why the last flush of standard output failed, 0 when none did.
int g_flushError = 0;

// Writes out what standard output holds, noting why when it cannot.
void flushOutput() {
  errno = 0;
  if (std::fflush(stdout) != 0) g_flushError = errno;
  std::cout.flush();
}

// The exit status once standard output is flushed: output that could not be
// written is an error, whatever the command's own status.
int finish(int status) {
  // std::cout writes through stdout's buffer; a write that failed earlier left
  // its mark on both, but only a failed flush tells why.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = flushed ? g_flushError : errno;
  std::cout.flush();
  if (flushed && std::cout && !std::ferror(stdout)) return status;
  return fail(std::string("cannot write the output") + (error ? std::string(": ") + std::strerror(error) : ""));
}

// The command's work with the plug-in: load it, drive its model, report.
int work(const host::Command& command, const std::vector<std::string>& args, const std::vector<std::string>& settings,
         bool init) {
  // The session outlives the handlers below: an exception that the plug-in
  // threw is read while the plug-in is still loaded.
  std::unique_ptr<host::Session> loaded;
  try {
    loaded = std::make_unique<host::Session>(args[1], std::cerr);
    host::Session& session = *loaded;
    session.applyDefaults();
    if (init) session.runScript("init");
    for (const auto& setting : settings) session.set(setting);
    if (command.needsEquations) {
      std::string why;
      if (!session.setUpEquations(why)) return fail(why);
    }
    host::enterStep(host::Step::Report);
    const int status = command.run(session, command.argument ? args[2] : std::string(), std::cout, std::cerr);
    // The report is out before the model is released: it stays whatever the release does.
    flushOutput();
    session.releaseModel();
    return status;
  } catch (const host::PluginError& error) {
    return fail(error.what());
  } catch (const std::bad_alloc&) {
    host::noteReported();
    return host::errorLinePlainly("out of memory");
  } catch (const std::exception& error) {
    return fail(std::string("the model failed: ") + error.what());
  } catch (...) {
    return fail("the model failed with an exception that is not a standard one");
  }
}

int run(const std::vector<std::string>& words) {
  if (words.empty()) {
    std::cerr << host::usage();  // usage as an error: nothing asked for it
    return 2;
  }
  if (words[0] == "--help" || words[0] == "-h") {
    std::cout << host::usage();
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
  const host::Command* command = host::findCommand(args[0]);
  if (!command) return fail("unknown command '" + args[0] + "' (try --help)");
  const std::string name = command->name;
  if (args.size() < 2) return fail("'" + name + "' needs a model name or plug-in path");
  if (args.size() != (command->argument ? 3u : 2u))
    return fail(command->argument ? "'" + name + "' needs a model and " + command->argumentMeaning
                                  : "too many arguments for '" + name + "'");
  if (!settings.empty() && !command->takesSet)
    return fail("--set applies to " + host::commandsTaking(&host::Command::takesSet));
  if (init && !command->takesInit) return fail("--init applies to " + host::commandsTaking(&host::Command::takesInit));
  // The plug-in's work runs in a process of its own: whatever the plug-in
  // does, this one reports it.
  return host::runContained(args[1], [&] { return finish(work(*command, args, settings, init)); });
}

}  // namespace

int main(int argc, char** argv) {
  holdClosedOutput();
  return finish(run(std::vector<std::string>(argv + 1, argv + argc)));
}
