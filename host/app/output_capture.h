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
// capture ends: nothing the plug-in wrote is lost. passOn() without text()
// passes it on as it is, without reading it.
//
// In a contained child the parent holds the text in a file of its own, and
// passes it on if the child ends meanwhile; text() gives the held text's last
// 64 KiB at most, and the text before them is passed on (so that no copy
// grows with the output). Outside containment standard output goes to a file
// of the capture's own, which takes no standard descriptor that a plug-in
// closed.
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
  int file_ = -1;           // not contained: the capture's file and the saved standard output
  int saved_ = -1;
  bool ended_ = false;
  bool settled_ = false;
  std::string text_;
};

}  // namespace host
