#!/usr/bin/python3
# A CalDAV server without sync-collection, for the test of the full ETag listing: a proxy in
# front of Radicale that refuses every sync-collection REPORT (403, as servers without RFC 6578
# answer) and passes every other request on unchanged.
#   no_sync_proxy.py PORT RADICALE_PORT
import http.client
import http.server
import sys

port, target = int(sys.argv[1]), int(sys.argv[2])
PASSED = ("Authorization", "Depth", "If-Match", "If-None-Match", "Content-Type")


class Proxy(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.command == "REPORT" and b"sync-collection" in body:
            self.send_response(403)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        connection = http.client.HTTPConnection("127.0.0.1", target)
        headers = {k: self.headers[k] for k in PASSED if self.headers.get(k) is not None}
        connection.request(self.command, self.path, body=body, headers=headers)
        response = connection.getresponse()
        data = response.read()
        self.send_response(response.status)
        for k in ("ETag", "Content-Type"):
            if response.getheader(k):
                self.send_header(k, response.getheader(k))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_MKCALENDAR = answer

    def log_message(self, *args):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", port), Proxy).serve_forever()
