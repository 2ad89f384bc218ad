// The requests of the sync against one calendar collection.
#include "sync/caldav_collection.h"

#include <cstdio>

#include "platform/codepage.h"
#include "sync/dav_xml.h"
#include "sync/sync_texts.h"

namespace q4 {

namespace {

// Hrefs asked for in one multiget; 250 of them go out as 100, 100 and 50.
constexpr std::size_t kMultigetBatch = 100;
const std::vector<std::string> kXmlHeaders = {"Content-Type: application/xml; charset=utf-8"};

// The closing slash matters because hrefForUid appends the object's name directly to the URL.
std::string withSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

// Fills a pattern that takes exactly two strings; a pattern with one placeholder ignores the
// second. Text beyond 2047 characters is cut.
std::string format(const char* pattern, const std::string& a, const std::string& b) {
  char buffer[2048];
  std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), b.c_str());
  return buffer;
}

// Servers list the collection itself among its members. Its own key, or one ending in a slash (a
// collection below it), is not a calendar object.
bool isCollectionKey(const std::string& key, const std::string& pathKey) {
  return key == pathKey || (!key.empty() && key.back() == '/');
}

}  // namespace

// The texts are in the ANSI code page, as errorOf puts them beside an already converted URL.
// Unlisted codes fall back by range: 505 gives "Serverfehler", 418 "Anfrage abgelehnt", 302
// "unerwartete Antwort".
const char* httpReason(long status) {
  switch (status) {
    case 400: return "ung\xFCltige Anfrage";
    case 401: return "Anmeldung abgelehnt: Benutzer oder Kennwort falsch";
    case 403: return "Zugriff verweigert";
    case 404: return "nicht gefunden";
    case 405: return "Methode nicht erlaubt";
    case 409: return "Konflikt";
    case 412: return "inzwischen auf dem Server ge\xE4ndert";
    case 413: return "zu gro\xDF";
    case 415: return "Format nicht angenommen";
    case 423: return "gesperrt";
    case 429: return "zu viele Anfragen";
    case 500: return "interner Serverfehler";
    case 501: return "nicht unterst\xFCtzt";
    case 502: return "fehlerhaftes Gateway";
    case 503: return "Dienst nicht verf\xFCgbar";
    // The literal is split because the b that follows would otherwise be read as another hex digit
    // of the escape.
    case 504: return "Zeit\xFC" "berschreitung am Gateway";
    case 507: return "Speicher des Servers voll";
    default: return status >= 500 ? "Serverfehler" : status >= 400 ? "Anfrage abgelehnt" : "unerwartete Antwort";
  }
}

// pathKey_ is computed from url_, which already has its slash, and so relies on url_ being
// declared first.
CalDavCollection::CalDavCollection(DavClient& client, std::string url)
    : client_(client), url_(withSlash(std::move(url))), pathKey_(hrefKey(url_)) {}

// Status 0 means that no HTTP answer came; the client's own error text is then shown instead of a
// reason.
std::string CalDavCollection::errorOf(const char* method, const std::string& url, const HttpResponse& r) const {
  const std::string shown = utf8ToAnsi(url);
  if (r.status == 0) return format(kTextSyncNoAnswer, shown, utf8ToAnsi(r.error));
  char buffer[2048];
  std::snprintf(buffer, sizeof buffer, kTextSyncHttpError, method, r.status, httpReason(r.status), shown.c_str());
  return buffer;
}

std::string CalDavCollection::hrefForUid(const std::string& uid) const {
  // The UID as one escaped path segment below the collection.
  return url_ + escapeSegment(uid) + ".ics";
}

// Answers false in two ways that list tells apart by out.error: a text there is a real failure,
// while an empty one means the server refused the request or the token, and another way may be
// tried. After a false, out may hold members of earlier pieces.
bool CalDavCollection::listBySync(const std::string& token, RemoteListing& out, long& status) {
  std::string from = token;
  // A server may answer in pieces (507 on the collection): ask on from the token it gave.
  for (int piece = 0; piece < 1000; ++piece) {
    HttpResponse r = client_.send("REPORT", url_, {kXmlHeaders[0], "Depth: 0"}, syncCollectionBody(from));
    status = r.status;
    if (r.status != 207) {
      // No answer, a server error or a rejected login would not get better with another kind of
      // listing, so these end it. Other codes leave the error empty.
      if (r.status == 0 || r.status >= 500 || r.status == 401) out.error = errorOf("REPORT", url_, r);
      return false;
    }
    std::optional<Multistatus> m = parseMultistatus(r.body);
    if (!m) {
      out.error = format(kTextSyncNotCalendar, utf8ToAnsi(url_), "");
      return false;
    }
    bool truncated = false;
    for (const DavMember& member : m->members) {
      const std::string key = hrefKey(member.href);
      if (isCollectionKey(key, pathKey_) || member.collection) {
        // 507 on a collection entry marks a cut-off answer; the entry itself is never listed as a
        // member.
        truncated = truncated || member.status == 507;
        continue;
      }
      // A later piece overrides an earlier one: each key is kept in either removed or members,
      // never in both.
      if (member.status == 404) {
        out.removed.insert(key);
        out.members.erase(key);
      } else {
        out.removed.erase(key);
        out.members[key] = {member.href, member.etag};
      }
    }
    out.token = m->syncToken;
    // Asking on needs a new token. An empty or unchanged one would bring the same piece again.
    if (!truncated || m->syncToken.empty() || m->syncToken == from) break;
    from = m->syncToken;
  }
  out.ok = true;
  // An empty token asks for the initial state, which names every member; with a token only the
  // changes come, and an unnamed member is then simply unchanged.
  out.full = token.empty();
  out.incremental = !token.empty();
  return true;
}

// Depth 1 lists the members directly in the collection. out.token stays empty, so the next listing
// has no token to start from.
bool CalDavCollection::listByPropfind(RemoteListing& out) {
  HttpResponse r = client_.send("PROPFIND", url_, {kXmlHeaders[0], "Depth: 1"}, propfindEtagsBody());
  if (r.status != 207) {
    out.error = errorOf("PROPFIND", url_, r);
    return false;
  }
  std::optional<Multistatus> m = parseMultistatus(r.body);
  if (!m) {
    out.error = format(kTextSyncNotCalendar, utf8ToAnsi(url_), "");
    return false;
  }
  for (const DavMember& member : m->members) {
    const std::string key = hrefKey(member.href);
    if (isCollectionKey(key, pathKey_) || member.collection || member.status == 404) continue;
    // A member whose properties the server would not give is there all the same: it is not
    // taken for deleted (and is fetched to learn more).
    out.members[key] = {member.href, member.status == 200 ? member.etag : std::string()};
  }
  out.ok = out.full = true;
  return true;
}

// Goes down a ladder: sync from the token, sync from scratch, then PROPFIND. Each step fills a
// listing of its own, so that leftovers of a failed one do not mix in. A step that leaves an error
// text ends the ladder.
RemoteListing CalDavCollection::list(const std::string& token, bool syncRefusedBefore) {
  RemoteListing out;
  if (syncRefusedBefore) {
    listByPropfind(out);
    // Reported only when PROPFIND worked; a failed listing says nothing about what the server
    // supports.
    out.syncRefused = out.ok;
    return out;
  }
  long status = 0;
  if (listBySync(token, out, status)) return out;
  if (!out.error.empty()) return out;
  if (!token.empty()) {
    // The token is no longer valid (or sync-collection went away): everything is listed anew.
    RemoteListing fresh;
    if (listBySync("", fresh, status)) return fresh;
    if (!fresh.error.empty()) return fresh;
  }
  RemoteListing plain;
  listByPropfind(plain);
  plain.syncRefused = plain.ok;
  return plain;
}

// Works batch by batch and appends to out, so objects of earlier batches remain there when a later
// one fails.
bool CalDavCollection::fetch(const std::vector<std::string>& hrefs, std::vector<RemoteObject>& out,
                             std::string& error) {
  for (std::size_t from = 0; from < hrefs.size(); from += kMultigetBatch) {
    std::vector<std::string> batch(hrefs.begin() + static_cast<long>(from),
                                   hrefs.begin() + static_cast<long>(std::min(hrefs.size(), from + kMultigetBatch)));
    HttpResponse r = client_.send("REPORT", url_, {kXmlHeaders[0], "Depth: 1"}, multigetBody(batch));
    std::optional<Multistatus> m;
    if (r.status == 207) m = parseMultistatus(r.body);
    if (m) {
      for (const DavMember& member : m->members)
        if (member.status == 200 && !member.calendarData.empty())
          out.push_back({member.href, member.etag, member.calendarData});
      continue;
    }
    // Reached when the answer was not a readable 207. Only no answer, a rejected login or a server
    // error stops here; the rest, an unreadable 207 included, goes on to single GETs.
    if (r.status == 0 || r.status == 401 || r.status >= 500) {
      error = errorOf("REPORT", url_, r);
      return false;
    }
    // calendar-multiget refused: one GET per object.
    for (const std::string& href : batch) {
      const std::string target = resolveUrl(url_, href);
      HttpResponse g = client_.send("GET", target, {});
      // The object vanished since the listing, so it is left out, as the multiget path leaves out
      // members without status 200.
      if (g.status == 404 || g.status == 410) continue;
      if (!g.ok()) {
        error = errorOf("GET", target, g);
        return false;
      }
      // The href is returned as the caller gave it, not as the resolved URL.
      out.push_back({href, g.etag, g.body});
    }
  }
  return true;
}

WriteOutcome CalDavCollection::put(const std::string& href, bool isNew, const std::string& etag,
                                   const std::string& body, std::string& newEtag, std::string& error) {
  const std::string target = resolveUrl(url_, href);
  std::vector<std::string> headers = {"Content-Type: text/calendar; charset=utf-8"};
  // With this header the server refuses the write if something already exists at the address. That
  // 412 comes back as changedOnServer, just like an ETag that no longer matches.
  if (isNew) headers.push_back("If-None-Match: *");
  else if (!etag.empty()) headers.push_back("If-Match: " + etag);
  HttpResponse r = client_.send("PUT", target, headers, body);
  if (r.status == 412) return WriteOutcome::changedOnServer;
  if (!r.ok()) {
    error = errorOf("PUT", target, r);
    return WriteOutcome::failed;
  }
  // Set only after success, and empty when the answer carried no ETag.
  newEtag = r.etag;
  return WriteOutcome::done;
}

WriteOutcome CalDavCollection::remove(const std::string& href, const std::string& etag, std::string& error) {
  const std::string target = resolveUrl(url_, href);
  std::vector<std::string> headers;
  if (!etag.empty()) headers.push_back("If-Match: " + etag);
  HttpResponse r = client_.send("DELETE", target, headers);
  if (r.status == 412) return WriteOutcome::changedOnServer;
  // 404 and 410 count as done: the object is already gone, which is what the call wanted.
  if (!r.ok() && r.status != 404 && r.status != 410) {
    error = errorOf("DELETE", target, r);
    return WriteOutcome::failed;
  }
  return WriteOutcome::done;
}

}  // namespace q4
