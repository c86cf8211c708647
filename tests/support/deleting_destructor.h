// Slot 7 of a test's model class written out in full (the skeleton declares
// it for the plug-in models): the host releases a model object only through it.
#pragma once

#include "frame/frame.h"

#define PROTOCOL_DELETING_DESTRUCTOR \
  void* DeletingDestructor(unsigned int flags) override { return ::frame::destroy(this, flags); }
