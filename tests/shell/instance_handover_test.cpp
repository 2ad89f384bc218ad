// The message a later start hands to the running JQW, what it hands over for its parameters,
// and what the running program accepts from such a message.
#include "shell/instance_handover.h"

#include <gtest/gtest.h>

#include "fake_file_system.h"
#include "path_lists.h"
#include "scripted_ui.h"

using namespace q4::path_literals;
#include "shell/startup.h"

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedUi;
using Bytes = std::vector<std::uint8_t>;

// Goes by the string's length and not by a terminating zero, so zero bytes inside a message are
// kept.
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(HandOverMessage, IsReadOnlyWhenWholeAndExact) {
  const Bytes whole = encodeHandOver("/home/anna/PRIVAT.TQ4"_path);
  // Six fixed characters, then the length of the name in 2 bytes, lowest first: 0x15 = 21. The
  // explicit 8 is needed because the header holds a zero byte, at which a plain conversion to
  // std::string would stop.
  EXPECT_EQ(whole, bytesOf(std::string("Q4JQW1\x15\x00", 8) + "/home/anna/PRIVAT.TQ4"));
  HandOverMessage m = readHandOver(whole);
  EXPECT_EQ(m.read, HandOverRead::complete);
  EXPECT_EQ(m.fileName, "/home/anna/PRIVAT.TQ4"_path);
  m = readHandOver(encodeHandOver(FilePath()));
  EXPECT_EQ(m.read, HandOverRead::complete);
  EXPECT_TRUE(m.fileName.empty());

  struct Case {
    Bytes bytes;
    HandOverRead read;
  };
  Bytes longer = whole;
  longer.push_back('x');
  // The bytes 01 10 give 0x1001 = 4097. The header alone makes this invalid, so an oversized
  // length does not keep the receiver waiting for the name.
  Bytes tooLong = bytesOf(std::string("Q4JQW1\x01\x10", 8));  // 4097 announced
  // needMore stands for a correct beginning that can still be completed, even one of no bytes. A
  // wrong byte, as in Q4X, is invalid at once because further input cannot mend it, and so is a
  // byte beyond the announced length.
  const Case cases[] = {
      {{}, HandOverRead::needMore},
      {bytesOf("Q4J"), HandOverRead::needMore},
      {Bytes(whole.begin(), whole.end() - 1), HandOverRead::needMore},
      {bytesOf("Q4X"), HandOverRead::invalid},
      {bytesOf("GET / HTTP/1.0\r\n"), HandOverRead::invalid},
      {longer, HandOverRead::invalid},
      {tooLong, HandOverRead::invalid},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readHandOver(c.bytes).read, c.read) << std::string(c.bytes.begin(), c.bytes.end());
}

// One file lies in the current directory and the other in /opt/q4/, so the results show in which
// of the two places a name was found.
class HandOverNames : public ::testing::Test {
 protected:
  void SetUp() override {
    fs.putFile("/home/anna/PRIVAT.TQ4", "");
    fs.putFile("/opt/q4/FEST.VR3", "");
    ASSERT_EQ(fs.setCurrentDirectory("/home/anna"), 0);
  }
  std::optional<std::string> sent(const std::vector<std::string>& parameters) {
    std::optional<FilePath> name = handOverName(ctx, testing::pathsOf(parameters), places);
    if (!name) return std::nullopt;
    return name->native();
  }
  FakeFileSystem fs;
  ScriptedUi ui;
  FileContext ctx{fs, ui};
  SearchPlaces places{"/opt/q4/"_path, ""};
};

TEST_F(HandOverNames, ASingleFileGoesOverUnderItsFullNameAndNothingElseGoesOver) {
  EXPECT_EQ(sent({}), "");  // just the running program to the front
  EXPECT_EQ(sent({"PRIVAT.TQ4"}), "/home/anna/PRIVAT.TQ4");
  EXPECT_EQ(sent({"FEST.VR3"}), "/opt/q4/FEST.VR3");  // found where the start-up looks
  // The . and .. parts are resolved before sending, since the receiver may have another current
  // directory.
  EXPECT_EQ(sent({"../anna/./PRIVAT.TQ4"}), "/home/anna/PRIVAT.TQ4");
  // Not there: the running program offers to make it, in this directory, not its own.
  EXPECT_EQ(sent({"NEU.TQ4"}), "/home/anna/NEU.TQ4");
  EXPECT_EQ(sent({"START.CFG"}), std::nullopt);
  EXPECT_EQ(sent({"START"}), std::nullopt);
  EXPECT_EQ(sent({"BRIEF.TXT"}), std::nullopt);
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(HandOverNames, TheRunningProgramTakesOnlyFullNamesOfSingleFiles) {
  const std::pair<std::string, CommandLineMode> taken[] = {
      {"/home/anna/PRIVAT.TQ4", CommandLineMode::appointmentFile},
      {"/home/anna/neu.tq4", CommandLineMode::appointmentFile},
      {"/opt/q4/FEST.VR3", CommandLineMode::calendarFile},
  };
  for (const auto& [name, mode] : taken) {
    // The file need not exist: neu.tq4 is not on the fake disk, and its lower-case ending still
    // makes it an appointment file.
    std::optional<CommandLine> c = acceptHandOver(ctx, FilePath::fromNative(name));
    ASSERT_TRUE(c) << name;
    EXPECT_EQ(c->mode, mode);
    EXPECT_EQ(c->fileName.native(), name);
  }
  // The length 17 keeps what follows the zero byte in the last name: 11 characters of directory,
  // then A, the zero byte and .TQ4.
  for (const std::string& name : std::vector<std::string>{"", "PRIVAT.TQ4", "/home/anna/START.CFG", "/home/anna/START", "/home/anna/X.TXT",
                                 "/home/anna/A\nB.TQ4", std::string("/home/anna/A\0.TQ4", 17)})
    EXPECT_FALSE(acceptHandOver(ctx, FilePath::fromNative(name))) << name;
  EXPECT_TRUE(ui.shown().empty());
}

TEST(SingleInstanceClaim, ASecondStartHandsOverAndOnlyWhenRefusedSeesMessage60) {
  // Plays a start that finds another instance running: claim fails each time, takes sets whether
  // the message is accepted, and got keeps what was sent.
  struct Held : SingleInstance {
    bool takes;
    std::vector<Bytes> got;
    explicit Held(bool t) : takes(t) {}
    bool claim() override { return false; }
    bool handOver(const Bytes& message) override {
      got.push_back(message);
      return takes;
    }
  };
  ScriptedUi ui;
  Held taking(true);
  // The result is false although the message was taken, because this start has no claim either
  // way.
  EXPECT_FALSE(claimSingleInstance(taking, ui, "/home/anna/PRIVAT.TQ4"_path));
  EXPECT_EQ(taking.got, std::vector<Bytes>{encodeHandOver("/home/anna/PRIVAT.TQ4"_path)});
  EXPECT_TRUE(ui.shown().empty());

  // The user sees the message in two cases: a name is offered once and refused, or there is no
  // name and handOver is not called at all.
  for (const std::optional<FilePath>& handOver : {std::optional<FilePath>("/X.TQ4"_path), std::optional<FilePath>()}) {
    Held refusing(false);
    ui.answer(MessageAnswer::ok);
    EXPECT_FALSE(claimSingleInstance(refusing, ui, handOver));
    EXPECT_EQ(refusing.got.size(), handOver ? 1u : 0u);
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.shown().back().text, "Diese Anwendung darf nur einmal gestartet werden!");
  }
}

}  // namespace
}  // namespace q4
