// q4 termine, pruefe and status on appointment files built byte by byte here, after the file
// layouts: a data file of 312-byte records and an index of one leaf page (key length 6, page
// size 1385), with the index given the data file's modification time as a closed file has.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <fstream>
#include <tuple>

#include "platform/bytes.h"
#include "platform/codepage.h"
#include "run_program.h"
#include "temp_directory.h"

namespace q4 {
namespace {

using testing::runProgram;
namespace fsys = std::filesystem;

constexpr std::size_t kRecord = 312;
constexpr std::size_t kPage = 1385;
const std::string kSignature = std::string("\x20Q4 Termindatei Format 2.00     \x1A", 33);
const std::uint8_t kMask[20] = {0x4B, 0x9D, 0x27, 0xE1, 0x68, 0x3F, 0xB2, 0x15, 0xD6, 0x7A,
                                0x0C, 0xC3, 0x59, 0xAE, 0x31, 0xF4, 0x86, 0x6B, 0x1D, 0xE8};

struct Appointment {
  std::int32_t day;
  std::uint8_t hour, minute;
  std::string text;  // Windows-1252
  bool deleted = false;
};

struct Damage {
  bool unorderedPage = false;
  bool brokenFreeChain = false;
  bool unindexedRecord = false;
};

std::string keyOf(const Appointment& a) {
  std::string k(6, '\0');
  putU32BE(reinterpret_cast<std::uint8_t*>(k.data()), static_cast<std::uint32_t>(a.day));
  k[4] = static_cast<char>(a.hour);
  k[5] = static_cast<char>(a.minute);
  return k;
}

std::string header(std::size_t size, std::int32_t freeHead, std::int32_t freeCount, std::int32_t root,
                   const std::string& maskedPassword) {
  std::string h(size, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(h.data());
  putI32(p, freeHead);
  putI32(p + 4, freeCount);
  putI32(p + 8, root);
  putU16(p + 12, static_cast<std::uint16_t>(size));
  h.replace(19, 33, kSignature);
  putPString(p + 60 + 13, 21, maskedPassword);
  return h;
}

// Writes NAME.TQ4 and NAME.TDX into dir.
void buildFile(const fsys::path& dir, const std::string& name, const std::vector<Appointment>& list,
               const std::string& password = "", Damage damage = {}) {
  std::string masked = password;
  for (std::size_t i = 0; i < masked.size(); ++i) masked[i] = static_cast<char>(masked[i] ^ kMask[i]);
  std::vector<std::int32_t> freeRecords;
  std::string records;
  std::vector<std::tuple<std::string, std::int32_t>> entries;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Appointment& a = list[i];
    std::int32_t n = static_cast<std::int32_t>(i + 1);
    std::string r(kRecord, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(r.data());
    r[4] = 6;
    r.replace(5, 6, keyOf(a));
    putI16(p + 36, 30);
    putPString(p + 40, 256, ansiToOem(a.text));
    for (std::size_t k = 4; !masked.empty() && k < kRecord; ++k) p[k] ^= static_cast<std::uint8_t>(masked[(k - 4) % masked.size()]);
    if (a.deleted) {
      putI32(p, freeRecords.empty() ? -1 : freeRecords.back());
      freeRecords.push_back(n);
    } else {
      entries.emplace_back(keyOf(a), n);
    }
    records += r;
  }
  std::int32_t freeHead = freeRecords.empty() ? -1 : freeRecords.back();
  if (damage.brokenFreeChain) freeHead = 99;
  std::string data = header(kRecord, freeHead, static_cast<std::int32_t>(freeRecords.size()), 0, masked) + records;

  std::sort(entries.begin(), entries.end());
  if (damage.unindexedRecord) entries.pop_back();
  if (damage.unorderedPage) std::swap(entries.front(), entries.back());
  std::string page(kPage, '\0');
  auto* pg = reinterpret_cast<std::uint8_t*>(page.data());
  pg[0] = static_cast<std::uint8_t>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::uint8_t* item = pg + 5 + 15 * i;
    putI32(item, std::get<1>(entries[i]));
    item[8] = 6;
    std::copy_n(std::get<0>(entries[i]).data(), 6, item + 9);
  }
  std::string index = header(kPage, -1, 0, entries.empty() ? 0 : 1, masked) + (entries.empty() ? "" : page);

  std::ofstream(dir / (name + ".TQ4"), std::ios::binary) << data;
  std::ofstream(dir / (name + ".TDX"), std::ios::binary) << index;
  fsys::last_write_time(dir / (name + ".TDX"), fsys::last_write_time(dir / (name + ".TQ4")));
}

std::string contentOf(const fsys::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class AppointmentsCliTest : public testing::TempDirectoryTest {
 protected:
  testing::ProgramResult q4(std::vector<std::string> args) {
    return runProgram("q4", args, "", {{"TMPDIR", dir.string()}});
  }
  std::string path(const std::string& name) { return (dir / name).string(); }
  // Nothing but the named files is left in the directory (no safety copies).
  std::vector<std::string> filesInDir() {
    std::vector<std::string> out;
    for (const auto& e : fsys::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  const std::vector<Appointment> standard{
      {2451546, 255, 255, "ohne Zeit"},
      {2451545, 14, 30, "Z\xFCrich anrufen"},
      {2451545, 8, 0, "gel\xF6scht", true},
      {2451545, 8, 0, "Fr\xFChst\xFC" "ck"},
  };
};

TEST_F(AppointmentsCliTest, TermineListsInKeyOrder) {
  buildFile(dir, "T", standard);
  auto r = q4({"termine", path("t")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            " 1.\t 1.\t 2000\t08:00\tFr\xC3\xBChst\xC3\xBC" "ck\n"
            " 1.\t 1.\t 2000\t14:30\tZ\xC3\xBCrich anrufen\n"
            " 2.\t 1.\t 2000\t\tohne Zeit\n");
  EXPECT_EQ(filesInDir(), (std::vector<std::string>{".T.TQ4.lock", "T.TDX", "T.TQ4"}));
  EXPECT_EQ(q4({"pruefe", path("t.tq4")}).exitCode, 0);
}

// The file keeps texts in the DOS character set: umlauts go in as they are; what it lacks is
// replaced, and q4 neu says what it stored (the appointment is written all the same).
TEST_F(AppointmentsCliTest, NeuSaysWhatItStoredInPlaceOfCharactersTheFileLacks) {
  struct Case {
    std::string text;
    std::string stored;  // empty: stored as given, nothing said
  };
  const Case cases[] = {
      {"Br\xC3\xBC" "cke \xC3\x9F" "en", ""},
      {"Silvester \xE2\x80\x93 Feuerwerk \xE2\x82\xAC", "Silvester - Feuerwerk E"},
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "?\xC3\xB3" "d?"},
  };
  int day = 1;
  for (const Case& c : cases) {
    const std::string date = std::to_string(day++) + ".1.2000";
    auto r = q4({"neu", path("zeichen.tq4"), date, c.text});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    if (c.stored.empty()) {
      EXPECT_EQ(r.err, "") << c.text;
    } else {
      EXPECT_NE(r.err.find("ersetzt. Gespeichert: " + c.stored + "\n"), std::string::npos) << r.err;
    }
    auto listed = q4({"termine", path("zeichen.tq4"), "--von", date, "--bis", date});
    EXPECT_NE(listed.out.find(c.stored.empty() ? c.text : c.stored), std::string::npos) << listed.out;
  }
}

TEST_F(AppointmentsCliTest, TermineOfAnEmptyOrMissingFile) {
  buildFile(dir, "LEER", {});
  EXPECT_EQ(q4({"termine", path("leer")}).exitCode, 1);
  auto r = q4({"termine", path("fehlt.tq4")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Datei nicht gefunden"), std::string::npos) << r.err;
  EXPECT_FALSE(fsys::exists(dir / "FEHLT.TQ4"));
  EXPECT_EQ(q4({"termine"}).exitCode, 2);
}

TEST_F(AppointmentsCliTest, PasswordFromTheCommandLine) {
  buildFile(dir, "GEHEIM", standard, "abc");
  auto r = q4({"termine", path("geheim"), "--passwort", "abc"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Z\xC3\xBCrich anrufen"), std::string::npos);
  // Anyone may read it in the process list: a warning that points to -i.
  EXPECT_NE(r.err.find("f\xC3\xBCr andere Benutzer sichtbar (Prozessliste). Besser -i verwenden"),
            std::string::npos)
      << r.err;
  auto wrong = q4({"termine", path("geheim"), "--passwort", "abd"});
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_NE(wrong.err.find("Falsches Passwort!"), std::string::npos) << wrong.err;
  EXPECT_NE(wrong.err.find("Pech gehabt!"), std::string::npos);
  // The warning, then the two messages of the check.
  EXPECT_EQ(std::count_if(wrong.err.begin(), wrong.err.end(), [](char c) { return c == '\n'; }), 3) << wrong.err;
  // Without --passwort and -i nothing is tried: one message says what is needed.
  for (const char* command : {"termine", "heute", "status", "neu"}) {
    std::vector<std::string> args{command, path("geheim")};
    if (std::string(command) == "neu") args.insert(args.end(), {"1.1.2000", "x"});
    auto none = q4(args);
    EXPECT_EQ(none.exitCode, 1) << command;
    EXPECT_EQ(none.err, path("geheim.tq4") + " ist durch ein Passwort gesch\xC3\xBCtzt: "
                        "--passwort oder -i angeben\n") << command;
  }
  auto source = q4({"import", path("ziel"), path("geheim.tq4")});
  EXPECT_EQ(source.exitCode, 1);
  EXPECT_EQ(source.err, path("geheim.tq4") + " ist durch ein Passwort gesch\xC3\xBCtzt: --passwort oder -i angeben\n");
  // The check needs no password: it looks at keys, which the scrambling leaves readable to it.
  EXPECT_EQ(q4({"pruefe", path("geheim")}).exitCode, 0);
}

TEST_F(AppointmentsCliTest, StatusTexts) {
  buildFile(dir, "S", standard);
  auto r = q4({"status", path("s")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The name of the file found for "s", in its own letters.
  EXPECT_EQ(r.out, dir.string() + "/S.TQ4\n"
                   "enth\xC3\xA4lt 3 Datens\xC3\xA4tze und 1 gel\xC3\xB6schte S\xC3\xA4tze\n"
                   "Termindatei: 1560 Bytes, Indexdatei 2770 Bytes\n");
}

TEST_F(AppointmentsCliTest, PruefeFindsEachDamage) {
  buildFile(dir, "GUT", standard);
  auto good = q4({"pruefe", path("gut")});
  EXPECT_EQ(good.exitCode, 0) << good.out;
  EXPECT_NE(good.out.find("3 belegt, 1 gel"), std::string::npos) << good.out;

  struct Case {
    const char* name;
    Damage damage;
    const char* finding;
  };
  const Case cases[] = {
      {"SEITE", {true, false, false}, "Schl"},        // keys out of order in the page
      {"KETTE", {false, true, false}, "Freiliste"},   // free chain leads out of the file
      {"LUECKE", {false, false, true}, "fehlt im Index"},
  };
  for (const Case& c : cases) {
    buildFile(dir, c.name, standard, "", c.damage);
    auto r = q4({"pruefe", path(c.name)});
    EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.out;
    EXPECT_NE(r.out.find(c.finding), std::string::npos) << c.name << "\n" << r.out;
  }
}

// Failures the output calls errors end with exit code 1, usage errors with 2 and a word on
// what is wrong; neither changes the file.
TEST_F(AppointmentsCliTest, ErrorsAndUsageErrorsLeaveTheFileAlone) {
  buildFile(dir, "T", standard);
  const std::string before = q4({"termine", path("t")}).out;
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* err;
  };
  const Case cases[] = {
      {{"neu", path("t"), "1.1.2000", "09:00", "x", "-k", path("nichtda.vr3")}, 1, "Kein Kalendarium geladen!"},
      {{"neu", path("t"), "1.1.2000", "+9:05", "x"}, 2, "q4: +9:05: keine Uhrzeit HH:MM"},
      {{"neu", path("t"), "1.1.2000", "x", "--doppelt", "--verschieben"}, 2, "schlie\xC3\x9F" "en sich aus"},
      {{"neu", path("t"), "1.1.2000", "x", "--gibtsnicht"}, 2, "unbekannte Option --gibtsnicht"},
      {{"termine", path("t"), "--von"}, 2, "--von erwartet einen Wert"},
      {{"gibtsnicht"}, 2, "unbekannter Befehl \"gibtsnicht\""},
      {{}, 2, "Befehl fehlt"},
  };
  for (const Case& c : cases) {
    auto r = q4(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Aufruf:") != std::string::npos, c.exitCode == 2) << r.err;  // the usage follows
  }
  EXPECT_EQ(q4({"termine", path("t")}).out, before);
}

// The commands that only read change nothing: not a file of the old format (which they refuse,
// naming q4 umstellen), not a protected one, not their times; and they leave no copies anywhere.
TEST_F(AppointmentsCliTest, ReadingCommandsChangeNothing) {
  buildFile(dir, "GEHEIM", standard, "abc");
  // A format 1.00 file: 296-byte records, one appointment.
  std::string old(296 * 2, '\0');
  putU16(reinterpret_cast<std::uint8_t*>(old.data()) + 12, 296);
  putI32(reinterpret_cast<std::uint8_t*>(old.data()), -1);
  old.replace(19, 33, std::string("\x20Q4 Termindatei Format 1.00     \x1A", 33));
  old[296 + 4] = 6;
  old.replace(296 + 5, 6, keyOf({2451545, 9, 0, ""}));
  putPString(reinterpret_cast<std::uint8_t*>(old.data()) + 296 + 40, 256, "alt");
  std::ofstream(dir / "ALT.TQ4", std::ios::binary) << old;
  fsys::create_directory(dir / "tmp");
  const std::map<std::string, std::string> env{{"TMPDIR", (dir / "tmp").string()},
                                               {"Q4_HOME", (dir / "home").string()},
                                               {"Q4_TODAY", "1.1.2000"}};
  auto snapshot = [&] {
    std::vector<std::tuple<std::string, std::string, fsys::file_time_type>> out;
    for (const auto& e : fsys::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().filename().string().front() != '.')
        out.emplace_back(e.path().string(), contentOf(e.path()), e.last_write_time());
    std::sort(out.begin(), out.end());
    return out;
  };
  const auto before = snapshot();
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"termine", path("geheim"), "--passwort", "abc"},
           {"heute", path("geheim"), "--passwort", "abc"},
           {"status", path("geheim"), "--passwort", "abc"},
           {"pruefe", path("geheim"), "--passwort", "abc"},
           {"export", path("geheim"), path("tmp/aus.txt"), "--passwort", "abc"},
           {"termine", path("geheim")},
           {"termine", path("alt")},
           {"heute", path("alt")},
           {"status", path("alt")},
       }) {
    auto r = runProgram("q4", args, "", env);
    if (args[1] == path("alt")) {
      EXPECT_EQ(r.exitCode, 1) << args[0];
      EXPECT_NE(r.err.find("q4 umstellen"), std::string::npos) << r.err;
    }
  }
  fsys::remove(dir / "tmp" / "AUS.TXT");
  fsys::remove(dir / "tmp" / "aus.txt");
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(fsys::exists(dir / "home" / "tmp") && !fsys::is_empty(dir / "home" / "tmp"));

  // The command that changes the format does so.
  auto r = runProgram("q4", {"umstellen", path("alt")}, "", env);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  r = runProgram("q4", {"termine", path("alt")}, "", env);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\talt\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace q4
