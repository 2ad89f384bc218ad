// Whole-file reads and the buffered writer of the exchange formats, every step in the retry
// loop.
#include <algorithm>

#include "appointments/exchange_run.h"

namespace q4 {

namespace {
constexpr std::size_t kWriteBuffer = 65536;
}

bool readWholeFile(const FileContext& ctx, const std::string& name, std::string& content) {
  FileHandle h = kNoHandle;
  if (!withRetry(ctx.ui, name, [&] { return ctx.fs.open(name, OpenMode::readOnly, h); }).succeeded())
    return false;
  std::uint64_t size = 0;
  bool ok = withRetry(ctx.ui, name, [&] { return ctx.fs.fileSize(h, size); }).succeeded();
  if (ok) {
    content.assign(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    ok = withRetry(ctx.ui, name, [&] {
           while (got < content.size()) {
             std::size_t done = 0;
             IoCode c = ctx.fs.read(h, got, content.data() + got, content.size() - got, done);
             got += done;
             if (c != 0) return c;
             if (done == 0) return IoCode{100};
           }
           return IoCode{0};
         }).succeeded();
  }
  ctx.fs.close(h);
  return ok;
}

ExchangeWriter::~ExchangeWriter() {
  if (handle_ != kNoHandle) ctx_.fs.close(handle_);
}

bool ExchangeWriter::create(const std::string& name) {
  name_ = name;
  ok_ = withRetry(ctx_.ui, name_, [&] { return ctx_.fs.open(name_, OpenMode::create, handle_); }).succeeded();
  return ok_;
}

RetryOutcome ExchangeWriter::writeAll(std::uint64_t offset, std::string_view bytes) {
  std::size_t put = 0;
  return withRetry(ctx_.ui, name_, [&] {
    while (put < bytes.size()) {
      std::size_t done = 0;
      IoCode c = ctx_.fs.write(handle_, offset + put, bytes.data() + put, bytes.size() - put, done);
      put += done;
      if (c != 0) return c;
      if (done == 0) return IoCode{101};
    }
    return IoCode{0};
  });
}

bool ExchangeWriter::flush() {
  if (!ok_) return false;
  if (buffer_.empty()) return true;
  RetryOutcome o = writeAll(end_, buffer_);
  end_ += buffer_.size();
  buffer_.clear();
  if (!o.goOn()) ok_ = false;
  return ok_;
}

bool ExchangeWriter::append(std::string_view bytes) {
  if (!ok_) return false;
  buffer_.append(bytes);
  return buffer_.size() < kWriteBuffer || flush();
}

bool ExchangeWriter::writeAt(std::uint64_t offset, std::string_view bytes) {
  if (!flush()) return false;
  RetryOutcome o = writeAll(offset, bytes);
  end_ = std::max<std::uint64_t>(end_, offset + bytes.size());
  if (!o.goOn()) ok_ = false;
  return ok_;
}

bool ExchangeWriter::close() {
  bool flushed = flush();
  if (handle_ == kNoHandle) return false;
  FileHandle h = handle_;
  handle_ = kNoHandle;
  RetryOutcome o = withRetry(ctx_.ui, name_, [&] { return ctx_.fs.close(h); });
  return flushed && o.goOn();
}

}  // namespace q4
