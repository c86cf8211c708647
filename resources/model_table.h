// The per-model values of the plug-ins' resources: one row per plug-in. Every
// resource of a plug-in (index, model-library record, stylesheets, version
// block, manifest) is made from its row and the common formats. Each model
// keeps its row in its own folder (models/<model>/resource_values.h); the
// build gathers the rows of the models of the list into kModels (resource_rows.h).
#pragma once

#include <array>
#include <string_view>

namespace resources {

// A moment in UTC with millisecond resolution.
struct Moment {
  int year, month, day, hour, minute, second, millisecond;
};

struct ModelValues {
  std::string_view name;      // mixed case: the model storage, the index's Model
  std::string_view type;      // upper case: the resource name of record and stylesheets
  std::string_view dateText;  // local time of generation, asctime layout without line end
  Moment generated;           // the same moment in UTC
  Moment storageCreated;      // creation time of the model storage in the record
  std::array<int, 4> fileVersion;
  int noticeYear;             // year of the legal notice in the version block
  bool manifest;              // carries the application manifest
};

// The product version, the same in every plug-in.
inline constexpr std::array<int, 4> kProductVersion{37, 0, 0, 0};

// The class identifier of the record's root storage.
inline constexpr std::string_view kRecordClassId = "{6CF01AE9-6646-4A88-8788-137353E38F9D}";

}  // namespace resources
