// What host and plug-in hand each other when a plug-in is initialised: the
// record (32 bytes, little-endian), the host's message sink and its options
// handler. The host fills the record; the plug-in's frame keeps what it holds.
#pragma once

#include <cstdint>

// The host's message sink: one finished line at a time, then the end of the message.
class MessageSink {
 public:
  virtual int PrintLine(const char* line) = 0;
  virtual int EndMessage(int code) = 0;

 protected:
  ~MessageSink() = default;
};

// The host's options handler; -1 means the request was not handled.
class VantorOptionsHandler {
 public:
  virtual int HandleOption(int request, void* first, void* second, void* third) = 0;

 protected:
  ~VantorOptionsHandler() = default;
};

// The record that crosses between host and plug-in.
struct DLLInitializationData {
  std::int32_t version;
  std::int32_t padding;
  MessageSink* messageSink;
  VantorOptionsHandler* optionsHandler;
  void* extension;
};
static_assert(sizeof(DLLInitializationData) == 32, "the record is 32 bytes");
