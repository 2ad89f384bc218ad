// Makes the file that bench/large_files.sh packs: a copy of an appointment file with every
// n-th record deleted (from the data file and the index, as deleting in the list does), kept.
//
//   bench_delete_share SOURCE.TQ4 TARGET.TQ4 N
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "appointments/appointment_file.h"
#include "platform/posix_file_system.h"
#include "storage/storage.h"
#include "quiet_ui.h"

namespace {

using namespace q4;

std::filesystem::path indexOf(const std::filesystem::path& data) {
  return std::filesystem::path(data).replace_extension(".TDX");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atoi(argv[3]) < 2) {
    std::fprintf(stderr, "bench_delete_share SOURCE.TQ4 TARGET.TQ4 N\n");
    return 2;
  }
  namespace fsys = std::filesystem;
  const fsys::path source = argv[1], target = argv[2];
  const int every = std::atoi(argv[3]);
  for (const auto& [from, to] : {std::pair{source, target}, std::pair{indexOf(source), indexOf(target)}})
    fsys::copy_file(from, to, fsys::copy_options::overwrite_existing);
  // The two copies are written one after the other, so their times can differ; the index takes the
  // data file's time before the store opens the pair.
  fsys::last_write_time(indexOf(target), fsys::last_write_time(target));

  PosixFileSystem fs;
  QuietUi ui;
  std::unique_ptr<Storage> storage = initStorage(fs);
  EventBus events;
  AppointmentStore store(fs, ui, *storage, events);
  store.durableSaves = false;
  AppointmentFile* file = openAppointmentFile(store, FilePath::fromNative(target.string()), false);
  if (!file || !ensureOpen(*file)) return 1;
  const std::int32_t total = totalRecords(file->data);
  long deleted = 0;
  // Starting at N leaves record 0 alone, and the final message doesn't count it either: with N = 3
  // and a total of 10, records 3, 6 and 9 go, reported as 3 of 9.
  for (std::int32_t n = every; n < total; n += every) {
    AppointmentRecord r;
    if (!readRecord(*file, n, r)) return 1;
    // The key comes from the record itself, so the record has to be read before either removal;
    // the index entry goes first.
    if (!removeIndexKey(*file, r.key, n) || !removeRecord(*file, n)) return 1;
    ++deleted;
  }
  const bool closed = closeAppointmentFileAnswered(*file, MessageAnswer::yes);
  releaseAppointmentFile(file);
  // remove just returns false for a file that isn't there, so either one may be missing.
  for (const char* extension : {".BAK", ".BDX"}) fsys::remove(fsys::path(target).replace_extension(extension));
  std::printf("%ld of %d records deleted\n", deleted, total - 1);
  return closed ? 0 : 1;
}
