/*
 * Turns iCalendar data into unfolded lines and groups those lines into whole components for the
 * import. A block of the file goes into the buffer, physical lines are cut from it at line feeds,
 * and one line is read ahead so that continuations can be joined. ComponentWalk pulls these lines
 * and follows the nesting by depth. Text held in memory is its own single block and needs no
 * reads. A file must be opened before its first line is asked for, and a failed read stays failed
 * even after a rewind.
 */
#include "appointments/icalendar_lines.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "storage/io_error.h"

namespace q4 {

bool isUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<std::uint8_t>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    // A stray continuation byte has length 0, and a sequence cut off by the end is refused before
    // the loop below could read past it.
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<std::uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

IcalendarLines::~IcalendarLines() {
  if (handle_ != kNoHandle) ctx_.fs.close(handle_);
}

IcalendarLines::IcalendarLines(const FileContext& ctx, Text text)
    : ctx_(ctx), buffer_(std::move(text.content)), inMemory_(true) {
  rewind();
}

bool IcalendarLines::open() {
  if (inMemory_) return true;
  if (!withRetry(ctx_.ui, name_, [&] { return ctx_.fs.open(name_, OpenMode::readOnly, handle_); }).succeeded())
    return false;
  if (!withRetry(ctx_.ui, name_, [&] { return ctx_.fs.fileSize(handle_, size_); }).succeeded()) {
    failed_ = true;
    return false;
  }
  return true;
}

void IcalendarLines::rewind() {
  // The bytes read again are those read before: whether they are UTF-8 is known.
  if (!failed_ && (inMemory_ || offset_ >= size_)) readOnce_ = true;
  // The line read ahead belongs to the old position; kept, it would come out first after the
  // rewind.
  hasPending_ = false;
  if (inMemory_) {
    // The whole text is the one block; the reads of a file never come.
    atStart_ = false;
    pos_ = buffer_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    return;
  }
  buffer_.clear();
  pos_ = 0;
  offset_ = 0;
  atStart_ = true;
}

bool IcalendarLines::fill() {
  if (failed_ || handle_ == kNoHandle || offset_ >= size_) return false;
  buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, size_ - offset_)));
  // Lives outside the retried function, so a retry goes on after the bytes already received.
  std::size_t got = 0;
  if (!withRetry(ctx_.ui, name_, [&] {
         while (got < buffer_.size()) {
           std::size_t done = 0;
           IoCode c = ctx_.fs.read(handle_, offset_ + got, buffer_.data() + got, buffer_.size() - got, done);
           got += done;
           if (c != 0) return c;
           // A read that brings nothing must end as a failure, or the loop would repeat with got
           // unchanged.
           if (done == 0) return IoCode{100};
         }
         return IoCode{0};
       }).succeeded()) {
    failed_ = true;
    return false;
  }
  offset_ += buffer_.size();
  pos_ = 0;
  // Only the first block is tested: the same three bytes at the start of a later block are
  // content.
  if (atStart_) {
    atStart_ = false;
    if (buffer_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
  }
  return true;
}

bool IcalendarLines::physical(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (pos_ >= buffer_.size() && !fill()) break;
    any = true;
    const char* begin = buffer_.data() + pos_;
    const std::size_t left = buffer_.size() - pos_;
    const void* nl = std::memchr(begin, '\n', left);
    const std::size_t take = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - begin) : left;
    line.append(begin, take);
    pos_ += nl ? take + 1 : take;
    if (nl) break;
  }
  // The flag tells an empty line from the end of the data; a last line without a line feed still
  // counts.
  if (!any || failed_) return false;
  // Tested on the assembled line, because a block edge may split a multi-byte character.
  if (utf8_ && !readOnce_ && !isUtf8(line)) utf8_ = false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool IcalendarLines::next(std::string& line) {
  if (!hasPending_ && !physical(pending_)) return false;
  line.swap(pending_);
  hasPending_ = false;
  while (physical(pending_)) {
    if (pending_.empty() || (pending_[0] != ' ' && pending_[0] != '\t')) {
      hasPending_ = true;
      break;
    }
    // Drops just the one fold character: "SUMMARY:Lun" followed by " ch" gives "SUMMARY:Lunch".
    line.append(pending_, 1, std::string::npos);
  }
  return !failed_;
}

namespace {

// ASCII letters in upper case (names are ASCII; the locale's toupper is a call per byte).
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the line begins with the property name `name` (letter case aside).
bool hasName(const std::string& line, std::string_view name) {
  if (line.size() <= name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (upper(line[i]) != name[i]) return false;
  // The separator must follow at once, so "BEGINNING:" is not taken for BEGIN.
  return line[name.size()] == ':' || line[name.size()] == ';';
}

std::string upperValue(const std::string& line) {
  std::string v = line.substr(line.find(':') + 1);
  for (char& c : v) c = upper(c);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
  return v;
}

}  // namespace

ComponentWalk::Step ComponentWalk::next() {
  while (lines_.next(line_)) {
    const bool begins = hasName(line_, "BEGIN"), ends = !begins && hasName(line_, "END");
    if (depth_ == 0) {
      if (!begins) continue;
      depth_ = 1;
      sawComponent_ = true;
      inCalendar_ = upperValue(line_) == "VCALENDAR";
      if (inCalendar_) return Step::calendar;
      continue;
    }
    if (depth_ == 1) {
      if (ends) {
        depth_ = 0;
      } else if (begins) {
        depth_ = 2;
        // The text of the component before is lost here, so callers take it before asking for the
        // next step.
        text_.clear();
        kind_ = upperValue(line_);
        override_ = false;
        if (inCalendar_) text_.append(line_).push_back('\n');
      }
      continue;
    }
    if (inCalendar_) {
      text_.append(line_).push_back('\n');
      if (depth_ == 2 && hasName(line_, "RECURRENCE-ID")) override_ = true;
    }
    if (begins) {
      // The decrement comes before the inCalendar_ test, so that depth also falls inside other
      // top-level components. An event with an alarm goes 2, 3, 2, 1 and is returned at 1.
      ++depth_;
    } else if (ends && --depth_ == 1 && inCalendar_) {
      return Step::component;
    }
  }
  if (depth_ > 0) cutShort_ = true;
  if (depth_ >= 2 && inCalendar_) {
    // With depth back at 0, the following call finds no more lines and answers end.
    depth_ = 0;
    return Step::component;
  }
  depth_ = 0;
  return Step::end;
}

}  // namespace q4
