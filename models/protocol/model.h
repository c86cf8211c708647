// What every model class shares: the factory, the deleting destructor, the
// type-text test and the plug-in's two model exports.
#pragma once

#include <cstring>
#include <new>

#include "frame/export.h"
#include "quorra/quorra.h"
#include "zelvox/zelvox.h"

namespace protocol {

// Equal without regard to the case of ASCII letters.
inline bool equalIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
    if (x == 0) return true;
  }
}

// True for the model's own type text; otherwise the base's answer. A null
// name is the base's to answer.
template <class Model>
bool containerDerivesFrom(Model& model, const char* typeText, const char* name) {
  if (name && equalIgnoringCase(typeText, name)) return true;
  return model.QX_GENERICMODEL::ContainerDerivesFrom(name);
}

enum class Block { ZeroFill, AsAllocated };

// A new model object on the host allocator with one reference, or null.
template <class Model, class... Args>
Model* factory(Block block, Args... args) {
  void* memory = MyAllocate(sizeof(Model));
  if (!memory) return nullptr;
  if (block == Block::ZeroFill) std::memset(memory, 0, sizeof(Model));
  Model* model;
  try {
    model = ::new (memory) Model(args...);
  } catch (...) {
    MyFree(memory);  // the members already built are gone; so is the block
    throw;
  }
  model->AddRef();
  return model;
}

}  // namespace protocol

// The plug-in's exports Factory and PropertyInfo.
#define PROTOCOL_MODEL_EXPORTS(Model, block, ...)                                       \
  extern "C" PLUGIN_EXPORT QX_ModelType* Factory() {                                    \
    return ::protocol::factory<Model>(block __VA_OPT__(, ) __VA_ARGS__);                 \
  }                                                                                     \
  namespace {                                                                           \
  constinit unsigned long long g_propertyInformation = 0;                               \
  }                                                                                     \
  extern "C" PLUGIN_EXPORT unsigned long long* PropertyInfo() { return &g_propertyInformation; }
