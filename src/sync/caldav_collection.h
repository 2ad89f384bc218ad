// One CalDAV calendar collection as the sync sees it: the ETag listing (a sync-collection
// REPORT from a token, or the whole collection: the initial sync-collection where the server
// offers it, else PROPFIND), the calendar objects fetched by calendar-multiget (GET one by one
// where that is refused), and the conditional writes: PUT with If-None-Match for a new object
// and If-Match for a changed one, DELETE with If-Match. Every failure comes back as a German
// message naming the HTTP status.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "sync/dav_client.h"

namespace q4 {

struct RemoteListing {
  bool ok = false;
  bool full = false;         // every member is listed (members not named are gone)
  bool incremental = false;  // the changes since the given token
  std::map<std::string, std::pair<std::string, std::string>> members;  // hrefKey -> (href, ETag)
  std::set<std::string> removed;  // hrefKeys of members removed since the token
  std::string token;              // to ask from next time; empty where sync-collection is not offered
  bool syncRefused = false;       // the server refused sync-collection and PROPFIND listed instead
  std::string error;
};

struct RemoteObject {
  std::string href;
  std::string etag;
  std::string data;
};

enum class WriteOutcome { done, changedOnServer, failed };

class CalDavCollection {
 public:
  CalDavCollection(DavClient& client, std::string url);

  // From `token` when one is given (a token the server no longer knows gives the full listing);
  // by PROPFIND alone where the server is known to refuse sync-collection.
  RemoteListing list(const std::string& token, bool syncRefusedBefore = false);
  // The objects of the hrefs; those the server no longer has are left out. False after an error.
  bool fetch(const std::vector<std::string>& hrefs, std::vector<RemoteObject>& out, std::string& error);
  // A new object is written with If-None-Match: *, a known one with If-Match of its ETag
  // (when it has one). The new ETag (when the server sends one) goes to `newEtag`.
  WriteOutcome put(const std::string& href, bool isNew, const std::string& etag, const std::string& body,
                   std::string& newEtag, std::string& error);
  WriteOutcome remove(const std::string& href, const std::string& etag, std::string& error);

  // The href of a new object for this UID inside the collection.
  std::string hrefForUid(const std::string& uid) const;
  const std::string& url() const { return url_; }

 private:
  bool listBySync(const std::string& token, RemoteListing& out, long& status);
  bool listByPropfind(RemoteListing& out);
  std::string errorOf(const char* method, const std::string& url, const HttpResponse& r) const;

  DavClient& client_;
  std::string url_;       // ends in '/'
  std::string pathKey_;   // hrefKey of the collection
};

// The German reason of an HTTP status ("nicht gefunden").
const char* httpReason(long status);

}  // namespace q4
