// Loading a plug-in and creating its model object, as the host application does.
#pragma once

#include <memory>
#include <string>

#include "plugin_error.h"
#include "zelvox/initialization.h"
#include "zelvox/zelvox.h"

namespace host {

// The folder where the build puts its plug-ins (MODELHOST_PLUGIN_DIR overrides it).
std::string pluginDirectory();

// Releases the host's reference to a model object.
struct ModelRelease {
  void operator()(QX_ModelType* model) const {
    if (model) model->Release();
  }
};
using ModelPtr = std::unique_ptr<QX_ModelType, ModelRelease>;

class Plugin {
 public:
  // Opens a plug-in by model name (looked up in pluginDirectory(), without
  // regard to case) or by path (anything with a slash or ending in ".so").
  static std::unique_ptr<Plugin> open(const std::string& nameOrPath);
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  const std::string& path() const { return path_; }
  // Resolves an export; null when the plug-in does not have it.
  void* symbol(const char* name) const;

  // Factory: a new model object with one reference, which the pointer owns.
  // Throws PluginError when the factory returns null or throws.
  ModelPtr create() const;
  unsigned long long* propertyInfo() const;

  using TarviInitializeFn = int (*)(const DLLInitializationData*);
  using GetDataFn = DLLInitializationData* (*)();
  using RegisterHandlerFn = int (*)(VantorOptionsHandler*);
  TarviInitializeFn tarviInitialize() const { return tarviInitialize_; }
  GetDataFn getInitializationData() const { return getData_; }
  RegisterHandlerFn registerDummyOptionsHandler() const { return registerHandler_; }

 private:
  Plugin() = default;
  std::string path_;
  void* handle_ = nullptr;
  QX_ModelType* (*factory_)() = nullptr;
  unsigned long long* (*propertyInfo_)() = nullptr;
  TarviInitializeFn tarviInitialize_ = nullptr;
  GetDataFn getData_ = nullptr;
  RegisterHandlerFn registerHandler_ = nullptr;
};

}  // namespace host
