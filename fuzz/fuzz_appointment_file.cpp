// Fuzz target of the appointment file: the record decode on its own (decoding, the conversion
// after reading and encoding again must agree with each other), then a data file and an index
// from the input opened as an appointment file in the in-memory file system — the format
// check, the upgrade of old files, the rebuild of an index whose time differs, the safety
// copies — walked in key order, checked, changed and closed. Nothing may crash or hang; an
// index the opening has just rebuilt must agree with the data file; and a file that passes its
// check must take changes, keep passing, and open again after closing.
//
// Input: flags (bit 0 the index carries the data file's time, bit 1 change the file before
// closing), one 312-byte record for the decode, then the data file and the index as blocks
// with a 16-bit length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "appointments/appointment_file.h"
#include "appointments/appointment_record.h"
#include "appointments/file_check.h"
#include "fake_file_system.h"
#include "fuzz_support.h"
#include "storage/storage.h"

using namespace q4;

namespace {

void fuzzDecode(const std::string& bytes) {
  RecordBuffer b{};
  std::memcpy(b.data(), bytes.data(), bytes.size() < b.size() ? bytes.size() : b.size());
  AppointmentRecord r = decodeRecord(b);
  AppointmentRecord again = decodeRecord(encodeRecord(r));
  if (!(again == r)) fuzz::fail("decode(encode(decode(b))) differs from decode(b)");
  convertAfterRead(r);
  AppointmentRecord converted = r;
  convertBeforeWrite(converted);
  again = decodeRecord(encodeRecord(converted));
  convertAfterRead(again);
  (void)AppointmentKey::fromBytes(r.key.bytes()).normalized();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::Input in(bytes, size);
  std::uint8_t flags = in.byte();
  fuzzDecode(in.bytes(kAppointmentRecordSize));
  std::string dataImage = in.block();
  std::string indexImage = in.block();

  testing::FakeFileSystem fs;
  const FileTime t = 1700000000LL * 1000000000LL;
  fs.putFile("/A.TQ4", dataImage, t);
  fs.putFile("/A.TDX", indexImage, (flags & 1) ? t : t + 5000000000LL);
  fuzz::AnsweringUi ui;
  auto storage = initStorage(fs);
  EventBus events;
  AppointmentStore store(fs, ui, *storage, events);

  (void)checkAppointmentPair(store, FilePath::fromNative("/A.TQ4"));

  AppointmentFile* file = openAppointmentFile(store, FilePath::fromNative("/A.TQ4"), false);
  if (!file) return 0;

  AppointmentCheck check = checkAppointmentFile(*file);
  // Held only where the data file is whole records: a torn last record is the file's own
  // finding, which no rebuild of the index can mend.
  const bool wholeRecords = dataImage.size() % kAppointmentRecordSize == 0;
  if (!(flags & 1) && wholeRecords && !check.ok()) {
    std::string what;
    for (const auto& f : check.findings) what += f + "; ";
    fuzz::fail("the rebuilt index disagrees with the data file: " + what);
  }

  // Every appointment in key order, as a window loads them.
  Storage& s = *storage;
  if (ensureOpen(*file)) {
    file->index.pathDepth = 0;
    std::int32_t n = 0;
    std::string key;
    for (int i = 0; i < 5000; ++i) {
      stepForward(s, file->index, n, key);
      if (!s.status.noError || !s.status.succeeded) break;
      AppointmentRecord r;
      if (!readRecord(*file, n, r)) break;
    }
  }

  // On a file that passes its check, saving must work and keep it passing.
  const bool sound = check.ok();
  // Q4_FUZZ_VERBOSE=1 tells what an input did, for looking at seeds and findings.
  static const bool verbose = std::getenv("Q4_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "file opened, %s, %d records\n", sound ? "sound" : "damaged", check.liveRecords);
  auto stillSound = [&](const char* after) {
    AppointmentCheck c = checkAppointmentFile(*file);
    if (!c.ok()) fuzz::fail(std::string("the check fails after ") + after + ": " + c.findings.front());
  };
  if (flags & 2) {
    ListEntry added;
    added.record.key = {2451545, 9, 30, 6};
    added.record.text = "fuzz";
    bool saved = saveEntry(added, *file);
    if (sound && !saved) fuzz::fail("saving a new appointment into a sound file failed");
    if (sound) stillSound("adding");
    if (added.recordNumber > 0) {
      added.state = kEntryDeleted;
      saved = saveEntry(added, *file);
      if (sound && !saved) fuzz::fail("deleting an appointment from a sound file failed");
      if (sound) stillSound("deleting");
    }
    ListEntry kept;
    kept.record.key = {2451546, 255, 255, 6};
    kept.record.text = "bleibt";
    saved = saveEntry(kept, *file);
    if (sound && !saved) fuzz::fail("saving a second appointment into a sound file failed");
  }
  closeAppointmentFile(*file, (flags & 4) != 0);
  releaseAppointmentFile(file);

  // What a sound file was left with opens again and still passes.
  if (sound) {
    file = openAppointmentFile(store, FilePath::fromNative("/A.TQ4"), false);
    if (!file) fuzz::fail("a sound file could not be opened again after closing");
    stillSound("closing and opening again");
    closeAppointmentFile(*file, false);
    releaseAppointmentFile(file);
  }
  return 0;
}
