#!/usr/bin/python3
"""Loopback HTTPS file server for the update-check tests.

Usage: file_peer.py LOGFILE ROOT CERT KEY

Serves the files under ROOT over TLS on 127.0.0.1 (404 for missing ones); a path
holding "hang" is never answered. A path holding "trickle" answers a valid manifest in
chunks of one byte every 100 ms (about 6 s in all); one holding "flood" answers a
chunked body of 256 MiB as fast as the client reads, ending as a valid manifest; one
holding "endless-head" answers header lines for ever (one every 50 ms under
"slow-head"). "/redirect?to=URL" answers 302 to URL. Each request is appended to LOGFILE as one JSON line {"path", "agent"}
before it is answered, and {"closed": path} once the client has left an endless head.
Prints "PORT <port>" once listening.
"""
import json
import ssl
import sys
import threading
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote

from chunked_body import send_chunked, send_endless_header_lines

logfile, root, cert, key = sys.argv[1:5]
lock = threading.Lock()


def log(entry):
    with lock, open(logfile, "a") as f:
        f.write(json.dumps(entry) + "\n")


TRICKLED = b'{"version":"9.9.9"' + b" " * 40 + b"}"


class Handler(SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        log({"path": self.path, "agent": self.headers.get("User-Agent")})
        if "hang" in self.path:
            threading.Event().wait(120)
            return
        if self.path.startswith("/redirect?to="):
            self.send_response(302)
            self.send_header("Location", unquote(self.path[len("/redirect?to="):]))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if "endless-head" in self.path or "slow-head" in self.path:
            path = self.path
            send_endless_header_lines(self, lambda: log({"closed": path}), 0.05 if "slow-head" in path else 0)
            return
        if "trickle" in self.path:
            send_chunked(self, (TRICKLED[i:i + 1] for i in range(len(TRICKLED))), pause=0.1)
            return
        if "flood" in self.path:
            block = b" " * 65536
            send_chunked(self, [b"{"] + [block] * 4096 + [b'"version":"9.9.9"}'])
            return
        super().do_GET()


server = ThreadingHTTPServer(("127.0.0.1", 0), partial(Handler, directory=root))
server.daemon_threads = True
context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
