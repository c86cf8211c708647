/*
 * Records formatted trace lines in memory while tracing is on. traceLine formats each line and
 * appends it under a mutex, and traceTake hands over every line recorded so far and leaves the
 * record empty.
 */
#include "zelvox/trace.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "zelvox/trace_record.h"
#include "zelvox/zelvox.h"

namespace zelvox {
namespace detail {
bool g_traceOn = false;
}  // namespace detail

namespace {
std::mutex g_traceMutex;
std::vector<std::string>& lines() {
  static std::vector<std::string> recorded;
  return recorded;
}
}  // namespace

void traceEnable(bool on) { detail::g_traceOn = on; }
bool traceEnabled() { return detail::g_traceOn; }

std::vector<std::string> traceTake() {
  std::lock_guard<std::mutex> lock(g_traceMutex);
  std::vector<std::string> taken;
  taken.swap(lines());
  return taken;
}

namespace detail {
void traceLine(const char* format, ...) {
  // The flag is read without the lock, so a disabled trace costs a single read.
  if (!g_traceOn) return;
  char buffer[512];
  va_list args;
  va_start(args, format);
  // Lines longer than 511 characters are truncated.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(g_traceMutex);
  lines().emplace_back(buffer);
}
}  // namespace detail

}  // namespace zelvox
