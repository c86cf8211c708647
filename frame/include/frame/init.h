// The initialisation exports, options-handler chain and the SuPrint message formatter.
#pragma once

#include "frame/export.h"
#include "zelvox/initialization.h"

// The frame's one options handler: asks the handler that was current when it
// was registered, then the fallback.
class ProxyOptionsHandler final : public VantorOptionsHandler {
 public:
  constexpr ProxyOptionsHandler() = default;
  int HandleOption(int request, void* first, void* second, void* third) override;

  VantorOptionsHandler* dummyHandler = nullptr;
  VantorOptionsHandler* previousHandler = nullptr;
};

extern "C" {
PLUGIN_EXPORT int TarviInitialize(const DLLInitializationData* record);
PLUGIN_EXPORT DLLInitializationData* GetDLLInitializationData();
PLUGIN_EXPORT int RegisterDummyOptionsHandler(VantorOptionsHandler* handler);
}

namespace frame {
// The frame's own copies, which SuPrint and RegisterDummyOptionsHandler go by.
// The message sink is kept with SuPrint, which a plug-in may carry without
// the initialisation exports (it then writes to standard output).
MessageSink* messageSink();
void setMessageSink(MessageSink* sink);
VantorOptionsHandler* currentOptionsHandler();
ProxyOptionsHandler& proxyOptionsHandler();
}  // namespace frame

// Formats a message in the manner of printf (numeric and character arguments
// passed by address), cuts it into lines of at most 256 characters and hands
// them to the host's message sink, or to standard output when there is none.
int SuPrint(int code, const char* format, ...);
