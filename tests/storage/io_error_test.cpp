/*
 * Covers how an I/O error code becomes a text, a question to the user and a decision.
 * reportIoError turns the code into a message box and the button pressed into retry, ignore or
 * give up; withRetry runs a step, asks through that box when the step returns a code other than 0,
 * and repeats it as long as the answer is retry. The scripted UI supplies the buttons in the order
 * they were queued, so the number of answers fixes the number of attempts.
 */
#include "storage/io_error.h"

#include <gtest/gtest.h>

#include "scripted_ui.h"

namespace q4 {
namespace {

using testing::ScriptedUi;

// Several codes share one text, such as 155, 157, 158 and 161. A code without a text of its own is
// shown with its number, so that the user can still pass it on. Literals are split where the
// letter after a hex escape is itself a hex digit.
TEST(IoErrorText, EveryCodeHasItsText) {
  const std::pair<IoCode, const char*> table[] = {
      {2, "Datei nicht gefunden"},
      {3, "Pfad nicht gefunden"},
      {4, "Zuviele Dateien ge\xF6" "ffnet"},
      {5, "Dateizugriff verweigert"},
      {6, "Dateihandle zerst\xF6rt"},
      {17, "Kann nur auf dem gleichen Laufwerk umbenennen"},
      {100, "Fehler beim Lesen"},
      {101, "Fehler beim Schreiben"},
      {150, "Diskette ist schreibgesch\xFCtzt"},
      {151, "Ung\xFCltige Laufwerksangabe"},
      {152, "Laufwerk nicht bereit"},
      {154, "Pr\xFC" "fsummenfehler (Datenfehler)"},
      {155, "Diskettenfehler"},
      {156, "Kopf-Positionierungsfehler"},
      {157, "Diskettenfehler"},
      {158, "Diskettenfehler"},
      {160, "Schreibfehler"},
      {161, "Diskettenfehler"},
      {162, "Hardwarefehler"},
      {103, "Unbekannter Fehler (103)"},
      {153, "Unbekannter Fehler (153)"},
      {1, "Unbekannter Fehler (1)"},
      {28, "Unbekannter Fehler (28)"},
  };
  for (const auto& [code, text] : table) EXPECT_EQ(ioErrorText(code), text) << code;
}

// Remembers the pointer at the moment a message box comes up.
class PointerWatchingUi : public ScriptedUi {
 public:
  MessageAnswer messageBox(const MessageBoxSpec& request) override {
    // Has to be read before the base class answers, because the caller restores the pointer once
    // the box has returned.
    pointerWhileShown = pointer();
    return ScriptedUi::messageBox(request);
  }
  // Starts as the hourglass so that the check for the arrow fails if no box was ever shown.
  Pointer pointerWhileShown = Pointer::hourglass;
};

TEST(ReportIoError, CaptionIsTheTextWithRetryQuestionAndBodyTheFileName) {
  PointerWatchingUi ui;
  ui.setPointer(Pointer::hourglass);
  ui.answer(MessageAnswer::yes);
  EXPECT_EQ(reportIoError(ui, 2, "C:/TERMINE/PRIVAT.TQ4"), RetryAnswer::retry);
  const auto* shown = ui.lastMessage();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->caption, "Datei nicht gefunden - Wiederholen?");
  EXPECT_EQ(shown->text, "C:/TERMINE/PRIVAT.TQ4");
  EXPECT_EQ(shown->icon, MessageIcon::stop);
  EXPECT_EQ(shown->buttons, MessageButtons::yesNoCancel);
  // The arrow while the box is up, the hourglass again afterwards.
  EXPECT_EQ(ui.pointerWhileShown, Pointer::arrow);
  EXPECT_EQ(ui.pointer(), Pointer::hourglass);

  ui.answer(MessageAnswer::cancel);
  reportIoError(ui, 103, "X");
  EXPECT_EQ(ui.lastMessage()->caption, "Unbekannter Fehler (103) - Wiederholen?");
}

// Any button other than yes and no ends in giving up, the outcome that does not carry on with a
// step that failed.
TEST(ReportIoError, ButtonsGiveTheThreeAnswers) {
  const std::pair<MessageAnswer, RetryAnswer> table[] = {
      {MessageAnswer::yes, RetryAnswer::retry},
      {MessageAnswer::no, RetryAnswer::ignore},
      {MessageAnswer::cancel, RetryAnswer::giveUp},
      {MessageAnswer::ok, RetryAnswer::giveUp},  // a box closed some other way
  };
  for (const auto& [button, expected] : table) {
    ScriptedUi ui;
    ui.answer(button);
    EXPECT_EQ(reportIoError(ui, 162, "A"), expected);
  }
}

TEST(WithRetry, RepeatsWhileTheAnswerIsRetry) {
  ScriptedUi ui;
  ui.answer(MessageAnswer::yes).answer(MessageAnswer::yes);
  int calls = 0;
  // The step fails with 101 twice and then works. The two yes answers cover exactly the two
  // failures, so a third question would find no answer queued and a missing one would leave the
  // script unexhausted.
  RetryOutcome r = withRetry(ui, "F.DAT", [&] { return ++calls < 3 ? IoCode{101} : IoCode{0}; });
  EXPECT_TRUE(r.succeeded());
  EXPECT_TRUE(r.goOn());
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{"F.DAT", "F.DAT"}));
  EXPECT_TRUE(ui.exhausted());
}

// The outcome holds the code of the last attempt: 5 from the first is replaced by 150 from the
// second. goOn() is true for an ignored error as well as for success, so a caller that needs the
// step to have worked must ask succeeded() instead.
TEST(WithRetry, IgnoreAndGiveUpEndTheLoopWithTheLastCode) {
  ScriptedUi ui;
  ui.answer(MessageAnswer::yes).answer(MessageAnswer::no);
  int calls = 0;
  RetryOutcome r = withRetry(ui, "F", [&] { return ++calls == 1 ? IoCode{5} : IoCode{150}; });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(r.code, 150);
  EXPECT_TRUE(r.ignored());
  EXPECT_TRUE(r.goOn());
  EXPECT_FALSE(r.gaveUp());

  ui.answer(MessageAnswer::cancel);
  r = withRetry(ui, "F", [] { return IoCode{2}; });
  EXPECT_TRUE(r.gaveUp());
  EXPECT_FALSE(r.goOn());
}

TEST(WithRetry, AStepThatWorksAsksNothing) {
  ScriptedUi ui;
  EXPECT_TRUE(withRetry(ui, "F", [] { return IoCode{0}; }).succeeded());
  EXPECT_TRUE(ui.shown().empty());
}

// Neither message offers a choice to act on. showHourglass hands back the pointer it replaced, and
// the caller gives that to restorePointer, which lets nested uses return to whatever was set
// before.
TEST(StandardMessages, OutOfMemoryListErrorAndHourglass) {
  ScriptedUi ui;
  ui.answer(MessageAnswer::ok).answer(MessageAnswer::ok);
  reportOutOfMemory(ui);
  reportListError(ui);
  ASSERT_EQ(ui.shown().size(), 2u);
  const auto& memory = ui.shown()[0];
  EXPECT_EQ(memory.text, "Zuwenig Speicherplatz!");
  EXPECT_EQ(memory.caption, "");
  EXPECT_EQ(memory.icon, MessageIcon::exclamation);
  EXPECT_EQ(memory.buttons, MessageButtons::ok);
  const auto& list = ui.shown()[1];
  EXPECT_EQ(list.text, "Listenfehler!");
  EXPECT_EQ(list.caption, "Fehler");
  EXPECT_EQ(list.icon, MessageIcon::none);

  Pointer previous = showHourglass(ui);
  EXPECT_EQ(previous, Pointer::arrow);
  EXPECT_EQ(ui.pointer(), Pointer::hourglass);
  restorePointer(ui, previous);
  EXPECT_EQ(ui.pointer(), Pointer::arrow);
}

}  // namespace
}  // namespace q4
