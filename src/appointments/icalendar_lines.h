// The content lines of an iCalendar file read front to back in large blocks, as the import
// takes them component by component: each line unfolded (a line beginning with a space or a
// tab continues the one before), without its line end, a byte-order mark at the start dropped.
// Every read runs in the retry loop; the file is read again from the start by rewind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/file_utils.h"

namespace q4 {

class IcalendarLines {
 public:
  static constexpr std::size_t kBlockSize = 1 << 20;  // bytes a read

  IcalendarLines(const FileContext& ctx, FilePath name) : ctx_(ctx), name_(std::move(name)) {}
  // The lines of a text held in memory (an object fetched from a server, say).
  struct Text {
    std::string content;
  };
  IcalendarLines(const FileContext& ctx, Text text);
  ~IcalendarLines();
  IcalendarLines(const IcalendarLines&) = delete;
  IcalendarLines& operator=(const IcalendarLines&) = delete;

  // False (after the report) when the file cannot be opened.
  bool open();
  // The next unfolded line; false at the end of the file or when a read failed (failed()).
  bool next(std::string& line);
  bool failed() const { return failed_; }
  // Back to the first line.
  void rewind();
  // True while every byte read so far is well-formed UTF-8.
  bool utf8() const { return utf8_; }

 private:
  // The next physical line (without CR LF) into `line`; false at the end.
  bool physical(std::string& line);
  // The next block into the buffer; false at the end or on failure.
  bool fill();

  FileContext ctx_;
  FilePath name_;
  FileHandle handle_ = kNoHandle;
  std::string buffer_;
  std::size_t pos_ = 0;           // next unread byte of buffer_
  std::uint64_t offset_ = 0;      // file offset of the end of buffer_
  std::uint64_t size_ = 0;
  std::string pending_;           // the physical line read ahead to find continuations
  bool hasPending_ = false;
  bool failed_ = false;
  bool utf8_ = true;
  bool atStart_ = true;
  bool inMemory_ = false;
  bool readOnce_ = false;         // the whole file was read before the last rewind
};

// The structure of the lines: each VCALENDAR at the top, and each component directly inside
// one, whole (with what it contains). Lines outside a VCALENDAR are passed over.
class ComponentWalk {
 public:
  enum class Step { calendar, component, end };

  explicit ComponentWalk(IcalendarLines& lines) : lines_(lines) {}

  // The next VCALENDAR begun or component read; end at the end of the file (a component the
  // file ends in before its END comes as it is).
  Step next();
  // The component's lines, each ending in '\n'.
  const std::string& text() const { return text_; }
  bool isTimezone() const { return kind_ == "VTIMEZONE"; }
  // What the events of its calendar may depend on: a VTIMEZONE, or a changed instance (an
  // event with a RECURRENCE-ID).
  bool neededFirst() const { return isTimezone() || (kind_ == "VEVENT" && override_); }
  // True once any component began at the top, a VCALENDAR or not.
  bool sawComponent() const { return sawComponent_; }
  // True once the end was reached inside a component (an END line missing, or the file cut off).
  bool cutShort() const { return cutShort_; }

 private:
  IcalendarLines& lines_;
  std::string line_;
  std::string text_;
  std::string kind_;
  int depth_ = 0;
  bool inCalendar_ = false;
  bool override_ = false;
  bool sawComponent_ = false;
  bool cutShort_ = false;
};

// True when the bytes are well-formed UTF-8.
bool isUtf8(std::string_view s);

}  // namespace q4
