// The lines that this program's own SuPrint hands the host's message sink
// while a Messages object lives, and the codes the messages end with.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "frame/init.h"

namespace protocol_test {

struct Messages final : MessageSink {
  std::vector<std::string> lines;
  std::vector<int> codes;
  Messages() { frame::setMessageSink(this); }
  ~Messages() { frame::setMessageSink(nullptr); }
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;
  int PrintLine(const char* line) override {
    lines.emplace_back(line);
    return 0;
  }
  int EndMessage(int code) override {
    codes.push_back(code);
    return code;
  }
  // The lines so far; the record starts afresh.
  std::vector<std::string> take() {
    codes.clear();
    return std::exchange(lines, {});
  }
};

}  // namespace protocol_test
