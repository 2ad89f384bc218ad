// One appointment file used by several programs at once, by programs killed half-way and
// with a damaged index, as the real programs meet them: q4 writers side by side, a running
// JQW that shows the file, a killed import, and index entries that point at the wrong records.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "platform/bytes.h"
#include "run_program.h"
#include "temp_directory.h"

namespace q4 {
namespace {

using testing::binDirectory;
using testing::ProgramResult;
using testing::runProgram;
namespace fsys = std::filesystem;

constexpr std::size_t kRecord = 312;
constexpr std::size_t kPage = 1385;

std::string readAll(const fsys::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeAll(const fsys::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// An ASCII exchange file of `count` appointments, each at a time of its own.
std::string asciiEvents(int count, int firstDay = 1) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    char line[80];
    const int day = firstDay + i / 600, slot = i % 600;
    std::snprintf(line, sizeof line, "2024%02d%02d,\"%02d:%02d\",\"Termin %d\"\r\n", 1 + day / 28, 1 + day % 28,
                  slot / 60 * 2 + 4, slot % 60, i);
    out += line;
  }
  return out;
}

class SharedFileTest : public testing::TempDirectoryTest {
 protected:
  void SetUp() override {
    TempDirectoryTest::SetUp();
    mkdir((dir / "run").c_str(), 0700);
    env = {{"Q4_HOME", (dir / "home").string()},
           {"XDG_RUNTIME_DIR", (dir / "run").string()},
           {"Q4_LOCK_WAIT_MS", "3000"},
           {"TZ", "UTC0"}};
  }
  ProgramResult q4(std::vector<std::string> args) { return runProgram("q4", args, "", env); }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  // Starts a program in the background with the test's environment.
  pid_t spawn(const std::string& program, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& extra = {}) {
    pid_t pid = fork();
    if (pid == 0) {
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      for (const auto& [k, v] : extra) setenv(k.c_str(), v.c_str(), 1);
      const std::string exe = binDirectory() + "/" + program;
      std::vector<char*> argv{const_cast<char*>(exe.c_str())};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0), dup2(null, 1), dup2(null, 2);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    return pid;
  }

  // The appointment lines q4 termine lists, checked to be distinct.
  std::vector<std::string> listed(const std::string& file) {
    ProgramResult r = q4({"termine", path(file)});
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.err;
    std::vector<std::string> out = lines(r.out);
    EXPECT_EQ(std::set<std::string>(out.begin(), out.end()).size(), out.size()) << "an appointment listed twice";
    return out;
  }
  void expectSound(const std::string& file) {
    ProgramResult r = q4({"pruefe", path(file)});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  }
  void importInto(const std::string& file, int count) {
    writeAll(dir / "quelle.txt", asciiEvents(count));
    ProgramResult r = q4({"import", path(file), path("quelle.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  std::map<std::string, std::string> env;
};

// The record number of item `item` of index page `page` lies at this offset of the index file.
std::size_t itemRecordOffset(std::int32_t page, int item) {
  return static_cast<std::size_t>(page) * kPage + 5 + 15 * static_cast<std::size_t>(item - 1);
}

TEST_F(SharedFileTest, ADamagedIndexEntryIsMendedAndEveryAppointmentListedOnce) {
  enum class Damage { negative, outOfRange, otherRecord, deletedRecord, twiceForOne };
  const struct {
    Damage damage;
    const char* name;
  } cases[] = {{Damage::negative, "negative"},
               {Damage::outOfRange, "beyond the file"},
               {Damage::otherRecord, "xor 16"},
               {Damage::deletedRecord, "a deleted record"},
               {Damage::twiceForOne, "two entries for one record"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fsys::remove(dir / "D.TQ4");
    fsys::remove(dir / "D.TDX");
    importInto("D.TQ4", 200);
    const fsys::path data = dir / "D.TQ4", index = dir / "D.TDX";
    const auto dataTime = fsys::last_write_time(data);
    std::string ix = readAll(index);
    const std::int32_t root = getI32(reinterpret_cast<const std::uint8_t*>(ix.data()) + 8);
    const std::int32_t page = root == 1 ? 2 : 1;
    ASSERT_GT(ix.size(), kPage * 3);
    auto* entry = reinterpret_cast<std::uint8_t*>(ix.data() + itemRecordOffset(page, 4));
    const std::int32_t own = getI32(entry);
    std::size_t expected = 200;
    switch (c.damage) {
      case Damage::negative: putI32(entry, static_cast<std::int32_t>(static_cast<std::uint32_t>(own) | 0x80000000u)); break;
      case Damage::outOfRange: putI32(entry, own + 100000); break;
      case Damage::otherRecord: putI32(entry, own ^ 16); break;
      case Damage::twiceForOne: putI32(entry, getI32(entry - 15)); break;
      case Damage::deletedRecord: {
        // The record goes to the free chain; its index entry stays.
        std::string d = readAll(data);
        auto* rec = reinterpret_cast<std::uint8_t*>(d.data() + static_cast<std::size_t>(own) * kRecord);
        putI32(rec, -1);
        putI32(reinterpret_cast<std::uint8_t*>(d.data()), own);
        putI32(reinterpret_cast<std::uint8_t*>(d.data()) + 4, 1);
        writeAll(data, d);
        fsys::last_write_time(data, dataTime);
        expected = 199;
        break;
      }
    }
    writeAll(index, ix);
    fsys::last_write_time(index, dataTime);

    EXPECT_EQ(listed("D.TQ4").size(), expected);
    expectSound("D.TQ4");
    // Written into after the repair, the file stays whole.
    ProgramResult r = q4({"neu", path("D.TQ4"), "1.6.2024", "Danach"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(listed("D.TQ4").size(), expected + 1);
    expectSound("D.TQ4");
  }
}

TEST_F(SharedFileTest, AWriterCutShortIsNoticedWhateverTheFileTimesSay) {
  // An import killed at random moments: the next opening must see every appointment that
  // reached the data file, although the index may carry the data file's time.
  std::mt19937 rng(7);
  writeAll(dir / "quelle.txt", asciiEvents(20000));
  const int rounds = std::getenv("Q4_KILL_ROUNDS") ? std::atoi(std::getenv("Q4_KILL_ROUNDS")) : 4;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    fsys::remove(dir / "K.TQ4");
    fsys::remove(dir / "K.TDX");
    ASSERT_EQ(q4({"neu", path("K.TQ4"), "1.1.2023", "Anfang"}).exitCode, 0);
    pid_t pid = spawn("q4", {"import", path("K.TQ4"), path("quelle.txt")});
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + rng() % 400));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Equal times, as coarse clocks often give them.
    fsys::last_write_time(dir / "K.TDX", fsys::last_write_time(dir / "K.TQ4"));
    const std::size_t live = [&] {
      std::string d = readAll(dir / "K.TQ4");
      std::size_t n = 0;
      for (std::size_t at = kRecord; at + kRecord <= d.size(); at += kRecord)
        n += getI32(reinterpret_cast<const std::uint8_t*>(d.data() + at)) == 0 ? 1 : 0;
      return n;
    }();
    EXPECT_EQ(listed("K.TQ4").size(), live);
    expectSound("K.TQ4");
  }
  // Nothing the killed runs made is left beside the file but the pair and its lock.
  std::set<std::string> names;
  for (const auto& e : fsys::directory_iterator(dir)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{".K.TQ4.lock", "K.TDX", "K.TQ4", "quelle.txt", "run"}));
}

TEST_F(SharedFileTest, WritersSideBySideLoseNothingAndARefusedOneSaysSo) {
  ASSERT_EQ(q4({"neu", path("C.TQ4"), "1.1.2024", "Anfang"}).exitCode, 0);
  const int writers = 6;
  const int each = std::getenv("Q4_WRITER_ROUNDS") ? std::atoi(std::getenv("Q4_WRITER_ROUNDS")) : 15;
  const std::string q4exe = binDirectory() + "/q4";
  std::vector<pid_t> pids;
  for (int w = 0; w < writers; ++w) {
    // Each writer records the exit code of every run, and the messages of the refused ones.
    std::string script = "for i in $(seq 1 " + std::to_string(each) + "); do \"" + q4exe + "\" neu \"" +
                         path("C.TQ4") + "\" 1.2.2024 \"w" + std::to_string(w) + " $i\" 2>>\"" +
                         path("err" + std::to_string(w)) + "\"; echo \"$? w" + std::to_string(w) +
                         " $i\" >> \"" + path("rc" + std::to_string(w)) + "\"; done";
    pid_t pid = fork();
    if (pid == 0) {
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    pids.push_back(pid);
  }
  for (pid_t p : pids) waitpid(p, nullptr, 0);

  std::set<std::string> written;
  int refused = 0;
  for (int w = 0; w < writers; ++w) {
    for (const std::string& l : lines(readAll(dir / ("rc" + std::to_string(w))))) {
      if (l.rfind("0 ", 0) == 0) {
        written.insert(l.substr(2));
      } else {
        EXPECT_EQ(l.rfind("1 ", 0), 0u) << l;
        ++refused;
      }
    }
    const std::string err = readAll(dir / ("err" + std::to_string(w)));
    if (!err.empty()) {
      EXPECT_NE(err.find("anderen Programm benutzt"), std::string::npos) << err;
    }
  }
  EXPECT_EQ(written.size() + refused, static_cast<std::size_t>(writers * each));
  std::cout << written.size() << " geschrieben, " << refused << " abgewiesen\n";
  std::set<std::string> texts;
  for (const std::string& l : listed("C.TQ4")) texts.insert(l.substr(l.rfind('\t') + 1));
  for (const std::string& w : written) EXPECT_TRUE(texts.count(w)) << w << " was written but is not listed";
  EXPECT_EQ(texts.size(), written.size() + 1);
  expectSound("C.TQ4");
}

TEST_F(SharedFileTest, AFileShownInJqwIsReadButNotChangedByQ4) {
  ASSERT_EQ(q4({"neu", path("A.TQ4"), "1.3.2024", "10:00", "Besprechung"}).exitCode, 0);
  pid_t jqw = spawn("JQW", {path("A.TQ4")}, {{"QT_QPA_PLATFORM", "offscreen"}, {"Q4_TODAY", "1.3.2024"}});
  // JQW shows the file once q4 is refused; until then each try adds an appointment of its own.
  ProgramResult r;
  for (int i = 0; i < 200; ++i) {
    r = q4({"neu", path("A.TQ4"), "2.3.2024", "Versuch " + std::to_string(i)});
    if (r.exitCode != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("ist in JQW ge\xC3\xB6" "ffnet"), std::string::npos) << r.err;
  writeAll(dir / "quelle.txt", asciiEvents(3, 40));
  // Reading goes on while JQW shows the file; an import adds nothing.
  const std::size_t before = listed("A.TQ4").size();
  EXPECT_GE(before, 1u);
  r = q4({"import", path("A.TQ4"), path("quelle.txt")});
  EXPECT_NE(r.err.find("ist in JQW ge\xC3\xB6" "ffnet"), std::string::npos) << r.err;
  EXPECT_EQ(listed("A.TQ4").size(), before);
  // So is a sync, before it asks the server anything.
  r = q4({"abgleich", path("A.TQ4"), "http://127.0.0.1:9/q4/kal/"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("ist in JQW ge\xC3\xB6" "ffnet"), std::string::npos) << r.err;
  kill(jqw, SIGKILL);
  waitpid(jqw, nullptr, 0);
  // Once JQW is gone, the kernel has let go of its locks.
  r = q4({"neu", path("A.TQ4"), "3.3.2024", "Danach"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  expectSound("A.TQ4");
}

}  // namespace
}  // namespace q4
