#!/usr/bin/python3
"""Loopback NAS web peer for the NAS client tests.

Usage: nas_peer.py LOGFILE PASSWORD

Answers on 127.0.0.1 as a Synology DSM and a QNAP QTS box do, under any base path:
  .../webapi/auth.cgi      SYNO.API.Auth login: account "admin" and PASSWORD give sid "dsm-sid-7",
                           anything else {"success":false,"error":{"code":400}}
  .../webapi/entry.cgi     SYNO.Storage.CGI load_info with _sid "dsm-sid-7": three disks
  .../cgi-bin/authLogin.cgi  QTS login (XML, CDATA as the firmware writes it); user "admin" and
                           PASSWORD pass with authSid "qts-sid-9"; any other pair is refused
                           while asking for two-step verification (need_2sv 1)
  .../cgi-bin/qpkg/SystemPortStatus/api/disk/disk_list      disk list, only under a base path holding "newfw"
  .../cgi-bin/qpkg/SystemPortStatus/cgi/disk/disk_list.cgi  disk list, only under "oldfw"
A base path holding "err500" answers 500, one holding "hang" never answers. One holding
"sized-N" answers every request with a successful Synology login of exactly N bytes (padded
with blanks, Content-Length); one holding "endless" with the same login as a chunked body
of 64 MiB of blanks first; one holding "endless-head" with header lines for ever (one every
50 ms under "slow-head").
Each request is appended to LOGFILE as one JSON line {"path", "query": [[k, v], ...], "agent"}
before it is answered, and {"closed": path} once the client has left an endless head.
Prints "PORT <port>" once listening.
"""
import json
import re
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit

from chunked_body import send_chunked, send_endless_header_lines

logfile, password = sys.argv[1:3]
lock = threading.Lock()

SYNO_DISKS = {"success": True, "data": {"disks": [
    {"id": "sata1", "name": "WD Red 4TB", "status": "normal", "temp": 35},
    {"slot": "sata2", "model": "ST4000VN008", "status": "", "temp": 250, "temperature": 41},
    {"id": 3, "slot": "sata3", "vendor": "HGST", "status": "crashed", "temp": -51},
    {"id": "sata4", "name": "IronWolf", "status": "VERIFIED", "temp": 40},
]}}

QNAP_DISKS = {"data": [
    {"hd_no": "1", "hd_model": "WD40EFRX", "health": "", "hd_status": "WARNING", "temp": 38},
    {"id": "2", "model": "ST4000VN", "health": "Good", "temp": 300},
]}

QTS_OK = ('<?xml version="1.0" encoding="UTF-8" ?>\n<QDocRoot version="1.0">'
          '<doQuick><![CDATA[]]></doQuick><is_booting><![CDATA[0]]></is_booting>'
          '<authPassed><![CDATA[1]]></authPassed><authSid><![CDATA[qts-sid-9]]></authSid>'
          '<isAdmin><![CDATA[1]]></isAdmin><username><![CDATA[admin]]></username></QDocRoot>')
QTS_2SV = ('<?xml version="1.0" encoding="UTF-8" ?>\n<QDocRoot version="1.0">'
           '<authPassed>0</authPassed><need_2sv>1</need_2sv><lost_phone>"1"</lost_phone></QDocRoot>')


def log(entry):
    with lock, open(logfile, "a") as f:
        f.write(json.dumps(entry) + "\n")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, ctype="application/json"):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        url = urlsplit(self.path)
        query = parse_qsl(url.query, keep_blank_values=True)
        log({"path": url.path, "query": query, "agent": self.headers.get("User-Agent")})
        q = dict(query)
        path = url.path
        if "hang" in path:
            threading.Event().wait(120)
            return
        if "endless-head" in path or "slow-head" in path:
            return send_endless_header_lines(self, lambda: log({"closed": path}), 0.05 if "slow-head" in path else 0)
        sized = re.search(r"sized-(\d+)", path)
        if sized:
            login = json.dumps({"success": True, "data": {"sid": "dsm-sid-7"}}).encode()
            return self.send(200, b"{" + b" " * (int(sized.group(1)) - len(login)) + login[1:])
        if "endless" in path:
            return send_chunked(self, [b"{"] + [b" " * 65536] * 1024 + [b'"success":true,"data":{"sid":"dsm-sid-7"}}'])
        if "err500" in path:
            return self.send(500, "internal failure", "text/plain")
        if path.endswith("/webapi/auth.cgi"):
            if q.get("account") == "admin" and q.get("passwd") == password:
                return self.send(200, json.dumps({"success": True, "data": {"sid": "dsm-sid-7"}}))
            return self.send(200, json.dumps({"success": False, "error": {"code": 400}}))
        if path.endswith("/webapi/entry.cgi"):
            if q.get("_sid") == "dsm-sid-7" and q.get("api") == "SYNO.Storage.CGI":
                return self.send(200, json.dumps(SYNO_DISKS))
            return self.send(200, json.dumps({"success": False, "error": {"code": 119}}))
        if path.endswith("/cgi-bin/authLogin.cgi"):
            ok = q.get("user") == "admin" and q.get("pwd") == password
            return self.send(200, QTS_OK if ok else QTS_2SV, "text/xml")
        if path.endswith("/api/disk/disk_list") and "newfw" in path and q.get("sid") == "qts-sid-9":
            return self.send(200, json.dumps(QNAP_DISKS))
        if path.endswith("/cgi/disk/disk_list.cgi") and "oldfw" in path and q.get("sid") == "qts-sid-9":
            return self.send(200, json.dumps(QNAP_DISKS))
        self.send(404, "not found", "text/plain")


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
