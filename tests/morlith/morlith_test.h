// Shared by the Morlith tests: the plug-in, and the model's properties by name.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "plugin.h"
#include "zelvox/zelvox.h"

namespace morlith_test {

inline host::Plugin& morlith() {
  static auto plugin = host::Plugin::open("Morlith");
  return *plugin;
}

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

}  // namespace morlith_test
