// Password protection of appointment files. The password is kept in the settings block
// combined with a fixed 20-byte mask (only against a casual look at the file); records of a
// protected file have their bytes 4..311 combined with the masked password, so bytes 0..3 (the
// in-use mark and free-chain link the record layer relies on) stay readable.
#pragma once

#include <string>
#include <string_view>

#include "appointments/appointment_record.h"
#include "platform/ui.h"

namespace q4 {

class AppointmentFile;

// The masked form of a password (up to 20 characters; longer texts are cut). Masking twice
// gives the text back.
std::string maskPassword(std::string_view text);

// Combines bytes 4..311 with the masked password; the same call undoes it. Does nothing when
// the password is empty.
void scrambleRecord(std::span<std::uint8_t, kAppointmentRecordSize> record, std::string_view maskedPassword);

// Dialog 108 "Passwort eingeben": one masked edit field (101), up to 20 characters.
struct PasswordDialog : DialogData {
  static constexpr int kId = 108;
  static constexpr int kPasswordField = 101;
  std::string password;
  int dialogId() const override { return kId; }
};

inline constexpr char kTextWrongPassword[] = "Falsches Passwort!";
inline constexpr char kTextNoLuck[] = "Pech gehabt!";
inline constexpr char kTextEncryptCaption[] = "Datei verschl\xFCsseln";
inline constexpr char kTextPasswordPrompt[] = "Passwort";

// Asks for the password up to three times; true when the masked entry equals the stored one
// (and at once when nothing is stored).
bool checkPassword(Ui& ui, std::string_view storedPassword);

// The command "Pass&wort...": sets, changes or removes the password of the file, rewriting
// every record in two passes. Answers true when the password was changed.
bool changePassword(AppointmentFile& file);

}  // namespace q4
