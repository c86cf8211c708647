// Preloaded into modelhost: fork, which only the host's own process calls,
// throws, or calls terminate, as HOST_THROWS says ("runtime_error", "int",
// "bad_alloc", "terminate"); otherwise it is the C library's.
#include <dlfcn.h>
#include <sys/types.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

extern "C" pid_t fork() {
  if (const char* what = std::getenv("HOST_THROWS")) {
    if (std::strcmp(what, "runtime_error") == 0) throw std::runtime_error("thrown in the host's own process");
    if (std::strcmp(what, "int") == 0) throw 7;
    if (std::strcmp(what, "bad_alloc") == 0) throw std::bad_alloc();
    if (std::strcmp(what, "terminate") == 0) std::terminate();
  }
  static const auto original = reinterpret_cast<pid_t (*)()>(::dlsym(RTLD_NEXT, "fork"));
  return original();
}
