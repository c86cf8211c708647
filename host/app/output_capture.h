// Holding a plug-in's output: what it writes to standard output while it is
// held goes to a file of its own.
#pragma once

#include <string>

namespace host {

// While it lives, what is written to standard output goes to a file of its
// own: a plug-in that has no message sink of the host's writes its messages
// there. finish() (or the destructor) puts standard output back. Neither the
// file nor the saved standard output takes a standard descriptor that a
// plug-in closed.
class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;
  // Standard output back as it was; the text written meanwhile.
  std::string finish();

 private:
  int file_ = -1;
  int saved_ = -1;
};

}  // namespace host
