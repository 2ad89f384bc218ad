// Inputs the fuzzer found that once broke the configuration file's reading.
#include <gtest/gtest.h>

#include "fake_file_system.h"
#include "path_lists.h"
#include "scripted_ui.h"

using namespace q4::path_literals;
#include "shell/configuration.h"

namespace q4 {
namespace {

// A list entry that names a directory ("DATEN/") is not a file: it used to be kept as
// "DATEN/.TQ4", which the next reading took for a name without extension and stored as
// "DATEN/.TQ4.TQ4", so every save changed the file further.
TEST(ConfigurationFuzzRegression, AnEntryNamingADirectoryIsDropped) {
  testing::FakeFileSystem fs;
  testing::ScriptedUi ui;
  FileContext ctx{fs, ui};
  fs.putFile("/A.TQ4", "");
  fs.putFile("/Q4.CFG", "TermineHeute=daten/+\r\nTermineGlobal=/daten/\r\nZeigeKalender=x/\r\nTermineHeute=/a\r\n");
  Configuration config;
  config.configFileName = "/Q4.CFG"_path;
  ASSERT_TRUE(readConfiguration(ctx, config, SearchPlaces{}));
  EXPECT_EQ(testing::natives(config.todayFiles), std::vector<std::string>{"/A.TQ4"});  // the file found for "/a"
  EXPECT_TRUE(config.wholeFiles.empty());
  EXPECT_TRUE(config.shownCalendars.empty());

  // What was read is what a second reading of the written file gives.
  config.configFileName = "/COPY.CFG"_path;
  ASSERT_TRUE(writeConfiguration(ctx, config));
  Configuration again;
  again.configFileName = "/COPY.CFG"_path;
  ASSERT_TRUE(readConfiguration(ctx, again, SearchPlaces{}));
  EXPECT_EQ(configurationText(again), configurationText(config));
}

}  // namespace
}  // namespace q4
