// Whole-file reads and the buffered writer of the exchange formats, every step in the retry
// loop.
#include <algorithm>

#include "appointments/exchange_run.h"

namespace q4 {

namespace {
// A threshold, not a limit: append adds the whole piece first and then flushes, so the buffer can
// grow beyond it.
constexpr std::size_t kWriteBuffer = 65536;
}

// On failure content may be left partly filled, so callers must go by the result.
bool readWholeFile(const FileContext& ctx, const FilePath& name, std::string& content) {
  FileHandle h = kNoHandle;
  if (!withRetry(ctx.ui, name, [&] { return ctx.fs.open(name, OpenMode::readOnly, h); }).succeeded())
    return false;
  std::uint64_t size = 0;
  bool ok = withRetry(ctx.ui, name, [&] { return ctx.fs.fileSize(h, size); }).succeeded();
  if (ok) {
    content.assign(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    ok = withRetry(ctx.ui, name, [&] {
           // The count lives outside the lambda, so a retry goes on where the last read stopped. A
           // read of 0 bytes before the expected size is an error; otherwise a file that shrank
           // meanwhile would loop forever.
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

// Once ok_ is false no further step runs, and discard gives up the scratch file.
template <class Step>
bool ExchangeWriter::step(Step&& run) {
  if (!ok_) return false;
  ok_ = withRetry(ctx_.ui, file_->target(), run).succeeded();
  if (!ok_) file_->discard();
  return ok_;
}

bool ExchangeWriter::create(const FilePath& name) {
  file_.emplace(ctx_.fs, name);
  // Must be set before the first step, which refuses to run otherwise.
  ok_ = true;
  return step([&] { return file_->create(); });
}

bool ExchangeWriter::writeAll(std::uint64_t offset, std::string_view bytes) {
  // Kept across retries, so that bytes already written are not counted afresh.
  std::size_t put = 0;
  return step([&] { return file_->write(offset, bytes, put); });
}

bool ExchangeWriter::flush() {
  if (!ok_) return false;
  if (buffer_.empty()) return true;
  bool written = writeAll(end_, buffer_);
  end_ += buffer_.size();
  buffer_.clear();
  return written;
}

bool ExchangeWriter::append(std::string_view bytes) {
  if (!ok_) return false;
  buffer_.append(bytes);
  return buffer_.size() < kWriteBuffer || flush();
}

bool ExchangeWriter::writeAt(std::uint64_t offset, std::string_view bytes) {
  if (!flush()) return false;
  // Patching inside the file leaves the end alone, writing past it moves it: with end 1000, 4
  // bytes at 4 keep 1000, at 998 they give 1002.
  end_ = std::max<std::uint64_t>(end_, offset + bytes.size());
  return writeAll(offset, bytes);
}

bool ExchangeWriter::complete() {
  if (!flush() || !step([&] { return file_->flush(); })) return false;
  // A failed close cannot be tried again (the scratch file went with it): it is reported once.
  if (IoCode code = file_->close()) {
    reportIoError(ctx_.ui, code, file_->target());
    ok_ = false;
    return false;
  }
  return true;
}

bool ExchangeWriter::putInPlace() { return step([&] { return file_->replace(); }); }

}  // namespace q4
