#include "scripted.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <cerrno>
#include <exception>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "frame/init.h"
#include "protocol/assignments.h"
#ifdef SCRIPTED_EQUATIONS
#include "protocol/families.h"
#endif

using M = QX_SCRIPTED;
using S = protocol::Statements<M>;

PROTOCOL_MODEL_DEFINITIONS(QX_SCRIPTED, "Model SCRIPTED\tV1", protocol::DimStyle::HostSetDim)

// Built with SCRIPTED_EQUATIONS, the model has one equation of its own,
// ALPHA = BETA^2 (one row, two nonzeros), with its residual and derivatives
// computed by the model, so that the host's check has something to compare.
#ifdef SCRIPTED_EQUATIONS
#define SCRIPTED_FAMILIES(FAMILY, END) FAMILY(balance, 1, 1, 1) END(2, 2, 1)
PROTOCOL_DECLARE_FAMILIES(QX_SCRIPTED, SCRIPTED_FAMILIES)
namespace {
constexpr auto kBalance =
    expr::list(expr::eq(expr::Scalar<&M::ALPHA>{} - expr::power(expr::Scalar<&M::BETA>{}, 2.0)));
}  // namespace
PROTOCOL_FAMILY(QX_SCRIPTED, balance, kBalance)
#endif

// Variants built with SCRIPTED_THROWS: the model's constructor (1) or its
// SetUpEquations (2) throws, with SCRIPTED_THROWS_INT an int, otherwise an
// exception of the plug-in's own type, whose code lives in the plug-in.
#ifdef SCRIPTED_THROWS
namespace {
class ScriptedFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  const char* what() const noexcept override { return std::runtime_error::what(); }
};
void throwAt(int place, const char* what) {
  if (place != SCRIPTED_THROWS) return;
#ifdef SCRIPTED_THROWS_INT
  (void)what;
  throw 42;
#else
  throw ScriptedFailure(std::string(what) + " failed on purpose");
#endif
}
}  // namespace
#else
namespace {
void throwAt(int, const char*) {}
}  // namespace
#endif

// The place a test chose (SCRIPTED_SIGNAL_AT) raises SIGSEGV, as a plug-in
// that reads or writes where it must not would end there.
namespace {
void actAt(const char* place);
void signalAt(const char* place) {
  const char* chosen = std::getenv("SCRIPTED_SIGNAL_AT");
  if (chosen && std::strcmp(chosen, place) == 0) std::raise(SIGSEGV);
  actAt(place);
}
// Loading the library runs this.
[[maybe_unused]] const bool g_loaded = (signalAt("load"), true);

extern "C" void exitOnFault(int) { ::_exit(0); }

// An exception that leaves a function that may not throw: the C++ runtime
// ends the process, saying why in two lines.
[[noreturn]] void throwReason(const char* place) {
  throw std::runtime_error(std::string(place) + ": the reason the runtime gives last");
}
void throwsThroughNoexcept(const char* place) noexcept { throwReason(place); }

// The warning line k of n, as the tests write it too.
std::string warningLine(long k, long n) {
  return "the plug-in's warning " + std::to_string(k) + " of " + std::to_string(n);
}

// The output line k of n, as the tests write it too.
std::string outputLine(long k, long n) {
  return "the plug-in's output " + std::to_string(k) + " of " + std::to_string(n);
}

// A process the plug-in started waits until it is ended.
[[noreturn]] void waitToBeEnded() {
  ::alarm(600);
  for (;;) ::pause();
}

// A plug-in that leaves a thread running, or std::cout pointing at a buffer
// of its own, keeps itself loaded: the host's release of the model closes the
// library, and the thread would run on in code that is gone, std::cout write
// into a buffer that is gone.
void keepLoaded() {
  Dl_info self{};
  if (::dladdr(reinterpret_cast<void*>(&keepLoaded), &self) && self.dli_fname)
    (void)::dlopen(self.dli_fname, RTLD_NOW | RTLD_NODELETE);
}

// Writes short lines to standard error without pause until the process
// ends; says so on `started` once the first piece is written, and closes it.
[[noreturn]] void writeWithoutPause(int started) {
  static char piece[65536];
  for (std::size_t k = 0; k < sizeof piece; k += 2) piece[k] = 'w', piece[k + 1] = '\n';
  for (;;) {
    if (::write(STDERR_FILENO, piece, sizeof piece) < 0 && errno != EINTR) ::pause();
    if (started >= 0) (void)::write(started, "", 1), ::close(started), started = -1;
  }
}

// Starts four writers without pause (threads or processes: together they
// write lines faster than the host passes them on) and goes on once each has
// begun to write, however busy the machine.
void startWritersWithoutPause(bool processes) {
  for (int k = 0; k < 4; ++k) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    if (!processes) {
      std::thread(writeWithoutPause, ends[1]).detach();
    } else if (::fork() == 0) {
      ::close(ends[0]);
      writeWithoutPause(ends[1]);
    } else {
      ::close(ends[1]);
    }
    char c;
    while (::read(ends[0], &c, 1) < 0 && errno == EINTR) {
    }
    ::close(ends[0]);
  }
}

// A process id, one a line, added to SCRIPTED_PID_FILE.
void notePid(pid_t pid) {
  if (const char* path = std::getenv("SCRIPTED_PID_FILE"))
    if (std::FILE* file = std::fopen(path, "a")) {
      std::fprintf(file, "%d\n", static_cast<int>(pid));
      std::fclose(file);
    }
}

// What a plug-in may do to the process it runs in, where a test chose:
// SCRIPTED_ACT lists PLACE:ACTION, separated by commas, done in order.
void act(const std::string& action, const char* place) {
  if (action == "exit0") std::exit(0);
  if (action == "_exit3") ::_exit(3);
  if (action == "exit0-on-fault") {
    std::signal(SIGSEGV, exitOnFault);
    std::raise(SIGSEGV);
  }
  if (action == "stop") std::raise(SIGSTOP);
  if (action == "sigpipe") std::raise(SIGPIPE);
  if (action == "terminate") std::terminate();
  if (action == "double-free") {
    void* volatile block = std::malloc(24);
    std::free(block);
    std::free(block);
  }
  if (action == "segv") std::raise(SIGSEGV);
  if (action == "close-stderr") ::close(STDERR_FILENO);
  if (action == "write-stderr") std::fputs("the plug-in's own words\n", stderr);
  // What it does to its descriptors and its input.
  if (action == "stdout-to-null") {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
  if (action == "stderr-over-stdout") ::dup2(STDERR_FILENO, STDOUT_FILENO);
  if (action == "close-above-stderr") ::close_range(STDERR_FILENO + 1, ~0u, 0);
  if (action == "write-stdout") {
    std::fputs("the plug-in's output\n", stdout);
    std::fflush(stdout);
  }
  if (action == "read-stdin") {  // until its end
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
  }
  // How it says why it ends: the C++ runtime's two lines, or a note before the reason.
  if (action == "throw-through-noexcept") throwsThroughNoexcept(place);
  if (action == "note-then-abort") {
    std::fputs("a note first\n", stderr);
    std::fputs("the real reason, last\n", stderr);
    std::abort();
  }
  if (action == "megabyte-line") {  // a line of 1 MiB without its line feed
    const std::string line(1u << 20, 'x');
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  // "warnings-N": N megabytes of warnings, 100 bytes a line.
  if (action.rfind("warnings-", 0) == 0) {
    const long lines = std::stol(action.substr(9)) * 10000;
    for (long k = 1; k <= lines; ++k) std::fprintf(stderr, "%-99s\n", warningLine(k, lines).c_str());
  }
  // Processes of its own: one that leaves its session and its parent, and a
  // helper. Each waits until it is ended (for ten minutes at most).
  if (action == "daemon") {
    const pid_t first = ::fork();
    if (first == 0) {
      ::setsid();
      if (::fork() == 0) waitToBeEnded();
      ::_exit(0);
    }
    ::waitpid(first, nullptr, 0);
  }
  if (action == "helper" && ::fork() == 0) waitToBeEnded();
  // What it does to std::cout, which it shares with the host: leaves its
  // format changed, gives it a buffer of its own, or writes lines through it
  // from a thread while the host works.
  if (action == "cout-format") std::cout << std::hex << std::showbase << std::scientific << std::setprecision(2);
  if (action == "cout-buffer") {
    static std::stringbuf own;
    std::cout.rdbuf(&own);
  }
  if (action == "cout-buffer" || action == "cout-thread" || action == "stderr-thread") keepLoaded();
  if (action == "cout-thread") {  // goes on once the thread has begun to write
    int ends[2];
    if (::pipe(ends) == 0) {
      std::thread([started = ends[1]] {
        for (int k = 0; k < 20000; ++k) {
          std::cout << "the plug-in's thread line\n";
          if (k == 0) (void)::write(started, "", 1), ::close(started);
        }
      }).detach();
      char c;
      while (::read(ends[0], &c, 1) < 0 && errno == EINTR) {
      }
      ::close(ends[0]);
    }
  }
  if (action == "cout") std::cout << "the plug-in's words through std::cout\n";
  // It prints without flushing: standard output is line-buffered, as on a terminal.
  if (action == "printf") {
    std::printf("the plug-in's printed words\n");
    std::cout << "the plug-in's words through std::cout\n";
  }
  // Progress in a long step: a line, then it waits until SCRIPTED_GO_FILE exists.
  if (action == "progress") {
    std::printf("the plug-in's progress\n");
    const char* go = std::getenv("SCRIPTED_GO_FILE");
    for (int k = 0; go && k < 60000 && ::access(go, F_OK) != 0; ++k) ::usleep(10000);
  }
  // Words on both outputs just before an interrupt: the last line on
  // standard error, and standard output without a line feed.
  if (action == "last-words") {
    std::fputs("the plug-in's first line\nthe plug-in's last line\n", stderr);
    std::fputs("the plug-in's output without a line feed", stdout);
    std::fflush(stdout);
  }
  // Writers of short lines on standard error without pause, until the
  // process ends, from threads or processes.
  if (action == "stderr-thread") startWritersWithoutPause(false);
  if (action == "stderr-process") startWritersWithoutPause(true);
  // "output-N": N megabytes to standard output, 100 bytes a line.
  if (action.rfind("output-", 0) == 0) {
    const long lines = std::stol(action.substr(7)) * 10000;
    for (long k = 1; k <= lines; ++k) std::printf("%-99s\n", outputLine(k, lines).c_str());
    std::fflush(stdout);
  }
  if (action == "throw") throw std::runtime_error(std::string(place) + " failed on purpose");
  if (action == "fork") (void)::fork();  // both processes go on
  if (action == "2000-lines")
    for (int k = 1; k <= 2000; ++k) std::fprintf(stderr, "the plug-in's line %d of 2000\n", k);
  if (action == "wait") {  // its process id in SCRIPTED_PID_FILE, then waits for ever
    notePid(::getpid());
    for (;;) ::pause();
  }
}
void actAt(const char* place) {
  const char* actions = std::getenv("SCRIPTED_ACT");
  if (!actions) return;
  const std::string list = actions, prefix = std::string(place) + ":";
  for (std::size_t at = 0; at <= list.size();) {
    const std::size_t end = std::min(list.find(',', at), list.size());
    const std::string item = list.substr(at, end - at);
    if (item.rfind(prefix, 0) == 0) act(item.substr(prefix.size()), place);
    at = end + 1;
  }
}

// What an operation answers: `normal`, unless SCRIPTED_ANSWER says otherwise
// for it ("residuals:-1", "setup:1", ...): a negative number is a failure,
// said first through SuPrint; "write" writes one value at the position and
// answers the position; another number is added to `normal`.
int answer(const char* operation, int normal, double* buffer = nullptr, int position = 0) {
  const char* chosen = std::getenv("SCRIPTED_ANSWER");
  const std::size_t length = std::strlen(operation);
  if (!chosen || std::strncmp(chosen, operation, length) != 0 || chosen[length] != ':') return normal;
  const char* value = chosen + length + 1;
  if (std::strcmp(value, "write") == 0 && buffer) {
    buffer[position] = 1.0;
    return position;
  }
  const int n = std::atoi(value);
  if (n >= 0) return normal + n;
  SuPrint(-1, "the answer failed on purpose");
  return n;
}

// How many entries past those it wrote JacPattern moves its cursor
// (SCRIPTED_ADVANCE, negative to fall short of them); 0 when not set.
long advanceAfterPattern() {
  const char* chosen = std::getenv("SCRIPTED_ADVANCE");
  return chosen ? std::atol(chosen) : 0;
}
}  // namespace

QX_SCRIPTED::QX_SCRIPTED() : QX_GENERICMODEL(false, nullptr) {
  Construct();
  throwAt(1, "the constructor");
  signalAt("construct");
}

QX_SCRIPTED::~QX_SCRIPTED() noexcept(false) {
  // A message of the release (SCRIPTED_RELEASE_MESSAGE), through the host's sink.
  if (const char* text = std::getenv("SCRIPTED_RELEASE_MESSAGE"))
    if (MessageSink* sink = frame::messageSink()) sink->PrintLine(text);
  signalAt("destroy");
  if (const char* at = std::getenv("SCRIPTED_THROW_AT"); at && std::strcmp(at, "destroy") == 0)
    throw std::runtime_error("the release failed on purpose");
}

QX_Containable* QX_SCRIPTED::ContainedObject(int i) const {
  if (std::getenv("SCRIPTED_NULL_PROPERTIES")) return nullptr;
  return QX_GENERICMODEL::ContainedObject(i);
}

namespace {

constexpr std::array<protocol::Statement<M>, 5> kDefaults = {
    S::paramValue(&M::COUNT, 3),
    S::value(&M::ALPHA, protocol::real(0.5)),
    S::value(&M::BETA, protocol::real(0.25)),
    S::element(&M::V, 1, protocol::real(10.0)),
    S::element(&M::V, 3, protocol::real(30.0)),
};

}  // namespace

namespace {

// The message a test chose (SCRIPTED_MESSAGE), handed to the host's message
// sink as one line whatever it holds, as a plug-in may.
void printChosenMessage() {
  const char* text = std::getenv("SCRIPTED_MESSAGE");
  if (MessageSink* sink = frame::messageSink(); text && sink) sink->PrintLine(text);
}

}  // namespace

int QX_SCRIPTED::ExecuteAssignments(int a, int b) {
  signalAt("assign");
  printChosenMessage();
  return protocol::executeAssignments<M>(*this, a, b, kDefaults);
}

// The one script is "init", its text what SCRIPTED_INIT holds at the call
// (a test's own model: one thread at a time); no script when it is not set.
const char16_t* QX_SCRIPTED::ScriptText(const char16_t* name, int) {
  signalAt("script");
  static std::u16string text;
  const char* value = std::getenv("SCRIPTED_INIT");
  if (!value || !name || std::u16string(name) != u"init") return nullptr;
  text.clear();
  for (const char* c = value; *c; ++c) text.push_back(static_cast<unsigned char>(*c));
  return text.c_str();
}

int QX_SCRIPTED::SetUpEquations() {
  signalAt("setup");
  throwAt(2, "SetUpEquations");
#ifdef SCRIPTED_EQUATIONS
  return answer("setup", protocol::setUpEquations(*this));
#else
  return answer("setup", QX_GENERICMODEL::SetUpEquations());
#endif
}
// Built with SCRIPTED_PATTERN_FAILS, JacPattern says so and answers -1.
int QX_SCRIPTED::JacPattern(long long*& p, long long*& q, QX_EquationType** t) {
  signalAt("pattern");
#ifdef SCRIPTED_EQUATIONS
  [[maybe_unused]] const int counter = protocol::jacPattern(*this, p, q, t);
#else
  [[maybe_unused]] const int counter = QX_GENERICMODEL::JacPattern(p, q, t);
#endif
  p += advanceAfterPattern();
#ifdef SCRIPTED_PATTERN_FAILS
  SuPrint(-1, "the pattern failed on purpose");
  return -1;
#else
  return answer("pattern", counter);
#endif
}
int QX_SCRIPTED::Residuals(double* buffer, int group, int position) {
  signalAt("residuals");
#ifdef SCRIPTED_EQUATIONS
  return answer("residuals", protocol::residuals(*this, buffer, group, position), buffer, position);
#else
  return answer("residuals", QX_GENERICMODEL::Residuals(buffer, group, position), buffer, position);
#endif
}
int QX_SCRIPTED::Jacobian(double* buffer, int group, int position) {
  signalAt("jacobian");
  printChosenMessage();
#ifdef SCRIPTED_EQUATIONS
  return answer("jacobian", protocol::jacobian(*this, buffer, group, position), buffer, position);
#else
  return answer("jacobian", QX_GENERICMODEL::Jacobian(buffer, group, position), buffer, position);
#endif
}

PROTOCOL_MODEL_EXPORTS(QX_SCRIPTED, protocol::Block::ZeroFill)
