// Writes the resources of one plug-in into a folder:
//   generate_resources <model name> <folder>
// index.xml, record.cfb, stylesheets.xml, manifest.xml (where the plug-in has
// one) and resources.rc, the script that the resource compiler reads.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "resource_rows.h"
#include "resource_texts.h"

namespace {

// Opened with trunc, so a rerun replaces older content completely. The stream state is checked
// only after close(), so a failed open, write or final flush all end in the same exception naming
// the path.
void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Views the byte vector as chars, so binary content such as the compound-file record goes through
// the same writer unchanged.
void writeFile(const std::filesystem::path& path, const resources::Bytes& bytes) {
  writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <model name> <output folder>\n", argv[0]);
    return 2;
  }
  // An unknown name is a usage error and gives exit code 2, with the table's model names listed. A
  // failure while writing gives exit code 1.
  const resources::ModelValues* model = resources::findModel(argv[1]);
  if (!model) {
    std::fprintf(stderr, "%s: no model named '%s'; the models are:", argv[0], argv[1]);
    for (const auto& m : resources::kModels) std::fprintf(stderr, " %.*s", static_cast<int>(m.name.size()), m.name.data());
    std::fprintf(stderr, "\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    const resources::ResourceFiles files;
    writeFile(folder / files.index, resources::resourceIndex(*model));
    writeFile(folder / files.record, resources::modelLibraryRecord(*model));
    writeFile(folder / files.stylesheets, resources::stylesheets());
    // Without a manifest, any manifest.xml left from an earlier run is removed. remove does
    // nothing when the file is absent.
    if (model->manifest)
      writeFile(folder / files.manifest, resources::applicationManifest());
    else
      std::filesystem::remove(folder / files.manifest);
    // Written last, naming the other files through the same ResourceFiles values used above.
    writeFile(folder / "resources.rc", resources::resourceScript(*model, files));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
