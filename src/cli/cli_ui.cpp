/*
 * Answers the message boxes, input lines and dialogs of the program, either from the terminal or
 * by fixed choices when nobody is to be asked. Questions are written to the error stream and
 * replies read from the input stream, with conversion between UTF-8 and the program's ANSI texts
 * on the way. showDialog and messageBox share the password state: a refused password dialog makes
 * the reports that follow it stay silent. Dialogs other than the password one are first offered to
 * the placement questions.
 */
#include "cli/cli_ui.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "appointments/password.h"
#include "platform/codepage.h"

namespace q4::cli {

namespace {

// Texts of questions whose Yes throws data away (an existing file overwritten, something
// deleted).
const char* const kDiscardingParts[] = {"\xFC" "berschreiben?", "l\xF6schen?"};

// Recognises the report by its stop icon together with Yes/No/Cancel, not by its text, so any
// other box of this form is treated the same way.
bool isRetryReport(const MessageBoxSpec& request) {
  return request.icon == MessageIcon::stop && request.buttons == MessageButtons::yesNoCancel;
}

}  // namespace

// Keeps a reference to io, which must outlive this object. passwordGiven_ is stored separately
// because password_ is emptied after its first use.
CliUi::CliUi(CliIo& io, const CliArgs& args)
    : io_(io),
      interactive_(args.interactive),
      password_(args.password),
      passwordGiven_(args.password.has_value()),
      placement_(io, args) {
  for (const char* p : kDiscardingParts) discarding_.emplace_back(p);
}

// Compares bytes, so the parts and the text must both be in the ANSI character set, and case
// matters.
bool CliUi::discardsData(const std::string& text) const {
  for (const auto& part : discarding_)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

// Echo is switched off only when standard input is a terminal; piped input is simply read. At the
// end of the input the result is empty, so callers test the stream before asking.
std::string CliUi::readAnswerLine(bool hidden) {
  termios saved{};
  bool restore = false;
  if (hidden && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    restore = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
  }
  std::string line;
  std::getline(io_.in, line);
  if (restore) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    // The user's Enter was not echoed either, so the line is ended here.
    io_.err << '\n';
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return utf8ToAnsi(line);
}

MessageAnswer CliUi::messageBox(const MessageBoxSpec& request) {
  // The reports of the tries that were not made.
  if ((passwordRefused_ && request.text == kTextWrongPassword) || (passwordMissing_ && request.text == kTextNoLuck))
    return MessageAnswer::ok;
  // Counted after the check above, so suppressed reports do not enter messageCount().
  ++messageCount_;
  const std::string text = messageTextUtf8(request);
  if (request.caption.empty() || request.caption == "Achtung!")
    io_.err << text << '\n';
  else
    io_.err << ansiToUtf8(request.caption) << ": " << text << '\n';
  if (interactive_ && request.buttons != MessageButtons::ok) {
    const char* choices = request.buttons == MessageButtons::okCancel  ? "[o]k/[a]bbrechen"
                          : request.buttons == MessageButtons::yesNo   ? "[j]a/[n]ein"
                                                                    : "[j]a/[n]ein/[a]bbrechen";
    for (;;) {
      io_.err << choices << "? " << std::flush;
      // Without this exit a finished input would give empty answers and the loop would never end.
      // A Yes/No box has no Cancel, so it gets No.
      if (!io_.in) return request.buttons == MessageButtons::yesNo ? MessageAnswer::no : MessageAnswer::cancel;
      std::string a = readAnswerLine(false);
      // Setting bit 0x20 turns a capital into a small letter: 'J' (0x4A) becomes 'j' (0x6A). Only
      // the first character counts, and an empty line matches nothing, so the question is
      // repeated.
      char c = a.empty() ? ' ' : static_cast<char>(a[0] | 0x20);
      if (request.buttons == MessageButtons::okCancel) {
        if (c == 'o') return MessageAnswer::ok;
        if (c == 'a') return MessageAnswer::cancel;
      } else {
        if (c == 'j') return MessageAnswer::yes;
        if (c == 'n') return MessageAnswer::no;
        if (c == 'a' && request.buttons == MessageButtons::yesNoCancel) return MessageAnswer::cancel;
      }
    }
  }
  switch (request.buttons) {
    case MessageButtons::ok:
    case MessageButtons::okCancel:
      return MessageAnswer::ok;
    case MessageButtons::yesNo:
      return discardsData(request.text) ? MessageAnswer::no : MessageAnswer::yes;
    case MessageButtons::yesNoCancel:
      if (isRetryReport(request)) return MessageAnswer::cancel;
      return discardsData(request.text) ? MessageAnswer::no : MessageAnswer::yes;
  }
  return MessageAnswer::cancel;
}

std::optional<FilePath> CliUi::openFileName(const FileDialogSpec&) { return std::nullopt; }
std::optional<FilePath> CliUi::saveFileName(const FileDialogSpec&) { return std::nullopt; }

// value holds the preset on entry; without -i it stays as it is and counts as accepted.
bool CliUi::inputLine(const InputLineSpec& request, std::string& value) {
  if (!interactive_) return true;
  io_.err << ansiToUtf8(request.caption.empty() ? request.prompt : request.caption + " - " + request.prompt);
  if (!request.password) io_.err << " [" << ansiToUtf8(value) << "]";
  io_.err << ": " << std::flush;
  if (!io_.in) return false;
  std::string line = readAnswerLine(request.password);
  // An empty line keeps the preset, but for a password it is taken as an empty password.
  if (!line.empty() || request.password) value = line;
  return true;
}

int CliUi::showDialog(DialogData& dialog) {
  if (auto* pw = dynamic_cast<PasswordDialog*>(&dialog)) {
    if (password_) {
      pw->password = *password_;
      password_.reset();  // a wrong password is not offered again
      return kDialogOk;
    }
    if (!interactive_ || !io_.in) {
      // After a wrong --passwort the second dialog arrives here with passwordGiven_ true:
      // passwordMissing_ stays false, and only the wrong-password report is silenced. With no
      // password given, both reports are.
      if (!passwordRefused_) passwordMissing_ = !passwordGiven_ && !interactive_;
      passwordRefused_ = true;
      return kDialogCancel;
    }
    io_.err << "Passwort eingeben: " << std::flush;
    pw->password = readAnswerLine(true);
    return kDialogOk;
  }
  if (std::optional<int> answer = placement_.answer(dialog)) return *answer;
  return kDialogOk;
}

// Only remembers the shape and returns the former one, so that a caller can put it back.
Pointer CliUi::setPointer(Pointer pointer) {
  Pointer previous = pointer_;
  pointer_ = pointer;
  return previous;
}

}  // namespace q4::cli
