/*
 * Writes a buffer to a descriptor in a loop until every byte is gone, retrying after interruption
 * and waiting with ppoll while a non-blocking descriptor is full.
 */
#include "user_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace host {

int writeAll(int fd, const char* data, std::size_t size, const sigset_t* open) {
  while (size > 0) {
    sigset_t saved;
    if (open) ::pthread_sigmask(SIG_SETMASK, open, &saved);
    const ssize_t wrote = ::write(fd, data, size);
    // errno is read right after the write, before the mask call that follows can touch it.
    const int error = errno;
    if (open) ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (wrote < 0 && error == EINTR) continue;
    if (wrote < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
      // A descriptor that does not block: wait until it takes more.
      pollfd ready{fd, POLLOUT, 0};
      const int got = ::ppoll(&ready, 1, nullptr, open);
      if (got < 0 && errno != EINTR) return errno;
      continue;
    }
    if (wrote < 0) return error;
    // A zero-byte write would otherwise loop forever, so it ends as EIO.
    if (wrote == 0) return EIO;
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return 0;
}

}  // namespace host
