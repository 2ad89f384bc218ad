// Shared pieces of the fuzz targets: a Ui that answers every question the same way without
// a person (Yes to questions, Cancel to the I/O error report, OK to a few dialogs and then
// Cancel), and the reading of a fuzz input as a sequence of fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ui.h"

namespace q4::fuzz {

class AnsweringUi : public Ui {
 public:
  MessageAnswer messageBox(const MessageBoxSpec& request) override {
    ++messages;
    lastText = request.text + (request.name ? " [" + request.name->display() + "]" : std::string());
    switch (request.buttons) {
      case MessageButtons::ok: return MessageAnswer::ok;
      case MessageButtons::okCancel: return MessageAnswer::cancel;
      case MessageButtons::yesNo: return MessageAnswer::yes;
      case MessageButtons::yesNoCancel:
        // The I/O error report (stop icon) is given up at once; other questions are agreed to.
        return request.icon == MessageIcon::stop ? MessageAnswer::cancel : MessageAnswer::yes;
    }
    return MessageAnswer::cancel;
  }
  std::optional<FilePath> openFileName(const FileDialogSpec&) override { return std::nullopt; }
  std::optional<FilePath> saveFileName(const FileDialogSpec&) override { return std::nullopt; }
  bool inputLine(const InputLineSpec&, std::string&) override { return false; }
  // Dialogs are closed with OK `dialogOks` times, then with Cancel, so that a dialog whose
  // check keeps failing cannot hold a run forever.
  int showDialog(DialogData&) override {
    if (dialogOks > 0) {
      --dialogOks;
      return kDialogOk;
    }
    return kDialogCancel;
  }
  void beep() override {}
  Pointer setPointer(Pointer p) override { return p; }

  long messages = 0;
  std::string lastText;  // of the last message, for the reports of broken invariants
  int dialogOks = 0;
};

// Takes fields off the front of a fuzz input; past the end every field is empty or zero.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}

  bool empty() const { return n_ == 0; }
  std::size_t left() const { return n_; }
  std::uint8_t byte() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  std::uint16_t u16() {
    std::uint16_t lo = byte();
    return static_cast<std::uint16_t>(lo | (byte() << 8));
  }
  std::string bytes(std::size_t count) {
    if (count > n_) count = n_;
    std::string out(reinterpret_cast<const char*>(p_), count);
    p_ += count;
    n_ -= count;
    return out;
  }
  // A block preceded by its 16-bit length.
  std::string block() { return bytes(u16()); }
  std::string rest() { return bytes(n_); }

 private:
  const std::uint8_t* p_;
  std::size_t n_;
};

// Appends a block with its 16-bit length, the inverse of Input::block (for seed inputs).
inline void putBlock(std::string& out, const std::string& block) {
  out.push_back(static_cast<char>(block.size() & 0xFF));
  out.push_back(static_cast<char>((block.size() >> 8) & 0xFF));
  out += block;
}

// A broken invariant: the message goes to stderr and the run aborts, which libFuzzer reports
// as a crash with the input that caused it.
[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace q4::fuzz
