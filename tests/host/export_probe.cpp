// A shared library with a plug-in's export names. Built as is, all are
// functions (and Factory makes no model object); built with DATA_EXPORT_<name>,
// that export is data instead, which the host must refuse before it calls it.
// Built as is, it faults where a test chose (PROBE_SIGNAL_AT): in
// TarviInitialize, or, for "model", in the model object Factory then makes,
// every virtual operation of which raises SIGSEGV.
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {
[[maybe_unused]] bool signalAt(const char* place) {
  const char* chosen = std::getenv("PROBE_SIGNAL_AT");
  return chosen && std::strcmp(chosen, place) == 0;
}
// A model object as the host sees one: its first word points at the table of
// its virtual operations, each of which is this.
[[maybe_unused]] void fault() { std::raise(SIGSEGV); }
using Operation = void (*)();
Operation g_operations[256];
[[maybe_unused]] void* g_model[1] = {g_operations};
}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))
#define EXPORT_DATA __attribute__((visibility("default")))

#ifdef DATA_EXPORT_Factory
extern "C" {
EXPORT_DATA unsigned long long Factory[4] = {0, 0, 0, 0};
}
#else
EXPORT void* Factory() {
  if (!signalAt("model")) return nullptr;
  for (auto& operation : g_operations) operation = fault;
  return g_model;
}
#endif

#ifdef DATA_EXPORT_PropertyInfo
extern "C" {
EXPORT_DATA unsigned long long PropertyInfo[4] = {0, 0, 0, 0};
}
#else
EXPORT unsigned long long* PropertyInfo() { return nullptr; }
#endif

#ifdef DATA_EXPORT_TarviInitialize
extern "C" {
EXPORT_DATA int TarviInitialize[4] = {0, 0, 0, 0};
}
#else
EXPORT int TarviInitialize(const void*) {
  if (signalAt("TarviInitialize")) std::raise(SIGSEGV);
  return 1;  // accepts the record
}
#endif
