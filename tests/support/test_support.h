// Tooling shared by the tests: fresh copies of plug-ins, the host-call record,
// the allocator account, and a guard value for buffers.
#pragma once

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugin.h"
#include "zelvox/alloc.h"
#include "zelvox/trace.h"

namespace testing_support {

// What a buffer holds before a call, to tell the places the call wrote (a NaN
// written counts as written).
constexpr double kGuard = -12345.0;
inline bool written(double v) { return std::isnan(v) || v != kGuard; }

// The properties that a model object registered with itself as owner, by name.
inline std::map<std::string, QX_Containable*> registered(const QX_Container& owner) {
  std::map<std::string, QX_Containable*> byName;
  for (int i = 0; i < owner.ContainedObjects(); ++i) {
    QX_Containable* property = owner.ContainedObject(i);
    byName[property->Name() ? property->Name() : ""] = property;
  }
  return byName;
}

inline QX_Containable& property(const std::map<std::string, QX_Containable*>& byName, const std::string& name) {
  auto it = byName.find(name);
  if (it == byName.end()) throw std::runtime_error("no property " + name);
  return *it->second;
}

// The statement number of a recorded assignment line (" stmt=N"), 0 for none.
inline int statementOf(const std::string& line) {
  const auto at = line.rfind(" stmt=");
  return at == std::string::npos ? 0 : std::stoi(line.substr(at + 6));
}

// The real number as the host writes it in its record.
inline std::string g17(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The trace without the host's own object constructions and destructions.
inline std::vector<std::string> callsOf(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines)
    if (line.rfind("ctor ", 0) != 0 && line.rfind("dtor ", 0) != 0) out.push_back(line);
  return out;
}

// The path of a built plug-in in the build's plug-in folder.
std::string pluginPath(const std::string& model);

// The plug-in of a model, loaded once for the tests of the process.
host::Plugin& loadedPlugin(const std::string& model);

// Loads a private copy of a plug-in: its process-wide state (initialisation
// record, script objects, message buffers) starts from load, whatever other
// tests did with the same plug-in.
std::unique_ptr<host::Plugin> freshPlugin(const std::string& model);

// Records host calls for the lifetime of the object.
class Trace {
 public:
  Trace();
  ~Trace();
  // The lines recorded so far (and clears them).
  std::vector<std::string> take();

 private:
  bool wasOn_;
};

// The script objects that a plug-in passed to the host's lookup, read from the
// record of the lookup call ("QX_Script::Script <address> <n>"); null if the
// line is not one.
inline const QX_Script* scriptsOf(const std::string& line) {
  void* address = nullptr;
  if (std::sscanf(line.c_str(), "QX_Script::Script %p", &address) != 1) return nullptr;
  return static_cast<const QX_Script*>(address);
}

// Whether a zero-terminated text is base64 only (letters, digits, + and /).
template <class Char>
bool isBase64(const Char* text) {
  for (; *text; ++text) {
    const auto c = *text;
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'))
      return false;
  }
  return true;
}

// The object id of a construction or destruction line ("ctor CLASS #ID ...").
inline long long idOf(const std::string& line) { return std::stoll(line.substr(line.find('#') + 1)); }

// Lines that start with the prefix.
std::vector<std::string> withPrefix(const std::vector<std::string>& lines, const std::string& prefix);

// One property registration as the host-call record shows it:
// "<via> NAME #ID owner=#OWNER desc=TEXT dir=D flag=F".
struct Registration {
  std::string via;  // "AddProperty" or "GlobalBase::AddProperty"
  std::string name;
  long long id = 0;
  long long owner = 0;
  std::string description;  // "(null)" for none
  int direction = -1;
  int flag = -1;
};
std::vector<Registration> registrations(const std::vector<std::string>& lines);

// A plug-in's Factory called while the host allocator fails, with what the
// host saw meanwhile.
struct FailedFactoryCall {
  QX_ModelType* model = nullptr;
  std::vector<std::string> hostCalls;
  long long liveBlocks = 0;  // blocks left behind by the call
  long long failures = 0;    // allocations that failed during the call
};
FailedFactoryCall callFactoryWithFailingAllocator(const host::Plugin& plugin);

// Notes the allocator account at construction; live() is the change since then.
class AllocationScope {
 public:
  AllocationScope() : start_(zelvox::allocAccount()) {}
  long long liveBlocks() const { return zelvox::allocAccount().liveBlocks - start_.liveBlocks; }
  long long liveBytes() const { return zelvox::allocAccount().liveBytes - start_.liveBytes; }

 private:
  zelvox::AllocAccount start_;
};

}  // namespace testing_support
