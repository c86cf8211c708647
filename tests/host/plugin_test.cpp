// Finding a plug-in by its model's name, and creating a model object through
// its Factory, as the host does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "plugin.h"
#include "session.h"
#include "zelvox/alloc.h"

namespace {

namespace fs = std::filesystem;

// A plug-in folder of the test's own, which goes at the end, set as the
// host's (MODELHOST_PLUGIN_DIR) while it is there. Its plug-ins are copies
// of the small library with a plug-in's exports.
struct PluginFolder {
  fs::path dir = fs::temp_directory_path() / ("plugin-lookup-" + std::to_string(::getpid()));
  std::optional<std::string> before;

  PluginFolder() {
    fs::create_directories(dir);
    if (const char* set = std::getenv("MODELHOST_PLUGIN_DIR")) before = set;
    ::setenv("MODELHOST_PLUGIN_DIR", dir.c_str(), 1);
  }
  ~PluginFolder() {
    if (before) ::setenv("MODELHOST_PLUGIN_DIR", before->c_str(), 1);
    else ::unsetenv("MODELHOST_PLUGIN_DIR");
    fs::remove_all(dir);
  }
  PluginFolder(const PluginFolder&) = delete;
  PluginFolder& operator=(const PluginFolder&) = delete;

  void plugin(const std::string& file) const { fs::copy_file(FUNCTION_EXPORTS_PATH, dir / file); }
};

}  // namespace

// A model name stands for NAME.so in the plug-in folder, in that exact case,
// or else the one file there whose name matches without regard to case. A
// word that is not a model name, one that matches no plug-in or several, and
// one whose file cannot be examined are refused, saying why.
TEST(PluginLookup, AModelNameFindsItsFileOrSaysWhyNot) {
  const PluginFolder folder;
  // Of the five that match "twin", the folder seldom gives the sorted order
  // (they are made in neither it nor its reverse).
  for (const char* file : {"Alpha_2.so", "Alpha_20.so", "Quiet.so", "Twin.so", "twin.so", "TWIN.so", "TwIn.so", "tWIN.so"})
    folder.plugin(file);
  fs::create_directories(folder.dir / "folder.so");  // not a file: no plug-in
  fs::create_symlink("Loop.so", folder.dir / "Loop.so");  // cannot be examined
  const std::string dir = folder.dir.string();
  struct Case {
    std::string name;
    std::string found;  // the file's name in the folder; empty where the name is refused
    std::string message;  // why it is refused
  };
  const Case cases[] = {
      // Underscores and digits; the name of a file is no prefix of another's.
      {"Alpha_2", "Alpha_2.so", ""},
      {"alpha_2", "Alpha_2.so", ""},
      {"ALPHA_20", "Alpha_20.so", ""},
      // Only without regard to case.
      {"quiet", "Quiet.so", ""},
      {"QUIET", "Quiet.so", ""},
      // Several files match without regard to case: the one in the exact
      // case wins; without it, the choice is the user's, among them in order.
      {"Twin", "Twin.so", ""},
      {"TWIN", "TWIN.so", ""},
      {"twin", "twin.so", ""},
      {"tWin", "",
       "model name 'tWin' matches several plug-ins in " + dir +
           ": TWIN.so, TwIn.so, Twin.so, tWIN.so, twin.so (give the name in its exact case, or a path)"},
      // Refused: not a model name (it never reaches the file system as
      // anything but one file name) ...
      {"", "", "'' is neither a model name nor a plug-in path"},
      {"Alpha-2", "", "'Alpha-2' is neither a model name nor a plug-in path"},
      {"Alpha 2", "", "'Alpha 2' is neither a model name nor a plug-in path"},
      {"..", "", "'..' is neither a model name nor a plug-in path"},
      {"Qui\xc3\xa9t", "", "'Qui\xc3\xa9t' is neither a model name nor a plug-in path"},
      // ... no plug-in of the name, a folder being none ...
      {"Alpha", "", "no plug-in for model 'Alpha' in " + dir},
      {"Folder", "", "no plug-in for model 'Folder' in " + dir},
      // ... and a file of the name that cannot be examined.
      {"loop", "", "cannot load " + dir + "/Loop.so: Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    try {
      const auto plugin = host::Plugin::open(c.name);
      EXPECT_EQ(plugin->path(), (folder.dir / c.found).string()) << "'" << c.name << "'";
      EXPECT_TRUE(c.message.empty()) << "'" << c.name << "' found " << plugin->path() << ", not refused: " << c.message;
    } catch (const host::PluginError& error) {
      EXPECT_EQ(error.what(), c.message) << "'" << c.name << "'";
      EXPECT_TRUE(c.found.empty()) << "'" << c.name << "' refused, not found: " << c.found;
    }
  }
}

// A Factory that returns no model object because the host allocator could
// not give it a block is reported as out of memory, whichever block failed.
TEST(PluginFactory, OutOfMemoryIsReportedAsSuch) {
  const long long live = zelvox::allocAccount().liveBlocks;
  int refused = 0;
  for (long long n = 0;; ++n) {
    zelvox::failAllocationAfter(n);
    std::ostringstream messages;
    try {
      host::Session session(QUENDRY_PATH, messages);
      zelvox::failAllocationAfter(-1);
      EXPECT_GT(n, 0) << "the model object takes at least one block";
      break;
    } catch (const host::PluginError& error) {
      zelvox::failAllocationAfter(-1);
      ++refused;
      EXPECT_EQ(std::string(error.what()), "the plug-in's Factory ran out of memory (the host allocator could not give a "
                                           "block): " QUENDRY_PATH)
          << "allocation " << n;
    }
    ASSERT_LT(n, 100000) << "the model object was never created";
  }
  EXPECT_GT(refused, 0);
  EXPECT_EQ(zelvox::allocAccount().liveBlocks, live) << "every block of the model objects went again";
}
