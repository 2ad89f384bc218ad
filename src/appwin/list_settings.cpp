/*
 * Turns a list's selection and file name into a flat byte record and back, and rebuilds a working
 * list from it. writeListSettings and readListSettings each spell out the fields themselves, so a
 * change of order or width in one must be made in the other. restoreList opens the file, copies
 * the selection in and lets reloadList fetch the entries.
 */
#include "appwin/list_settings.h"

#include <algorithm>

#include "appwin/loading.h"
#include "platform/bytes.h"
#include "platform/text_format.h"
#include "storage/file_utils.h"

namespace q4 {

namespace {

// The length goes into one byte, so maxLength must not exceed 255; longer text is cut, not
// refused.
void putString(std::string& out, const std::string& s, std::size_t maxLength) {
  const std::size_t n = std::min(s.size(), maxLength);
  out += static_cast<char>(n);
  out.append(s, 0, n);
}

class Reader {
 public:
  Reader(std::string_view in, std::size_t& pos) : in_(in), pos_(pos) {}
  bool ok() const { return ok_; }
  // After the first shortage ok_ stays false and four zero bytes are handed out, enough for the
  // widest number read here, so readListSettings can read on and test ok() once at the end.
  const std::uint8_t* take(std::size_t n) {
    if (!ok_ || pos_ + n > in_.size()) {
      ok_ = false;
      static const std::uint8_t zeros[4] = {};
      return zeros;
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(in_.data() + pos_);
    pos_ += n;
    return p;
  }
  std::string string() {
    std::size_t n = getU8(take(1));
    const std::uint8_t* p = take(n);
    // The length byte may claim more than is left; p then points to just four bytes, so ok_ must
    // be tested before n characters are copied.
    return ok_ ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
  }

 private:
  std::string_view in_;
  std::size_t& pos_;
  bool ok_ = true;
};

}  // namespace

ListSettings settingsOf(const AppointmentList& list) {
  ListSettings s;
  static_cast<ListSelection&>(s) = list;
  s.fileName = list.fileName();
  return s;
}

void writeListSettings(const ListSettings& s, std::string& out) {
  auto u16 = [&](std::uint16_t v) {
    std::uint8_t b[2];
    putU16(b, v);
    out.append(reinterpret_cast<const char*>(b), 2);
  };
  auto i32 = [&](std::int32_t v) {
    std::uint8_t b[4];
    putI32(b, v);
    out.append(reinterpret_cast<const char*>(b), 4);
  };
  auto flag = [&](bool v) { out += static_cast<char>(v ? 1 : 0); };
  u16(s.limit);
  u16(s.growth);
  flag(s.duplicates);
  putString(out, s.searchText, 255);
  i32(s.fromDate);
  i32(s.toDate);
  flag(s.ignoreCase);
  flag(s.isTodayList);
  u16(static_cast<std::uint16_t>(s.advanceDays));
  flag(s.includesPast);
  putString(out, s.fileName.toAnsi().value_or(std::string()), 79);
}

bool readListSettings(std::string_view in, std::size_t& pos, ListSettings& s) {
  // Reading moves a copy of the position and fills a separate ListSettings, so a record cut short
  // leaves the caller's pos and s unchanged.
  std::size_t at = pos;
  Reader r(in, at);
  ListSettings read;
  read.limit = getU16(r.take(2));
  read.growth = getU16(r.take(2));
  read.duplicates = getU8(r.take(1)) != 0;
  read.searchText = r.string();
  read.fromDate = getI32(r.take(4));
  read.toDate = getI32(r.take(4));
  read.ignoreCase = getU8(r.take(1)) != 0;
  read.isTodayList = getU8(r.take(1)) != 0;
  read.advanceDays = getI16(r.take(2));
  read.includesPast = getU8(r.take(1)) != 0;
  read.fileName = FilePath::fromAnsi(r.string());
  if (!r.ok()) return false;
  s = std::move(read);
  pos = at;
  return true;
}

std::unique_ptr<AppointmentList> restoreList(AppointmentStore& store, const ListSettings& s,
                                             const CalendarList& calendars, Clock& clock) {
  // A file that is gone is named, not made anew and empty behind a window that looks like it.
  const FilePath& path = s.fileName;
  if (!store.openFiles.find(path) && !fileExists(store.files(), path)) {
    showError(store.ui, kTextFileNotFound, path);
    return nullptr;
  }
  AppointmentFile* file = openAppointmentFile(store, path, false);
  if (!file) return nullptr;
  auto list = std::make_unique<AppointmentList>(file);
  // Assigns the selection part alone, since the file came with the constructor; reloadList reads
  // range and flags from the list, so this must come first.
  static_cast<ListSelection&>(*list) = s;
  // A list the person gave up reading would show a part of the file as if it were all.
  if (!reloadList(*list, calendars, clock)) return nullptr;
  return list;
}

}  // namespace q4
