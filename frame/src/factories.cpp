#include <new>

#include "frame/frame.h"

namespace frame {

void* globalAllocate(std::size_t size) { return MyAllocate(size); }
void globalRelease(void* block) noexcept { MyFree(block); }

namespace {
// Memory from the host allocator, a host object built in it with the argument
// true; when the constructor raises, the memory goes back and the exception on.
template <class T>
T* build() {
  void* block = MyAllocate(sizeof(T));
  if (!block) return nullptr;
  try {
    return ::new (block) T(true);
  } catch (...) {
    globalRelease(block);
    throw;
  }
}
}  // namespace

QX_Type* newRealVariableElement() { return build<QX_REALVARIABLE>(); }
QX_VarParamProp* newStringValue() { return build<QX_STRINGPARAMETER>(); }

}  // namespace frame
