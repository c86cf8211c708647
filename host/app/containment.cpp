#include "containment.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "text.h"

namespace host {

namespace {

// What the child hands the parent at once, and what the parent reads at once.
constexpr std::size_t kPiece = 64 * 1024;
// A line of the plug-in's longer than this is cut, with a note of the rest.
constexpr std::size_t kLongestLine = 4096;
// The child's call to the parent that a request waits (a signal: no
// descriptor of the child's, which the plug-in could close, is needed).
constexpr int kBell = SIGUSR1;

enum class Request : int { Write, PassOnAsTheLoaders, Hold, Release };
enum Turn : std::uint32_t { kFree, kAsked, kAnswered };

// What the child and the parent share while a command is contained: the step
// the child is in, whether it wrote its error line, whether it finished the
// work (only then is its exit status the host's), and one request of the
// child's at a time with the parent's answer.
struct Shared {
  std::atomic<int> step{static_cast<int>(Step::Loading)};
  std::atomic<bool> reported{false};
  std::atomic<bool> finished{false};
  std::atomic<std::uint32_t> turn{kFree};
  Request request = Request::Write;
  int stream = STDOUT_FILENO;
  std::size_t size = 0;
  long long value = 0;  // a request's number, and the answer's
  int error = 0;        // the answer's: why a write failed
  char data[kPiece];
};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free && sizeof(std::atomic<std::uint32_t>) == 4);

Shared g_own;  // outside containment: the notes only
Shared* g_shared = &g_own;

// In a contained child: the parent, the host's child itself (a process of
// another id is one the plug-in forked), and the plug-in's output file as the
// child's standard output was made.
bool g_contained = false;
pid_t g_parent = 0;
pid_t g_worker = 0;
dev_t g_outputDevice = 0;
ino_t g_outputInode = 0;

void futexWait(std::atomic<std::uint32_t>* word, std::uint32_t expected) {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAIT, expected, nullptr, nullptr, 0);
}

void futexWake(std::atomic<std::uint32_t>* word) {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

// Writes all of `size` bytes to `fd`: 0, or why it could not.
int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, data, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    if (wrote == 0) return EIO;
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return 0;
}

// A process that the plug-in forked and that came back into the host ends
// here, writing nothing.
void leaveIfForked() {
  if (g_worker != 0 && ::getpid() != g_worker) ::_exit(0);
}

// The child's request, answered by the parent: the answer's number, and in
// `error` why a write failed. What the plug-in has buffered for standard
// output goes out first, so that the parent sees it before the request.
long long ask(Request request, const char* data = nullptr, std::size_t size = 0, int stream = STDOUT_FILENO,
              long long value = 0, int* error = nullptr) {
  Shared& shared = *g_shared;
  std::fflush(stdout);
  shared.request = request;
  shared.stream = stream;
  shared.size = size;
  shared.value = value;
  if (size > 0) std::memcpy(shared.data, data, size);
  shared.turn.store(kAsked, std::memory_order_release);
  ::kill(g_parent, kBell);
  while (shared.turn.load(std::memory_order_acquire) == kAsked) futexWait(&shared.turn, kAsked);
  if (error) *error = shared.error;
  const long long answer = shared.value;
  shared.turn.store(kFree, std::memory_order_relaxed);
  return answer;
}

// Writes to the user's standard output or standard error, directly or, in a
// contained child, through the parent: 0, or why it could not.
int writeToUser(int stream, const char* data, std::size_t size) {
  leaveIfForked();
  if (!g_contained) return writeAll(stream, data, size);
  int failure = 0;
  for (std::size_t at = 0; at < size;) {
    const std::size_t piece = std::min(kPiece, size - at);
    int error = 0;
    ask(Request::Write, data + at, piece, stream, 0, &error);
    if (error && !failure) failure = error;
    at += piece;
  }
  return failure;
}

// The report's buffer: full pieces go out as they fill, the rest on a flush.
// The first failure is kept, with its reason; nothing is written after it.
class ReportOutput final : public std::streambuf {
 public:
  ReportOutput() { setp(buffer_, buffer_ + sizeof buffer_); }
  bool failed(int& error) const {
    error = error_;
    return failed_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!flush()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return flush() ? 0 : -1; }

 private:
  bool flush() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_, buffer_ + sizeof buffer_);
    if (size > 0 && !failed_) {
      if (const int error = writeToUser(STDOUT_FILENO, buffer_, size)) {
        failed_ = true;
        error_ = error;
      }
    }
    return !failed_;
  }

  char buffer_[kPiece];
  bool failed_ = false;
  int error_ = 0;
};

// The report's buffer lives as long as the process: a plug-in that calls
// exit() ends it with the C++ runtime's flush of std::cout, after the
// destructors of the program's objects have run.
ReportOutput& reportBuffer() {
  alignas(ReportOutput) static unsigned char storage[sizeof(ReportOutput)];
  static ReportOutput* const buffer = new (storage) ReportOutput();
  return *buffer;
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

// A signal's default action back.
void byDefault(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
}

// The parent's wait is cut short by the child's bell and by SIGCHLD; the
// handler has nothing to do but that.
extern "C" void wake(int) {}

// A descriptor moved above the standard ones (a caller may have closed one,
// and the next descriptor made would take its place), close-on-exec: -1 when
// it cannot be.
int aboveStandard(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

// The processes whose parent is this one, as /proc lists them.
std::vector<pid_t> children() {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    char path[64], stat[512];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const ssize_t got = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (got <= 0) continue;
    stat[got] = '\0';
    // "pid (name) state ppid ...": the name may hold anything, the last ')' ends it.
    const char* close = std::strrchr(stat, ')');
    char state = 0;
    long parent = 0;
    if (close && std::sscanf(close + 1, " %c %ld", &state, &parent) == 2 && parent == self)
      found.push_back(static_cast<pid_t>(pid));
  }
  ::closedir(proc);
  return found;
}

// Ends every process that is this one's child, and those that come to it as
// they end (it is their subreaper), until none is left.
void endDescendants() {
  for (;;) {
    pid_t got;
    while ((got = ::waitpid(-1, nullptr, WNOHANG)) > 0) {
    }
    if (got < 0 && errno == ECHILD) return;
    const std::vector<pid_t> left = children();
    if (left.empty()) return;  // none that can be found
    for (const pid_t pid : left) ::kill(pid, SIGKILL);
    while (::waitpid(-1, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

// What the plug-in writes to standard error, as the parent reads it: passed
// on a line each, marked as whose it is. The last finished line is kept back
// until another follows or the host writes: on a failure, the plug-in's last
// line is the reason. A line longer than kLongestLine keeps its start and
// counts the rest; a blank line is left out.
class PluginLines {
 public:
  void add(const char* data, std::size_t size) {
    while (size > 0) {
      const auto* end = static_cast<const char*>(std::memchr(data, '\n', size));
      const std::size_t length = end ? static_cast<std::size_t>(end - data) : size;
      append(data, length);
      if (end) finishCurrent();
      const std::size_t used = length + (end ? 1 : 0);
      data += used;
      size -= used;
    }
  }
  // Every finished line, and with `all` an unfinished last one.
  void passOn(const char* whose, bool all) {
    if (hasPending_) emit(pending_, whose);
    hasPending_ = false;
    if (all && !blank(current_)) emit(current_, whose);
    if (all) current_ = Line();
  }
  // The last line, as the reason of a failure, the others passed on first
  // ("" when there is none).
  std::string takeLast() {
    Line last;
    if (!blank(current_)) {
      passOn("the plug-in", false);
      last = current_;
    } else if (hasPending_) {
      last = pending_;
    }
    hasPending_ = false;
    current_ = Line();
    if (blank(last)) return "";
    const auto first = last.text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return note(last).substr(1);
    const auto final = last.text.find_last_not_of(" \t\r");
    return last.text.substr(first, final - first + 1) + note(last);
  }

 private:
  struct Line {
    std::string text;
    std::size_t cut = 0;  // bytes left out
  };
  static bool blank(const Line& line) {
    return line.cut == 0 && line.text.find_first_not_of(" \t\r") == std::string::npos;
  }
  static std::string note(const Line& line) {
    return line.cut ? " ... (" + std::to_string(line.cut) + " more bytes left out)" : "";
  }
  void append(const char* data, std::size_t size) {
    const std::size_t room = kLongestLine - std::min(kLongestLine, current_.text.size());
    const std::size_t kept = std::min(room, size);
    current_.text.append(data, kept);
    current_.cut += size - kept;
  }
  void finishCurrent() {
    Line line = std::move(current_);
    current_ = Line();
    if (blank(line)) return;
    if (line.cut) {
      // A character cut in two goes whole.
      std::string& text = line.text;
      std::size_t lead = text.size();
      while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xc0) == 0x80) --lead;
      if (lead > 0 && static_cast<unsigned char>(text[lead - 1]) >= 0xc0) {
        const auto c = static_cast<unsigned char>(text[lead - 1]);
        const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
        if (lead - 1 + length > text.size()) {
          line.cut += text.size() - (lead - 1);
          text.resize(lead - 1);
        }
      }
    }
    if (hasPending_) emit(pending_, "the plug-in");
    pending_ = std::move(line);
    hasPending_ = true;
  }
  static void emit(const Line& line, const char* whose) {
    try {
      const std::string text = std::string("modelhost: ") + whose + ": " + printable(line.text) + note(line) + "\n";
      (void)writeAll(STDERR_FILENO, text.data(), text.size());
    } catch (const std::bad_alloc&) {
      // Too little memory for the line: it goes without its mark.
      (void)writeAll(STDERR_FILENO, line.text.data(), line.text.size());
      (void)writeAll(STDERR_FILENO, "\n", 1);
    }
  }

  Line current_;
  Line pending_;
  bool hasPending_ = false;
};

// The parent's side of a contained run: it answers the child's requests and
// passes on what the plug-in writes, its standard output (a file) where the
// host's report is written, its standard error (a pipe) read as it comes.
class Parent {
 public:
  Parent(int errors, int output) : errors_(errors), output_(output) {}

  // Reads what the pipe holds now: false once every writer is gone.
  bool readErrors() {
    for (;;) {
      const ssize_t got = ::read(errors_, piece_, sizeof piece_);
      if (got > 0) {
        lines_.add(piece_, static_cast<std::size_t>(got));
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      return got < 0;  // 0 is the end: no writer left
    }
  }

  // Passes on what the plug-in wrote to standard output and the host does
  // not hold (with `all`, all of it).
  void passOnOutput(bool all) {
    struct stat file {};
    if (::fstat(output_, &file) != 0) return;
    long long end = file.st_size;
    if (!all && hold_ >= 0) end = std::min(end, hold_);
    while (passed_ < end) {
      const auto want = static_cast<std::size_t>(std::min<long long>(sizeof piece_, end - passed_));
      const ssize_t got = ::pread(output_, piece_, want, static_cast<off_t>(passed_));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      if (!outputError_) outputError_ = writeAll(STDOUT_FILENO, piece_, static_cast<std::size_t>(got));
      passed_ += got;
    }
  }

  void serve(Shared& shared) {
    readErrors();
    shared.error = 0;
    switch (shared.request) {
      case Request::Write: {
        lines_.passOn("the plug-in", false);
        passOnOutput(false);
        const int stream = shared.stream == STDERR_FILENO ? STDERR_FILENO : STDOUT_FILENO;
        shared.error = writeAll(stream, shared.data, std::min(shared.size, sizeof shared.data));
        if (stream == STDOUT_FILENO && !shared.error) shared.error = outputError_;
        break;
      }
      case Request::PassOnAsTheLoaders:
        lines_.passOn("the loader", true);
        break;
      case Request::Hold: {
        lines_.passOn("the plug-in", false);
        passOnOutput(false);
        hold_ = passed_;  // what comes after what was passed on
        shared.value = hold_;
        break;
      }
      case Request::Release:
        if (hold_ >= 0) passed_ = std::max(passed_, hold_ + std::max(0LL, shared.value));
        hold_ = -1;
        passOnOutput(false);
        break;
    }
    shared.turn.store(kAnswered, std::memory_order_release);
    futexWake(&shared.turn);
  }

  PluginLines& lines() { return lines_; }
  int outputError() const { return outputError_; }

 private:
  int errors_, output_;
  long long passed_ = 0;  // of the output file
  long long hold_ = -1;   // where the held output starts
  int outputError_ = 0;   // why passing on the plug-in's output failed
  PluginLines lines_;
  char piece_[kPiece];
};

// The child's way out once the work is done: the report and the plug-in's
// output written, the leaks checked (in a sanitizer build; a report of them
// goes where the plug-in's standard error goes), and the work noted as
// finished.
[[noreturn]] void endWork(int status) {
  leaveIfForked();
  std::cout.flush();
  reportBuffer().pubsync();
  std::fflush(stdout);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  g_shared->finished.store(true);
  std::_Exit(status);
}

// The child's standard input, output and error: nothing to read, the
// plug-in's output file and the pipe its standard error goes to. No other
// descriptor of the parent's (or of its caller's) stays open in it.
void takeStandardDescriptors(int output, int errors) {
  int input = ::open("/dev/null", O_RDONLY);
  if (input < 0) {
    int ends[2];
    if (::pipe(ends) == 0) {  // a pipe without a writer reads as empty
      ::close(ends[1]);
      input = ends[0];
    }
  }
  if (input >= 0 && input != STDIN_FILENO) ::dup2(input, STDIN_FILENO);
  ::dup2(output, STDOUT_FILENO);
  ::dup2(errors, STDERR_FILENO);
  if (::close_range(STDERR_FILENO + 1, ~0u, 0) != 0) {
    const long open = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = STDERR_FILENO + 1; fd < open; ++fd) ::close(fd);
  }
  struct stat file {};
  if (::fstat(STDOUT_FILENO, &file) == 0) {
    g_outputDevice = file.st_dev;
    g_outputInode = file.st_ino;
  }
}

}  // namespace

const char* stepName(Step step) {
  const int k = static_cast<int>(step);
  return k >= 0 && k <= static_cast<int>(Step::Releasing) ? kStepNames[k] : "an unknown step";
}

void enterStep(Step step) {
  leaveIfForked();
  if (g_contained) reportBuffer().pubsync();
  g_shared->step.store(static_cast<int>(step), std::memory_order_relaxed);
}

Step currentStep() { return static_cast<Step>(g_shared->step.load(std::memory_order_relaxed)); }

void noteReported() { g_shared->reported.store(true); }

void writeHostError(const std::string& text) { writeHostErrorPlainly(text.c_str()); }

void writeHostErrorPlainly(const char* text) {
  leaveIfForked();
  if (g_contained) reportBuffer().pubsync();
  (void)writeToUser(STDERR_FILENO, text, std::strlen(text));
}

std::ostream& hostErrors() {
  // As long-lived as the report's buffer, for the same reason.
  alignas(HostErrorBuffer) static unsigned char buffer[sizeof(HostErrorBuffer)];
  alignas(std::ostream) static unsigned char stream[sizeof(std::ostream)];
  static std::ostream* const errors = new (stream) std::ostream(new (buffer) HostErrorBuffer());
  return *errors;
}

std::streambuf* reportOutput() { return &reportBuffer(); }

bool reportOutputFailed(int& error) { return reportBuffer().failed(error); }

void passOnAsTheLoaders() {
  leaveIfForked();
  if (g_contained) ask(Request::PassOnAsTheLoaders);
}

bool contained() { return g_contained; }

long long holdPluginOutput() {
  leaveIfForked();
  if (!g_contained) return -1;
  reportBuffer().pubsync();
  return ask(Request::Hold);
}

void releasePluginOutput(long long used) {
  leaveIfForked();
  if (g_contained) ask(Request::Release, nullptr, 0, STDOUT_FILENO, used);
}

std::string readFrom(int fd, long long from) {
  std::string text;
  char chunk[4096];
  for (off_t at = static_cast<off_t>(from);;) {
    const ssize_t got = ::pread(fd, chunk, sizeof chunk, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

std::string pluginOutputFrom(long long from) {
  struct stat file {};
  if (from < 0 || ::fstat(STDOUT_FILENO, &file) != 0 || file.st_dev != g_outputDevice || file.st_ino != g_outputInode)
    return "";
  std::fflush(stdout);
  return readFrom(STDOUT_FILENO, from);
}

int anonymousFile() { return aboveStandard(::memfd_create("modelhost", MFD_CLOEXEC)); }

int runContained(const std::string& plugin, const std::function<int()>& work) {
  // The plug-in's standard error, a pipe the parent reads as it is written,
  // and its standard output, a file in memory; neither depends on a folder.
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0)
    return errorLine(std::string("cannot hold the plug-in's standard error: ") + std::strerror(errno));
  const int errors = aboveStandard(ends[0]), errorsEnd = aboveStandard(ends[1]);
  if (errors < 0 || errorsEnd < 0) {
    const int error = errno;
    ::close(errors), ::close(errorsEnd);
    return errorLine(std::string("cannot hold the plug-in's standard error: ") + std::strerror(error));
  }
  const int output = anonymousFile();
  if (output < 0) {
    const int error = errno;
    ::close(errors), ::close(errorsEnd);
    return errorLine(std::string("cannot hold the plug-in's standard output: ") + std::strerror(error));
  }
  void* page = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) {
    const int error = errno;
    ::close(errors), ::close(errorsEnd), ::close(output);
    return errorLine(error == ENOMEM ? "out of memory" : std::string("cannot share a page: ") + std::strerror(error));
  }
  auto* shared = new (page) Shared();
  ::fcntl(errors, F_SETFL, ::fcntl(errors, F_GETFL) | O_NONBLOCK);

  // Processes that the plug-in starts and leaves come to this one when their
  // parent ends, and end with the work.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  // The child's bell and SIGCHLD wake the parent only where it waits for them.
  // (A caller that ignores SIGCHLD, inherited across exec, would leave no
  // status to wait for: the handler replaces that.)
  struct sigaction waking {}, oldChild {}, oldBell {};
  waking.sa_handler = wake;
  sigemptyset(&waking.sa_mask);
  ::sigaction(SIGCHLD, &waking, &oldChild);
  ::sigaction(kBell, &waking, &oldBell);
  sigset_t bells, outside, waiting;
  sigemptyset(&bells);
  sigaddset(&bells, SIGCHLD);
  sigaddset(&bells, kBell);
  ::sigprocmask(SIG_BLOCK, &bells, &outside);
  waiting = outside;
  sigdelset(&waiting, SIGCHLD);
  sigdelset(&waiting, kBell);
  auto restore = [&] {
    const timespec now{0, 0};
    while (::sigtimedwait(&bells, nullptr, &now) > 0) {
    }
    byDefault(SIGCHLD);
    ::sigaction(kBell, &oldBell, nullptr);
    ::sigprocmask(SIG_SETMASK, &outside, nullptr);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  };

  // Nothing buffered may be written twice, once by each process.
  std::cout.flush();
  reportBuffer().pubsync();
  std::fflush(stdout);
  std::cerr.flush();
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    restore();
    ::munmap(page, sizeof(Shared));
    ::close(errors), ::close(errorsEnd), ::close(output);
    return errorLine(error == ENOMEM ? "out of memory" : std::string("cannot start the plug-in's process: ") + std::strerror(error));
  }
  if (child == 0) {
    // The child ends with its parent, whichever way the parent ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) std::_Exit(2);
    for (const int signal : {SIGCHLD, kBell, SIGPIPE}) byDefault(signal);
    ::sigprocmask(SIG_SETMASK, &outside, nullptr);
    takeStandardDescriptors(output, errorsEnd);
    g_shared = shared;
    g_parent = parent;
    g_worker = ::getpid();
    g_contained = true;
    endWork(work());
  }
  ::close(errorsEnd);
  for (const int signal : kTerminalStops) std::signal(signal, stopWithTheChild);
  Parent passer(errors, output);
  pollfd pipeEnd{errors, POLLIN, 0};
  int status = 0, stoppedOn = 0;
  for (bool ended = false; !ended;) {
    if (shared->turn.load(std::memory_order_acquire) == kAsked) {
      passer.serve(*shared);
      continue;
    }
    for (;;) {
      int got = 0;
      const pid_t which = ::waitpid(-1, &got, WNOHANG | WUNTRACED);
      if (which <= 0) break;
      if (which != child) continue;  // a process the plug-in started, ended or stopped
      if (!WIFSTOPPED(got)) {
        ended = true;
        status = got;
        break;
      }
      if (g_sharedStop && WSTOPSIG(got) != SIGSTOP) {
        g_sharedStop = 0;
        ::kill(child, SIGCONT);
        continue;
      }
      // Stopped by the plug-in (or by someone else than the terminal): its
      // work ends here.
      stoppedOn = WSTOPSIG(got);
      ::kill(child, SIGKILL);
      ::kill(child, SIGCONT);
    }
    if (ended) break;
    // Sleeps until the pipe has something, the child rings or a child of
    // this process changes state.
    if (::ppoll(&pipeEnd, 1, nullptr, &waiting) > 0 && !passer.readErrors()) pipeEnd.fd = -1;
  }
  for (const int signal : kTerminalStops) std::signal(signal, SIG_DFL);
  // The work has ended: so do the processes the plug-in started, and what
  // they and the plug-in wrote is passed on.
  endDescendants();
  passer.readErrors();
  passer.passOnOutput(true);
  restore();
  const Step last = static_cast<Step>(shared->step.load());
  const bool reported = shared->reported.load(), finished = shared->finished.load();
  ::munmap(page, sizeof(Shared));
  ::close(errors);
  ::close(output);
  PluginLines& lines = passer.lines();
  if (finished && WIFEXITED(status)) {
    lines.passOn("the plug-in", true);
    const int code = WEXITSTATUS(status);
    if (code == 0 && passer.outputError() == EPIPE) return errorLine("the output was closed");
    if (code == 0 && passer.outputError())
      return errorLine(std::string("cannot write the output: ") + std::strerror(passer.outputError()));
    return code;
  }
  // One line: the plug-in's last line is the reason (the C and C++ libraries
  // say why they end a process last); its lines before it come first.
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

}  // namespace host
