#include <cctype>
#include <cstring>
#include <mutex>
#include <string>

#include "zelvox/trace_record.h"
#include "zelvox/zelvox.h"

namespace zelvox {
struct ScriptData {
  std::once_flag built;
  std::u16string text;
};
}  // namespace zelvox

namespace {

char16_t lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// A script answers to the first word of its header line, or to the whole line,
// without regard to the case of ASCII letters.
bool matches(const char* header, const char16_t* name) {
  std::size_t i = 0;
  for (; name[i] != 0; ++i) {
    if (header[i] == 0) return false;
    if (lower(static_cast<unsigned char>(header[i])) != lower(name[i])) return false;
  }
  return header[i] == 0 || header[i] == ' ';
}

}  // namespace

QX_Script::QX_Script(const char** table, int first, int length)
    : table_(table), first_(first), length_(length), data_(new zelvox::ScriptData()) {
  ZELVOX_TRACE("QX_Script %d %d", first, length);
}

QX_Script::~QX_Script() {
  ZELVOX_TRACE("~QX_Script %d %d", first_, length_);
  delete data_;
}

// The answer for a script is the text of its body entries run together, or,
// for a script without a body, its header line.
const char16_t* QX_Script::Script(const QX_Script* scripts, const char16_t* name, int n) {
  ZELVOX_TRACE("QX_Script::Script %p %d", static_cast<const void*>(scripts), n);
  if (!scripts || !name) return nullptr;
  for (const QX_Script* script = scripts; script->first_ >= 0; ++script) {
    const char* header = script->table_[script->first_];
    if (!header || !matches(header, name)) continue;
    std::call_once(script->data_->built, [script, header] {
      std::u16string& text = script->data_->text;
      if (script->length_ < 0) {
        for (const char* c = header; *c; ++c) text.push_back(static_cast<unsigned char>(*c));
        return;
      }
      text.reserve(static_cast<std::size_t>(script->length_));
      for (int entry = script->first_ + 1; script->table_[entry]; ++entry)
        for (const char* c = script->table_[entry]; *c; ++c) text.push_back(static_cast<unsigned char>(*c));
    });
    return script->data_->text.c_str();
  }
  return nullptr;
}
