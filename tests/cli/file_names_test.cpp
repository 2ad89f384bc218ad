// File names through q4 as the person gives them: the exact spelling wins over a case-blind
// match, new files are named as given with the added extensions in the name's letter case,
// and a path far longer than the old 79-character fields works whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "run_program.h"
#include "temp_directory.h"

namespace q4 {
namespace {

namespace fsys = std::filesystem;

class FileNamesCliTest : public testing::TempDirectoryTest {
 protected:
  testing::ProgramResult q4(std::vector<std::string> args) {
    return testing::runProgram("q4", args, "", {{"TMPDIR", dir.string()}, {"Q4_TODAY", "7.1.2000"}});
  }
  void add(const std::string& file, const std::string& text) {
    auto r = q4({"neu", file, "7.1.2000", text});
    ASSERT_EQ(r.exitCode, 0) << file << ": " << r.err;
  }
  // The names in a folder, without the hidden lock files.
  std::vector<std::string> namesIn(const fsys::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fsys::directory_iterator(folder))
      if (e.path().filename().string()[0] != '.') names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FileNamesCliTest, TheExactSpellingWinsOverAnotherFolderOfTheSameLetters) {
  fsys::create_directories(dir / "Daten");
  fsys::create_directories(dir / "DATEN");
  // Written in this order, the upper-case folder is the one a case-blind reading would find.
  add((dir / "DATEN/P.TQ4").string(), "gross");
  add((dir / "Daten/P.TQ4").string(), "klein");
  add((dir / "Daten/P.TQ4").string(), "noch klein");

  auto small = q4({"termine", (dir / "Daten/P.TQ4").string()});
  EXPECT_EQ(small.out, " 7.\t 1.\t 2000\t\tklein\n 7.\t 1.\t 2000\t\tnoch klein\n") << small.err;
  auto big = q4({"termine", (dir / "DATEN/P.TQ4").string()});
  EXPECT_EQ(big.out, " 7.\t 1.\t 2000\t\tgross\n") << big.err;
  EXPECT_EQ(namesIn(dir / "Daten"), (std::vector<std::string>{"P.TDX", "P.TQ4"}));

  // Only where the exact name is missing does another spelling of it count.
  auto blind = q4({"termine", (dir / "DATEN/p.tq4").string()});
  EXPECT_EQ(blind.out, " 7.\t 1.\t 2000\t\tgross\n") << blind.err;
  EXPECT_EQ(namesIn(dir / "DATEN"), (std::vector<std::string>{"P.TDX", "P.TQ4"}));
}

TEST_F(FileNamesCliTest, NewFilesAreNamedAsGiven) {
  add((dir / "klein").string(), "a");
  add((dir / "Gemischt").string(), "b");
  add((dir / "M\xC3\xBCller.tq4").string(), "c");
  // No file of this exact name: the one of other letters is taken rather than a second made.
  add((dir / "m\xC3\xBCller").string(), "d");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"Gemischt.TDX", "Gemischt.TQ4", "M\xC3\xBCller.tdx",
                                                    "M\xC3\xBCller.tq4", "klein.tdx", "klein.tq4"}));
  EXPECT_EQ(q4({"termine", (dir / "M\xC3\xBCller").string()}).out, " 7.\t 1.\t 2000\t\tc\n 7.\t 1.\t 2000\t\td\n");

  auto r = q4({"export", (dir / "klein.tq4").string(), (dir / "a.txt").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fsys::exists(dir / "a.txt"));
  EXPECT_FALSE(fsys::exists(dir / "A.TXT"));
}

// Folders and files with characters beyond Windows-1252 are used as they are; only a text kept
// in the file has its code page.
TEST_F(FileNamesCliTest, NamesBeyondWindows1252WorkForFoldersAndFiles) {
  const fsys::path lodz = dir / "\xC5\x81\xC3\xB3" "d\xC5\xBA";
  fsys::create_directories(lodz);
  const std::string file = (lodz / "P.TQ4").string();
  add(file, "Zug nach \xC5\x81\xC3\xB3" "d\xC5\xBA");
  EXPECT_EQ(q4({"termine", file}).out, " 7.\t 1.\t 2000\t\tZug nach ?\xC3\xB3" "d?\n");
  EXPECT_EQ(namesIn(lodz), (std::vector<std::string>{"P.TDX", "P.TQ4"}));
  auto status = q4({"status", file});
  EXPECT_EQ(status.out.substr(0, status.out.find('\n')), file) << status.err;
  add((lodz / "Zug-\xCE\xA9").string(), "x");
  EXPECT_TRUE(fsys::exists(lodz / "Zug-\xCE\xA9.TQ4"));
  // A message names such a file in UTF-8.
  const std::string broken = (lodz / "Kaputt.TQ4").string();
  std::ofstream(broken) << "keine Termindatei";
  auto refused = q4({"termine", broken});
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.err.find(broken), std::string::npos) << refused.err;
  // Also as the value of an option.
  fsys::copy_file(testing::binDirectory() + "/V_Kal.VR3", lodz / "Kalender.vr3");
  auto r = q4({"frei", "-k", (lodz / "kalender").string(), "3.10.2000"});
  EXPECT_EQ(r.out, "2451821\t1\n") << r.err;
}

// A name is the system's bytes all the way through export and import, also bytes that are not
// UTF-8 (a name from a Latin-1 system), and the side files lie beside the data file in its
// spelling.
TEST_F(FileNamesCliTest, ExportAndImportKeepNamesThatAreNotWindows1252OrNotUtf8) {
  const fsys::path lodz = dir / "\xC5\x81\xC3\xB3" "d\xC5\xBA";
  fsys::create_directories(lodz);
  const std::string latin1 = "caf\xE9";  // "café" in Latin-1: no UTF-8
  add((lodz / (latin1 + ".tq4")).string(), "Kaffee");
  EXPECT_EQ(namesIn(lodz), (std::vector<std::string>{latin1 + ".tdx", latin1 + ".tq4"}));

  auto r = q4({"export", (lodz / latin1).string(), (lodz / (latin1 + ".ics")).string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = q4({"export", (lodz / latin1).string(), (lodz / "Kopie.TQ4").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The identities made by the first export lie beside the file and went with its copy.
  EXPECT_EQ(namesIn(lodz), (std::vector<std::string>{"Kopie.TDX", "Kopie.TQ4", "Kopie.UID", latin1 + ".ics",
                                                     latin1 + ".tdx", latin1 + ".tq4", latin1 + ".uid"}));
  r = q4({"import", (lodz / "Ziel-\xC5\x81").string(), (lodz / (latin1 + ".ics")).string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(q4({"termine", (lodz / "Ziel-\xC5\x81.TQ4").string()}).out, " 7.\t 1.\t 2000\t\tKaffee\n");

  // Shown, such a name has its bytes that are no UTF-8 as U+FFFD.
  const std::string shown = (lodz / "caf\xEF\xBF\xBD.tq4").string();
  auto status = q4({"status", (lodz / (latin1 + ".tq4")).string()});
  EXPECT_EQ(status.out.substr(0, status.out.find('\n')), shown) << status.err;
  auto missing = q4({"termine", (lodz / "fehlt\xE9.tq4").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, (lodz / "fehlt\xEF\xBF\xBD.tq4").string() + ": Datei nicht gefunden\n");
  auto unwritable = q4({"export", (lodz / latin1).string(), (lodz / "fehlt\xE9/aus.txt").string()});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_EQ(unwritable.err,
            "Pfad nicht gefunden - Wiederholen?: " + (lodz / "fehlt\xEF\xBF\xBD/aus.txt").string() + "\n");
}

TEST_F(FileNamesCliTest, APathOfThreeHundredCharactersWorksWhole) {
  fsys::path deep = dir;
  while (deep.string().size() < 290) deep /= "Ordner_mit_langem_Namen";
  fsys::create_directories(deep);
  const std::string file = (deep / "Lang.tq4").string();
  ASSERT_GT(file.size(), 300u);
  add(file, "tief");
  EXPECT_EQ(q4({"termine", file}).out, " 7.\t 1.\t 2000\t\ttief\n");
  EXPECT_EQ(namesIn(deep), (std::vector<std::string>{"Lang.tdx", "Lang.tq4"}));
}

}  // namespace
}  // namespace q4
