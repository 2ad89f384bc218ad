// The I/O error report that offers to retry, the retry loop every file-handling caller runs on
// it, and the program's other standard messages: the hourglass pointer, "out of memory" and
// the list error.
//
// The retry loop: do the step; while it fails and the person answers `retry` (Yes), do it
// again. `ignore` (No) means "go on as if the step had worked" and `giveUp` (Cancel, or
// closing the box) means "abandon the operation"; what each caller makes of them is its own
// decision, the outcome only carries the answer.
#pragma once

#include <string>
#include <utility>

#include "platform/file_system.h"
#include "platform/ui.h"

namespace q4 {

enum class RetryAnswer { retry, ignore, giveUp };

// Texts of the program's string table.
inline constexpr const char* kRetrySuffix = " - Wiederholen?";
inline constexpr const char* kUnknownErrorText = "Unbekannter Fehler";
inline constexpr const char* kOutOfMemoryText = "Zuwenig Speicherplatz!";
inline constexpr const char* kListErrorText = "Listenfehler!";
inline constexpr const char* kListErrorCaption = "Fehler";

// The text of an I/O code: "Datei nicht gefunden" for 2, ..., and for codes without a text of
// their own "Unbekannter Fehler (<code>)".
std::string ioErrorText(IoCode code);

// Shows the code's text plus " - Wiederholen?" as the caption and the file's name as the body,
// with Yes, No and Cancel and the stop icon; the pointer is the arrow while the box is up.
RetryAnswer reportIoError(Ui& ui, IoCode code, const FilePath& file);
// The same with a name held as a text of the program, for the parts that still hold names so.
RetryAnswer reportIoError(Ui& ui, IoCode code, const std::string& fileName);

// What the retry loop ended with.
struct RetryOutcome {
  IoCode code = 0;                          // of the last attempt; 0 when the step worked
  RetryAnswer answer = RetryAnswer::retry;  // the person's last answer, when code != 0

  bool succeeded() const { return code == 0; }
  bool ignored() const { return code != 0 && answer == RetryAnswer::ignore; }
  bool gaveUp() const { return code != 0 && answer == RetryAnswer::giveUp; }
  // Worked, or the person chose to go on regardless.
  bool goOn() const { return code == 0 || answer == RetryAnswer::ignore; }
};

// Runs `step` (a callable answering an IoCode) until it answers 0 or the person answers
// something other than `retry` to the report on `file` (a FilePath, or a name held as a text).
template <class Name, class Step>
RetryOutcome withRetry(Ui& ui, const Name& file, Step&& step) {
  for (;;) {
    IoCode code = step();
    if (code == 0) return {};
    RetryAnswer answer = reportIoError(ui, code, file);
    if (answer != RetryAnswer::retry) return {code, answer};
  }
}

// The hourglass for long operations; answers the pointer to restore afterwards. Where a scope
// covers the operation, WaitCursor (platform/ui.h) does the same.
Pointer showHourglass(Ui& ui);
void restorePointer(Ui& ui, Pointer previous);

// "Zuwenig Speicherplatz!": exclamation icon, no caption, OK. The caller then abandons.
void reportOutOfMemory(Ui& ui);
// "Listenfehler!" with the caption "Fehler", OK, no icon; the program goes on.
void reportListError(Ui& ui);

}  // namespace q4
