/*
 * Turns the text of a configuration file into a Configuration and back. Reading loads the whole
 * file, cuts it into lines and hands them in turn to takeLine, which fills the field of the line's
 * key; the first invalid line ends it. Whether list names are located or kept as written depends
 * only on the SearchPlaces pointer passed down. Writing checks the names first, then builds the
 * full text from the record and replaces the file with it. Both directions share the key texts and
 * the limit kMaxConfigurationLine.
 */
#include "shell/configuration.h"

#include <new>
#include <string_view>

#include "platform/codepage.h"
#include "storage/io_error.h"
#include "storage/replacement_file.h"

namespace q4 {

namespace {

// A further key needs a value here, a row in kKeys, a case in takeLine and a line in
// configurationText; the order of the values carries no meaning.
enum class Key { today, advance, transfer, whole, load, show, printer, desktop, past };

struct KeyInfo {
  Key key;
  const char* text;  // with its "="
};

constexpr KeyInfo kKeys[] = {
    {Key::today, kKeyToday174},     {Key::advance, kKeyAdvance175}, {Key::transfer, kKeyTransfer176},
    {Key::whole, kKeyWhole177},     {Key::load, kKeyLoad178},       {Key::show, kKeyShow179},
    {Key::printer, kKeyPrinter180}, {Key::desktop, kKeyDesktop181}, {Key::past, kKeyPast182},
};

// Expects the key already in upper case and compares it whole, so a blank before the "=" makes it
// unknown. Each table text must end with "=", because its last character is cut off unseen.
bool findKey(std::string_view upperKey, Key& key) {
  for (const auto& k : kKeys) {
    std::string_view text = k.text;
    text.remove_suffix(1);  // the "="
    if (upperAscii(text) == upperKey) {
      key = k.key;
      return true;
    }
  }
  return false;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  return s;
}

// A decimal integer with an optional sign, at most 999 and within 16 bits.
bool parseAdvanceDays(std::string_view s, std::int16_t& value) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
    // Checked at each digit, so a long row of digits cannot overflow n. 32768 itself passes here
    // because -32768 is a valid 16-bit value.
    if (n > 32768) return false;
  }
  if (negative) n = -n;
  // The upper bound is 999 but the lower one is that of 16 bits: "1000" is refused, "-1000" is
  // taken.
  if (n > 999 || n < -32768) return false;
  value = static_cast<std::int16_t>(n);
  return true;
}

bool parseFlag(std::string_view s, bool& value) {
  if (s != "0" && s != "1") return false;
  value = s == "1";
  return true;
}

bool hasStartMark(const FilePath& entry) { return !entry.empty() && entry.native().back() == '+'; }

// The name of a list key as it is used: default extension, located, as a fullPath; empty when
// it cannot be found. For TermineHeute a final "+" is a mark, not part of the name.
FilePath resolveListName(const FileContext& ctx, const SearchPlaces& places, const FilePath& entry,
                         const char* defaultExtension, bool plusIsMark) {
  const bool plus = plusIsMark && hasStartMark(entry);
  // The mark comes off before the extension is added and goes back on at the end: "PRIVAT+"
  // becomes PRIVAT, then PRIVAT.TQ4, and after locating the full path of that file with "+" behind
  // it. For the other lists a final "+" stays part of the name.
  FilePath name = plus ? withoutStartMark(entry) : entry;
  // A name ending in '/' names a directory, never a file; given the default extension it
  // would become a hidden file's name and grow by the extension at every reading.
  if (name.empty() || name.native().back() == '/') return {};
  name = name.withDefaultExtension(defaultExtension);
  // With a directory the name is taken whether it exists or not; without one it is searched.
  const FilePath given = name.hasDirectory() ? name : searchFile(ctx, name, places);
  const FilePath found = fullPath(ctx, given);
  if (found.empty()) return {};
  return plus ? FilePath::fromNative(found.native() + '+') : found;
}

// The whole file, through the retry loop; false when the person did not go on retrying.
bool readWholeFile(const FileContext& ctx, const FilePath& path, std::string& content) {
  FileSystem& fs = ctx.fs;
  FileHandle h = kNoHandle;
  if (!withRetry(ctx.ui, path, [&] { return fs.open(path, OpenMode::readOnly, h); }).succeeded()) return false;
  std::uint64_t size = 0;
  // A failure from here on must not return at once, since the open handle is closed only at the
  // end.
  bool ok = withRetry(ctx.ui, path, [&] { return fs.fileSize(h, size); }).succeeded();
  content.clear();
  constexpr std::size_t kPiece = 1 << 16;
  while (ok && content.size() < size) {
    // A file of 70000 bytes is asked for as 65536 and then 4464 bytes.
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - content.size()));
    std::string piece(want, '\0');
    std::size_t got = 0;
    // The offset is what has been collected so far, so a retry reads the same piece again and a
    // short read goes on where it stopped.
    ok = withRetry(ctx.ui, path, [&] { return fs.read(h, content.size(), piece.data(), want, got); }).succeeded();
    if (!ok || got == 0) break;  // a file that got shorter ends here
    content.append(piece, 0, got);
  }
  fs.close(h);
  return ok;
}

// Answers false so that it can stand behind `||` in takeLine: a value that parses skips it, a bad
// one shows the message and ends the reading.
bool invalid(Ui& ui) {
  showError(ui, kInvalidConfiguration183);
  return false;
}

// One line of the file, already cut and trimmed; false (with the message shown) when the
// file is invalid. Without `places` the names of list keys are kept as written.
bool takeLine(const FileContext& ctx, const SearchPlaces* places, std::string_view line,
              Configuration& config) {
  if (line.empty() || line[0] == '[') return true;
  // The first "=" divides the line, so a file name may itself contain one.
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return invalid(ctx.ui);
  std::string key = upperAscii(line.substr(0, eq));
  std::string value(line.substr(eq + 1));
  // An empty value leaves the field as it was. This must stay valid, because configurationText
  // writes the bare key for an empty list or printer name. An unknown key without a value passes
  // too, as the lookup comes later.
  if (value.empty()) return true;
  Key k;
  if (!findKey(key, k)) return invalid(ctx.ui);
  // Each further line with the same key adds to the list in file order, duplicates included; for
  // the single-valued keys below the last line wins.
  auto addTo = [&](std::vector<FilePath>& list, const char* extension, bool plusIsMark) {
    const FilePath written = FilePath::fromAnsi(value);
    FilePath name = places ? resolveListName(ctx, *places, written, extension, plusIsMark) : written;
    if (!name.empty()) list.push_back(std::move(name));
    return true;
  };
  switch (k) {
    case Key::today: return addTo(config.todayFiles, ".TQ4", true);
    case Key::whole: return addTo(config.wholeFiles, ".TQ4", false);
    case Key::load: return addTo(config.loadedCalendars, ".VR3", false);
    case Key::show: return addTo(config.shownCalendars, ".VR3", false);
    case Key::advance: return parseAdvanceDays(value, config.advanceDays) || invalid(ctx.ui);
    case Key::transfer: return parseFlag(value, config.autoTransfer) || invalid(ctx.ui);
    case Key::desktop: return parseFlag(value, config.desktopAutoStore) || invalid(ctx.ui);
    case Key::past: return parseFlag(value, config.askPast) || invalid(ctx.ui);
    case Key::printer:
      // The printer definition is taken as written, even when `places` is given.
      config.printerDefinition = FilePath::fromAnsi(value);
      return true;
  }
  return true;
}

void appendLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

// A name as the file holds it (writeConfiguration refuses one without a Windows-1252 form).
std::string storedName(const FilePath& name) { return name.toAnsi().value_or(std::string()); }

void appendList(std::string& out, const char* key, const std::vector<FilePath>& list) {
  if (list.empty()) appendLine(out, key);
  for (const FilePath& entry : list) appendLine(out, std::string(key) + storedName(entry));
}

const char* flag(bool b) { return b ? "1" : "0"; }

// Adds to `config` without clearing it, and needs its file name set beforehand. After a failure
// the lines before the bad one have already been taken.
bool readLines(const FileContext& ctx, Configuration& config, const SearchPlaces* places) {
  std::string content;
  if (!readWholeFile(ctx, config.configFileName, content)) return false;
  // A Ctrl-Z ends a DOS text file.
  std::size_t end = content.find('\x1A');
  if (end != std::string::npos) content.resize(end);
  try {
    std::string_view rest = content;
    while (!rest.empty()) {
      std::size_t lf = rest.find('\n');
      std::string_view line = rest.substr(0, lf);
      rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // The cut comes before the trimming, so leading blanks count towards the limit, while the
      // carriage return no longer does.
      line = trimBlanks(line.substr(0, kMaxConfigurationLine));
      if (!takeLine(ctx, places, line, config)) return false;
    }
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(ctx.ui);
    return false;
  }
  return true;
}

}  // namespace

FilePath withoutStartMark(const FilePath& entry) {
  return hasStartMark(entry) ? FilePath::fromNative(entry.native().substr(0, entry.native().size() - 1)) : entry;
}

bool readConfiguration(const FileContext& ctx, Configuration& config, const SearchPlaces& places) {
  return readLines(ctx, config, &places);
}

bool readConfiguration(const FileContext& ctx, Configuration& config) {
  return readConfiguration(ctx, config, SearchPlaces::fromEnvironment());
}

// For editing: names stay as stored, so writing the record back does not turn "PRIVAT" into a full
// path.
bool readConfigurationAsWritten(const FileContext& ctx, Configuration& config) {
  return readLines(ctx, config, nullptr);
}

std::string configurationText(const Configuration& config) {
  std::string out;
  appendLine(out, kCommentToday162);
  appendLine(out, kCommentPlus163);
  appendLine(out, kCommentPlus164);
  appendList(out, kKeyToday174, config.todayFiles);
  appendLine(out, "");
  appendLine(out, kCommentAdvance165);
  appendLine(out, std::string(kKeyAdvance175) + std::to_string(config.advanceDays));
  appendLine(out, "");
  appendLine(out, kCommentTransfer166);
  appendLine(out, kCommentYesNo167);
  appendLine(out, std::string(kKeyTransfer176) + flag(config.autoTransfer));
  appendLine(out, "");
  appendLine(out, kCommentWhole168);
  appendList(out, kKeyWhole177, config.wholeFiles);
  appendLine(out, "");
  appendLine(out, kCommentLoad169);
  appendList(out, kKeyLoad178, config.loadedCalendars);
  appendLine(out, "");
  appendLine(out, kCommentShow170);
  appendList(out, kKeyShow179, config.shownCalendars);
  appendLine(out, "");
  appendLine(out, kCommentPrinter171);
  appendLine(out, std::string(kKeyPrinter180) + storedName(config.printerDefinition));
  appendLine(out, "");
  appendLine(out, kCommentDesktop172);
  appendLine(out, kCommentYesNo167);
  appendLine(out, std::string(kKeyDesktop181) + flag(config.desktopAutoStore));
  appendLine(out, "");
  appendLine(out, kCommentPast173);
  appendLine(out, kCommentYesNo167);
  appendLine(out, std::string(kKeyPast182) + flag(config.askPast));
  return out;
}

std::optional<FilePath> overlongName(const Configuration& config) {
  const std::pair<const char*, const std::vector<FilePath>*> lists[] = {{kKeyToday174, &config.todayFiles},
                                                                        {kKeyWhole177, &config.wholeFiles},
                                                                        {kKeyLoad178, &config.loadedCalendars},
                                                                        {kKeyShow179, &config.shownCalendars}};
  auto tooLong = [](const char* key, const FilePath& name) {
    // Counts key, "=" and name in stored bytes without the line end. Exactly kMaxConfigurationLine
    // still fits, since readLines keeps that many; one more and the name would come back cut.
    return std::string_view(key).size() + storedName(name).size() > kMaxConfigurationLine;
  };
  for (const auto& [key, list] : lists)
    for (const FilePath& entry : *list)
      if (tooLong(key, entry)) return entry;
  if (tooLong(kKeyPrinter180, config.printerDefinition)) return config.printerDefinition;
  return std::nullopt;
}

bool writeConfiguration(const FileContext& ctx, const Configuration& config) {
  // These checks must come before overlongName: a name without a Windows-1252 form has an empty
  // stored form and would count as short. Every refusal here happens before the target is touched.
  for (const auto* list : {&config.todayFiles, &config.wholeFiles, &config.loadedCalendars, &config.shownCalendars})
    for (const FilePath& entry : *list)
      if (!fitsStoredText(ctx.ui, entry)) return false;
  if (!fitsStoredText(ctx.ui, config.printerDefinition)) return false;
  if (const std::optional<FilePath> name = overlongName(config)) {
    showError(ctx.ui, kTextNameTooLongForLine, *name);
    return false;
  }
  const FilePath& target = config.configFileName;
  const std::string text = configurationText(config);
  // A retry writes the whole file again from the beginning.
  return withRetry(ctx.ui, target, [&] { return replaceWholeFile(ctx.fs, target, text); }).succeeded();
}

}  // namespace q4
