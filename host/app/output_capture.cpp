/*
 * Sends standard output into a file of the capture's own, or has the containment hold it. text()
 * ends the hold once, and passOn() or dropUsed() settles it once.
 */
#include "output_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "containment.h"

namespace host {

OutputCapture::OutputCapture() {
  std::fflush(stdout);
  if (holdPluginOutput()) return;
  file_ = anonymousFile();
  if (file_ < 0) return;
  // The saved copy sits above standard error, so it never takes a standard descriptor, and it is
  // closed on exec.
  saved_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  // If saving or redirecting fails, saved_ stays -1 and text() only closes the file, giving empty
  // text.
  if (saved_ < 0 || ::dup2(file_, STDOUT_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    saved_ = -1;
  }
}

OutputCapture::~OutputCapture() { passOn(); }

std::string OutputCapture::text() {
  if (ended_) return text_;
  ended_ = true;
  if (contained()) {
    text_ = takeHeldPluginOutput();
    return text_;
  }
  if (saved_ >= 0) {
    // This puts stdio's buffered bytes into the file before standard output is restored.
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    saved_ = -1;
    text_ = readFrom(file_, 0);
  }
  if (file_ >= 0) ::close(file_);
  file_ = -1;
  return text_;
}

void OutputCapture::passOn() {
  if (settled_) return;
  settled_ = true;
  if (contained() && !ended_) {
    ended_ = true;
    releasePluginOutput();
    return;
  }
  text();
  if (contained()) {
    writePluginOutput(text_);
  } else {
    std::fwrite(text_.data(), 1, text_.size(), stdout);
  }
}

void OutputCapture::dropUsed() {
  if (settled_) return;
  text();
  settled_ = true;
}

}  // namespace host
