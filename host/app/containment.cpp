#include "containment.h"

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

#include "text.h"

namespace host {

namespace {

// Where the current step is noted: a page the parent shares with the child
// while a command is contained, a variable of this process otherwise.
std::atomic<int> g_ownStep{static_cast<int>(Step::Loading)};
std::atomic<int>* g_step = &g_ownStep;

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

int fail(const std::string& message) { return errorLine(message); }

}  // namespace

const char* stepName(Step step) {
  const int k = static_cast<int>(step);
  return k >= 0 && k <= static_cast<int>(Step::Releasing) ? kStepNames[k] : "an unknown step";
}

void enterStep(Step step) { g_step->store(static_cast<int>(step), std::memory_order_relaxed); }

Step currentStep() { return static_cast<Step>(g_step->load(std::memory_order_relaxed)); }

int runContained(const std::string& plugin, const std::function<int()>& work) {
  void* page = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return fail(errno == ENOMEM ? "out of memory" : std::string("cannot share a page: ") + std::strerror(errno));
  auto* step = new (page) std::atomic<int>(static_cast<int>(Step::Loading));
  // Nothing buffered may be written twice, once by each process.
  std::cout.flush();
  std::fflush(stdout);
  std::cerr.flush();
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::munmap(page, sizeof(std::atomic<int>));
    return fail(error == ENOMEM ? "out of memory" : std::string("cannot start the plug-in's process: ") + std::strerror(error));
  }
  if (child == 0) {
    g_step = step;
    // A closed reader ends the child on SIGPIPE, which the parent reports.
    std::signal(SIGPIPE, SIG_DFL);
    const int status = work();
    std::cout.flush();
    std::fflush(stdout);
    std::_Exit(status);
  }
  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  const Step last = static_cast<Step>(step->load());
  ::munmap(page, sizeof(std::atomic<int>));
  if (waited < 0) return fail(std::string("cannot wait for the plug-in's process: ") + std::strerror(errno));
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (!WIFSIGNALED(status)) return fail("the plug-in's process ended without a status");
  const int signal = WTERMSIG(status);
  if (signal == SIGPIPE) return fail("the output was closed");
  return fail("the plug-in " + plugin + " ended on " + signalName(signal) + " while " + stepName(last));
}

}  // namespace host
