// The contents of a plug-in's resources, made from its row of the model table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model_table.h"

namespace resources {

using Bytes = std::vector<std::uint8_t>;

// Resource index (type CONTENT, name XML).
std::string resourceIndex(const ModelValues& model);

// Table stylesheets (type STYLESHEET, name the model type); the same in every plug-in.
std::string stylesheets();

// Application manifest (type 24, name 2) requesting asInvoker without UI access.
std::string applicationManifest();

// The block symbol's drawing script, field 12 of the model record.
std::string iconScript();

// The streams of the model-library record.
Bytes libraryRecordStream(const ModelValues& model);  // root CONTENTS
Bytes modelRecordStream(const ModelValues& model);    // CONTENTS in the model storage
Bytes templateStream(const ModelValues& model);       // TEMPLATE
Bytes portDefinitionStream();                         // PORTDEF

// The model-library record (type Orvex, name the model type): a compound file.
Bytes modelLibraryRecord(const ModelValues& model);

// File names of the generated resources, relative to the resource script.
struct ResourceFiles {
  std::string index = "index.xml";
  std::string record = "record.cfb";
  std::string stylesheets = "stylesheets.xml";
  std::string manifest = "manifest.xml";
};

// The resource script that puts every resource of the plug-in under its type,
// name and language, the version block included.
std::string resourceScript(const ModelValues& model, const ResourceFiles& files);

// Looks a row up by model name (mixed case); null when there is none.
const ModelValues* findModel(std::string_view name);

}  // namespace resources
