// Writing to the user's standard output and standard error: every byte, and
// while the output is full the write waits, whether the descriptor blocks or
// not (a caller may hand on one that does not).
#pragma once

#include <csignal>
#include <cstddef>

namespace host {

// Writes all of `size` bytes to `fd`: 0, or why it could not. With `open`,
// the signals it leaves unblocked may cut a write short while it waits (their
// handlers then run, and the write goes on).
int writeAll(int fd, const char* data, std::size_t size, const sigset_t* open = nullptr);

}  // namespace host
