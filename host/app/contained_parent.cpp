// The parent's side of a contained run: it starts the host's child, serves
// its requests (handshake.h), passes on what the plug-in writes as it comes,
// and, when the work ends however it ends, ends the processes the plug-in
// left and says how the work ended.
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <string>

#include "containment.h"
#include "descendants.h"
#include "handshake.h"
#include "plugin_lines.h"
#include "text.h"
#include "user_output.h"

namespace host {

namespace {

using contain::kBell;
using contain::kPiece;
using contain::Request;
using contain::Shared;

// SIGSEGV and so on; a signal without a name by its number.
std::string signalName(int signal) {
  if (const char* abbreviation = ::sigabbrev_np(signal)) return std::string("SIG") + abbreviation;
  return "signal " + std::to_string(signal);
}

// A signal's default action back.
void byDefault(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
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

// An interrupt (SIGINT, SIGTERM, SIGHUP) ends the work: the parent notes it,
// and passes on what the plug-in wrote before it ends by the same signal. A
// second one ends it at once.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t g_interrupt = 0;
extern "C" void interrupted(int signal) {
  if (g_interrupt) {
    byDefault(signal);
    ::raise(signal);  // delivered as the handler returns
    return;
  }
  g_interrupt = signal;
}

// The parent's wait is cut short by the child's bell and by SIGCHLD; the
// handler has nothing to do but that.
extern "C" void wake(int) {}

// A pipe with both ends above the standard descriptors, close-on-exec: 0, or why not.
int pipeAbove(int ends[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
  ends[0] = aboveStandard(ends[0]);
  ends[1] = aboveStandard(ends[1]);
  if (ends[0] >= 0 && ends[1] >= 0) return 0;
  const int error = errno;
  if (ends[0] >= 0) ::close(ends[0]);
  if (ends[1] >= 0) ::close(ends[1]);
  return error;
}

// The parent: what the plug-in writes to standard output and standard error
// (two pipes, read a piece at a time) and the child's requests. Standard
// output is passed on as it comes, but while the host holds it: then it
// goes to a file in memory, which is passed on or taken when the hold ends.
class Parent {
 public:
  Parent(int errors, int output, int held, const sigset_t* open)
      : errors_(errors), output_(output), held_(held), open_(open),
        lines_([this](const char* data, std::size_t size) { (void)writeAll(STDERR_FILENO, data, size, open_); }) {}

  // What ppoll waits for: the pipes that still have a writer.
  int errorsPipe() const { return errors_; }
  int outputPipe() const { return output_; }

  // Reads one piece (at most `most` bytes) of a pipe and passes it on: the
  // bytes read, 0 when there is nothing now, -1 once every writer is gone.
  long readPiece(int& fd, std::size_t most = kPiece) {
    if (fd < 0) return -1;
    for (;;) {
      const ssize_t got = ::read(fd, piece_, std::min(most, sizeof piece_));
      if (got > 0) {
        if (&fd == &errors_)
          lines_.add(piece_, static_cast<std::size_t>(got));
        else
          takeOutput(piece_, static_cast<std::size_t>(got));
        return got;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return 0;
      fd = -1;  // (left open: closed with the run)
      return -1;
    }
  }
  void readOne(bool errors) { readPiece(errors ? errors_ : output_); }

  // What the pipes hold now: all the child wrote before it asked.
  void readQueued() {
    for (int* fd : {&errors_, &output_}) {
      int queued = 0;
      if (*fd < 0 || ::ioctl(*fd, FIONREAD, &queued) != 0) continue;
      for (long got = 1; queued > 0 && got > 0; queued -= static_cast<int>(got))
        got = readPiece(*fd, static_cast<std::size_t>(queued));
    }
  }

  // What the pipes hold until their writers are gone (or none is waiting).
  void readToEnd() {
    for (int* fd : {&errors_, &output_})
      while (readPiece(*fd) > 0) {
      }
  }

  void serve(Shared& shared) {
    readQueued();
    shared.error = 0;
    switch (shared.request) {
      case Request::Write: {
        lines_.passOn("the plug-in", false);
        const int stream = shared.stream == STDERR_FILENO ? STDERR_FILENO : STDOUT_FILENO;
        shared.error = writeAll(stream, shared.data, std::min(shared.size, sizeof shared.data), open_);
        if (stream == STDOUT_FILENO && !shared.error) shared.error = outputError_;
        break;
      }
      case Request::PassOnAsTheLoaders:
        lines_.passOn("the loader", true);
        break;
      case Request::Hold:
        lines_.passOn("the plug-in", false);
        holding_ = true;
        heldSize_ = 0;
        break;
      case Request::Release:
        passOnHeld(heldSize_);
        break;
      case Request::TakeHeld:
        shared.size = takeHeld(shared.data, sizeof shared.data);
        break;
    }
    shared.turn.store(contain::kAnswered, std::memory_order_release);
    contain::futexWake(&shared.turn);
  }

  // The work has ended: what the plug-in wrote is passed on, held or not.
  void passOnTheRest() {
    readToEnd();
    if (holding_) passOnHeld(heldSize_);
  }

  PluginLines& lines() { return lines_; }
  int outputError() const { return outputError_; }

 private:
  // The plug-in's standard output: held, or passed on. What cannot be held
  // is passed on.
  void takeOutput(const char* data, std::size_t size) {
    while (holding_ && size > 0) {
      const ssize_t wrote = ::pwrite(held_, data, size, static_cast<off_t>(heldSize_));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        passOnHeld(heldSize_);  // (a file that may grow no further, say)
        break;
      }
      heldSize_ += wrote;
      data += wrote;
      size -= static_cast<std::size_t>(wrote);
    }
    if (size > 0) passOn(data, size);
  }
  void passOn(const char* data, std::size_t size) {
    if (!outputError_) outputError_ = writeAll(STDOUT_FILENO, data, size, open_);
  }
  // Passes on the held text before `end`, in pieces, and ends the hold; the
  // file lets its memory go. (Its own buffer: the piece just read may be
  // waiting in the other.)
  void passOnHeld(long long end) {
    for (long long at = 0; at < end;) {
      const auto want = static_cast<std::size_t>(std::min<long long>(sizeof heldPiece_, end - at));
      const ssize_t got = ::pread(held_, heldPiece_, want, static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      passOn(heldPiece_, static_cast<std::size_t>(got));
      at += got;
    }
    holding_ = false;
    heldSize_ = 0;
    (void)::ftruncate(held_, 0);
  }
  // Ends the hold: the held text's last piece (from the start of a line when
  // one starts in it) is copied to `into`, the text before it passed on.
  std::size_t takeHeld(char* into, std::size_t room) {
    const long long size = heldSize_;
    long long from = std::max(0LL, size - static_cast<long long>(room));
    std::size_t taken = 0;
    while (from + static_cast<long long>(taken) < size) {
      const ssize_t got = ::pread(held_, into + taken, static_cast<std::size_t>(size - from) - taken,
                                  static_cast<off_t>(from) + static_cast<off_t>(taken));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      taken += static_cast<std::size_t>(got);
    }
    if (from > 0) {
      const auto* line = static_cast<const char*>(std::memchr(into, '\n', taken));
      if (line && line + 1 < into + taken) {
        const auto skip = static_cast<std::size_t>(line + 1 - into);
        std::memmove(into, into + skip, taken - skip);
        taken -= skip;
        from += static_cast<long long>(skip);
      }
    }
    passOnHeld(from);
    return taken;
  }

  int errors_, output_, held_;
  const sigset_t* open_;  // the signals a wait for the user's output leaves unblocked
  bool holding_ = false;
  long long heldSize_ = 0;
  int outputError_ = 0;  // why passing on the plug-in's output failed
  PluginLines lines_;
  char piece_[kPiece];
  char heldPiece_[kPiece];
};

// How the run is set up and put back: the signals the parent waits for and
// the child's pipes and shared page.
struct Signals {
  struct sigaction oldChild {}, oldBell {}, oldFileSize {}, oldInterrupts[3] {};
  bool handled[3] = {};  // interrupts this process handles (not ignored or blocked by its caller)
  sigset_t blocked{}, outside{}, waiting{}, writing{};

  void take() {
    struct sigaction waking {};
    waking.sa_handler = wake;
    sigemptyset(&waking.sa_mask);
    // (A caller that ignores SIGCHLD, inherited across exec, would leave no
    // status to wait for: the handler replaces that.)
    ::sigaction(SIGCHLD, &waking, &oldChild);
    ::sigaction(kBell, &waking, &oldBell);
    // A file that may grow no further (ulimit -f), the held output's or the
    // user's, fails the write instead of ending the process.
    struct sigaction ignoring {};
    ignoring.sa_handler = SIG_IGN;
    sigemptyset(&ignoring.sa_mask);
    ::sigaction(SIGXFSZ, &ignoring, &oldFileSize);
    ::sigprocmask(SIG_BLOCK, nullptr, &outside);
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGCHLD);
    sigaddset(&blocked, kBell);
    struct sigaction interrupting {};
    interrupting.sa_handler = interrupted;  // no SA_RESTART: a wait for the output is cut short
    sigemptyset(&interrupting.sa_mask);
    for (const int signal : kInterrupts) sigaddset(&interrupting.sa_mask, signal);
    for (int k = 0; k < 3; ++k) {
      ::sigaction(kInterrupts[k], nullptr, &oldInterrupts[k]);
      handled[k] = oldInterrupts[k].sa_handler != SIG_IGN && !sigismember(&outside, kInterrupts[k]);
      if (!handled[k]) continue;
      sigaddset(&blocked, kInterrupts[k]);
      ::sigaction(kInterrupts[k], &interrupting, nullptr);
    }
    g_interrupt = 0;
    ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
    waiting = outside;
    sigdelset(&waiting, SIGCHLD);
    sigdelset(&waiting, kBell);
    writing = outside;
    sigaddset(&writing, SIGCHLD);
    sigaddset(&writing, kBell);
  }
  // In the child: the caller's actions and mask.
  void childsOwn() const {
    for (const int signal : {SIGCHLD, kBell, SIGPIPE}) byDefault(signal);
    ::sigaction(SIGXFSZ, &oldFileSize, nullptr);
    for (int k = 0; k < 3; ++k)
      if (handled[k]) ::sigaction(kInterrupts[k], &oldInterrupts[k], nullptr);
    ::sigprocmask(SIG_SETMASK, &outside, nullptr);
  }
  // An interrupt that came while the parent was not waiting for one.
  void notePending() const {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (int k = 0; k < 3; ++k)
      if (handled[k]) sigaddset(&interrupts, kInterrupts[k]);
    const timespec now{0, 0};
    const int signal = ::sigtimedwait(&interrupts, nullptr, &now);
    if (signal > 0 && !g_interrupt) g_interrupt = signal;
  }
  // After an interrupt: a second one ends the process at once.
  void openToASecond() const {
    for (int k = 0; k < 3; ++k)
      if (handled[k]) byDefault(kInterrupts[k]);
    ::sigprocmask(SIG_SETMASK, &writing, nullptr);
  }
  void restore() const {
    const timespec now{0, 0};
    sigset_t bells;
    sigemptyset(&bells);
    sigaddset(&bells, SIGCHLD);
    sigaddset(&bells, kBell);
    while (::sigtimedwait(&bells, nullptr, &now) > 0) {
    }
    byDefault(SIGCHLD);
    ::sigaction(kBell, &oldBell, nullptr);
    ::sigaction(SIGXFSZ, &oldFileSize, nullptr);
    for (int k = 0; k < 3; ++k)
      if (handled[k]) ::sigaction(kInterrupts[k], &oldInterrupts[k], nullptr);
    ::sigprocmask(SIG_SETMASK, &outside, nullptr);
  }
};

// Waits for the host's child to end, serving it meanwhile: its wait status
// (none when an interrupt came first), and in `stoppedOn` the signal of a
// stop of the plug-in's, which ends it.
std::optional<int> serveUntilEnded(pid_t child, Shared& shared, Parent& parent, const Signals& signals, int& stoppedOn) {
  for (;;) {
    if (g_interrupt) return std::nullopt;
    if (shared.turn.load(std::memory_order_acquire) == contain::kAsked) {
      parent.serve(shared);
      continue;
    }
    for (;;) {
      int status = 0;
      const pid_t which = ::waitpid(-1, &status, WNOHANG | WUNTRACED);
      if (which <= 0) break;
      if (which != child) continue;  // a process the plug-in started, ended or stopped
      if (!WIFSTOPPED(status)) return status;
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
    // Sleeps until a pipe has something, the child rings, a child of this
    // process changes state or an interrupt comes; then one piece of each
    // pipe that has one, so that a writer without pause starves nothing.
    pollfd pipes[2] = {{parent.errorsPipe(), POLLIN, 0}, {parent.outputPipe(), POLLIN, 0}};
    if (::ppoll(pipes, 2, nullptr, &signals.waiting) > 0) {
      if (pipes[0].revents) parent.readOne(true);
      if (pipes[1].revents) parent.readOne(false);
    }
  }
}

// How the work ended, as the command's status: the child's own when it
// finished the work; otherwise one line, with the plug-in's last line as the
// reason (the C and C++ libraries say why they end a process last) and its
// lines before it passed on first, and the status 2.
int howTheWorkEnded(const std::string& plugin, int status, int stoppedOn, Step last, bool reported, bool finished,
                    Parent& parent) {
  PluginLines& lines = parent.lines();
  if (finished && WIFEXITED(status)) {
    lines.passOn("the plug-in", true);
    const int code = WEXITSTATUS(status);
    if (code == 0 && parent.outputError() == EPIPE) return errorLine("the output was closed");
    if (code == 0 && parent.outputError())
      return errorLine(std::string("cannot write the output: ") + std::strerror(parent.outputError()));
    return code;
  }
  std::string why;
  auto report = [&](const std::string& line) {
    try {
      why = lines.takeLast();
    } catch (const std::bad_alloc&) {
      // The line goes without its reason.
    }
    return errorLine(line + (why.empty() ? "" : ": " + why));
  };
  const std::string named = "the plug-in " + plugin;
  if (stoppedOn) return report(named + " stopped on " + signalName(stoppedOn) + " while " + stepName(last));
  // A child that said why it failed and then ended on its way out (the
  // plug-in faulting while it is released) has said what the user needs; its
  // status is that of the failure.
  if (reported) {
    lines.passOn("the plug-in", true);
    return 2;
  }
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

}  // namespace

int runContained(const std::string& plugin, const std::function<int()>& work) {
  // The plug-in's standard error and standard output, pipes the parent reads
  // as they are written, and the file in memory where held output waits;
  // none depends on a folder.
  int errorEnds[2], outputEnds[2];
  if (const int error = pipeAbove(errorEnds))
    return errorLine(std::string("cannot hold the plug-in's standard error: ") + std::strerror(error));
  const int held = anonymousFile();
  int error = held < 0 ? errno : pipeAbove(outputEnds);
  if (error) {
    ::close(errorEnds[0]), ::close(errorEnds[1]);
    if (held >= 0) ::close(held);
    return errorLine(std::string("cannot hold the plug-in's standard output: ") + std::strerror(error));
  }
  auto closeAll = [&] {
    for (const int fd : {errorEnds[0], errorEnds[1], outputEnds[0], outputEnds[1], held})
      if (fd >= 0) ::close(fd);
  };
  void* page = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) {
    error = errno;
    closeAll();
    return errorLine(error == ENOMEM ? "out of memory" : std::string("cannot share a page: ") + std::strerror(error));
  }
  auto* shared = new (page) Shared();
  for (const int fd : {errorEnds[0], outputEnds[0]}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

  // Processes that the plug-in starts and leaves come to this one when their
  // parent ends, and end with the work.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  Signals signals;
  signals.take();
  auto restore = [&] {
    signals.restore();
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  };

  contain::flushBeforeFork();
  const pid_t parentId = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    error = errno;
    restore();
    ::munmap(page, sizeof(Shared));
    closeAll();
    return errorLine(error == ENOMEM ? "out of memory" : std::string("cannot start the plug-in's process: ") + std::strerror(error));
  }
  if (child == 0) {
    // The child ends with its parent, whichever way the parent ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parentId) std::_Exit(2);
    signals.childsOwn();
    contain::startChild(shared, parentId, outputEnds[1], errorEnds[1]);
    contain::endWork(work());
  }
  ::close(errorEnds[1]), ::close(outputEnds[1]);
  errorEnds[1] = outputEnds[1] = -1;
  for (const int signal : kTerminalStops) std::signal(signal, stopWithTheChild);
  Parent parent(errorEnds[0], outputEnds[0], held, &signals.writing);
  int stoppedOn = 0;
  const std::optional<int> ended = serveUntilEnded(child, *shared, parent, signals, stoppedOn);
  int status = ended.value_or(0);
  for (const int signal : kTerminalStops) std::signal(signal, SIG_DFL);
  // An interrupt that reached the child too (the terminal's, sent to the
  // whole group) is the user's, not the plug-in's.
  signals.notePending();
  const int interrupt = g_interrupt;
  if (interrupt) {
    signals.openToASecond();
    if (!ended) {
      ::kill(child, SIGKILL);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  // The work has ended: a request the child made just before is served, the
  // processes the plug-in started end, and what they and the plug-in wrote
  // is passed on.
  if (shared->turn.load(std::memory_order_acquire) == contain::kAsked) parent.serve(*shared);
  endDescendants();
  parent.passOnTheRest();
  if (interrupt) {
    parent.lines().passOn("the plug-in", true);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    ::raise(interrupt);  // its default action: the process ends here
    std::_Exit(128 + interrupt);
  }
  restore();
  const Step last = static_cast<Step>(shared->step.load());
  const bool reported = shared->reported.load(), finished = shared->finished.load();
  ::munmap(page, sizeof(Shared));
  closeAll();
  return howTheWorkEnded(plugin, status, stoppedOn, last, reported, finished, parent);
}

}  // namespace host
