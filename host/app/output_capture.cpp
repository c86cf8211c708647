#include "output_capture.h"

#include <unistd.h>

namespace host {

OutputCapture::OutputCapture() {
  std::fflush(stdout);
  file_ = std::tmpfile();
  if (!file_) return;
  saved_ = ::dup(STDOUT_FILENO);
  if (saved_ < 0 || ::dup2(::fileno(file_), STDOUT_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    saved_ = -1;
  }
}

OutputCapture::~OutputCapture() { finish(); }

std::string OutputCapture::finish() {
  std::string text;
  if (saved_ >= 0) {
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    saved_ = -1;
    std::rewind(file_);
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) text.append(chunk, n);
  }
  if (file_) std::fclose(file_);
  file_ = nullptr;
  return text;
}

}  // namespace host
