// The WebDAV and CalDAV XML of the sync, through libxml2: the request bodies (PROPFIND of the
// ETags, the sync-collection REPORT of RFC 6578, the calendar-multiget REPORT of RFC 4791)
// and the reading of a multistatus answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace q4 {

struct DavMember {
  std::string href;          // as the server wrote it
  long status = 200;         // of the response (404: removed, in a sync-collection answer)
  std::string etag;
  std::string calendarData;  // with calendar-multiget
  bool collection = false;   // resourcetype says collection
};

struct Multistatus {
  std::vector<DavMember> members;
  std::string syncToken;
};

std::string propfindEtagsBody();
std::string syncCollectionBody(const std::string& token);
std::string multigetBody(const std::vector<std::string>& hrefs);

// None when the text is no multistatus answer.
std::optional<Multistatus> parseMultistatus(const std::string& xml);

}  // namespace q4
