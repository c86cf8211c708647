#include <cstring>

#include "frame/init.h"

namespace {

DLLInitializationData g_record{};
VantorOptionsHandler* g_currentHandler = nullptr;
constinit ProxyOptionsHandler g_proxy;

// The number 1 may stand for the fallback handler; it is stored, never called.
bool isHandler(const VantorOptionsHandler* handler) {
  return handler != nullptr && reinterpret_cast<std::uintptr_t>(handler) != 1;
}

}  // namespace

namespace frame {
VantorOptionsHandler* currentOptionsHandler() { return g_currentHandler; }
ProxyOptionsHandler& proxyOptionsHandler() { return g_proxy; }
}  // namespace frame

int ProxyOptionsHandler::HandleOption(int request, void* first, void* second, void* third) {
  if (previousHandler) {
    int answer = previousHandler->HandleOption(request, first, second, third);
    if (answer != -1) return answer;
  }
  if (isHandler(dummyHandler)) return dummyHandler->HandleOption(request, first, second, third);
  return -1;
}

extern "C" int TarviInitialize(const DLLInitializationData* record) {
  if (!record) return 0;
  if (record->version < 1 || record->version > 3) return 0;
  std::memmove(&g_record, record, sizeof g_record);  // the host may hand back the stored record itself
  frame::setMessageSink(g_record.messageSink);
  g_currentHandler = g_record.optionsHandler;
  return 1;
}

extern "C" DLLInitializationData* GetDLLInitializationData() { return &g_record; }

extern "C" int RegisterDummyOptionsHandler(VantorOptionsHandler* handler) {
  VantorOptionsHandler* previous = g_currentHandler;
  // Registered again while it is already current, the proxy keeps the handler
  // it stands in front of and takes only the new fallback: it must never ask itself.
  if (previous != &g_proxy) g_proxy.previousHandler = previous;
  g_proxy.dummyHandler = handler;
  g_currentHandler = &g_proxy;
  g_record.optionsHandler = &g_proxy;
  if (!previous && g_record.version == 0) g_record.version = 1;
  return previous ? 0 : 1;
}
