#!/usr/bin/python3
# Two HTTP servers for the test of redirects: the first (on 127.0.0.1) sends every request on
# to the second under another host name (localhost); the second writes the Authorization header
# of every request it gets (or "-") to LOG and refuses with 401.
#   redirecting_server.py PORT1 PORT2 LOG
import http.server
import sys
import threading

port1, port2, log = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]


class Redirect(http.server.BaseHTTPRequestHandler):
    def answer(self):
        self.send_response(307)
        self.send_header("Location", "http://localhost:%d%s" % (port2, self.path))
        self.send_header("Content-Length", "0")
        self.end_headers()

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = answer

    def log_message(self, *args):
        pass


class Record(http.server.BaseHTTPRequestHandler):
    def answer(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.rfile.read(length)
        with open(log, "a") as f:
            f.write("%s %s\n" % (self.command, self.headers.get("Authorization", "-")))
        self.send_response(401)
        self.send_header("WWW-Authenticate", 'Basic realm="x"')
        self.send_header("Content-Length", "0")
        self.end_headers()

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = answer

    def log_message(self, *args):
        pass


second = http.server.HTTPServer(("127.0.0.1", port2), Record)
threading.Thread(target=second.serve_forever, daemon=True).start()
print("bereit", flush=True)
http.server.HTTPServer(("127.0.0.1", port1), Redirect).serve_forever()
