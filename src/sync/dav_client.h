// HTTP for the calendar server sync, on libcurl: one connection kept for the whole run, TLS
// always verified, only http and https (also after a redirect), credentials never sent on to
// another host after a redirect, and a password over plain http only to this computer. Every
// request is counted (requests, bytes up and down), so a run can say what it cost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace q4 {

struct HttpResponse {
  long status = 0;       // 0: no answer (the transport failed, `error` says why)
  std::string body;
  std::string etag;      // the ETag header, as sent
  std::string error;     // libcurl's text when status is 0
  bool ok() const { return status >= 200 && status < 300; }
};

struct DavCredentials {
  std::string user;                     // empty: no user (or the one ~/.netrc names)
  std::optional<std::string> password;  // none: ~/.netrc may give one
  bool netrc = true;                    // ~/.netrc is read when no password is given
};

struct DavCounters {
  long requests = 0;
  long long bytesUp = 0;
  long long bytesDown = 0;
};

// Why a collection address cannot be used; empty when it can.
std::string davUrlProblem(const std::string& url, bool withPassword);

// The scheme, host and port of a URL ("https://example.org:8443"): what a password is filed under.
std::string serverOf(const std::string& url);
// True when the URL is http (not https) to another computer: no credentials go there.
bool isPlainHttpToOtherHost(const std::string& url);

// Resolves `href` (a path or a whole URL from a server answer) against `base`.
std::string resolveUrl(const std::string& base, const std::string& href);
// The path of a URL with its percent escapes decoded: the form in which hrefs are compared.
std::string hrefKey(const std::string& urlOrPath);
// The characters of `text` outside the unreserved set escaped, for a path segment.
std::string escapeSegment(const std::string& text);

class DavClient {
 public:
  explicit DavClient(DavCredentials credentials);
  ~DavClient();
  DavClient(const DavClient&) = delete;
  DavClient& operator=(const DavClient&) = delete;

  HttpResponse send(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                    const std::string& body = {});

  const DavCounters& counters() const { return counters_; }

 private:
  void* curl_;
  DavCredentials credentials_;
  DavCounters counters_;
};

}  // namespace q4
