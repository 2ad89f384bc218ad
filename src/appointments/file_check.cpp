#include "appointments/file_check.h"

#include <map>

#include "appointments/appointment_file.h"
#include "appointments/password.h"
#include "appointments/store_steps.h"
#include "platform/bytes.h"
#include "platform/text_format.h"
#include "storage/index_check.h"

namespace q4 {

namespace {

std::string str(long v) { return std::to_string(v); }

void checkOpenPair(AppointmentFile& file, AppointmentCheck& out) {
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
      out.findings.push_back("Satz " + str(n) + " nicht lesbar");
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
}

}  // namespace

AppointmentCheck checkAppointmentFile(AppointmentFile& file) {
  AppointmentCheck out;
  if (!ensureOpen(file)) {
    out.findings.push_back("Datei kann nicht ge\xF6" "ffnet werden");
    return out;
  }
  checkOpenPair(file, out);
  return out;
}

AppointmentCheck checkAppointmentPair(AppointmentStore& store, const std::string& name) {
  AppointmentCheck out;
  AppointmentFile file(store);
  appointmentFileNames(store.files(), FilePath::fromHeldName(name), file.dataName, file.indexName);
  FileSystem& fs = store.fs;
  Storage& s = store.storage;

  RecordBuffer header{};
  FileHandle h = kNoHandle;
  IoCode code = fs.open(file.dataName, OpenMode::readOnly, h);
  std::size_t done = 0;
  if (code == 0) {
    code = fs.read(h, 0, header.data(), header.size(), done);
    fs.close(h);
  }
  if (code != 0) {
    out.findings.push_back("Termindatei: " + ioErrorText(code));
    return out;
  }
  switch (detectFormat(std::string_view(reinterpret_cast<const char*>(header.data()), done))) {
    case FileFormat::format200:
      break;
    case FileFormat::format100:
      out.findings.push_back("Termindatei im Format 1.00 (wird beim \xD6" "ffnen angepa\xDFt)");
      return out;
    case FileFormat::invalid:
      out.findings.push_back(insertName(kTextNotAnAppointmentFile, file.dataName.heldName()));
      return out;
  }
  file.settings = decodeSettings(header.data() + kSettingsOffset);
  FileTime dataTime = 0, indexTime = 0;
  if (fs.modificationTime(file.dataName, dataTime) == 0 && fs.modificationTime(file.indexName, indexTime) == 0 &&
      dataTime != indexTime)
    out.remarks.push_back("Indexdatei ist nicht auf dem Stand der Termindatei (wird beim \xD6" "ffnen neu aufgebaut)");

  SettingsBlock block = encodeSettings(file.settings);
  installSettingsBlock(s, block.data(), block.size());
  openRecordFile(s, file.data, file.dataName, static_cast<int>(kAppointmentRecordSize));
  if (!s.status.noError) {
    out.findings.push_back("Termindatei: " + ioErrorText(s.status.code));
    abandonRecordFile(s, file.data);
    return out;
  }
  openIndexFile(s, file.index, file.indexName, static_cast<int>(kAppointmentKeyLength), true);
  if (!s.status.noError) {
    out.findings.push_back("Indexdatei: " + ioErrorText(s.status.code));
    abandonIndex(s, file.index);
    abandonRecordFile(s, file.data);
    return out;
  }
  checkOpenPair(file, out);
  abandonIndex(s, file.index);
  abandonRecordFile(s, file.data);
  return out;
}

}  // namespace q4
