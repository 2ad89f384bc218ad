// What a sync run leaves for the next one, in a side file of the pair (X.TQ4, X.TDX, X.SYN):
// the collection's address, its sync token, and per UID the object's address on the server,
// the ETag it had and a hash of the appointment's content as both sides last agreed on it. A
// UID whose download was begun but not confirmed is marked, with the ETag it was fetched at
// and, for a conflict, the UID the local version is kept under, so that a run killed at any
// moment is finished by the next one without a second copy. The file is a text file, one line
// per UID, fields separated by tabs, written whole through the sibling-and-rename save. Files of
// the first version (without the line of the server's listing) are still read.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "storage/file_utils.h"

namespace q4 {

struct SyncEntry {
  std::string href;          // path of the object on the server, as it names it
  std::string etag;          // empty when the server gave none (fetched again at the next listing)
  std::uint64_t hash = 0;    // of the content both sides had when they last agreed
  bool downloading = false;  // a download was begun: the local copy is ours, not changed by hand
  std::string copyUid;       // with downloading: the UID the local version of a conflict keeps
};

struct SyncState {
  std::string url;    // the collection
  std::string token;  // empty: no sync-collection yet (a full listing decides)
  // The server refused sync-collection on this collection: later runs list by PROPFIND at once.
  bool noSyncCollection = false;
  std::map<std::string, SyncEntry> entries;  // by UID

  // The side file beside the data file, its extension in the letter case of the data file's.
  static FilePath fileName(const FilePath& dataName);
  // A missing side file is an empty state; false when reading failed and was given up.
  bool load(const FileContext& ctx, const FilePath& dataName);
  bool save(const FileContext& ctx, const FilePath& dataName) const;
};

}  // namespace q4
