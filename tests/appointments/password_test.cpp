/*
 * Covers the password handling of appointment files: masking the stored password, scrambling a
 * record with it, and asking the user for it. The dialog tests queue answers in a ScriptedUi in
 * the order in which checkPassword asks, run the check, then read back what was shown. Because
 * exhausted() must hold at the end, a question that is not asked fails a test just as a wrong
 * message does.
 */
#include <gtest/gtest.h>

#include "appointments/password.h"
#include "platform/codepage.h"
#include "scripted_ui.h"

namespace q4 {
namespace {

using testing::ScriptedUi;
using testing::Shown;

TEST(PasswordTest, MaskIsFixedAndItsOwnInverse) {
  std::string masked = maskPassword("geheim");
  EXPECT_NE(masked, "geheim");
  EXPECT_EQ(maskPassword(masked), "geheim");
  // The mask must never change between builds: files written today must open tomorrow.
  EXPECT_EQ(maskPassword(std::string(20, '\0')),
            std::string("\x4B\x9D\x27\xE1\x68\x3F\xB2\x15\xD6\x7A\x0C\xC3\x59\xAE\x31\xF4\x86\x6B\x1D\xE8", 20));
  EXPECT_EQ(maskPassword(std::string(25, 'x')).size(), 20u);
}

TEST(PasswordTest, ScramblingCyclesThePasswordFromByteFour) {
  RecordBuffer r{};
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(i);
  const RecordBuffer original = r;
  const std::string pw = "\x11\x22\x33";
  scrambleRecord(r, pw);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(r[k], original[k]);
  EXPECT_EQ(r[4], original[4] ^ 0x11);
  EXPECT_EQ(r[5], original[5] ^ 0x22);
  EXPECT_EQ(r[6], original[6] ^ 0x33);
  EXPECT_EQ(r[7], original[7] ^ 0x11);
  // (311 - 4) % 3 is 1, so this byte is combined with 0x22. A cycle counted from byte 0 would pick
  // 0x33 instead, since 311 % 3 is 2.
  EXPECT_EQ(r[311], original[311] ^ pw[(311 - 4) % 3]);
  scrambleRecord(r, pw);
  EXPECT_EQ(r, original);
  scrambleRecord(r, "");
  EXPECT_EQ(r, original);
}

int typePassword(PasswordDialog& d, const std::string& text, int button = kDialogOk) {
  d.password = text;
  return button;
}

TEST(PasswordTest, CheckAsksUntilTheRightEntry) {
  ScriptedUi ui;
  ui.answerDialogAs<PasswordDialog>([](PasswordDialog& d) { return typePassword(d, "falsch"); })
      .answer(MessageAnswer::ok)
      .answerDialogAs<PasswordDialog>([](PasswordDialog& d) { return typePassword(d, "J\xF6" "rg"); });
  // The entry is typed in Windows-1252, while the stored password is the masked OEM form, so the
  // umlaut matches only if the check converts the entry first.
  EXPECT_TRUE(checkPassword(ui, maskPassword(ansiToOem("J\xF6" "rg"))));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0], "Falsches Passwort!");
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
  EXPECT_TRUE(ui.exhausted());
}

TEST(PasswordTest, ThreeWrongEntriesFail) {
  ScriptedUi ui;
  // An empty field confirmed with O&k and a dialog closed otherwise count as wrong entries.
  ui.answerDialogAs<PasswordDialog>([](PasswordDialog& d) { return typePassword(d, ""); })
      .answer(MessageAnswer::ok)
      .answerDialogAs<PasswordDialog>([](PasswordDialog& d) { return typePassword(d, "geheim", kDialogCancel); })
      .answer(MessageAnswer::ok)
      .answerDialogAs<PasswordDialog>([](PasswordDialog& d) { return typePassword(d, "Geheim"); })
      .answer(MessageAnswer::ok)
      .answer(MessageAnswer::ok);
  EXPECT_FALSE(checkPassword(ui, maskPassword("geheim")));
  EXPECT_TRUE(ui.exhausted());
  const Shown* last = ui.lastMessage();
  EXPECT_EQ(last->text, "Pech gehabt!");
  EXPECT_EQ(last->icon, MessageIcon::stop);
  EXPECT_EQ(last->caption, "");
  int beepsAtEnd = 0;
  // Starts one step before the closing message and counts back over the unbroken run of beeps, so
  // the beeps must directly precede that message.
  for (auto it = ui.shown().rbegin() + 1; it != ui.shown().rend() && it->kind == Shown::Kind::beep; ++it)
    ++beepsAtEnd;
  EXPECT_EQ(beepsAtEnd, 4);
}

TEST(PasswordTest, NoStoredPasswordAsksNothing) {
  ScriptedUi ui;
  EXPECT_TRUE(checkPassword(ui, ""));
  EXPECT_TRUE(ui.shown().empty());
}

}  // namespace
}  // namespace q4
