#include "containment.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "text.h"

namespace host {

namespace {

// What the child notes for the parent, on a page they share while a command
// is contained: the step it is in, whether it wrote its error line, how much
// of the plug-in's held standard error it has passed on, and whether it
// finished the work (only then is its exit status the host's).
struct Notes {
  std::atomic<int> step{static_cast<int>(Step::Loading)};
  std::atomic<bool> reported{false};
  std::atomic<bool> finished{false};
  std::atomic<long long> passed{0};
};
Notes g_ownNotes;
Notes* g_notes = &g_ownNotes;

// The host's own descriptor for its lines on standard error.
int g_hostError = STDERR_FILENO;
// In a contained child: the file that holds the plug-in's standard error, and
// the process of the host's child (a process of another id is one the
// plug-in forked).
int g_held = -1;
pid_t g_worker = 0;

// The lines of a text that are not blank, in order.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// What `fd` holds from `offset` on, read without moving its offset.
std::string readFrom(int fd, long long offset) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    offset += got;
  }
  return text;
}

// Writes all of `size` bytes to `fd`; false when it cannot.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, data, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

void writeOut(const std::string& text) {
  if (g_hostError >= 0) (void)writeAll(g_hostError, text.data(), text.size());
}

// Each line, marked as `whose` ("the plug-in", "the loader").
std::string marked(const std::vector<std::string>& lines, const char* whose) {
  std::string text;
  for (const auto& line : lines) text += std::string("modelhost: ") + whose + ": " + printable(line) + "\n";
  return text;
}

// Passes on what the plug-in wrote to standard error since the last time,
// marked as `whose`: its finished lines, or with `all` also an unfinished
// last one.
void passOnHeld(const char* whose, bool all) {
  if (g_held < 0) return;
  try {
    const long long from = g_notes->passed.load();
    std::string text = readFrom(g_held, from);
    const std::size_t end = all ? text.size() : text.rfind('\n') + 1;  // npos + 1 is 0
    if (end == 0) return;
    text.resize(end);
    writeOut(marked(linesOf(text), whose));
    g_notes->passed.store(from + static_cast<long long>(end));
  } catch (...) {
    // Out of memory: what the plug-in wrote is passed on later, or reported
    // by the parent.
  }
}

// A process that the plug-in forked and that came back into the host ends
// here, writing nothing.
void leaveIfForked() {
  if (g_worker != 0 && ::getpid() != g_worker) ::_exit(0);
}

// The host's error stream: each finished line goes out through writeHostError.
class HostErrorBuffer final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    line_ += traits_type::to_char_type(c);
    if (c == '\n') sync();
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    for (std::streamsize k = 0; k < count; ++k) overflow(traits_type::to_int_type(text[k]));
    return count;
  }
  int sync() override {
    if (!line_.empty()) writeHostError(line_);
    line_.clear();
    return 0;
  }

 private:
  std::string line_;
};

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

// Whether standard output or standard error is a pipe or socket whose reader
// has gone.
bool outputClosed() {
  pollfd ends[2] = {{STDOUT_FILENO, POLLOUT, 0}, {STDERR_FILENO, POLLOUT, 0}};
  if (::poll(ends, 2, 0) <= 0) return false;
  return std::any_of(std::begin(ends), std::end(ends),
                     [](const pollfd& end) { return (end.revents & (POLLERR | POLLHUP)) != 0; });
}

// A stop of the terminal's (SIGTSTP, SIGTTIN, SIGTTOU) reaches the whole
// process group: the parent notes that it shared it and stops as well. A
// stop of the child that the parent did not share is the plug-in's.
volatile std::sig_atomic_t g_sharedStop = 0;
extern "C" void stopWithTheChild(int signal) {
  const int saved = errno;
  g_sharedStop = 1;
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);  // stopped here until continued
  std::signal(signal, stopWithTheChild);
  errno = saved;
}
constexpr int kTerminalStops[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// The child's way out once the work is done: what the plug-in wrote is passed
// on, the output written, the leaks checked (in a sanitizer build), and the
// work noted as finished.
[[noreturn]] void endWork(int status) {
  leaveIfForked();
  passOnHeld("the plug-in", true);
  std::cout.flush();
  std::fflush(stdout);
  if (g_hostError >= 0) ::dup2(g_hostError, STDERR_FILENO);  // a report of leaks is the host's
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  g_notes->finished.store(true);
  std::_Exit(status);
}

}  // namespace

const char* stepName(Step step) {
  const int k = static_cast<int>(step);
  return k >= 0 && k <= static_cast<int>(Step::Releasing) ? kStepNames[k] : "an unknown step";
}

void enterStep(Step step) {
  leaveIfForked();
  g_notes->step.store(static_cast<int>(step), std::memory_order_relaxed);
}

Step currentStep() { return static_cast<Step>(g_notes->step.load(std::memory_order_relaxed)); }

void noteReported() { g_notes->reported.store(true); }

void writeHostError(const std::string& text) {
  leaveIfForked();
  passOnHeld("the plug-in", false);
  writeOut(text);
}

void writeHostErrorPlainly(const char* text) {
  leaveIfForked();
  if (g_hostError >= 0) (void)writeAll(g_hostError, text, std::strlen(text));
}

std::ostream& hostErrors() {
  static HostErrorBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

void passOnAsTheLoaders() { passOnHeld("the loader", true); }

int anonymousFile() {
  const char* folder = std::getenv("TMPDIR");
  const std::string dir = folder && *folder ? folder : "/tmp";
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::string name = dir + "/modelhost-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

int runContained(const std::string& plugin, const std::function<int()>& work) {
  void* page = ::mmap(nullptr, sizeof(Notes), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return errorLine(errno == ENOMEM ? "out of memory" : std::string("cannot share a page: ") + std::strerror(errno));
  auto* notes = new (page) Notes();
  // The plug-in's standard error, held for the whole of the work; the parent
  // reads what the child did not pass on.
  const int held = anonymousFile();
  auto release = [&] {
    ::munmap(page, sizeof(Notes));
    if (held >= 0) ::close(held);
  };
  // A caller that ignores SIGCHLD (inherited across exec) would leave no
  // status to wait for.
  std::signal(SIGCHLD, SIG_DFL);
  // Nothing buffered may be written twice, once by each process.
  std::cout.flush();
  std::fflush(stdout);
  std::cerr.flush();
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    release();
    return errorLine(error == ENOMEM ? "out of memory" : std::string("cannot start the plug-in's process: ") + std::strerror(error));
  }
  if (child == 0) {
    // The child ends with its parent, whichever way the parent ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) std::_Exit(2);
    g_notes = notes;
    g_worker = ::getpid();
    // A closed reader ends the child on SIGPIPE, which the parent reports.
    std::signal(SIGPIPE, SIG_DFL);
    const int own = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (held >= 0 && own >= 0 && ::dup2(held, STDERR_FILENO) == STDERR_FILENO) {
      g_hostError = own;
      g_held = held;
    } else if (own >= 0) {
      ::close(own);
    }
    endWork(work());
  }
  for (const int signal : kTerminalStops) std::signal(signal, stopWithTheChild);
  int status = 0, stoppedOn = 0;
  pid_t waited;
  for (;;) {
    waited = ::waitpid(child, &status, WUNTRACED);
    if (waited < 0 && errno == EINTR) continue;
    if (waited < 0 || !WIFSTOPPED(status)) break;
    if (g_sharedStop && WSTOPSIG(status) != SIGSTOP) {
      g_sharedStop = 0;
      ::kill(child, SIGCONT);
      continue;
    }
    // Stopped by the plug-in (or by someone else than the terminal): its
    // work ends here.
    stoppedOn = WSTOPSIG(status);
    ::kill(child, SIGKILL);
    ::kill(child, SIGCONT);
  }
  const int waitError = errno;
  for (const int signal : kTerminalStops) std::signal(signal, SIG_DFL);
  const Step last = static_cast<Step>(notes->step.load());
  const bool reported = notes->reported.load(), finished = notes->finished.load();
  std::vector<std::string> lines;
  try {
    if (held >= 0 && !finished) lines = linesOf(readFrom(held, notes->passed.load()));
  } catch (...) {
    // Out of memory: the line goes without its reason.
  }
  release();
  if (waited < 0) return errorLine(std::string("cannot wait for the plug-in's process: ") + std::strerror(waitError));
  if (finished && WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE && !stoppedOn && outputClosed())
    return errorLine("the output was closed");
  // One line: the first line the plug-in held is the reason.
  const std::string why = lines.empty() ? "" : ": " + lines.front();
  auto report = [&](const std::string& line) { return errorLine(line + why); };
  const std::string named = "the plug-in " + plugin;
  if (stoppedOn) return report(named + " stopped on " + signalName(stoppedOn) + " while " + stepName(last));
  // A child that said why it failed and then ended on its way out (the
  // plug-in faulting while it is released) has said what the user needs; its
  // status is that of the failure.
  if (reported) return 2;
  if (WIFSIGNALED(status))
    return report(named + " ended on " + signalName(WTERMSIG(status)) + " while " + stepName(last));
  if (!WIFEXITED(status)) return report("the plug-in's process ended without a status");
  // The process ended before the host finished its work: the loader gave up
  // on the file (and said why), or the plug-in ended it.
  const std::string code = std::to_string(WEXITSTATUS(status));
  return report(named + (last == Step::Loading ? " could not be loaded: the process ended with status " + code
                                               : " ended the process with status " + code + " while " +
                                                     stepName(last)));
}

}  // namespace host
