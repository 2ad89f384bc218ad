// Fuzz target of the configuration file (.CFG): the file from the input is read in the
// in-memory file system, where a few appointment and calendar files exist for its entries to
// name. Nothing may crash or hang; and once written, a configuration must read back as it
// was written.
#include <cstdint>
#include <string>
#include <vector>

#include "fake_file_system.h"
#include "fuzz_support.h"
#include "shell/configuration.h"

using namespace q4;

namespace {

std::string shown(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
  }
  return out + "\"";
}

std::string shown(const FilePath& path) { return shown(path.native()); }

std::string shown(const std::vector<FilePath>& list) {
  std::string out;
  for (const FilePath& path : list) out += shown(path) + " ";
  return out;
}

// The first field that differs, with both values.
std::string difference(const Configuration& a, const Configuration& b) {
  auto pair = [](const char* name, const std::string& x, const std::string& y) {
    return std::string(name) + ": " + x + "-> " + y;
  };
  if (a.todayFiles != b.todayFiles) return pair("todayFiles", shown(a.todayFiles), shown(b.todayFiles));
  if (a.wholeFiles != b.wholeFiles) return pair("wholeFiles", shown(a.wholeFiles), shown(b.wholeFiles));
  if (a.shownCalendars != b.shownCalendars)
    return pair("shownCalendars", shown(a.shownCalendars), shown(b.shownCalendars));
  if (a.loadedCalendars != b.loadedCalendars)
    return pair("loadedCalendars", shown(a.loadedCalendars), shown(b.loadedCalendars));
  if (a.printerDefinition != b.printerDefinition)
    return pair("printerDefinition", shown(a.printerDefinition), shown(b.printerDefinition));
  return "a number or flag";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  testing::FakeFileSystem fs;
  fs.putFile("/Q4.CFG", std::string(reinterpret_cast<const char*>(bytes), size));
  fs.putFile("/A.TQ4", "");
  fs.putFile("/B.TQ4", "");
  fs.putFile("/K.VR3", "");
  fs.putFile("/D/PRINTER.DEF", "");
  fuzz::AnsweringUi ui;
  FileContext ctx{fs, ui};
  SearchPlaces places{FilePath::fromNative("/D/"), ""};

  Configuration config;
  config.configFileName = FilePath::fromNative("/Q4.CFG");
  if (!readConfiguration(ctx, config, places)) return 0;
  (void)configurationText(config);
  // A name that a line cut short on reading, with the extension the reading added, is too long
  // to be written again: the writing refuses it.
  if (overlongName(config)) return 0;

  // One writing may still change what is read: a value cut to its length can end in a blank
  // that the next reading trims. From then on the file must stay as it is, or every save would
  // change it further.
  for (int round = 0; round < 2; ++round) {
    Configuration before = config;
    config.configFileName = FilePath::fromNative("/COPY.CFG");
    if (!writeConfiguration(ctx, config)) fuzz::fail("a configuration read could not be written: " + ui.lastText);
    config = Configuration{};
    config.configFileName = FilePath::fromNative("/COPY.CFG");
    if (!readConfiguration(ctx, config, places)) fuzz::fail("a written configuration could not be read back");
    if (round == 1 && !(config == before))
      fuzz::fail("a configuration keeps changing on writing and reading back: " + difference(before, config));
  }
  return 0;
}
