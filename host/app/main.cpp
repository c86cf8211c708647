// modelhost: loads a model plug-in, drives its model object through the host
// protocol and shows what it declares and computes.
#include <fcntl.h>
#include <unistd.h>

#include <cxxabi.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <ostream>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "commands.h"
#include "containment.h"
#include "session.h"
#include "text.h"

namespace {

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

// The C++ runtime's own terminate handler.
std::terminate_handler g_standardTerminate = nullptr;

// The exit status once the report is written out: output that could not be
// written is an error, whatever the command's own status; a reader that went
// away is "the output was closed".
int finish(int status) {
  host::report().flush();
  int error = 0;
  if (!host::reportOutputFailed(error) && host::report()) return status;
  if (error == EPIPE) return host::errorLine("the output was closed");
  return host::errorLine(std::string("cannot write the output") + (error ? std::string(": ") + std::strerror(error) : ""));
}

// The command's work with the plug-in: load it, drive its model, report.
int work(const host::Command& command, const std::vector<std::string>& args, const std::vector<std::string>& settings,
         bool init) {
  // The session outlives the handlers below: an exception that the plug-in
  // threw is read while the plug-in is still loaded.
  std::unique_ptr<host::Session> loaded;
  try {
    loaded = std::make_unique<host::Session>(args[1], host::hostErrors());
    host::Session& session = *loaded;
    session.applyDefaults();
    if (init) session.runScript("init");
    for (const auto& setting : settings) session.set(setting);
    if (command.needsEquations) {
      std::string why;
      if (!session.setUpEquations(why)) return host::errorLine(why);
    }
    host::enterStep(host::Step::Report);
    const int status = command.run(session, command.argument ? args[2] : std::string(), host::report(),
                                   host::hostErrors());
    // The report is out before the model is released: it stays whatever the release does.
    host::report().flush();
    session.releaseModel();
    return status;
  } catch (const host::PluginError& error) {
    return host::errorLine(error.what());
  } catch (const std::bad_alloc&) {
    return host::errorLinePlainly("out of memory");
  } catch (const std::exception& error) {
    return host::errorLine(std::string("the model failed: ") + error.what());
  } catch (...) {
    return host::errorLine("the model failed with an exception that is not a standard one");
  }
}

int run(const std::vector<std::string>& words) {
  if (words.empty()) {
    host::hostErrors() << host::usage();  // usage as an error: nothing asked for it
    return 2;
  }
  if (words[0] == "--help" || words[0] == "-h") {
    host::report() << host::usage();
    return 0;
  }
  std::vector<std::string> args, settings;
  bool init = false;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (words[k] == "--init") {
      init = true;
    } else if (words[k] == "--set") {
      if (k + 1 == words.size()) return host::errorLine("--set needs NAME=VALUE");
      settings.push_back(words[++k]);
    } else if (words[k].rfind("--set=", 0) == 0) {
      settings.push_back(words[k].substr(6));
    } else if (words[k].rfind("--", 0) == 0) {
      return host::errorLine("unknown option '" + words[k] + "' (try --help)");
    } else {
      args.push_back(words[k]);
    }
  }
  if (args.empty()) return host::errorLine("no command (try --help)");
  const host::Command* command = host::findCommand(args[0]);
  if (!command) return host::errorLine("unknown command '" + args[0] + "' (try --help)");
  const std::string name = command->name;
  if (args.size() < 2) return host::errorLine("'" + name + "' needs a model name or plug-in path");
  if (args.size() != (command->argument ? 3u : 2u))
    return host::errorLine(command->argument ? "'" + name + "' needs a model and " + command->argumentMeaning
                                             : "too many arguments for '" + name + "'");
  if (!settings.empty() && !command->takesSet)
    return host::errorLine("--set applies to " + host::commandsTaking(&host::Command::takesSet));
  if (init && !command->takesInit)
    return host::errorLine("--init applies to " + host::commandsTaking(&host::Command::takesInit));
  // The plug-in's work runs in a process of its own: whatever the plug-in
  // does, this one reports it.
  return host::runContained(args[1], [&] {
    std::set_terminate(g_standardTerminate);  // the plug-in's process ends as the runtime ends it
    return finish(work(*command, args, settings, init));
  });
}

// Whether a small block can still be had: without the memory to throw even
// a bad_alloc, the C++ runtime ends the program through terminate with no
// exception at all.
bool memoryLeft() {
  void* block = std::malloc(4096);
  std::free(block);
  return block != nullptr;
}

// The type of the exception being handled, by its name in the source.
std::string currentExceptionType() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (!type) return "unknown";
  int failed = 0;
  char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &failed);
  std::string text = failed == 0 && name ? name : type->name();
  std::free(name);
  return text;
}

// terminate in this process (not the plug-in's): one line that says what
// ended it, and the status 2. Want of memory is said as it is everywhere
// else; an exception by its type and, for a standard one, its own words.
[[noreturn]] void hostTerminate() {
  const char* plainly = nullptr;
  try {
    if (!std::current_exception()) {
      plainly = memoryLeft() ? "ended by terminate without an exception" : "out of memory";
    } else {
      try {
        throw;  // the exception being handled, thrown again without a copy
      } catch (const std::bad_alloc&) {
        plainly = "out of memory";
      } catch (const std::exception& error) {
        host::errorLine("ended by an exception of type " + currentExceptionType() + ": " + error.what());
      } catch (...) {
        host::errorLine("ended by an exception of type " + currentExceptionType());
      }
    }
  } catch (...) {
    plainly = "out of memory";  // too little to say more
  }
  if (plainly) host::errorLinePlainly(plainly);
  std::_Exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that went away is an error this program reports (exit status 2),
  // not a signal that ends it.
  std::signal(SIGPIPE, SIG_IGN);
  g_standardTerminate = std::set_terminate(hostTerminate);
  holdClosedOutput();
  int status = 2;
  try {
    status = finish(run(std::vector<std::string>(argv + 1, argv + argc)));
  } catch (const std::bad_alloc&) {
    status = host::errorLinePlainly("out of memory");
  }
  return status;
}
