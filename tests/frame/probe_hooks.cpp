// Hooks of the probe plug-in: allocations made inside a plug-in, and the
// address of its SuPrint, which no real plug-in exports.
#include <new>

#include "frame/export.h"
#include "frame/init.h"

namespace {
struct Probe {
  long long first = 1;
  long long second = 2;
  long long third = 3;
};
}  // namespace

using SuPrintFunction = int (*)(int, const char*, ...);

extern "C" {
PLUGIN_EXPORT void* frameProbeNewObject() { return new Probe; }
PLUGIN_EXPORT void frameProbeDeleteObject(void* object) { delete static_cast<Probe*>(object); }
PLUGIN_EXPORT void* frameProbeNewArray(unsigned count) { return new Probe[count]; }
PLUGIN_EXPORT void frameProbeDeleteArray(void* objects) { delete[] static_cast<Probe*>(objects); }
PLUGIN_EXPORT void* frameProbeAllocate(unsigned long long size) { return ::operator new(size); }
PLUGIN_EXPORT void frameProbeRelease(void* block) { ::operator delete(block); }
PLUGIN_EXPORT SuPrintFunction frameProbeSuPrint() { return &SuPrint; }
}
