/*
 * Turns menu commands, F1, clicks and Escape into calls on the help viewer. Most of it turns on
 * one shared flag, the help mode: while it is on, a command or click asks for help on its target,
 * and the handler that takes it switches the mode off before showing anything. The help menu's own
 * handlers and F1 work without the mode. HelpAwareWindow applies the same rule to a single window
 * with its own context number.
 */
#include "shell/help_system.h"

#include "platform/posix_file_system.h"

#include "shell/main_window_model.h"
#include "shell/menu_table.h"
#include "shell/program_directory.h"

namespace q4 {

namespace {

// The topics the help menu finds by keyword.
struct KeywordCommand {
  int id;
  const char* keyword;
};
constexpr KeywordCommand kKeywordCommands[] = {
    {cmd::helpIntroduction, "Einf\xfchrung"},
    {cmd::helpCalendar, "Kalenderfenster"},
    {cmd::helpAppointments, "Termine bearbeiten"},
    {cmd::helpRecurrence, "Wiedervorlage"},
};

constexpr int kFirstCommandWithHelp = 101;
constexpr int kFirstHelpCommand = 900;

bool isFrameCommandWithHelp(int id) {
  return id == cmd::exitProgram || (id >= cmd::windowArrangeIcons && id <= cmd::windowCloseAll);
}

}  // namespace

FilePath helpFilePath(const FilePath& dataDirectory) {
  return dataDirectory / FilePath::fromNative("help/index.html");
}

// The program directory is the fallback when findDataFile comes back empty; whether the file
// exists there is not checked here.
FilePath helpFilePath() {
  PosixFileSystem fs;
  FilePath shipped = findDataFile(fs, helpFilePath(FilePath()));
  return shipped.empty() ? helpFilePath(programDirectory()) : shipped;
}

std::int32_t helpContextOf(NonClientPart part) {
  switch (part) {
    case NonClientPart::caption: return 10;
    case NonClientPart::minimizeButton: return 11;
    case NonClientPart::maximizeButton: return 12;
    case NonClientPart::systemMenu: return 13;
    case NonClientPart::border: return 14;
    case NonClientPart::scrollBar: return 15;
    case NonClientPart::other: return 0;
  }
  return 0;
}

// The listener is called only on a real change, and after the flag is set, so it sees the new
// state if it asks.
void HelpSystem::setHelpMode(bool on) {
  if (helpMode_ == on) return;
  helpMode_ = on;
  if (modeListener_) modeListener_(on);
}

void HelpSystem::installCommands(MainWindowModel& frame) {
  for (int id : {cmd::helpIndex, cmd::helpOnHelp, cmd::helpIntroduction, cmd::helpCalendar,
                 cmd::helpAppointments, cmd::helpRecurrence}) {
    // The handler keeps `this`, so the HelpSystem must outlive the frame's use of it.
    frame.setHandler(id, [this, id] { helpCommand(id); });
    frame.setEnabled(id, true);
  }
}

void HelpSystem::helpCommand(int id) {
  if (id == cmd::helpIndex) {
    viewer_.showIndex();
    return;
  }
  if (id == cmd::helpOnHelp) {
    viewer_.showHelpOnHelp();
    return;
  }
  for (const KeywordCommand& k : kKeywordCommands)
    if (k.id == id) viewer_.showKeyword(k.keyword);
}

// While the mode is on the answer is true for every command, even one that only beeps. Ids 101 to
// 899 serve directly as context numbers.
bool HelpSystem::interceptCommand(int id) {
  if (!helpMode_) return false;
  setHelpMode(false);
  if ((id >= kFirstCommandWithHelp && id < kFirstHelpCommand) || isFrameCommandWithHelp(id))
    viewer_.showContext(id);
  else if (id == cmd::helpIndex || id == cmd::helpOnHelp)
    viewer_.showContext(kHelpCommandsContext);
  else if (id >= kFirstHelpCommand)
    viewer_.showHelpOnHelp();
  else
    ui_.beep();
  return true;
}

void HelpSystem::clientF1(const std::function<int()>& sendHelpRequest) {
  // A missing callback counts as unanswered, so F1 still brings up the index.
  if (!sendHelpRequest || sendHelpRequest() != kHelpRequestAnswered) viewer_.showIndex();
}

bool HelpSystem::nonClientButton(NonClientPart part) {
  const std::int32_t context = helpContextOf(part);
  // A part without a context, such as `other`, leaves the mode on for the next click.
  if (!helpMode_ || context == 0) return false;
  setHelpMode(false);
  viewer_.showContext(context);
  return true;
}

bool HelpSystem::clientClick() {
  if (!helpMode_) return false;
  setHelpMode(false);
  viewer_.showIndex();
  return true;
}

void HelpSystem::clientEscape() {
  ui_.beep();
  setHelpMode(false);
}

bool HelpAwareWindow::click() {
  if (!help_.helpMode()) return false;
  help_.setHelpMode(false);
  help_.showContext(helpContext_);
  return true;
}

// The mode is tested here because clientEscape beeps without testing it.
bool HelpAwareWindow::escape() {
  if (!help_.helpMode()) return false;
  help_.clientEscape();
  return true;
}

}  // namespace q4
