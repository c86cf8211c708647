// Marks the names a plug-in exports; its export list keeps exactly these.
#pragma once

#if defined(_WIN32)
#  define PLUGIN_EXPORT __declspec(dllexport)
#else
#  define PLUGIN_EXPORT __attribute__((visibility("default")))
#endif
