/*
 * Splits what a plug-in writes to standard error into lines, and cuts each to kLongestLine bytes
 * while counting the rest. The newest finished line waits in pending_, and each earlier one goes
 * through writer_ with its mark, so takeLast() can give the newest as a failure's reason.
 */
#include "plugin_lines.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "text.h"

namespace host {

// A piece without a newline only grows current_: "ab\ncd" finishes "ab" and leaves "cd" as
// current_.
void PluginLines::add(const char* data, std::size_t size) {
  while (size > 0) {
    const auto* end = static_cast<const char*>(std::memchr(data, '\n', size));
    const std::size_t length = end ? static_cast<std::size_t>(end - data) : size;
    append(data, length);
    if (end) finishCurrent();
    const std::size_t used = length + (end ? 1 : 0);
    data += used;
    size -= used;
  }
}

void PluginLines::passOn(const char* whose, bool all) {
  if (hasPending_) emit(pending_, whose);
  hasPending_ = false;
  if (all && !blank(current_)) emit(current_, whose);
  if (all) current_ = Line();
}

std::string PluginLines::takeLast() {
  Line last;
  // An unfinished line is newer than pending_, so pending_ goes out and the unfinished line
  // becomes the reason.
  if (!blank(current_)) {
    passOn("the plug-in", false);
    last = current_;
  } else if (hasPending_) {
    last = pending_;
  }
  hasPending_ = false;
  current_ = Line();
  if (blank(last)) return "";
  const auto first = last.text.find_first_not_of(" \t\r");
  // A cut line of only spaces has no text to keep, so it gives the note alone, without its leading
  // space.
  if (first == std::string::npos) return note(last).substr(1);
  const auto final = last.text.find_last_not_of(" \t\r");
  return last.text.substr(first, final - first + 1) + note(last);
}

bool PluginLines::blank(const Line& line) {
  return line.cut == 0 && line.text.find_first_not_of(" \t\r") == std::string::npos;
}

std::string PluginLines::note(const Line& line) {
  return line.cut ? " ... (" + std::to_string(line.cut) + " more bytes left out)" : "";
}

void PluginLines::append(const char* data, std::size_t size) {
  // room is zero once the text holds 4096 bytes: with 4090 kept, a 10-byte piece keeps 6 and adds
  // 4 to cut.
  const std::size_t room = kLongestLine - std::min(kLongestLine, current_.text.size());
  const std::size_t kept = std::min(room, size);
  current_.text.append(data, kept);
  current_.cut += size - kept;
}

void PluginLines::finishCurrent() {
  Line line = std::move(current_);
  current_ = Line();
  if (blank(line)) return;
  if (line.cut) {
    // A character cut in two goes whole.
    std::string& text = line.text;
    std::size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xc0) == 0x80) --lead;
    if (lead > 0 && static_cast<unsigned char>(text[lead - 1]) >= 0xc0) {
      const auto c = static_cast<unsigned char>(text[lead - 1]);
      const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
      if (lead - 1 + length > text.size()) {
        line.cut += text.size() - (lead - 1);
        text.resize(lead - 1);
      }
    }
  }
  if (hasPending_) emit(pending_, "the plug-in");
  pending_ = std::move(line);
  hasPending_ = true;
}

void PluginLines::emit(const Line& line, const char* whose) {
  try {
    const std::string text = std::string("modelhost: ") + whose + ": " + printable(line.text) + note(line) + "\n";
    writer_(text.data(), text.size());
  } catch (const std::bad_alloc&) {
    // Too little memory for the line: it goes without its mark.
    writer_(line.text.data(), line.text.size());
    writer_("\n", 1);
  }
}

}  // namespace host
