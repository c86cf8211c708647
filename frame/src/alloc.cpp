// The plug-in's global allocation and release functions. They stay inside the
// plug-in (its export list hides them), so the host process keeps its own.
#include <new>

#include "frame/frame.h"

void* operator new(std::size_t size) { return frame::globalAllocate(size); }
void* operator new[](std::size_t size) { return frame::globalAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return frame::globalAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return frame::globalAllocate(size); }
void operator delete(void* block) noexcept { frame::globalRelease(block); }
void operator delete[](void* block) noexcept { frame::globalRelease(block); }
void operator delete(void* block, std::size_t) noexcept { frame::globalRelease(block); }
void operator delete[](void* block, std::size_t) noexcept { frame::globalRelease(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { frame::globalRelease(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { frame::globalRelease(block); }
