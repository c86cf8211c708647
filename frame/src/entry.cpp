// The Windows library entry point of a plug-in. Loading runs the static
// initialisers and starts no thread; the plug-in has no use for the per-thread
// attach and detach notifications, so it turns them off when it is loaded.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
