/*
 * Checks the list of folders searched for data files and the search itself. The list runs from the
 * user's folder to the configured installation folder, and the search returns the first folder's
 * copy.
 */
#include "shell/program_directory.h"

#include <gtest/gtest.h>

#include "fake_file_system.h"
#include "path_lists.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakeFileSystem;

TEST(DataDirectories, UserThenProgramThenTheInstallationBesideThenTheConfiguredOne) {
  // The user folder is given without a closing slash and comes back with one, so names can be
  // appended directly.
  const auto dirs = testing::natives(dataDirectories("/home/anna/.config/q4"_path, "/opt/q4/bin/"_path));
  ASSERT_EQ(dirs.size(), 4u);
  EXPECT_EQ(dirs[0], "/home/anna/.config/q4/");
  EXPECT_EQ(dirs[1], "/opt/q4/bin/");
  EXPECT_EQ(dirs[2], "/opt/q4/share/q4/");
  // The configured folder depends on the build, so only its closing slash can be checked.
  EXPECT_EQ(dirs[3].back(), '/');
  // Run from the configured prefix, the folder found beside the program is named once.
  const auto installed =
      testing::natives(dataDirectories("/home/anna/.config/q4/"_path, FilePath::fromNative(dirs[3] + "../../bin/")));
  // Here the share folder beside the program equals the configured one, so four candidates shrink
  // to three.
  EXPECT_EQ(installed.size(), 3u);
  EXPECT_EQ(installed.back(), dirs[3]);
}

TEST(DataDirectories, TheFirstFolderThatHoldsTheFileWins) {
  const std::vector<std::string> dirs{"/home/anna/.config/q4/", "/opt/q4/bin/", "/opt/q4/share/q4/"};
  struct Case {
    std::vector<std::string> present;
    std::string name;
    std::string found;
  };
  const Case cases[] = {
      {{"/opt/q4/share/q4/V_Kal.VR3"}, "V_Kal.VR3", "/opt/q4/share/q4/V_Kal.VR3"},
      {{"/opt/q4/share/q4/V_Kal.VR3", "/opt/q4/bin/V_Kal.VR3"}, "V_Kal.VR3", "/opt/q4/bin/V_Kal.VR3"},
      {{"/opt/q4/bin/V_Kal.VR3", "/home/anna/.config/q4/V_Kal.VR3"}, "V_Kal.VR3",
       "/home/anna/.config/q4/V_Kal.VR3"},
      {{"/opt/q4/share/q4/help/index.html"}, "help/index.html", "/opt/q4/share/q4/help/index.html"},
      {{"/opt/q4/share/q4/help/index.html"}, "V_Kal.VR3", ""},
      {{"/opt/q4/bin/V_Kal.VR3"}, "", ""},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs;
    for (const auto& file : c.present) fs.putFile(file, "");
    // An empty path is the answer both for a file found nowhere and for an empty name.
    EXPECT_EQ(findDataFile(fs, FilePath::fromNative(c.name), testing::pathsOf(dirs)).native(), c.found) << c.name << " with " << c.present.front();
  }
}

}  // namespace
}  // namespace q4
