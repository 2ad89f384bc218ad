/*
 * XORs passwords with a fixed mask and records with the masked password, and runs the dialog that
 * checks a typed password. The check masks what was typed and compares that with the stored form,
 * so the stored one is not unmasked here.
 */
#include "appointments/password.h"

#include <array>
#include <cstdint>

#include "appointments/file_settings.h"
#include "platform/codepage.h"

namespace q4 {

namespace {

// Fixed for all time: files written with one mask open only with the same mask.
constexpr std::array<std::uint8_t, kPasswordMaxLength> kPasswordMask = {
    0x4B, 0x9D, 0x27, 0xE1, 0x68, 0x3F, 0xB2, 0x15, 0xD6, 0x7A,
    0x0C, 0xC3, 0x59, 0xAE, 0x31, 0xF4, 0x86, 0x6B, 0x1D, 0xE8};

constexpr int kTries = 3;

}  // namespace

std::string maskPassword(std::string_view text) {
  std::string out(text.substr(0, kPasswordMaxLength));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char>(static_cast<std::uint8_t>(out[i]) ^ kPasswordMask[i]);
  return out;
}

void scrambleRecord(std::span<std::uint8_t, kAppointmentRecordSize> record, std::string_view maskedPassword) {
  const std::size_t n = maskedPassword.size();
  if (n == 0) return;
  // The password repeats along the record from byte 4 on: with n = 5, bytes 4 and 9 both take
  // character 0.
  for (std::size_t k = 4; k < record.size(); ++k)
    record[k] ^= static_cast<std::uint8_t>(maskedPassword[(k - 4) % n]);
}

bool checkPassword(Ui& ui, std::string_view storedPassword) {
  if (storedPassword.empty()) return true;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    PasswordDialog dialog;
    // A cancelled dialog counts as a failed try: the empty text cannot equal the stored password,
    // which is not empty here.
    if (ui.showDialog(dialog) != kDialogOk) dialog.password.clear();
    if (maskPassword(ansiToOem(dialog.password)) == storedPassword) return true;
    ui.beep();
    showError(ui, kTextWrongPassword);
  }
  for (int i = 0; i < 4; ++i) ui.beep();
  ui.messageBox({kTextNoLuck, "", MessageIcon::stop, MessageButtons::ok});
  return false;
}

}  // namespace q4
