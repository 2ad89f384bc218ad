// Two-way sync of an appointment file with a CalDAV calendar collection.
//
// The first run pairs the two: appointments go up as objects of their own (PUT with
// If-None-Match), the server's objects come down, and an appointment on both sides under one
// UID with the same content is simply paired. Later runs move what changed on either side since
// the last run: the server's changes by the sync-collection REPORT from the last token where
// the server offers it, else by comparing a full ETag listing; the file's changes by comparing
// each UID's content hash with the one recorded when both sides last agreed. Deletions go both
// ways. Changed on both sides (and not to the same content) is a conflict: the server's version
// becomes the appointment, the local one is kept beside it as an appointment of its own with a
// marked text (and goes up as a new object). Nothing is deleted on one side because the other
// could not be read: a failed listing or file read ends the run before any change, and only a
// member the server reports removed (or a full listing leaves out) deletes an appointment.
//
// Order of writes, so that a run killed at any moment is finished by the next one: a download
// is marked in the state before the file is changed and confirmed after; an upload is
// conditional (If-None-Match / If-Match) and recorded after the server confirmed it; an upload
// that landed without being recorded is recognised by its content at the next run; a 412 means
// "changed on the server" and is left to the next listing; the sync token is kept only when
// every change it covers was taken over.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "appointments/exchange.h"
#include "sync/dav_client.h"

namespace q4 {

struct SyncProgress {
  long toUpload = 0, uploaded = 0;
  long toFetch = 0, fetched = 0;
};

struct SyncReport {
  bool ran = false;                    // the listing and the file were read; changes may have been made
  long uploaded = 0;                   // objects written to the server (new or changed)
  long fetched = 0;                    // objects taken over from the server
  long deleted = 0;                    // deletions, on either side
  std::vector<std::string> conflicts;  // the appointments of each conflict, as the person knows them
  std::vector<std::string> errors;     // German messages; the run did not get everything across
  std::vector<std::string> notes;      // what the next run will finish (changed meanwhile)
  long expandedNotUploaded = 0;        // occurrences of series taken apart, kept as the server has them
  bool incremental = false;            // the server's changes came by sync-collection from a token
  DavCounters counters;
};

using SyncProgressFn = std::function<void(const SyncProgress&)>;

// Syncs the window's file (opened, locked for writing by the caller) with the collection.
SyncReport synchronize(ExchangeWindow& window, DavClient& client, const std::string& collectionUrl,
                       const SyncProgressFn& progress = {});

// "n hochgeladen, m geholt, k gelöscht, c Konflikte" and a line per conflict.
std::string syncSummary(const SyncReport& report);

}  // namespace q4
