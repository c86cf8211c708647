/*
 * Wraps malloc so that each block carries a header with its size and a live mark, and keeps atomic
 * counts of live blocks and bytes, allocations, frees, null frees and injected failures.
 * MyAllocate hands out the memory just past the header, and MyFree steps back to that header and
 * aborts on a block whose mark is not live. Tests can force failures, either after a countdown or
 * for every call, and can watch each allocation and free through an observer.
 */
#include "zelvox/alloc.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every block carries a header with its size and a mark, so that a block that
// did not come from MyAllocate is caught instead of corrupting the heap.
struct alignas(16) Header {
  unsigned long long size;
  unsigned long long mark;
};
constexpr unsigned long long kLive = 0x5a454c564f58414cULL;
constexpr unsigned long long kDead = 0x4445414442454546ULL;

std::atomic<long long> g_liveBlocks{0};
std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_frees{0};
std::atomic<long long> g_nullFrees{0};
std::atomic<long long> g_failures{0};
std::atomic<long long> g_failCountdown{-1};
std::atomic<bool> g_failAll{false};
std::atomic<zelvox::AllocObserver*> g_observer{nullptr};

// A countdown of n lets n more allocations through and fails only the one after. For example, 2
// passes two calls (2→1, 1→0), fails the third (0→-1) and then stays off at -1.
bool shouldFail() {
  if (g_failAll.load()) return true;
  long long n = g_failCountdown.load();
  // On a lost race compare_exchange_weak reloads n, so each count is taken by exactly one caller.
  while (n >= 0) {
    if (g_failCountdown.compare_exchange_weak(n, n - 1)) return n == 0;
  }
  return false;
}

}  // namespace

void* MyAllocate(unsigned long long size) {
  if (shouldFail()) {
    ++g_failures;
    return nullptr;
  }
  // Such sizes return null without counting as a failure; the limit keeps size plus header from
  // wrapping.
  if (size > (~0ULL >> 1)) return nullptr;
  // A zero-byte request still gets one byte, so it yields a distinct live block.
  auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + (size ? size : 1)));
  if (!header) return nullptr;
  header->size = size;
  header->mark = kLive;
  ++g_allocations;
  ++g_liveBlocks;
  g_liveBytes += static_cast<long long>(size);
  void* block = header + 1;
  if (auto* observer = g_observer.load()) observer->onAllocate(block, size);
  return block;
}

void MyFree(void* block) {
  // The observer hears of every free, null included, before the null check.
  if (auto* observer = g_observer.load()) observer->onFree(block);
  if (!block) {
    ++g_nullFrees;
    return;
  }
  auto* header = static_cast<Header*>(block) - 1;
  if (header->mark != kLive) {
    std::fprintf(stderr, "MyFree: %p is not a live block of the host allocator\n", block);
    std::abort();
  }
  header->mark = kDead;
  ++g_frees;
  --g_liveBlocks;
  g_liveBytes -= static_cast<long long>(header->size);
  std::free(header);
}

namespace zelvox {

AllocAccount allocAccount() {
  AllocAccount account;
  account.liveBlocks = g_liveBlocks.load();
  account.liveBytes = g_liveBytes.load();
  account.allocations = g_allocations.load();
  account.frees = g_frees.load();
  account.nullFrees = g_nullFrees.load();
  account.failures = g_failures.load();
  return account;
}

void failAllocationAfter(long long n) { g_failCountdown.store(n < 0 ? -1 : n); }
void failAllAllocations(bool on) { g_failAll.store(on); }
void setAllocObserver(AllocObserver* observer) { g_observer.store(observer); }

}  // namespace zelvox
