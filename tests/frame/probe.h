// Test support for the frame: private copies of the probe plug-in, a recorder
// of host-allocator traffic, standard-output capture and an export reader.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frame/init.h"
#include "zelvox/alloc.h"

namespace frametest {

using SuPrintFunction = int (*)(int, const char*, ...);

// A private copy of the probe plug-in, loaded from a file of its own so that
// the frame's process-wide state starts as it does when a plug-in is loaded.
class ProbePlugin {
 public:
  static std::unique_ptr<ProbePlugin> loadFresh();
  ~ProbePlugin();
  ProbePlugin(const ProbePlugin&) = delete;
  ProbePlugin& operator=(const ProbePlugin&) = delete;

  // Hands the frame an accepted record that names `sink` (null: standard output).
  void useSink(MessageSink* sink) const;

  int (*tarviInitialize)(const DLLInitializationData*) = nullptr;
  DLLInitializationData* (*getInitializationData)() = nullptr;
  int (*registerDummyOptionsHandler)(VantorOptionsHandler*) = nullptr;
  void* (*newObject)() = nullptr;
  void (*deleteObject)(void*) = nullptr;
  void* (*newArray)(unsigned) = nullptr;
  void (*deleteArray)(void*) = nullptr;
  void* (*allocate)(unsigned long long) = nullptr;
  void (*release)(void*) = nullptr;
  SuPrintFunction suPrint = nullptr;

 private:
  ProbePlugin() = default;
};

// Sees every allocation and release of the host allocator while it lives.
class AllocRecorder final : public zelvox::AllocObserver {
 public:
  AllocRecorder();
  ~AllocRecorder();
  AllocRecorder(const AllocRecorder&) = delete;
  AllocRecorder& operator=(const AllocRecorder&) = delete;

  void onAllocate(void* block, unsigned long long size) override;
  void onFree(void* block) override;

  std::vector<std::pair<void*, unsigned long long>> allocations;
  std::vector<void*> frees;
};

// Runs `action` with standard output (file descriptor 1) going to a temporary
// file and returns what was written there.
std::string captureStdout(const std::function<void()>& action);


// Clears the host allocator's fault injection and observer after each test,
// and checks that the live blocks of the host allocator are back where they
// started, but for the conversion buffers that the test says plug-in copies
// keep for the life of the process.
class AccountedTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  long long heldBlocks = 0;

 private:
  long long liveAtStart_ = 0;
};

long long liveBlocks();
long long liveBytes();

}  // namespace frametest
