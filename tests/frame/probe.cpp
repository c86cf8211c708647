/*
 * Builds the test harness around the probe plug-in. Each load copies the built library to a new
 * temporary file, opens it, deletes the file and binds its exported hooks into a ProbePlugin,
 * whose useSink then hands the frame a version-1 record naming where messages go. AllocRecorder is
 * the host allocator's observer for its lifetime and logs each block obtained and freed.
 * captureStdout redirects descriptor 1 itself, so writes made inside the loaded copy are caught
 * too. AccountedTest compares live host-allocator blocks at TearDown with those at SetUp, allowing
 * for the heldBlocks a test declares.
 */
#include "probe.h"

#include <dlfcn.h>
#include <elf.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace frametest {

namespace {

template <class T>
void resolve(void* handle, const char* name, T& target) {
  void* address = dlsym(handle, name);
  if (!address) throw std::runtime_error(std::string("the probe plug-in lacks ") + name);
  target = reinterpret_cast<T>(address);
}

// The process id keeps concurrent test processes apart and the counter keeps loads within one
// process apart; dlopen returns the already-loaded object for a path it has open, so only a new
// file gives a copy with fresh static state.
std::string uniqueCopyPath() {
  static std::atomic<int> counter{0};
  auto name = "frame_probe_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".so";
  return (std::filesystem::temp_directory_path() / name).string();
}

}  // namespace

std::unique_ptr<ProbePlugin> ProbePlugin::loadFresh() {
  const std::string copy = uniqueCopyPath();
  std::filesystem::copy_file(FRAME_PROBE_PATH, copy, std::filesystem::copy_options::overwrite_existing);
  void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  // The mapping survives removal of the file, and removing it before the null check leaves no copy
  // in the temporary directory on either outcome.
  std::filesystem::remove(copy);
  if (!handle) throw std::runtime_error(std::string("cannot load the probe plug-in: ") + dlerror());

  std::unique_ptr<ProbePlugin> plugin(new ProbePlugin);
  resolve(handle, "TarviInitialize", plugin->tarviInitialize);
  resolve(handle, "GetDLLInitializationData", plugin->getInitializationData);
  resolve(handle, "RegisterDummyOptionsHandler", plugin->registerDummyOptionsHandler);
  resolve(handle, "frameProbeNewObject", plugin->newObject);
  resolve(handle, "frameProbeDeleteObject", plugin->deleteObject);
  resolve(handle, "frameProbeNewArray", plugin->newArray);
  resolve(handle, "frameProbeDeleteArray", plugin->deleteArray);
  resolve(handle, "frameProbeAllocate", plugin->allocate);
  resolve(handle, "frameProbeRelease", plugin->release);
  // The hook returns SuPrint's address as seen inside this copy, so it is called once here and the
  // result kept.
  SuPrintFunction (*suPrintAddress)() = nullptr;
  resolve(handle, "frameProbeSuPrint", suPrintAddress);
  plugin->suPrint = suPrintAddress();
  return plugin;
}

// A copy stays loaded for the life of the process, as the conversion buffer
// of its frame does: the buffer stays reachable and is no leak.
ProbePlugin::~ProbePlugin() = default;

void ProbePlugin::useSink(MessageSink* sink) const {
  DLLInitializationData record{};
  record.version = 1;
  record.messageSink = sink;
  if (tarviInitialize(&record) != 1) throw std::runtime_error("the frame refused a version-1 record");
}

AllocRecorder::AllocRecorder() { zelvox::setAllocObserver(this); }
AllocRecorder::~AllocRecorder() { zelvox::setAllocObserver(nullptr); }
void AllocRecorder::onAllocate(void* block, unsigned long long size) { allocations.emplace_back(block, size); }
void AllocRecorder::onFree(void* block) { frees.push_back(block); }

std::string captureStdout(const std::function<void()>& action) {
  // Output buffered before the redirect is flushed first so that it does not land in the capture,
  // and the flush after the action moves buffered text into the file before descriptor 1 is
  // restored.
  std::fflush(stdout);
  std::FILE* file = std::tmpfile();
  if (!file) throw std::runtime_error("no temporary file for standard output");
  const int saved = dup(STDOUT_FILENO);
  dup2(fileno(file), STDOUT_FILENO);
  action();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);

  std::string text;
  std::rewind(file);
  char chunk[4096];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  std::fclose(file);
  return text;
}

long long liveBlocks() { return zelvox::allocAccount().liveBlocks; }
long long liveBytes() { return zelvox::allocAccount().liveBytes; }

void AccountedTest::SetUp() { liveAtStart_ = liveBlocks(); }

// The observer and each fault-injection setting are reset before the count, so a test that stops
// midway does not disturb later ones; a test that leaves N conversion buffers sets heldBlocks to N
// for the difference to match.
void AccountedTest::TearDown() {
  zelvox::setAllocObserver(nullptr);
  zelvox::failAllocationAfter(-1);
  zelvox::failAllAllocations(false);
  zelvox::failConstructionAfter(-1);
  EXPECT_EQ(liveBlocks() - liveAtStart_, heldBlocks) << "live blocks of the host allocator";
}

}  // namespace frametest
