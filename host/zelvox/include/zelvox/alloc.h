// The host allocator. Every block that a plug-in allocates, and every host
// object that a plug-in creates or destroys, goes through MyAllocate/MyFree.
// The allocator keeps an account of live blocks so that tests can show that
// nothing leaks, and a test can make a chosen allocation fail.
#pragma once

#include "zelvox/api.h"

ZELVOX_API void* MyAllocate(unsigned long long size);
ZELVOX_API void MyFree(void* block);

namespace zelvox {

struct AllocAccount {
  long long liveBlocks = 0;
  long long liveBytes = 0;
  long long allocations = 0;  // successful MyAllocate calls
  long long frees = 0;        // MyFree calls with a block
  long long nullFrees = 0;    // MyFree calls with null
  long long failures = 0;     // MyAllocate calls made to fail
};

ZELVOX_API AllocAccount allocAccount();

// The allocation `n` calls from now fails (0: the next one). A negative value
// cancels a pending failure.
ZELVOX_API void failAllocationAfter(long long n);
// While set, every allocation fails.
ZELVOX_API void failAllAllocations(bool on);

// Sees every allocation and release; one observer at a time (null removes it).
class AllocObserver {
 public:
  virtual void onAllocate(void* block, unsigned long long size) = 0;
  virtual void onFree(void* block) = 0;

 protected:
  ~AllocObserver() = default;
};
ZELVOX_API void setAllocObserver(AllocObserver* observer);

}  // namespace zelvox

namespace zelvox {

// Raised by a host constructor that a test made fail.
struct ConstructionFailure {
  const char* what;
};

// The construction of a real variable or string parameter `n` constructions
// from now raises ConstructionFailure (0: the next one). Negative cancels.
ZELVOX_API void failConstructionAfter(long long n);

// Raised by an equation registration call that a test made fail.
struct RegistrationFailure {
  const char* what;
};

// The equation registration call `n` calls from now (SetGroupLimits,
// AddNonZero, AddConditional, AddEquation, AddOp, AddTerm, AddCondExpress,
// EndCondExpress; 0: the next one) raises RegistrationFailure before it
// records anything. Negative cancels.
ZELVOX_API void failRegistrationAfter(long long n);

// Raised by an assignment that a test made fail.
struct AssignFailure {
  int statement;
};

// The next assignment of a value that carries statement number `statement`
// raises AssignFailure before it changes anything (once). 0 cancels.
ZELVOX_API void failAssignmentOfStatement(int statement);

}  // namespace zelvox
