// Fuzz target of the configuration file (.CFG): the file from the input is read in the
// in-memory file system, where a few appointment and calendar files exist for its entries to
// name. Nothing may crash or hang; and what a successful reading gives must be written and
// read back unchanged.
#include <cstdint>
#include <string>

#include "fake_file_system.h"
#include "fuzz_support.h"
#include "shell/configuration.h"

using namespace q4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  testing::FakeFileSystem fs;
  fs.putFile("/Q4.CFG", std::string(reinterpret_cast<const char*>(bytes), size));
  fs.putFile("/A.TQ4", "");
  fs.putFile("/B.TQ4", "");
  fs.putFile("/K.VR3", "");
  fs.putFile("/D/PRINTER.DEF", "");
  fuzz::AnsweringUi ui;
  FileContext ctx{fs, ui};
  SearchPlaces places{"/D/", ""};

  Configuration config;
  config.configFileName = "/Q4.CFG";
  if (!readConfiguration(ctx, config, places)) return 0;
  (void)configurationText(config);

  config.configFileName = "/COPY.CFG";
  if (!writeConfiguration(ctx, config)) fuzz::fail("a configuration read could not be written");
  Configuration again;
  again.configFileName = "/COPY.CFG";
  if (!readConfiguration(ctx, again, places)) fuzz::fail("a written configuration could not be read back");
  if (!(again == config))
    fuzz::fail("a configuration changed on writing and reading back:\n" + configurationText(config) + "---\n" +
               configurationText(again));
  return 0;
}
