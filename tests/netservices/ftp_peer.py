#!/usr/bin/python3
"""Loopback FTP server for the backup upload tests (pyftpdlib).

Usage: ftp_peer.py HOME USER PASSWORD

One account with full rights on HOME, on 127.0.0.1. A file named "refused.bin" is
refused (553), as a server refuses a name or a full quota. Prints "PORT <port>".
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

home, user, password = sys.argv[1:4]
logging.getLogger("pyftpdlib").setLevel(logging.CRITICAL)


class Handler(FTPHandler):
    def ftp_STOR(self, file, mode="w"):
        if file.endswith("/refused.bin"):
            self.respond("553 Refused by policy.")
            return
        return super().ftp_STOR(file, mode)


authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmwMT")
Handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), Handler)
print("PORT %d" % server.address[1], flush=True)
server.serve_forever()
