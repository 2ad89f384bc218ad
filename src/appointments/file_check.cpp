#include "appointments/file_check.h"

#include <map>

#include "appointments/appointment_file.h"
#include "appointments/password.h"
#include "platform/bytes.h"
#include "storage/index_check.h"

namespace q4 {

AppointmentCheck checkAppointmentFile(AppointmentFile& file) {
  AppointmentCheck out;
  if (!ensureOpen(file)) {
    out.findings.push_back("Datei kann nicht ge\xF6" "ffnet werden");
    return out;
  }
  Storage& s = file.store.storage;
  StorageCheck data = checkRecordFile(s, file.data);
  for (const auto& f : data.findings) out.findings.push_back("Termindatei: " + f);
  StorageCheck index = checkIndexFile(s, file.index);
  for (const auto& f : index.findings) out.findings.push_back("Indexdatei: " + f);
  out.indexPages = index.pages;

  // The keys of the live records, read as stored.
  std::map<std::int32_t, std::string> liveKeys;
  for (std::int32_t n = 1; n < file.data.recordCount; ++n) {
    RecordBuffer b{};
    loadRecord(s, file.data, n, b.data());
    if (!s.status.noError) {
      out.findings.push_back("Satz " + std::to_string(n) + " nicht lesbar");
      continue;
    }
    if (getI32(b.data()) != 0) {
      ++out.freeRecords;
      continue;
    }
    scrambleRecord(b, file.settings.password);
    liveKeys[n] = decodeRecord(b).key.normalized().bytes();
  }
  out.liveRecords = static_cast<std::int32_t>(liveKeys.size());

  std::map<std::int32_t, int> indexed;
  std::int32_t n = 0;
  std::string key;
  file.index.pathDepth = 0;
  for (;;) {
    stepForward(s, file.index, n, key);
    if (!s.status.noError || !s.status.succeeded) break;
    ++out.indexEntries;
    ++indexed[n];
    auto it = liveKeys.find(n);
    if (it == liveKeys.end()) {
      out.findings.push_back("Indexeintrag zeigt auf Satz " + std::to_string(n) + ", der nicht belegt ist");
    } else if (AppointmentKey::fromBytes(key).normalized().bytes() != it->second) {
      out.findings.push_back("Indexeintrag f\xFCr Satz " + std::to_string(n) + " hat einen anderen Schl\xFCssel");
    }
    if (out.indexEntries > file.data.recordCount + index.entries) break;  // a damaged index that loops
  }
  if (!s.status.noError) out.findings.push_back("Indexdatei: Fehler beim Lesen");
  for (const auto& [record, k] : liveKeys) {
    auto it = indexed.find(record);
    if (it == indexed.end())
      out.findings.push_back("Satz " + std::to_string(record) + " fehlt im Index");
    else if (it->second > 1)
      out.findings.push_back("Satz " + std::to_string(record) + " steht mehrfach im Index");
  }
  return out;
}

}  // namespace q4
