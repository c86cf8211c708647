// Data that the host reads from every plug-in by export name. No code of the
// plug-in reads or writes either item.
//
// The host expects the block `_JacData` to start 16 bytes after the 32-bit
// compatibility level `_Compatibility`, both in the writable data section, and
// the block (224 bytes) to end before the next variable. The two are emitted
// in the order written here (g++ is told so with -fno-toplevel-reorder; clang
// keeps that order anyway), both in ".data" explicitly (a zero block would
// otherwise go to ".bss"), and the alignment puts the block exactly 16 bytes
// after the level.
#include <cstdint>

#include "frame/export.h"

// The level of the host interface that the plug-in was built for.
PLUGIN_EXPORT std::int32_t g_compatibility asm("_Compatibility")
    __attribute__((section(".data"), aligned(16), used)) = 6;

// Opaque to the plug-in: the host may keep its own data here. It starts out
// zero-filled.
PLUGIN_EXPORT unsigned char g_jacData[224] asm("_JacData")
    __attribute__((section(".data"), aligned(16), used)) = {};
