// The decisions of a sync run and the order in which it writes.
#include "sync/sync_run.h"

#include <cstdio>
#include <map>
#include <set>

#include "appointments/identities.h"
#include "sync/caldav_collection.h"
#include "sync/kill_point.h"
#include "sync/calendar_object.h"
#include "sync/local_appointments.h"
#include "sync/sync_state.h"
#include "sync/sync_texts.h"

namespace q4 {

namespace {

// Objects fetched, applied and confirmed together: the state is saved twice per batch.
constexpr std::size_t kDownloadBatch = 100;
constexpr std::size_t kUploadBatch = 50;

std::string formatted(const char* pattern, const std::string& value) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, pattern, value.c_str());
  return buffer;
}

class SyncRun {
 public:
  SyncRun(ExchangeWindow& window, DavClient& client, const std::string& url, const SyncProgressFn& progress)
      : file_(window.target.file), ctx_(file_.store.files()), client_(client), remote_(client, url), local_(window),
        progress_(progress) {}

  SyncReport run() {
    if (!state_.load(ctx_, file_.dataName)) return fail(kTextSyncStateRead);
    if (state_.url != remote_.url()) {
      // Another collection (or none before): this is a first pairing.
      state_ = SyncState{};
      state_.url = remote_.url();
    }
    if (!local_.read(local_items_)) return fail(kTextSyncLocalUnreadable);
    for (const auto& [uid, item] : local_items_)
      if (item.fresh) freshAtStart_.insert(uid);
    RemoteListing listing = remote_.list(state_.token, state_.noSyncCollection);
    if (!listing.ok) return fail(listing.error);
    state_.noSyncCollection = listing.syncRefused;
    report_.ran = true;
    report_.incremental = listing.incremental;

    std::map<std::string, std::string> uidOfKey;
    for (const auto& [uid, e] : state_.entries) uidOfKey[hrefKey(e.href)] = uid;
    std::vector<std::string> removed;
    if (listing.full) {
      for (const auto& [uid, e] : state_.entries)
        if (!listing.members.count(hrefKey(e.href))) removed.push_back(uid);
    } else {
      for (const std::string& key : listing.removed)
        if (auto u = uidOfKey.find(key); u != uidOfKey.end()) removed.push_back(u->second);
    }
    const std::set<std::string> removedSet(removed.begin(), removed.end());
    std::vector<std::string> toFetch;
    std::set<std::string> fetchKeys;
    for (const auto& [key, member] : listing.members) {
      if (auto u = uidOfKey.find(key); u != uidOfKey.end()) {
        const SyncEntry& e = state_.entries[u->second];
        if (!e.downloading && !member.second.empty() && e.etag == member.second) continue;
      }
      toFetch.push_back(member.first);
      fetchKeys.insert(key);
    }
    // A download a killed run began is finished, whether or not the object changed since.
    for (const auto& [uid, e] : state_.entries)
      if (e.downloading && !removedSet.count(uid) && fetchKeys.insert(hrefKey(e.href)).second) toFetch.push_back(e.href);

    progress_state_.toFetch = static_cast<long>(toFetch.size());
    tell();
    bool everythingTaken = true;
    for (std::size_t from = 0; from < toFetch.size() && everythingTaken; from += kDownloadBatch) {
      std::vector<std::string> batch(toFetch.begin() + static_cast<long>(from),
                                     toFetch.begin() + static_cast<long>(std::min(toFetch.size(), from + kDownloadBatch)));
      std::vector<RemoteObject> objects;
      std::string error;
      if (!remote_.fetch(batch, objects, error)) {
        report_.errors.push_back(error);
        everythingTaken = false;
        break;
      }
      if (!download(objects)) return finish();
      progress_state_.fetched += static_cast<long>(batch.size());
      tell();
    }
    if (!applyRemovals(removed)) return finish();
    if (!local_.read(local_items_)) return fail(kTextSyncLocalUnreadable);
    if (!upload()) return finish();
    if (!deleteOnServer()) return finish();
    for (const auto& [uid, e] : state_.entries)
      if (e.downloading) everythingTaken = false;
    // The token covers every change listed: it may be kept only when all of them were taken.
    if (everythingTaken) state_.token = followingToken(listing.token);
    return finish();
  }

 private:
  SyncReport fail(const std::string& message) {
    report_.errors.push_back(message);
    report_.counters = client_.counters();
    return report_;
  }

  SyncReport finish() {
    if (!state_.save(ctx_, file_.dataName)) report_.errors.push_back(kTextSyncStateWrite);
    report_.counters = client_.counters();
    return report_;
  }

  // After writes to the server, the changes since `token` are this run's own: a listing from it
  // shows them, and when nothing else is among them, the next run may ask from its newer token
  // (and so is not told of this run's uploads again). Anything else changed meanwhile keeps the
  // older token, so that the next run sees it.
  std::string followingToken(const std::string& token) {
    if (token.empty() || (report_.uploaded == 0 && report_.deleted == 0)) return token;
    RemoteListing since = remote_.list(token);
    if (!since.ok || !since.incremental) return token;
    std::map<std::string, std::string> etagOfKey;
    for (const auto& [uid, e] : state_.entries) etagOfKey[hrefKey(e.href)] = e.etag;
    for (const auto& [key, member] : since.members) {
      auto known = etagOfKey.find(key);
      if (known == etagOfKey.end() || known->second.empty() || known->second != member.second) return token;
    }
    for (const std::string& key : since.removed)
      if (etagOfKey.count(key)) return token;
    return since.token.empty() ? token : since.token;
  }

  bool save() {
    if (state_.save(ctx_, file_.dataName)) {
      passSyncPoint();
      return true;
    }
    report_.errors.push_back(kTextSyncStateWrite);
    return false;
  }

  void tell() {
    if (progress_) progress_(progress_state_);
  }

  const LocalItem* localItem(const std::string& uid) const {
    auto it = local_items_.find(uid);
    return it == local_items_.end() ? nullptr : &it->second;
  }

  struct Download {
    std::string uid;
    const RemoteObject* object;
    std::string copyUid;  // a conflict: the local version is kept under this UID
    bool makeCopy = false;
    bool recovering = false;  // begun by a run that was killed
  };

  bool download(const std::vector<RemoteObject>& objects) {
    std::vector<Download> downloads;
    bool agreed = false;
    for (const RemoteObject& object : objects) {
      const std::string uid = calendarObjectUid(object.data);
      if (uid.empty()) continue;  // no event (a task, a journal): not for an appointment file
      const LocalItem* local = localItem(uid);
      auto known = state_.entries.find(uid);
      bool localChanged;
      if (known == state_.entries.end()) localChanged = local != nullptr;
      else if (known->second.downloading || (local && local->expanded)) localChanged = false;
      else localChanged = !local || local->hash != known->second.hash;
      if (local && local->hash == calendarObjectHash(object.data)) {
        // Both sides say the same (a first pairing, an upload whose answer a killed run missed,
        // or an object the server stored anew unchanged): nothing to move.
        state_.entries[uid] = SyncEntry{object.href, object.etag, local->hash, false, {}};
        agreed = true;
        continue;
      }
      Download d{uid, &object, {}, false, known != state_.entries.end() && known->second.downloading};
      if (localChanged && local) {
        d.copyUid = newUid();
        d.makeCopy = true;
      } else if (known != state_.entries.end() && known->second.downloading && !known->second.copyUid.empty()) {
        // A conflict a killed run began: the copy is made unless it was.
        d.copyUid = known->second.copyUid;
        d.makeCopy = local && !localItem(d.copyUid) && local->hash != known->second.hash;
      }
      downloads.push_back(d);
    }
    if (downloads.empty()) return !agreed || save();

    // Marked first: from here on the local copy of these UIDs is ours to replace.
    for (const Download& d : downloads) {
      SyncEntry& e = state_.entries[d.uid];
      e.href = d.object->href;
      e.etag = d.object->etag;
      e.downloading = true;
      e.copyUid = d.copyUid;
    }
    if (!save()) return false;
    std::vector<const LocalItem*> replaced;
    std::vector<std::string> texts;
    for (const Download& d : downloads) {
      const LocalItem* local = localItem(d.uid);
      if (d.makeCopy && local) {
        if (!local_.keepAsConflictCopy(*local, d.copyUid)) return localFailed();
        passSyncPoint();
        report_.conflicts.push_back(LocalAppointments::nameOf(*local));
      }
      if (local) replaced.push_back(local);
      texts.push_back(d.object->data);
    }
    if (!local_.remove(replaced)) return localFailed();
    passSyncPoint();
    if (!local_.import(texts)) return localFailed();
    passSyncPoint();
    if (!local_.read(local_items_) || !removeLeftovers(downloads)) return localFailed();
    for (const Download& d : downloads) {
      SyncEntry& e = state_.entries[d.uid];
      if (const LocalItem* now = localItem(d.uid)) {
        e.hash = now->hash;
        e.downloading = false;
        e.copyUid.clear();
        ++report_.fetched;
      } else {
        report_.errors.push_back(formatted(kTextSyncNotTaken, d.object->href));
      }
    }
    return save();
  }

  // A run killed while it imported leaves appointments that were written but not yet given
  // their identity: the first reading of this run gave them new UIDs. Each one that says the
  // same as an appointment this batch finished for the killed run is such a leftover.
  bool removeLeftovers(const std::vector<Download>& downloads) {
    std::set<std::uint64_t> finished;
    for (const Download& d : downloads) {
      if (!d.recovering) continue;
      if (const LocalItem* item = localItem(d.uid)) finished.insert(item->contentHash);
      if (const LocalItem* copy = localItem(d.copyUid)) finished.insert(copy->contentHash);
    }
    if (finished.empty()) return true;
    std::vector<const LocalItem*> leftovers;
    for (const std::string& uid : freshAtStart_) {
      const LocalItem* item = localItem(uid);
      if (item && !state_.entries.count(uid) && finished.count(item->contentHash)) leftovers.push_back(item);
    }
    if (leftovers.empty()) return true;
    if (!local_.remove(leftovers)) return false;
    return local_.read(local_items_);
  }

  bool localFailed() {
    report_.errors.push_back(kTextSyncLocalWrite);
    return false;
  }

  bool applyRemovals(const std::vector<std::string>& uids) {
    if (uids.empty()) return true;
    std::vector<const LocalItem*> gone;
    for (const std::string& uid : uids) {
      const SyncEntry& e = state_.entries[uid];
      if (const LocalItem* local = localItem(uid)) {
        if (e.downloading || local->expanded || local->hash == e.hash) {
          gone.push_back(local);
        } else {
          // Changed here since: it stays, and goes up again as a new object.
          report_.notes.push_back(formatted(kTextSyncKeptLocally, LocalAppointments::nameOf(*local)));
          continue;
        }
      }
    }
    if (!local_.remove(gone)) return localFailed();
    passSyncPoint();
    report_.deleted += static_cast<long>(gone.size());
    for (const std::string& uid : uids) state_.entries.erase(uid);
    return save();
  }

  bool upload() {
    struct Upload {
      std::string uid;
      const LocalItem* item;
      std::string href, etag;
      bool isNew;
    };
    std::vector<Upload> uploads;
    for (auto& [uid, item] : local_items_) {
      auto known = state_.entries.find(uid);
      if (known != state_.entries.end() && known->second.downloading) continue;
      if (item.expanded) {
        // Occurrences of a series taken apart have no object of their own to send.
        if (known == state_.entries.end() || known->second.hash != item.hash)
          report_.expandedNotUploaded += static_cast<long>(item.appointments.size());
        if (known != state_.entries.end()) known->second.hash = item.hash;
        continue;
      }
      if (known == state_.entries.end()) uploads.push_back({uid, &item, remote_.hrefForUid(uid), {}, true});
      else if (known->second.hash != item.hash)
        uploads.push_back({uid, &item, known->second.href, known->second.etag, false});
    }
    progress_state_.toUpload = static_cast<long>(uploads.size());
    tell();
    std::size_t sinceSave = 0;
    for (const Upload& u : uploads) {
      std::string newEtag, error;
      WriteOutcome outcome = remote_.put(u.href, u.isNew, u.etag, local_.objectOf(*u.item), newEtag, error);
      if (outcome == WriteOutcome::failed) {
        report_.errors.push_back(error);
        save();
        return false;
      }
      if (outcome == WriteOutcome::done) {
        state_.entries[u.uid] = SyncEntry{u.href, newEtag, u.item->hash, false, {}};
        ++report_.uploaded;
      } else {
        report_.notes.push_back(formatted(kTextSyncChangedMeanwhile, LocalAppointments::nameOf(*u.item)));
      }
      ++progress_state_.uploaded;
      tell();
      if (++sinceSave == kUploadBatch) {
        sinceSave = 0;
        if (!save()) return false;
      }
    }
    return save();
  }

  bool deleteOnServer() {
    std::vector<std::string> gone;
    for (const auto& [uid, e] : state_.entries)
      if (!e.downloading && !localItem(uid)) gone.push_back(uid);
    std::size_t sinceSave = 0;
    for (const std::string& uid : gone) {
      const SyncEntry& e = state_.entries[uid];
      std::string error;
      WriteOutcome outcome = remote_.remove(e.href, e.etag, error);
      if (outcome == WriteOutcome::failed) {
        report_.errors.push_back(error);
        save();
        return false;
      }
      if (outcome == WriteOutcome::done) {
        state_.entries.erase(uid);
        ++report_.deleted;
      }
      // Changed there meanwhile: the next listing brings it back.
      if (++sinceSave == kUploadBatch) {
        sinceSave = 0;
        if (!save()) return false;
      }
    }
    return save();
  }

  AppointmentFile& file_;
  FileContext ctx_;
  DavClient& client_;
  CalDavCollection remote_;
  LocalAppointments local_;
  const SyncProgressFn& progress_;
  SyncState state_;
  std::map<std::string, LocalItem> local_items_;
  std::set<std::string> freshAtStart_;  // UIDs the first reading gave
  SyncReport report_;
  SyncProgress progress_state_;
};

}  // namespace

SyncReport synchronize(ExchangeWindow& window, DavClient& client, const std::string& collectionUrl,
                       const SyncProgressFn& progress) {
  return SyncRun(window, client, collectionUrl, progress).run();
}

std::string syncSummary(const SyncReport& report) {
  char line[256];
  std::snprintf(line, sizeof line, kTextSyncSummary, report.uploaded, report.fetched, report.deleted,
                static_cast<long>(report.conflicts.size()));
  std::string out = line;
  for (const std::string& c : report.conflicts) out += "\n" + formatted(kTextSyncConflictLine, c);
  if (report.expandedNotUploaded > 0) {
    std::snprintf(line, sizeof line, kTextSyncExpandedKept, report.expandedNotUploaded);
    out += std::string("\n") + line;
  }
  for (const std::string& n : report.notes) out += "\n" + n;
  return out;
}

}  // namespace q4
