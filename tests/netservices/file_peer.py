#!/usr/bin/python3
"""Loopback HTTPS file server for the update-check tests.

Usage: file_peer.py LOGFILE ROOT CERT KEY

Serves the files under ROOT over TLS on 127.0.0.1 (404 for missing ones); a path
holding "hang" is never answered. Each request is appended to LOGFILE as one JSON
line {"path", "agent"} before it is answered. Prints "PORT <port>" once listening.
"""
import json
import ssl
import sys
import threading
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

logfile, root, cert, key = sys.argv[1:5]


class Handler(SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(logfile, "a") as f:
            f.write(json.dumps({"path": self.path, "agent": self.headers.get("User-Agent")}) + "\n")
        if "hang" in self.path:
            threading.Event().wait(120)
            return
        super().do_GET()


server = ThreadingHTTPServer(("127.0.0.1", 0), partial(Handler, directory=root))
server.daemon_threads = True
context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
