// What the host's child and the parent share while a command is contained,
// and the rules by which they take turns on it.
//
// The handshake. One page, mapped shared before the fork, holds the notes
// (the step, whether the child wrote its error line, whether it finished the
// work) and one request at a time:
//
//   1. The child, with `turn` kFree, writes `request`, `stream`, `size`
//      and `data`, then stores kAsked in `turn` (release), sends the parent
//      the bell (SIGUSR1) and sleeps on the futex while `turn` is still
//      kAsked.
//   2. The parent sees kAsked (acquire) at the top of each round of its loop,
//      reads the request, writes `error` and perhaps `data` and `size`,
//      stores kAnswered (release) and wakes the futex.
//   3. The child sees kAnswered (acquire), reads the answer and stores kFree.
//
// Each field has one writer at a time: the child until it stores kAsked, the
// parent until it stores kAnswered. No wake is lost on either side: the
// parent blocks the bell except inside ppoll, which unblocks it atomically,
// so a bell rung before the parent sleeps is pending and cuts the sleep
// short, and the parent looks at `turn` before every sleep; the child's
// futex wait returns at once when `turn` is no longer kAsked, so an answer
// given before the child sleeps is not missed. A child that ends while
// kAsked (another of its threads ended the process) leaves its request
// complete: the parent serves it once it has seen the child end.
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>

#include "containment.h"

namespace host::contain {

// What the child hands the parent at once, and what the parent reads at once.
inline constexpr std::size_t kPiece = 64 * 1024;
// The child's call to the parent that a request waits (a signal: no
// descriptor of the child's, which the plug-in could close, is needed).
inline constexpr int kBell = SIGUSR1;

enum class Request : int {
  Write,               // `data` to the user's `stream`; the answer's `error`: why it failed
  PassOnAsTheLoaders,  // the plug-in's lines so far, marked as the loader's
  Hold,                // the plug-in's standard output from now on is held
  Release,             // the held output is passed on
  TakeHeld,            // the held output ends: its last piece is the answer's `data`, the rest passed on
};
enum Turn : std::uint32_t { kFree, kAsked, kAnswered };

struct Shared {
  std::atomic<int> step{static_cast<int>(Step::Loading)};
  std::atomic<bool> reported{false};
  std::atomic<bool> finished{false};
  std::atomic<std::uint32_t> turn{kFree};
  Request request = Request::Write;
  int stream = STDOUT_FILENO;
  std::size_t size = 0;
  int error = 0;
  char data[kPiece];
};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free && sizeof(std::atomic<std::uint32_t>) == 4);

inline void futexWait(std::atomic<std::uint32_t>* word, std::uint32_t expected) {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAIT, expected, nullptr, nullptr, 0);
}

inline void futexWake(std::atomic<std::uint32_t>* word) {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

// The child's side, for the parent's: the child takes the page, its parent,
// and the pipes for its standard output and standard error.
void startChild(Shared* shared, pid_t parent, int output, int errors);
// The child's way out once the work is done (its status).
[[noreturn]] void endWork(int status);
// Everything buffered for the user flushed, before the fork: nothing is
// written twice, once by each process.
void flushBeforeFork();

}  // namespace host::contain
