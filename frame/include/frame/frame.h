// The plug-in frame: what every plug-in carries besides its model.
#pragma once

#include <cstddef>

#include "quorra/quorra.h"
#include "zelvox/zelvox.h"

namespace frame {

// The plug-in's global allocation and release functions forward here: to the
// host allocator, with no check and no exception of their own.
void* globalAllocate(std::size_t size);
void globalRelease(void* block) noexcept;

// The element factory of both array templates and the value factory of the
// string global: a new object on the host allocator, or null.
QX_Type* newRealVariableElement();
QX_VarParamProp* newStringValue();

// The deleting destructor of the plug-in's objects, its model and its
// template instances: runs the object's destructor; gives the block back to
// the host allocator when bit 0 of flags is set, as a delete-expression does
// even when the destructor throws.
template <class T>
void* destroy(T* object, unsigned int flags) {
  struct GiveBack {
    T* object;
    bool wanted;
    ~GiveBack() {
      if (wanted) MyFree(object);
    }
  } giveBack{object, (flags & 1u) != 0};
  object->~T();
  return object;
}

}  // namespace frame

// Element lookup forwarders of the generated model code.
QX_BASE_I* AsArrayBase(QX_BASE_I& array);
QX_BASE_II* AsArrayBase(QX_BASE_II& array);
QX_Type* FindElement(QX_BASE_I* base, int k);
QX_Type* FindElement2(QX_BASE_II* base, int i, int j);

// Helpers of the analytic derivatives.
double Square(double x);
double Sign(double x);
