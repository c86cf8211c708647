// A shared library with a plug-in's export names. Built as is, all are
// functions (and Factory makes no model object); built with DATA_EXPORT_<name>,
// that export is data instead, which the host must refuse before it calls it.
#define EXPORT extern "C" __attribute__((visibility("default")))
#define EXPORT_DATA __attribute__((visibility("default")))

#ifdef DATA_EXPORT_Factory
extern "C" {
EXPORT_DATA unsigned long long Factory[4] = {0, 0, 0, 0};
}
#else
EXPORT void* Factory() { return nullptr; }
#endif

#ifdef DATA_EXPORT_PropertyInfo
extern "C" {
EXPORT_DATA unsigned long long PropertyInfo[4] = {0, 0, 0, 0};
}
#else
EXPORT unsigned long long* PropertyInfo() { return nullptr; }
#endif

#ifdef DATA_EXPORT_TarviInitialize
extern "C" {
EXPORT_DATA int TarviInitialize[4] = {0, 0, 0, 0};
}
#else
EXPORT int TarviInitialize(const void*) { return 1; }  // accepts the record
#endif
