// The slot table of the tests, run on the Windows build: the classes as the
// mingw-w64 compiler lays them out, and the objects that the plug-in DLLs
// make. Usage: slot_check PLUGIN_FOLDER. Exit status 0 when every slot is
// where the host calls it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "slot_table.h"

// The two loader functions, declared here: the system's header declares
// classes of the same names as the runtime's.
extern "C" __declspec(dllimport) void* __stdcall LoadLibraryA(const char* path);
extern "C" __declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);

namespace {

int failures = 0;

void expect(bool ok, const std::string& what) {
  if (!ok) {
    ++failures;
    std::printf("FAILED: %s\n", what.c_str());
  }
}

void checkRows(const std::vector<slots::Row>& rows, const slots::TableOffsets& offsets) {
  for (const slots::Row& r : rows) {
    const std::string name = std::string(r.owner) + "::" + r.operation + " (table " + std::to_string(r.table) + ")";
    expect(r.slot == r.expected, name + " at slot " + std::to_string(r.slot) + ", expected " +
                                     std::to_string(r.expected));
    expect(r.subobject == offsets.of[r.table], name + " in the table at offset " + std::to_string(r.subobject));
  }
}

template <class Model>
void checkModel(const std::string& folder, const char* plugin, const char* name, const char* typeText) {
  const std::string path = folder + "\\" + plugin + ".dll";
  void* module = LoadLibraryA(path.c_str());
  expect(module != nullptr, "loading " + path);
  if (!module) return;
  void* factory = GetProcAddress(module, "Factory");
  expect(factory != nullptr, std::string(plugin) + " exports Factory");
  if (!factory) return;
  QX_ModelType* (*make)();
  std::memcpy(&make, &factory, sizeof make);
  auto* model = static_cast<Model*>(make());
  expect(model != nullptr, std::string(plugin) + " makes a model object");
  if (!model) return;

  const slots::TableOffsets offsets = slots::tableOffsets(model);
  expect(offsets.of[0] < offsets.of[1] && offsets.of[1] < offsets.of[2] && offsets.of[2] < offsets.of[3],
         std::string(plugin) + ": the four tables in the host's order");
  const std::vector<long> lengths = slots::tableLengths(model, offsets);
  expect(lengths == std::vector<long>(slots::tableLength, slots::tableLength + 3),
         std::string(plugin) + ": tables of 93, 22 and 4 slots");
  checkRows(slots::modelRows<Model>(name), offsets);
  const char* text = slots::callSlot<const char*>(model, 75);
  expect(text && std::strcmp(text, typeText) == 0, std::string(plugin) + ": the type text at slot 75");
  expect(slots::callSlot<std::uint32_t>(model, 2) == 0, std::string(plugin) + ": released through slot 2");
  std::printf("%s: tables at %d, %d, %d, %d; %ld, %ld and %ld slots\n", plugin, static_cast<int>(offsets.of[0]),
              static_cast<int>(offsets.of[1]), static_cast<int>(offsets.of[2]), static_cast<int>(offsets.of[3]),
              lengths[0], lengths[1], lengths[2]);
}

// The rows name each slot of each table once, and the compiler gives the four
// tables their lengths, the last one's (2) included.
void checkTable() {
  const std::vector<slots::Row> rows = slots::modelRows<QX_GENERICMODEL>("QX_GENERICMODEL");
  for (int t = 0; t < 4; ++t) {
    std::vector<long> every;
    for (long slot = 0; slot < slots::tableLength[t]; ++slot) every.push_back(slot);
    expect(slots::slotsNamed(rows, static_cast<slots::Table>(t)) == every,
           "the rows of table " + std::to_string(t) + " name its slots 0 to " +
               std::to_string(slots::tableLength[t] - 1) + " once each");
  }
  const std::vector<long> compiled = slots::compiledLengths();
  for (int t = 0; t < 4; ++t)
    expect(compiled[t] == slots::tableLength[t], "table " + std::to_string(t) + " compiled with " +
                                                      std::to_string(compiled[t]) + " slots, expected " +
                                                      std::to_string(slots::tableLength[t]));
  for (const slots::Row& r : rows)
    expect(r.slot == r.expected, std::string("QX_GENERICMODEL::") + r.operation + " (table " +
                                     std::to_string(r.table) + ") at slot " + std::to_string(r.slot) +
                                     ", expected " + std::to_string(r.expected));
  std::printf("the table: %d rows; tables of %ld, %ld, %ld and %ld slots as compiled\n",
              static_cast<int>(rows.size()), compiled[0], compiled[1], compiled[2], compiled[3]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: slot_check PLUGIN_FOLDER\n");
    return 2;
  }
  // Every model of the list; its type text is "Model", a blank, its type, a tab and "V11".
#define CHECK_MODEL(Class, name, type) checkModel<Class>(argv[1], name, #Class, "Model " type "\tV11");
  MODEL_CLASSES(CHECK_MODEL)
#undef CHECK_MODEL
  checkTable();
  checkRows(slots::propertyRows(), slots::TableOffsets{{0, 0, 0, 0}});
  std::printf("slot check: %s\n", failures ? "FAILED" : "passed");
  return failures ? 1 : 0;
}
