#include "plugin.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <cstring>
#include <filesystem>
#include <vector>

#include "containment.h"
#include "elf_file.h"
#include "zelvox/alloc.h"

#ifndef MODELS_PLUGIN_DIR
#define MODELS_PLUGIN_DIR "plugins"
#endif

namespace host {

std::string pluginDirectory() {
  if (const char* dir = std::getenv("MODELHOST_PLUGIN_DIR"); dir && *dir) return dir;
  return MODELS_PLUGIN_DIR;
}

namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool isPath(const std::string& text) {
  return text.find('/') != std::string::npos ||
         (text.size() > 3 && text.compare(text.size() - 3, 3, ".so") == 0);
}

// A model name is letters, digits and underscores: it never reaches the file
// system as anything but one file name in the plug-in folder.
bool isModelName(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_';
  });
}

// The plug-in of a model name: the file NAME.so in the plug-in folder, or the
// one file whose name matches without regard to case. Several such files and
// no exact match leave the choice open: that is an error naming them.
std::string findByName(const std::string& name) {
  if (!isModelName(name)) throw PluginError("'" + name + "' is neither a model name nor a plug-in path");
  const std::filesystem::path dir(pluginDirectory());
  std::error_code error;
  std::vector<std::string> matches;
  auto unreadable = [&] {
    return PluginError("cannot read the plug-in folder " + dir.string() + ": " + std::strerror(error.value()));
  };
  std::filesystem::directory_iterator entry(dir, error);
  if (error) throw unreadable();
  for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (error) throw unreadable();
    const auto file = entry->path().filename().string();
    const bool exact = file == name + ".so";
    if (!exact && lowered(file) != lowered(name) + ".so") continue;
    // The file of the name that cannot be examined (a link that loops, say)
    // says why; one that is not a regular file is no plug-in.
    std::error_code examined;
    if (!entry->is_regular_file(examined)) {
      if (examined) throw PluginError("cannot load " + entry->path().string() + ": " + std::strerror(examined.value()));
      continue;
    }
    if (exact) return entry->path().string();
    matches.push_back(file);
  }
  if (error) throw unreadable();
  if (matches.size() == 1) return (dir / matches.front()).string();
  if (matches.empty()) throw PluginError("no plug-in for model '" + name + "' in " + dir.string());
  std::sort(matches.begin(), matches.end());
  std::string list;
  for (const auto& file : matches) list += (list.empty() ? "" : ", ") + file;
  throw PluginError("model name '" + name + "' matches several plug-ins in " + dir.string() + ": " + list +
                    " (give the name in its exact case, or a path)");
}

}  // namespace

std::unique_ptr<Plugin> Plugin::open(const std::string& nameOrPath) {
  std::string path = isPath(nameOrPath) ? nameOrPath : findByName(nameOrPath);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) throw PluginError("no such file: " + path);
    throw PluginError("cannot load " + path + ": " + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) throw PluginError("not a file: " + path);
  // dlopen searches the library path for a bare name; a path never does that.
  if (path.find('/') == std::string::npos) path = "./" + path;
  // What a user can be told plainly is checked first: a file that is no
  // shared object for this machine, one cut short, one without a plug-in's
  // exports, or whose exports are not functions (which fault when called).
  const std::vector<std::string> exports = {"Factory", "PropertyInfo", "TarviInitialize", "GetDLLInitializationData",
                                            "RegisterDummyOptionsHandler"};
  const ElfFile file(path, exports);
  if (!file.problem().empty()) throw PluginError("cannot load " + path + ": " + file.problem());
  if (file.exported("Factory") == ElfFile::Export::Missing || file.exported("PropertyInfo") == ElfFile::Export::Missing)
    throw PluginError("not a model plug-in (no Factory or PropertyInfo export): " + path);
  for (const auto& name : exports)
    if (file.exported(name) == ElfFile::Export::NotFunction)
      throw PluginError("not a plug-in: its export " + name + " is not a function in its code: " + path);
  // A loader that gives up on a file and ends the process says why on
  // standard error, which the containment holds: its words become the one
  // line that reports it. Loading runs the plug-in's start-up code, which may
  // throw.
  void* handle = nullptr;
  try {
    // dlopen is declared as one that never throws: called as it is, its
    // exception would pass this handler by.
    void* (*const volatile load)(const char*, int) = ::dlopen;
    handle = load(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  } catch (const std::exception& error) {
    throw PluginError("the plug-in's start-up failed: " + std::string(error.what()) + ": " + path);
  } catch (...) {
    throw PluginError("the plug-in's start-up failed with an exception that is not a standard one: " + path);
  }
  if (!handle) {
    // What the loader wrote while it refused the file is its own.
    passOnAsTheLoaders();
    const char* why = ::dlerror();
    throw PluginError("cannot load " + path + ": " + (why ? why : "unknown error"));
  }
  std::unique_ptr<Plugin> plugin(new Plugin());
  plugin->path_ = path;
  plugin->handle_ = handle;
  plugin->factory_ = reinterpret_cast<QX_ModelType* (*)()>(::dlsym(handle, "Factory"));
  plugin->propertyInfo_ = reinterpret_cast<unsigned long long* (*)()>(::dlsym(handle, "PropertyInfo"));
  if (!plugin->factory_ || !plugin->propertyInfo_)
    throw PluginError("not a model plug-in (no Factory or PropertyInfo export): " + path);
  plugin->tarviInitialize_ = reinterpret_cast<TarviInitializeFn>(::dlsym(handle, "TarviInitialize"));
  plugin->getData_ = reinterpret_cast<GetDataFn>(::dlsym(handle, "GetDLLInitializationData"));
  plugin->registerHandler_ = reinterpret_cast<RegisterHandlerFn>(::dlsym(handle, "RegisterDummyOptionsHandler"));
  return plugin;
}

Plugin::~Plugin() {
  if (handle_) ::dlclose(handle_);
}

void* Plugin::symbol(const char* name) const { return ::dlsym(handle_, name); }

ModelPtr Plugin::create() const {
  QX_ModelType* model = nullptr;
  // The host allocator reports a block it could not give: the C library's
  // allocation sets errno, and a failure a test arranged is counted.
  const long long failures = zelvox::allocAccount().failures;
  errno = 0;
  // What the plug-in throws is read here, while its library is loaded: the
  // caller may unload it before it handles the error.
  try {
    model = factory_();
  } catch (const std::exception& error) {
    throw PluginError("the plug-in's Factory failed: " + std::string(error.what()) + ": " + path_);
  } catch (...) {
    throw PluginError("the plug-in's Factory failed with an exception that is not a standard one: " + path_);
  }
  const bool outOfMemory = errno == ENOMEM || zelvox::allocAccount().failures != failures;
  if (!model && outOfMemory)
    throw PluginError("the plug-in's Factory ran out of memory (the host allocator could not give a block): " + path_);
  if (!model) throw PluginError("the plug-in's Factory returned no model object: " + path_);
  return ModelPtr(model);
}

unsigned long long* Plugin::propertyInfo() const { return propertyInfo_(); }

}  // namespace host
