/*
 * Implements the tooling declared in test_support.h: finding and loading plug-ins, once per
 * process or as a private copy, scoping the host-call record, filtering its lines, calling Factory
 * while allocation fails, and parsing property registrations from the record. Trace and
 * AllocationScope bracket a call so that what is read afterwards covers only that call.
 */
#include "test_support.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace testing_support {

std::string pluginPath(const std::string& model) { return host::pluginDirectory() + "/" + model + ".so"; }

host::Plugin& loadedPlugin(const std::string& model) {
  // The mutex serialises first loads; the map keeps each plug-in loaded until the process ends, so
  // the returned reference stays valid.
  static std::mutex guard;
  static std::map<std::string, std::unique_ptr<host::Plugin>> loaded;
  std::lock_guard<std::mutex> lock(guard);
  auto& plugin = loaded[model];
  if (!plugin) plugin = host::Plugin::open(model);
  return *plugin;
}

std::unique_ptr<host::Plugin> freshPlugin(const std::string& model) {
  static std::atomic<int> serial{0};
  namespace fs = std::filesystem;
  // The process id and a counter give every copy a path no other load in the process used.
  const fs::path copy = fs::temp_directory_path() /
                        (model + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".so");
  fs::copy_file(pluginPath(model), copy, fs::copy_options::overwrite_existing);
  auto plugin = host::Plugin::open(copy.string());
  fs::remove(copy);  // the loaded library stays mapped
  return plugin;
}

Trace::Trace() : wasOn_(zelvox::traceEnabled()) {
  // Drops lines recorded earlier, so take() returns only calls made during this object's lifetime.
  zelvox::traceTake();
  zelvox::traceEnable(true);
}

Trace::~Trace() {
  // Restores the earlier on/off state, then discards whatever was not taken.
  zelvox::traceEnable(wasOn_);
  zelvox::traceTake();
}

std::vector<std::string> Trace::take() { return zelvox::traceTake(); }

std::vector<std::string> withPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : lines)
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  return out;
}

FailedFactoryCall callFactoryWithFailingAllocator(const host::Plugin& plugin) {
  auto factory = reinterpret_cast<QX_ModelType* (*)()>(plugin.symbol("Factory"));
  if (!factory) throw std::runtime_error("the plug-in has no Factory");
  AllocationScope scope;
  // The failure count is read before and after; the difference is this call's own.
  const long long failuresBefore = zelvox::allocAccount().failures;
  Trace trace;
  zelvox::failAllocationAfter(0);
  FailedFactoryCall call;
  call.model = factory();
  zelvox::failAllocationAfter(-1);
  call.hostCalls = trace.take();
  call.liveBlocks = scope.liveBlocks();
  call.failures = zelvox::allocAccount().failures - failuresBefore;
  return call;
}

std::vector<Registration> registrations(const std::vector<std::string>& lines) {
  std::vector<Registration> out;
  for (const auto& line : lines) {
    const bool global = line.rfind("GlobalBase::AddProperty ", 0) == 0;
    if (!global && line.rfind("AddProperty ", 0) != 0) continue;
    Registration r;
    r.via = global ? "GlobalBase::AddProperty" : "AddProperty";
    // For "AddProperty X #5 owner=#2 desc=a b dir=1 flag=0", at is 12, name is "X", id skips " #"
    // to 5, and description runs from the first " desc=" to the last " dir=", keeping its blanks
    // ("a b").
    const std::size_t at = r.via.size() + 1;
    const std::size_t blank = line.find(' ', at);
    r.name = line.substr(at, blank - at);
    r.id = std::stoll(line.substr(blank + 2));
    r.owner = std::stoll(line.substr(line.find("owner=#") + 7));
    const std::size_t desc = line.find(" desc=") + 6;
    const std::size_t dir = line.rfind(" dir=");
    r.description = line.substr(desc, dir - desc);
    r.direction = std::stoi(line.substr(dir + 5));
    r.flag = std::stoi(line.substr(line.rfind(" flag=") + 6));
    out.push_back(r);
  }
  return out;
}

}  // namespace testing_support
