// The host's child, where the work with the plug-in runs: it notes its step,
// and hands the parent what the host writes to the user (see handshake.h).
// Outside containment the same calls write directly.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "containment.h"
#include "handshake.h"
#include "user_output.h"

namespace host {

namespace {

using contain::kPiece;
using contain::Request;
using contain::Shared;

Shared g_own;  // outside containment: the notes only
Shared* g_shared = &g_own;

// In a contained child: the parent, and the host's child itself (a process
// of another id is one the plug-in forked).
bool g_contained = false;
pid_t g_parent = 0;
pid_t g_worker = 0;

// A process that the plug-in forked and that came back into the host ends
// here, writing nothing.
void leaveIfForked() {
  if (g_worker != 0 && ::getpid() != g_worker) ::_exit(0);
}

// The child's request, answered by the parent: in `error` why a write
// failed. What the plug-in has buffered for standard output goes out first,
// so that the parent sees it before the request.
void ask(Request request, const char* data = nullptr, std::size_t size = 0, int stream = STDOUT_FILENO,
         int* error = nullptr) {
  Shared& shared = *g_shared;
  std::fflush(stdout);
  shared.request = request;
  shared.stream = stream;
  shared.size = size;
  if (size > 0) std::memcpy(shared.data, data, size);
  shared.turn.store(contain::kAsked, std::memory_order_release);
  ::kill(g_parent, contain::kBell);
  while (shared.turn.load(std::memory_order_acquire) == contain::kAsked) contain::futexWait(&shared.turn, contain::kAsked);
  if (error) *error = shared.error;
  shared.turn.store(contain::kFree, std::memory_order_relaxed);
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
    ask(Request::Write, data + at, piece, stream, &error);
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

// The report's buffer and stream live as long as the process: a plug-in that
// calls exit() runs the C++ runtime's flushes after the destructors of the
// program's objects have run.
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

// The child's standard input, output and error: nothing to read, the pipes
// its standard output and standard error go to. No other descriptor of the
// parent's (or of its caller's) stays open in it. Standard output is
// line-buffered, as on a terminal: what the plug-in printed before it
// crashed is out.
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
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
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

}  // namespace

namespace contain {

void startChild(Shared* shared, pid_t parent, int output, int errors) {
  takeStandardDescriptors(output, errors);
  g_shared = shared;
  g_parent = parent;
  g_worker = ::getpid();
  g_contained = true;
}

[[noreturn]] void endWork(int status) {
  leaveIfForked();
  reportBuffer().pubsync();
  std::fflush(stdout);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  g_shared->finished.store(true);
  std::_Exit(status);
}

void flushBeforeFork() {
  reportBuffer().pubsync();
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace contain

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

std::ostream& report() {
  alignas(std::ostream) static unsigned char stream[sizeof(std::ostream)];
  static std::ostream* const out = new (stream) std::ostream(&reportBuffer());
  return *out;
}

bool reportOutputFailed(int& error) { return reportBuffer().failed(error); }

void passOnAsTheLoaders() {
  leaveIfForked();
  if (g_contained) ask(Request::PassOnAsTheLoaders);
}

bool contained() { return g_contained; }

bool holdPluginOutput() {
  leaveIfForked();
  if (!g_contained) return false;
  reportBuffer().pubsync();
  ask(Request::Hold);
  return true;
}

void releasePluginOutput() {
  leaveIfForked();
  if (g_contained) ask(Request::Release);
}

std::string takeHeldPluginOutput() {
  leaveIfForked();
  if (!g_contained) return "";
  ask(Request::TakeHeld);
  return std::string(g_shared->data, std::min(g_shared->size, kPiece));
}

void writePluginOutput(const std::string& text) { (void)writeToUser(STDOUT_FILENO, text.data(), text.size()); }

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

int aboveStandard(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

int anonymousFile() { return aboveStandard(::memfd_create("modelhost", MFD_CLOEXEC)); }

}  // namespace host
