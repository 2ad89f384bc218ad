/*
 * Answers placement dialogs without showing them. answer() recognises the dialog's type, builds
 * its texts and choices and hands them to choose() for radio buttons or to press() for plain
 * buttons. Both go in the same order: a command line option decides first, then a run that is not
 * interactive refuses, and only then ask() puts the question on the terminal. Labels are
 * Windows-1252, so typed input is converted before it is compared with them. Each refusal is
 * counted.
 */
#include "cli/placement_questions.h"

#include <algorithm>
#include <iostream>

#include "appointments/placement_dialogs.h"
#include "platform/codepage.h"

namespace q4::cli {

namespace {

constexpr char kTextNotWritten[] = "Termin nicht eingetragen";
constexpr char kTextAskHint[] = "-i fragt nach";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// An empty time drops the second half: "am 24.12." instead of "am 24.12. um 10:00".
std::string at(const std::string& date, const std::string& time) {
  return "am " + date + (time.empty() ? "" : " um " + time);
}

// Windows-1252 letters to lower case (A-Z and the accented capitals).
char lowerAnsi(char c) {
  // A plain char may be signed; the accented capitals would then be negative and miss the range
  // below.
  auto u = static_cast<unsigned char>(c);
  // Lower case lies 0x20 higher, so 0xDC becomes 0xFC. 0xD7 is the multiplication sign in the
  // middle of the capitals and stays as it is.
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char>(u + 0x20);
  return c;
}

// The first "&" with a character after it counts, so "Ab&bruch" gives 'b'; a label without one
// gives 0.
char mnemonicOf(const char* label) {
  for (const char* p = label; *p; ++p)
    if (*p == '&' && p[1]) return lowerAnsi(p[1]);
  return 0;
}

// "&So eintragen" as "[S]o eintragen".
std::string shownLabel(const char* label) {
  std::string out;
  for (const char* p = label; *p; ++p) {
    if (*p == '&' && p[1]) {
      out += '[';
      out += *++p;
      out += ']';
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

// Must be checked before questions are answered: the constructor accepts both flags, and answer()
// would then let double booking win wherever a dialog offers both.
std::optional<std::string> placementOptionError(const CliArgs& args) {
  if (args.has("--doppelt") && args.has("--verschieben"))
    return std::string("--doppelt und --verschieben schlie\xDF" "en sich aus");
  return std::nullopt;
}

PlacementQuestions::PlacementQuestions(CliIo& io, const CliArgs& args)
    : io_(io),
      interactive_(args.interactive),
      doubleBook_(args.has("--doppelt")),
      move_(args.has("--verschieben")),
      shorten_(args.has("--kuerzen")),
      offGrid_(args.has("--raster-egal")) {}

void PlacementQuestions::refuse(const std::vector<std::string>& lines, const std::string& hint) {
  ++refusals_;
  for (std::size_t i = 0; i < lines.size(); ++i) printError(io_, (i == 0 ? "" : "  ") + lines[i]);
  // A collision has no other answer to offer.
  printError(io_, hint.empty() ? std::string(kTextNotWritten)
                               : std::string(kTextNotWritten) + " (" + hint + ", " + kTextAskHint + ")");
}

// Repeats the prompt until the input fits, but shows the question and the numbered choices only
// once.
std::optional<int> PlacementQuestions::ask(const std::vector<std::string>& lines, const std::vector<Choice>& choices,
                                           int preselected) {
  for (std::size_t i = 0; i < lines.size(); ++i) printError(io_, (i == 0 ? "" : "  ") + lines[i]);
  // The first choice is the default when `preselected` matches none of the values.
  std::size_t preset = 0;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    printError(io_, "  " + std::to_string(i + 1) + " " + shownLabel(choices[i].label));
    if (choices[i].value == preselected) preset = i;
  }
  for (;;) {
    io_.err << "Auswahl (Nummer oder Buchstabe) [" << preset + 1 << "]: " << std::flush;
    std::string line;
    if (!std::getline(io_.in, line)) {
      io_.err << '\n';
      return std::nullopt;
    }
    // Input with CR LF line ends leaves a CR behind, which would keep an empty line from counting
    // as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An umlaut typed in UTF-8 is two bytes; as one Windows-1252 byte it passes the single-letter
    // test below and can match a mnemonic.
    line = utf8ToAnsi(line);
    if (line.empty()) return choices[preset].value;
    long number = 0;
    // The range is checked before the cast, so 0, negative numbers and numbers past the list end
    // up at the reminder below.
    if (parseInteger(line, number) && number >= 1 && static_cast<std::size_t>(number) <= choices.size())
      return choices[static_cast<std::size_t>(number) - 1].value;
    if (line.size() == 1) {
      // A letter counts only when exactly one label carries it; if two labels shared it, the
      // question would be asked again rather than guessed.
      int found = -1, hits = 0;
      for (std::size_t i = 0; i < choices.size(); ++i)
        if (mnemonicOf(choices[i].label) == lowerAnsi(line[0])) {
          found = static_cast<int>(i);
          ++hits;
        }
      if (hits == 1) return choices[static_cast<std::size_t>(found)].value;
    }
    printError(io_, "Bitte eine der Nummern 1 bis " + std::to_string(choices.size()) +
                        " oder einen Buchstaben in [ ] eingeben.");
  }
}

// The return value is the button that closes the dialog, while the selected radio button goes out
// through `choice`. On a cancel `choice` keeps the value it had.
int PlacementQuestions::choose(int& choice, bool byOption, int optionChoice, bool skipHidden, int skipChoice,
                               const std::vector<std::string>& lines, const std::string& hint,
                               std::vector<Choice> choices) {
  if (byOption) {
    choice = optionChoice;
    return kDialogOk;
  }
  if (!interactive_) {
    refuse(lines, hint);
    if (skipHidden) return kDialogCancel;
    choice = skipChoice;
    return kDialogOk;
  }
  // Added before the sort, so that passing over gets its number by its value like the other
  // choices.
  if (!skipHidden) choices.push_back({"&\xDC" "bergehen", skipChoice});
  // The radio buttons' ids run in the dialog's order.
  std::sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) { return a.value < b.value; });
  // The dialog's own current choice becomes the default of the prompt.
  std::optional<int> c = ask(lines, choices, choice);
  if (!c) return kDialogCancel;
  choice = *c;
  return kDialogOk;
}

// Unlike in choose(), the returned value is itself the answer. The buttons keep the order given,
// and the first one is the default, so `buttons` must not be empty.
int PlacementQuestions::press(bool byOption, int refusal, const std::vector<std::string>& lines,
                              const std::string& hint, const std::vector<Choice>& buttons) {
  if (byOption) return kDialogOk;
  if (!interactive_) {
    refuse(lines, hint);
    return refusal;
  }
  return ask(lines, buttons, buttons.front().value).value_or(kDialogCancel);
}

// An empty result means the dialog is none of the placement questions, which leaves it to the
// caller.
std::optional<int> PlacementQuestions::answer(DialogData& dialog) {
  if (auto* d = dynamic_cast<GridMismatchDialog*>(&dialog)) {
    using D = GridMismatchDialog;
    // Choice::label only points at its text, so these two strings must live until choose() has
    // returned.
    const std::string earlier = "&Zur\xFC" "ckverlegen auf " + d->earlierText;
    const std::string later = "&Vorverlegen auf " + d->laterText;
    std::vector<Choice> choices{{"&So eintragen", D::enterAsIs}, {"&Abbrechen", D::cancel}};
    // A direction without a proposed time is not offered.
    if (!d->earlierText.empty()) choices.push_back({earlier.c_str(), D::earlier});
    if (!d->laterText.empty()) choices.push_back({later.c_str(), D::later});
    return choose(d->choice, offGrid_, D::enterAsIs, d->skipHidden, D::skip,
                  {"Zeit nicht im Raster!", quoted(d->text) + " " + at(d->dateText, d->timeText)},
                  "--raster-egal tr\xE4gt ihn so ein", choices);
  }
  if (auto* d = dynamic_cast<NoFreeTimeDialog*>(&dialog)) {
    using D = NoFreeTimeDialog;
    return choose(d->choice, doubleBook_ || move_, doubleBook_ ? D::doubleBook : D::changeDay, d->skipHidden, D::skip,
                  {"Kein Termin frei!",
                   quoted(d->text) + " " + at(d->dateText, d->timeText) + ", dort steht " + quoted(d->otherText)},
                  "--doppelt belegt doppelt, --verschieben wechselt den Tag",
                  {{"&Doppelt belegen", D::doubleBook}, {"&Tag wechseln", D::changeDay}, {"&Abbrechen", D::cancel}});
  }
  if (auto* d = dynamic_cast<NoMoveAllowedDialog*>(&dialog)) {
    using D = NoMoveAllowedDialog;
    // With --verschieben the old appointment moves; moving the new one can only be picked at the
    // prompt.
    return choose(d->choice, doubleBook_ || move_, doubleBook_ ? D::doubleBook : D::moveOld, d->skipHidden, D::skip,
                  {"Kein Termin darf verschoben werden!",
                   "Alt: " + quoted(d->oldText) + " " + at(d->dateText, d->timeText), "Neu: " + quoted(d->newText)},
                  "--doppelt belegt doppelt, --verschieben verschiebt den alten Termin",
                  {{"&Alten verschieben", D::moveOld},
                   {"&Neuen verschieben", D::moveNew},
                   {"&Doppelt belegen", D::doubleBook},
                   {"Ab&bruch", D::cancel}});
  }
  if (auto* d = dynamic_cast<ConfirmMoveDialog*>(&dialog)) {
    // A refusal answers kIgnore rather than cancel.
    return press(move_, ConfirmMoveDialog::kIgnore, {d->question}, "--verschieben verlegt die Termine",
                 {{"&Ja", kDialogOk}, {"&Abbruch", kDialogCancel}, {"&Ignorieren", ConfirmMoveDialog::kIgnore}});
  }
  if (auto* d = dynamic_cast<CollisionDialog*>(&dialog)) {
    // No option writes a collision: "O&k" passes over the new appointment.
    return press(false, kDialogOk,
                 {"Terminkollision!",
                  quoted(d->text) + " " + at(d->dateText, d->timeText) + " kollidiert mit " + quoted(d->otherText)},
                 "", {{"O&k (\xFC" "bergehen)", kDialogOk}, {"&Abbruch", kDialogCancel}});
  }
  if (auto* d = dynamic_cast<OverlapDialog*>(&dialog)) {
    // Passing over is not one of the dialog's buttons; it lets an import go on.
    std::vector<Choice> buttons{{"&Ja", kDialogOk}, {"&Abbruch", kDialogCancel}};
    if (!d->skipHidden) buttons.push_back({"&\xDC" "bergehen", OverlapDialog::kPassOver});
    return press(shorten_, OverlapDialog::kPassOver,
                 {"Termin\xFC" "berschneidung!",
                  quoted(d->firstText) + " am " + d->dateText + " von " + d->firstStart + " bis " + d->firstEnd +
                      " \xFC" "berschneidet sich mit " + quoted(d->secondText) + " um " + d->secondStart,
                  "Dauer des ersten Termins anpassen?"},
                 "--kuerzen passt die Dauer des ersten Termins an", buttons);
  }
  return std::nullopt;
}

}  // namespace q4::cli
