// The note files of an appointment file as import and export need them, beside the directory
// and file names of packing.h: the first free number, and the creation of a missing note
// directory after the hint of dialog 146. Note texts are copied as bytes.
#pragma once

#include <cstdint>
#include <string>

#include "appointments/packing.h"  // noteDirectoryOf, noteFileNameOf
#include "platform/ui.h"
#include "storage/file_utils.h"

namespace q4 {

inline constexpr char kTextNotesHint[] =
    "Vor dem Anlegen der ersten Notizen sollten Sie unbedingt die dazugeh\xF6rigen Hilfetexte durchlesen!";

// Dialog 146 "Achtung!": the hint shown before a note directory is created ("O&k", "&Hilfe").
struct NoteDirectoryHintDialog : DialogData {
  static constexpr int kId = 146;
  std::string text = kTextNotesHint;
  int dialogId() const override { return kId; }
};

// The smallest number from `from` on whose note file does not exist.
std::int32_t firstFreeNoteNumber(const FileContext& ctx, const std::string& directory,
                                 std::int32_t from = 1);
// The note directory of the file, created (after dialog 146) when it does not exist; false when
// the creation was given up.
bool openNoteDirectory(const FileContext& ctx, const std::string& appointmentFileName,
                       std::string& directory);

}  // namespace q4
