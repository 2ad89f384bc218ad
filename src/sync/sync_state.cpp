// The side file of the sync state: reading and writing.
#include "sync/sync_state.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "appointments/exchange_run.h"

namespace q4 {

namespace {

constexpr char kHeader[] = "Q4-SYNC 2";
constexpr char kHeaderFirst[] = "Q4-SYNC 1";  // without the listing line
// The listing line: how the server lists the collection's changes.
constexpr char kListingSync[] = "sync-collection";
constexpr char kListingPropfind[] = "propfind";

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, '\t');) out.push_back(f);
  if (!line.empty() && line.back() == '\t') out.emplace_back();
  return out;
}

// No server puts tabs or line ends into an address or an ETag; a UID that holds one would
// break its line apart and is written as blanks (it is then not found again and pairs anew).
std::string field(std::string s) {
  std::replace_if(s.begin(), s.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return s;
}

}  // namespace

FilePath SyncState::fileName(const FilePath& dataName) { return dataName.sibling(".SYN"); }

bool SyncState::load(const FileContext& ctx, const FilePath& dataName) {
  *this = SyncState{};
  // A missing file reads as an empty one.
  std::string content;
  if (const FilePath name = fileName(dataName); ctx.fs.exists(name) && !readWholeFile(ctx, name, content))
    return false;
  std::istringstream in(content);
  std::string line;
  auto next = [&] {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  if (!next() || (line != kHeader && line != kHeaderFirst)) return true;  // not ours: a first pairing
  const bool withListing = line == kHeader;
  if (!next()) return true;
  url = line;
  if (!next()) return true;
  token = line;
  if (withListing) {
    if (!next()) return true;
    noSyncCollection = line == kListingPropfind;
  }
  while (next()) {
    std::vector<std::string> f = fieldsOf(line);
    if (f.size() != 6 || f[0].empty()) continue;
    SyncEntry e;
    e.href = f[1];
    e.etag = f[2];
    try {
      e.hash = std::stoull(f[3], nullptr, 16);
    } catch (const std::exception&) {
      continue;
    }
    e.downloading = f[4] == "1";
    e.copyUid = f[5];
    entries[f[0]] = e;
  }
  return true;
}

bool SyncState::save(const FileContext& ctx, const FilePath& dataName) const {
  ExchangeWriter out(ctx);
  if (!out.create(fileName(dataName))) return false;
  std::string text = std::string(kHeader) + "\r\n" + field(url) + "\r\n" + field(token) + "\r\n" +
                     (noSyncCollection ? kListingPropfind : kListingSync) + "\r\n";
  char hash[20];
  for (const auto& [uid, e] : entries) {
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(e.hash));
    text += field(uid) + '\t' + field(e.href) + '\t' + field(e.etag) + '\t' + hash + '\t' + (e.downloading ? "1" : "0") +
            '\t' + field(e.copyUid) + "\r\n";
  }
  return out.append(text) && out.close();
}

}  // namespace q4
