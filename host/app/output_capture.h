// Holding a plug-in's output: what it writes to standard output while it is
// held is kept back, to be passed on or to become part of an error line.
#pragma once

#include <string>

namespace host {

// While it lives, what the plug-in writes to standard output is held: a
// plug-in that has no message sink of the host's writes its messages there.
// text() ends the hold and gives the held text; then passOn() lets it go
// where standard output goes, or dropUsed() says the host showed it
// otherwise. One that is neither passed on nor dropped is passed on when the
// capture ends: nothing the plug-in wrote is lost.
//
// In a contained child the text stays in the plug-in's output file, which
// the parent does not pass on while it is held (and passes on if the child
// ends meanwhile). Outside containment standard output goes to a file of the
// capture's own, which takes no standard descriptor that a plug-in closed.
class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;
  std::string text();
  void passOn();
  void dropUsed();
  // The text, shown otherwise: text() and dropUsed().
  std::string finish() {
    std::string held = text();
    dropUsed();
    return held;
  }

 private:
  long long heldFrom_ = -1;  // contained: where the held text starts
  int file_ = -1;            // not contained: the capture's file and the saved standard output
  int saved_ = -1;
  bool ended_ = false;
  bool settled_ = false;
  std::string text_;
};

}  // namespace host
