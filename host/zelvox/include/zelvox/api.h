// Export and import markers of the stand-in runtime libraries.
#pragma once

#if defined(_WIN32)
#  if defined(ZELVOX_BUILD)
#    define ZELVOX_API __declspec(dllexport)
#  else
#    define ZELVOX_API __declspec(dllimport)
#  endif
#  if defined(QUORRA_BUILD)
#    define QUORRA_API __declspec(dllexport)
#  else
#    define QUORRA_API __declspec(dllimport)
#  endif
#else
#  define ZELVOX_API __attribute__((visibility("default")))
#  define QUORRA_API __attribute__((visibility("default")))
#endif
