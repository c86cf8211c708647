// What a plug-in writes to standard error, as the host reads it: passed on a
// line each, marked as whose it is ("modelhost: the plug-in: ..."). The last
// finished line is kept back until another follows or the host writes: on a
// failure, the plug-in's last line is the reason. A line longer than
// kLongestLine keeps its start (never half a character) and counts the rest;
// a blank line is left out.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace host {

class PluginLines {
 public:
  static constexpr std::size_t kLongestLine = 4096;
  // Where the marked lines go.
  using Writer = std::function<void(const char* data, std::size_t size)>;
  explicit PluginLines(Writer writer) : writer_(std::move(writer)) {}

  // Text as it was read, in pieces of any size.
  void add(const char* data, std::size_t size);
  // Every finished line, and with `all` an unfinished last one.
  void passOn(const char* whose, bool all);
  // The last line, as the reason of a failure, the others passed on first
  // ("" when there is none).
  std::string takeLast();

 private:
  struct Line {
    std::string text;
    std::size_t cut = 0;  // bytes left out
  };
  static bool blank(const Line& line);
  static std::string note(const Line& line);
  void append(const char* data, std::size_t size);
  void finishCurrent();
  void emit(const Line& line, const char* whose);

  Writer writer_;
  Line current_;
  Line pending_;
  bool hasPending_ = false;
};

}  // namespace host
