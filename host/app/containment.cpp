#include "containment.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "text.h"

namespace host {

namespace {

// What the child notes for the parent, on a page they share while a command
// is contained: the step it is in, and whether its error output is held.
struct Notes {
  std::atomic<int> step{static_cast<int>(Step::Loading)};
  std::atomic<bool> held{false};
  std::atomic<bool> reported{false};
};
Notes g_ownNotes;
Notes* g_notes = &g_ownNotes;
// The pipe that holds the child's error output (read end, write end); -1
// outside containment.
int g_held[2] = {-1, -1};

// Reads what the pipe holds, without waiting for more. The pipe keeps what
// the pipe's capacity allows: what more the child writes while held is lost.
std::string drain(int fd) {
  std::string text;
  char buffer[512];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// The lines of a held text that are not empty.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The first line of a held text that is not blank.
std::string firstLine(const std::string& text) {
  for (const auto& line : linesOf(text))
    if (line.find_first_not_of(" \t\r") != std::string::npos) return line;
  return "";
}

constexpr const char* kStepNames[] = {
    "loading",
    "TarviInitialize",
    "Factory",
    "SetDims",
    "ExecuteAssignments",
    "the script",
    "SetUpEquations",
    "JacPattern",
    "Residuals",
    "Jacobian",
    "the report",
    "releasing the model",
};
static_assert(sizeof kStepNames / sizeof kStepNames[0] == static_cast<int>(Step::Releasing) + 1);

// SIGSEGV and so on; a signal without a name by its number.
std::string signalName(int signal) {
  if (const char* abbreviation = ::sigabbrev_np(signal)) return std::string("SIG") + abbreviation;
  return "signal " + std::to_string(signal);
}

}  // namespace

const char* stepName(Step step) {
  const int k = static_cast<int>(step);
  return k >= 0 && k <= static_cast<int>(Step::Releasing) ? kStepNames[k] : "an unknown step";
}

void enterStep(Step step) { g_notes->step.store(static_cast<int>(step), std::memory_order_relaxed); }

Step currentStep() { return static_cast<Step>(g_notes->step.load(std::memory_order_relaxed)); }

void noteReported() { g_notes->reported.store(true); }

HeldErrorOutput::HeldErrorOutput() {
  if (g_held[1] < 0) return;
  std::cerr.flush();
  std::fflush(stderr);
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0 || ::dup2(g_held[1], STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    saved_ = -1;
    return;
  }
  g_notes->held.store(true);
}

HeldErrorOutput::~HeldErrorOutput() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  g_notes->held.store(false);
  // What the loader said while it went on (a warning of a damaged file), one
  // line each, marked as the loader's.
  try {
    std::string lines;
    for (const auto& line : linesOf(drain(g_held[0]))) lines += "modelhost: the loader: " + printable(line) + "\n";
    if (!lines.empty()) (void)!::write(STDERR_FILENO, lines.data(), lines.size());
  } catch (...) {
    // Out of memory: what the loader said is lost, not the run.
  }
}

int runContained(const std::string& plugin, const std::function<int()>& work) {
  void* page = ::mmap(nullptr, sizeof(Notes), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return errorLine(errno == ENOMEM ? "out of memory" : std::string("cannot share a page: ") + std::strerror(errno));
  auto* notes = new (page) Notes();
  // The held output goes to a pipe that neither side waits on: the child
  // reads it back itself, or the parent once the child has ended.
  int held[2] = {-1, -1};
  if (::pipe2(held, O_CLOEXEC | O_NONBLOCK) != 0) held[0] = held[1] = -1;
  auto release = [&] {
    ::munmap(page, sizeof(Notes));
    if (held[0] >= 0) ::close(held[0]);
    if (held[1] >= 0) ::close(held[1]);
  };
  // Nothing buffered may be written twice, once by each process.
  std::cout.flush();
  std::fflush(stdout);
  std::cerr.flush();
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    release();
    return errorLine(error == ENOMEM ? "out of memory" : std::string("cannot start the plug-in's process: ") + std::strerror(error));
  }
  if (child == 0) {
    g_notes = notes;
    g_held[0] = held[0];
    g_held[1] = held[1];
    // A closed reader ends the child on SIGPIPE, which the parent reports.
    std::signal(SIGPIPE, SIG_DFL);
    const int status = work();
    std::cout.flush();
    std::fflush(stdout);
    std::_Exit(status);
  }
  if (held[1] >= 0) ::close(held[1]);
  held[1] = -1;
  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  const int waitError = errno;
  const Step last = static_cast<Step>(notes->step.load());
  const bool wasHeld = notes->held.load(), reported = notes->reported.load();
  const std::string text = wasHeld && held[0] >= 0 ? drain(held[0]) : std::string();
  release();
  if (waited < 0) return errorLine(std::string("cannot wait for the plug-in's process: ") + std::strerror(waitError));
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) return errorLine("the output was closed");
  // A child that said why it failed and then faulted on its way out has said
  // what the user needs; its status is that of the failure.
  if (WIFSIGNALED(status) && reported) return 2;
  if (WIFSIGNALED(status))
    return errorLine("the plug-in " + plugin + " ended on " + signalName(WTERMSIG(status)) + " while " + stepName(last));
  if (!WIFEXITED(status)) return errorLine("the plug-in's process ended without a status");
  // The child ended itself while its error output was held: the loader gave
  // up on the file (and said why there), or the plug-in's own start-up or
  // finalisation ended it.
  if (wasHeld) {
    const std::string why = firstLine(text);
    const std::string code = std::to_string(WEXITSTATUS(status));
    return errorLine("the plug-in " + plugin +
                (last == Step::Loading ? " could not be loaded: the process ended with status " + code
                                       : " ended the process with status " + code + " while " + stepName(last)) +
                (why.empty() ? "" : ": " + why));
  }
  return WEXITSTATUS(status);
}

}  // namespace host
