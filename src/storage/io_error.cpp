/*
 * Turns I/O codes into German message texts and lets the person choose how to go on after a
 * failure. Both reportIoError overloads build a box from the code's text and the file's name and
 * pass it to askRetry, whose answer steers the loop in withRetry. The remaining functions set the
 * pointer or show a fixed message through Ui.
 */
#include "storage/io_error.h"

namespace q4 {

std::string ioErrorText(IoCode code) {
  switch (code) {
    case 2: return "Datei nicht gefunden";
    case 3: return "Pfad nicht gefunden";
    // The literal is split because a hex escape takes in every hex digit that follows, so the "f"
    // of "ffnet" would become part of it.
    case 4: return "Zuviele Dateien ge\xF6" "ffnet";
    case 5: return "Dateizugriff verweigert";
    case 6: return "Dateihandle zerst\xF6rt";
    case 17: return "Kann nur auf dem gleichen Laufwerk umbenennen";
    case 32: return "Datei wird von einem anderen Programm benutzt";
    case 100: return "Fehler beim Lesen";
    case 101: return "Fehler beim Schreiben";
    case 150: return "Diskette ist schreibgesch\xFCtzt";
    case 151: return "Ung\xFCltige Laufwerksangabe";
    case 152: return "Laufwerk nicht bereit";
    case 154: return "Pr\xFC" "fsummenfehler (Datenfehler)";
    case 155:
    case 157:
    case 158:
    case 161: return "Diskettenfehler";
    case 156: return "Kopf-Positionierungsfehler";
    case 160: return "Schreibfehler";
    case 162: return "Hardwarefehler";
    case 1006: return "Index besch\xE4" "digt";
    // The number stays visible for codes without a text: 999 gives "Unbekannter Fehler (999)".
    default: return std::string(kUnknownErrorText) + " (" + std::to_string(code) + ")";
  }
}

namespace {

RetryAnswer askRetry(Ui& ui, const MessageBoxSpec& request) {
  // The person must be able to click the box even in the middle of a long operation.
  Pointer previous = ui.setPointer(Pointer::arrow);
  MessageAnswer answer = ui.messageBox(request);
  ui.setPointer(previous);
  switch (answer) {
    case MessageAnswer::yes: return RetryAnswer::retry;
    case MessageAnswer::no: return RetryAnswer::ignore;
    // Any answer but yes or no ends the retry loop, so a step is repeated only on an explicit Yes.
    default: return RetryAnswer::giveUp;
  }
}

}  // namespace

RetryAnswer reportIoError(Ui& ui, IoCode code, const FilePath& file) {
  return askRetry(ui,
                  {"%s", ioErrorText(code) + kRetrySuffix, MessageIcon::stop, MessageButtons::yesNoCancel, 0, file});
}

RetryAnswer reportIoError(Ui& ui, IoCode code, const std::string& fileName) {
  return askRetry(ui, {fileName, ioErrorText(code) + kRetrySuffix, MessageIcon::stop, MessageButtons::yesNoCancel});
}

Pointer showHourglass(Ui& ui) { return ui.setPointer(Pointer::hourglass); }

void restorePointer(Ui& ui, Pointer previous) { ui.setPointer(previous); }

void reportOutOfMemory(Ui& ui) { showError(ui, kOutOfMemoryText); }

void reportListError(Ui& ui) {
  ui.messageBox({kListErrorText, kListErrorCaption, MessageIcon::none, MessageButtons::ok});
}

}  // namespace q4
