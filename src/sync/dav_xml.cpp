// Request bodies written and answers read as XML documents, never as text patterns.
#include "sync/dav_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>

namespace q4 {

namespace {

constexpr char kDav[] = "DAV:";
constexpr char kCaldav[] = "urn:ietf:params:xml:ns:caldav";

const xmlChar* x(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// Owns the document. root() has to come first, as it declares both namespaces on the root element
// and sets dav and cal, which the children are then made with.
struct Document {
  xmlDocPtr doc = xmlNewDoc(x("1.0"));
  xmlNsPtr dav = nullptr, cal = nullptr;
  ~Document() { xmlFreeDoc(doc); }
  xmlNodePtr root(const char* name, bool caldavRoot) {
    xmlNodePtr r = xmlNewDocNode(doc, nullptr, x(name), nullptr);
    xmlDocSetRootElement(doc, r);
    dav = xmlNewNs(r, x(kDav), x("d"));
    cal = xmlNewNs(r, x(kCaldav), x("c"));
    xmlSetNs(r, caldavRoot ? cal : dav);
    return r;
  }
  std::string text() {
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &out, &size, "UTF-8");
    std::string s(reinterpret_cast<char*>(out), static_cast<std::size_t>(size));
    xmlFree(out);
    return s;
  }
};

// Compares the namespace address and not the prefix, so "D:href", "d:href" and an unprefixed href
// under a default namespace all match. The type is tested first because the blanks between
// elements are nodes as well.
bool is(xmlNodePtr n, const char* ns, const char* name) {
  return n->type == XML_ELEMENT_NODE && n->ns && std::strcmp(reinterpret_cast<const char*>(n->ns->href), ns) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

std::string content(xmlNodePtr n) {
  // libxml2 joins the text of the node and its descendants into a new buffer, which is copied and
  // then freed here.
  xmlChar* c = xmlNodeGetContent(n);
  std::string s = c ? reinterpret_cast<char*>(c) : "";
  xmlFree(c);
  return s;
}

std::string trimmed(std::string s) {
  while (!s.empty() && std::strchr(" \t\r\n", s.back())) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && std::strchr(" \t\r\n", s[i])) ++i;
  return s.substr(i);
}

// "HTTP/1.1 404 Not Found" -> 404
long statusOf(const std::string& line) {
  // The number starts after the first space, and atol stops at its end. A line without a space or
  // number gives 0, which memberOf treats as not successful.
  std::size_t sp = line.find(' ');
  return sp == std::string::npos ? 0 : std::atol(line.c_str() + sp + 1);
}

// Builds one member from a response element. A status directly under the response goes to the
// member, while a status inside a propstat only decides whether that group of properties is read.
DavMember memberOf(xmlNodePtr response) {
  DavMember m;
  for (xmlNodePtr c = response->children; c; c = c->next) {
    if (is(c, kDav, "href")) m.href = trimmed(content(c));
    else if (is(c, kDav, "status")) m.status = statusOf(trimmed(content(c)));
    else if (is(c, kDav, "propstat")) {
      // Status and prop are both gathered before either is judged, because their order within the
      // propstat is not relied on. A propstat without a status counts as 200.
      long status = 200;
      xmlNodePtr prop = nullptr;
      for (xmlNodePtr p = c->children; p; p = p->next) {
        if (is(p, kDav, "status")) status = statusOf(trimmed(content(p)));
        else if (is(p, kDav, "prop")) prop = p;
      }
      // A propstat with 404 lists the properties the server does not have, as empty elements.
      // Reading it could overwrite an ETag found in another propstat.
      if (status != 200 || !prop) continue;
      // The ETag is trimmed of the blanks around it, but calendar data is taken exactly as it
      // stands.
      for (xmlNodePtr p = prop->children; p; p = p->next) {
        if (is(p, kDav, "getetag")) m.etag = trimmed(content(p));
        else if (is(p, kCaldav, "calendar-data")) m.calendarData = content(p);
        else if (is(p, kDav, "resourcetype"))
          for (xmlNodePtr t = p->children; t; t = t->next)
            if (is(t, kDav, "collection")) m.collection = true;
      }
    }
  }
  return m;
}

}  // namespace

std::string propfindEtagsBody() {
  Document d;
  xmlNodePtr prop = xmlNewChild(d.root("propfind", false), d.dav, x("prop"), nullptr);
  xmlNewChild(prop, d.dav, x("getetag"), nullptr);
  // The resource type is asked for so that the collection itself can be told from the calendar
  // objects in the answer.
  xmlNewChild(prop, d.dav, x("resourcetype"), nullptr);
  return d.text();
}

std::string syncCollectionBody(const std::string& token) {
  Document d;
  xmlNodePtr root = d.root("sync-collection", false);
  // xmlNewTextChild escapes the text, so a token holding "a&b" is written as "a&amp;b";
  // xmlNewChild expects content that is already escaped. Level 1 asks for the direct members only.
  xmlNewTextChild(root, d.dav, x("sync-token"), x(token.c_str()));
  xmlNewTextChild(root, d.dav, x("sync-level"), x("1"));
  xmlNodePtr prop = xmlNewChild(root, d.dav, x("prop"), nullptr);
  xmlNewChild(prop, d.dav, x("getetag"), nullptr);
  return d.text();
}

std::string multigetBody(const std::vector<std::string>& hrefs) {
  Document d;
  // The root and calendar-data are in the CalDAV namespace, but prop, getetag and href are in
  // DAV:. The hrefs are written in the order given, so one request can fetch many objects.
  xmlNodePtr root = d.root("calendar-multiget", true);
  xmlNodePtr prop = xmlNewChild(root, d.dav, x("prop"), nullptr);
  xmlNewChild(prop, d.dav, x("getetag"), nullptr);
  xmlNewChild(prop, d.cal, x("calendar-data"), nullptr);
  for (const std::string& h : hrefs) xmlNewTextChild(root, d.dav, x("href"), x(h.c_str()));
  return d.text();
}

std::optional<Multistatus> parseMultistatus(const std::string& xml) {
  // NONET keeps the parser from fetching anything over the network, and HUGE lifts libxml2's
  // built-in size limits, which an answer full of calendar data could reach.
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "answer.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (!doc) return std::nullopt;
  std::optional<Multistatus> out;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (root && is(root, kDav, "multistatus")) {
    // Set as soon as the root fits, so a multistatus without responses gives an empty member list
    // and not none.
    out.emplace();
    for (xmlNodePtr c = root->children; c; c = c->next) {
      if (is(c, kDav, "response")) out->members.push_back(memberOf(c));
      else if (is(c, kDav, "sync-token")) out->syncToken = trimmed(content(c));
    }
  }
  xmlFreeDoc(doc);
  return out;
}

}  // namespace q4
