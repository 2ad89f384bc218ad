// The libcurl side of the sync: one easy handle reused for every request of a run.
#include "sync/dav_client.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>

#include "sync/kill_point.h"
#include "sync/sync_texts.h"

namespace q4 {

namespace {

// Owns a libcurl URL handle. part() gives an empty string for a part the URL lacks, so callers
// cannot tell a missing part from a failed call.
struct CurlUrl {
  CURLU* h = curl_url();
  ~CurlUrl() { curl_url_cleanup(h); }
  std::string part(CURLUPart which) const {
    char* p = nullptr;
    if (curl_url_get(h, which, &p, 0) != CURLUE_OK || !p) return {};
    std::string s = p;
    curl_free(p);
    return s;
  }
};

// Both spellings of the IPv6 loopback are listed because libcurl hands out such a host in its
// brackets. The comparison is exact, so callers lower the host first.
bool isLocalHost(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 text pass through
// untouched.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// libcurl takes any return value other than the number of bytes offered as a write error and ends
// the transfer.
size_t collectBody(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// libcurl calls this once for each complete header line, status lines included. The name is
// compared in lower case, as header names ignore case and HTTP/2 sends them in small letters.
size_t collectHeader(char* data, size_t size, size_t count, void* target) {
  std::string line(data, size * count);
  auto* response = static_cast<HttpResponse*>(target);
  // A new status line (after a redirect or a 100 Continue) starts the headers anew.
  if (line.rfind("HTTP/", 0) == 0) response->etag.clear();
  std::size_t colon = line.find(':');
  if (colon != std::string::npos && lower(line.substr(0, colon)) == "etag") {
    // Only the blanks and the line end around the value go. The quotes and a leading W/ belong to
    // the ETag and stay.
    std::string v = line.substr(colon + 1);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.erase(0, 1);
    while (!v.empty() && (v.back() == '\r' || v.back() == '\n' || v.back() == ' ')) v.pop_back();
    response->etag = v;
  }
  return size * count;
}


// What went wrong on the way, in the person's words, with libcurl's own text for the expert;
// in UTF-8, like that text.
std::string transportFailure(CURLcode code, const std::string& detail) {
  // The literal is split because a hex escape takes in all hex digits that follow, and the "b" of
  // the word would be read as one of them.
  const char* what = "\xC3\x9C" "bertragungsfehler";
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: what = "Rechnername unbekannt"; break;
    case CURLE_COULDNT_RESOLVE_PROXY: what = "Proxy unbekannt"; break;
    case CURLE_COULDNT_CONNECT: what = "Verbindung abgelehnt oder nicht m\xC3\xB6glich"; break;
    case CURLE_OPERATION_TIMEDOUT: what = "Zeit\xC3\xBC" "berschreitung"; break;
    case CURLE_PEER_FAILED_VERIFICATION: what = "Zertifikat des Servers nicht vertrauensw\xC3\xBCrdig"; break;
    case CURLE_SSL_CONNECT_ERROR: what = "TLS-Verbindung nicht zustande gekommen"; break;
    case CURLE_UNSUPPORTED_PROTOCOL: what = "Protokoll nicht erlaubt (nur http und https)"; break;
    case CURLE_TOO_MANY_REDIRECTS: what = "zu viele Umleitungen"; break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: what = "Verbindung abgebrochen"; break;
    default: break;
  }
  return std::string(what) + " (" + detail + ")";
}
}  // namespace

// The checks run from form to policy, and the first that fails gives the text. An address without
// a scheme already fails to parse, as libcurl is not told to guess one. With a password, http
// passes only for this computer; without one it passes for any host.
std::string davUrlProblem(const std::string& url, bool withPassword) {
  CurlUrl u;
  if (curl_url_set(u.h, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return kTextSyncBadUrl;
  const std::string scheme = lower(u.part(CURLUPART_SCHEME));
  if (scheme != "http" && scheme != "https") return kTextSyncScheme;
  if (!u.part(CURLUPART_USER).empty() || !u.part(CURLUPART_PASSWORD).empty())
    return kTextSyncCredentialsInUrl;
  if (scheme == "http" && withPassword && !isLocalHost(lower(u.part(CURLUPART_HOST))))
    return kTextSyncPlainHttp;
  return {};
}

std::string serverOf(const std::string& url) {
  CurlUrl u;
  if (curl_url_set(u.h, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return url;
  std::string port = u.part(CURLUPART_PORT);
  return lower(u.part(CURLUPART_SCHEME)) + "://" + lower(u.part(CURLUPART_HOST)) + (port.empty() ? "" : ":" + port);
}

// An address that cannot be parsed counts as plain http to another host, so doubt falls on the
// side of sending no credentials.
bool isPlainHttpToOtherHost(const std::string& url) {
  CurlUrl u;
  if (curl_url_set(u.h, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return true;
  return lower(u.part(CURLUPART_SCHEME)) != "https" && !isLocalHost(lower(u.part(CURLUPART_HOST)));
}

std::string resolveUrl(const std::string& base, const std::string& href) {
  CurlUrl u;
  curl_url_set(u.h, CURLUPART_URL, base.c_str(), 0);
  if (curl_url_set(u.h, CURLUPART_URL, href.c_str(), 0) != CURLUE_OK) return href;
  return u.part(CURLUPART_URL);
}

std::string hrefKey(const std::string& urlOrPath) {
  std::string path = urlOrPath;
  CurlUrl u;
  if (curl_url_set(u.h, CURLUPART_URL, urlOrPath.c_str(), 0) == CURLUE_OK) path = u.part(CURLUPART_PATH);
  int length = 0;
  char* decoded = curl_easy_unescape(nullptr, path.c_str(), static_cast<int>(path.size()), &length);
  std::string out = decoded ? std::string(decoded, static_cast<std::size_t>(length)) : path;
  curl_free(decoded);
  return out;
}

// A slash is escaped too ("a/b" becomes "a%2Fb"), so the text stays one segment; a whole path must
// not be passed here.
std::string escapeSegment(const std::string& text) {
  char* e = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
  std::string out = e ? e : "";
  curl_free(e);
  return out;
}

DavClient::DavClient(DavCredentials credentials) : curl_(nullptr), credentials_(std::move(credentials)) {
  // The function-local static runs libcurl's global setup once per process, with the first client,
  // before any handle is made.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
  curl_ = curl_easy_init();
}

DavClient::~DavClient() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

HttpResponse DavClient::send(const std::string& method, const std::string& url,
                             const std::vector<std::string>& headers, const std::string& body) {
  HttpResponse response;
  CURL* c = static_cast<CURL*>(curl_);
  // A handle that could not be created shows up here as an ordinary transport failure with status
  // 0, so the constructor need not throw.
  if (!c) {
    response.error = "libcurl nicht bereit";
    return response;
  }
  // The reset drops all options of the previous request, including its pointers to a response and
  // header list that no longer exist, but keeps the open connections. Every option therefore has
  // to be set again below.
  curl_easy_reset(c);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  // A redirect keeps the method and the body (a PROPFIND stays a PROPFIND).
  curl_easy_setopt(c, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
  curl_easy_setopt(c, CURLOPT_UNRESTRICTED_AUTH, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
  // Together with the next option this ends a transfer that stays below one byte per second for 60
  // seconds. There is no limit on the total time, so a large answer may take long as long as it
  // moves.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "q4-abgleich");
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  if (!credentials_.user.empty()) curl_easy_setopt(c, CURLOPT_USERNAME, credentials_.user.c_str());
  // A given password rules out the netrc file. Without one, netrc is consulted if allowed, and a
  // user name set above narrows the entry looked for. Basic is the one scheme offered in both
  // cases.
  if (credentials_.password) {
    curl_easy_setopt(c, CURLOPT_PASSWORD, credentials_.password->c_str());
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
  } else if (credentials_.netrc) {
    curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
  }
  // POSTFIELDS makes libcurl send a body, while CUSTOMREQUEST above still names the method. A PUT
  // gets a body even when it is empty, so it goes out with length 0. libcurl does not copy the
  // data; the caller's string has to last until the transfer ends.
  if (!body.empty() || method == "PUT") {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
  // A header name with nothing after the colon removes the header libcurl would add itself, so
  // larger bodies are not held back waiting for a 100 Continue.
  list = curl_slist_append(list, "Expect:");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, collectHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &response);
  char errorText[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  CURLcode code = curl_easy_perform(c);
  // The handle keeps only a pointer to the list, so it can be freed after the transfer but not
  // before.
  curl_slist_free_all(list);
  // Failed requests are counted too. The byte counts cover bodies, not headers.
  ++counters_.requests;
  counters_.bytesUp += static_cast<long long>(body.size());
  counters_.bytesDown += static_cast<long long>(response.body.size());
  if (code != CURLE_OK) {
    response.error = transportFailure(code, errorText[0] ? errorText : curl_easy_strerror(code));
  } else {
    // An HTTP error such as 404 is no transport failure: error stays empty and status carries the
    // code, after redirects that of the last answer.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  }
  // At this point the server has already acted on the request, while the caller has not yet
  // recorded anything about it.
  passSyncPoint();
  return response;
}

}  // namespace q4
