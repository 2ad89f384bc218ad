// Loading and saving calendar definition files; see calendar_definition_file.h.
#include "calendar/calendar_definition_file.h"

#include <cstdio>
#include <new>

#include "calendar/calendar_list.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/text_format.h"
#include "storage/io_error.h"
#include "storage/replacement_file.h"

namespace q4 {

// Moves calendar definitions between their files and memory and tells the person about failures
// through the Ui. A given name is first completed to a full path; loading compares it with the
// loaded list, checks the header, then opens the file again and reads it whole. A DefinitionImage
// with names in the OEM code page is the hand-over to the byte format, while definitions in memory
// hold ANSI names. Saving runs the opposite way through definitionImage.
FilePath prepareDefinitionFileName(const FileContext& ctx, const FilePath& name) {
  if (name.empty()) return name;
  FilePath prepared = name.withDefaultExtension(".VR3");
  // The extension is already in place here, so the search looks for the complete name. Finding
  // nothing is no error: the name is then completed by fullPath, and a missing file shows up only
  // when it is opened.
  if (!prepared.hasDirectory()) {
    FilePath found = findOnPath(ctx, prepared);
    if (!found.empty()) prepared = std::move(found);
  }
  return fullPath(ctx, prepared);
}

namespace {

// Opens the file for reading, running the retry loop; kNoHandle when the person gave up.
FileHandle openForReading(const FileContext& ctx, const FilePath& fileName) {
  FileHandle handle = kNoHandle;
  RetryOutcome outcome = withRetry(ctx.ui, fileName, [&] {
    return ctx.fs.open(fileName, OpenMode::readOnly, handle);
  });
  return outcome.succeeded() ? handle : kNoHandle;
}

// Reads `size` bytes at `offset`; a short read is error 100.
bool readExactly(const FileContext& ctx, const FilePath& fileName, FileHandle handle,
                 std::uint64_t offset, void* buffer, std::size_t size) {
  RetryOutcome outcome = withRetry(ctx.ui, fileName, [&] {
    std::size_t done = 0;
    IoCode code = ctx.fs.read(handle, offset, buffer, size, done);
    // A read that ends early can still come back with code 0, so it is turned into an error here;
    // otherwise withRetry would take the partly filled buffer for a success.
    if (code == 0 && done != size) code = 100;
    return code;
  });
  return outcome.succeeded();
}

}  // namespace

// Only the opening has a retry; a failed read is reported once. The handle is closed before any
// message about the content appears, and loadDefinition opens the file anew.
char checkDefinitionFile(const FileContext& ctx, const FilePath& fileName) {
  FileHandle handle = openForReading(ctx, fileName);
  if (handle == kNoHandle) return 0;
  std::uint8_t bytes[kVr3HeaderSize];
  std::size_t done = 0;
  IoCode code = ctx.fs.read(handle, 0, bytes, sizeof bytes, done);
  ctx.fs.close(handle);
  if (code != 0) {
    reportIoError(ctx.ui, code, fileName);
    return 0;
  }
  const DefinitionHeader header = decodeDefinitionHeader(bytes);
  // A file shorter than the 75 header bytes is no I/O error but an invalid definition, so it gets
  // the same message as a wrong letter or signature.
  if (done != sizeof bytes || !isCalendarTypeLetter(header.typeLetter) || !hasVr3Signature(header)) {
    showError(ctx.ui, kInvalidDefinitionFileText, fileName);
    return 0;
  }
  return header.typeLetter;
}

std::unique_ptr<CalendarDefinition> loadDefinition(const FileContext& ctx, Clock& clock,
                                                   const FilePath& fileName,
                                                   const CalendarList* loaded) {
  if (fileName.empty()) {
    showError(ctx.ui, kFileNotFoundText, fileName);
    return nullptr;
  }
  // Without a list the duplicate check is skipped, so the same file can then be loaded a second
  // time.
  if (loaded != nullptr && loaded->findByFileName(fileName) != nullptr) {
    showError(ctx.ui, kAlreadyLoadedText, fileName);
    return nullptr;
  }
  if (checkDefinitionFile(ctx, fileName) == 0) return nullptr;

  WaitCursor wait(ctx.ui);
  FileHandle handle = openForReading(ctx, fileName);
  if (handle == kNoHandle) return nullptr;
  std::uint64_t size = 0;
  IoCode code = ctx.fs.fileSize(handle, size);
  std::vector<std::uint8_t> bytes;
  // Stays false when the size could not be found out, so both paths share the one close below and
  // leave together after it.
  bool read = false;
  if (code != 0) {
    reportIoError(ctx.ui, code, fileName);
  } else {
    bytes.resize(static_cast<std::size_t>(size));
    read = readExactly(ctx, fileName, handle, 0, bytes.data(), bytes.size());
  }
  ctx.fs.close(handle);
  if (!read) return nullptr;

  DefinitionImage image;
  // Type and signature are tested again because these bytes come from a second opening of the
  // file.
  switch (decodeDefinitionFile(bytes, image)) {
    case DefinitionParseError::none: break;
    case DefinitionParseError::badType:
    case DefinitionParseError::badSignature:
      showError(ctx.ui, kFileInvalidText, fileName);
      return nullptr;
    case DefinitionParseError::truncated:
      // The file ends inside its names or rules: a short read.
      reportIoError(ctx.ui, 100, fileName);
      return nullptr;
  }

  std::unique_ptr<CalendarDefinition> definition;
  try {
    definition = makeDefinition(image.header, clock);
    if (!definition) return nullptr;
    std::vector<std::string> weekdays;
    for (const std::string& name : image.weekdayNames) weekdays.push_back(oemToAnsi(name));
    std::vector<std::string> months;
    for (const std::string& name : image.monthNames) months.push_back(oemToAnsi(name));
    // The rules are kept as decoded; only the names change their code page.
    std::vector<Holiday> holidays = std::move(image.holidays);
    for (Holiday& holiday : holidays) holiday.name = oemToAnsi(holiday.name);
    definition->setWeekdayNames(std::move(weekdays));
    definition->setMonthNames(std::move(months));
    definition->setHolidays(std::move(holidays));
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(ctx.ui);
    return nullptr;
  }
  definition->setFileName(fileName);
  // Comes after the setters above, so a freshly loaded definition counts as unchanged whatever
  // they do to the flag.
  definition->setModified(false);
  definition->setLoaded(true);
  return definition;
}

// The header is copied with its own counts; encodeDefinitionFile replaces them with the lengths of
// the three lists.
DefinitionImage definitionImage(const CalendarDefinition& definition) {
  DefinitionImage image;
  image.header = definition.header();
  for (const std::string& name : definition.weekdayNames()) image.weekdayNames.push_back(ansiToOem(name));
  for (const std::string& name : definition.monthNames()) image.monthNames.push_back(ansiToOem(name));
  for (const Holiday& holiday : definition.holidays())
    image.holidays.push_back(Holiday{holiday.rule, ansiToOem(holiday.name)});
  return image;
}

bool saveDefinition(const FileContext& ctx, CalendarDefinition& definition, bool ask) {
  const FilePath& fileName = definition.fileName();
  if (ask) {
    MessageBoxSpec request;
    request.text = kSaveChangesQuestion;
    request.name = fileName;
    request.caption = kAttentionCaption;
    request.icon = MessageIcon::question;
    request.buttons = MessageButtons::yesNoCancel;
    switch (ctx.ui.messageBox(request)) {
      case MessageAnswer::no: definition.setModified(false); return true;
      case MessageAnswer::yes: break;
      // Every answer other than Yes and No counts as Cancel: nothing is written and the modified
      // flag stays as it was.
      default: return false;
    }
  }
  // The new file is complete beside the old one before the old one becomes the backup.
  const std::vector<std::uint8_t> bytes = encodeDefinitionFile(definitionImage(definition));
  // The bytes are encoded once, before the first attempt, so each retry of prepare writes the same
  // content.
  ReplacementFile file(ctx.fs, fileName);
  if (!withRetry(ctx.ui, fileName, [&] { return file.prepare(asChars(bytes)); }).succeeded()) return false;
  if (!backupBeforeOverwrite(ctx, fileName, false)) return false;
  if (!withRetry(ctx.ui, fileName, [&] { return file.replace(); }).succeeded()) return false;
  // Reached only after the replacement succeeded; each earlier failure returns with the flag
  // untouched, so the changes still count as unsaved.
  definition.setModified(false);
  return true;
}

FilePath nextNewDefinitionName(const FileContext& ctx, const CalendarList& loaded) {
  const FilePath directory = currentDirectory(ctx);
  // Four digits with leading zeros, more without them from 10000 on.
  for (int n = 0; n < 100000000; ++n) {
    char base[16];
    std::snprintf(base, sizeof base, "NEU%04d.VR3", n);
    const FilePath name = fullPath(ctx, directory / FilePath::fromNative(base));
    // Both tests are needed, since a new definition may be in the list without having been saved,
    // and a file may exist without being loaded.
    if (loaded.findByFileName(name) == nullptr && !fileExists(ctx, name)) return name;
  }
  return {};
}

std::unique_ptr<CalendarSystem> createEmptySystem(Ui& ui, char typeLetter) {
  try {
    return createCalendarSystem(typeLetter);
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(ui);
    return nullptr;
  }
}

}  // namespace q4
