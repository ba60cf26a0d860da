#!/usr/bin/python3
"""Loopback SMTP server for the e-mail tests (aiosmtpd).

Usage: smtp_server.py CERT KEY OUTDIR USER PASSWORD

Listens on 127.0.0.1 twice: a plain port offering STARTTLS and an implicit-TLS port.
Also tries the submission port 587 (STARTTLS, AUTH only after it), on 127.0.0.1 or,
when another test run holds that one, on another loopback address; binding it needs
root. AUTH LOGIN accepts only USER/PASSWORD. Every accepted message is written to
OUTDIR/msg-N.json: the envelope, the content in base64, whether TLS and AUTH were
used, and the message as Python's own MIME parser reads it (headers, decoded leaf parts).
Prints "PORTS <starttls-port> <implicit-tls-port> <submission-host|-> <587|0>" once all listen.
"""
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

cert, key, outdir, user, password = sys.argv[1:6]
# The tests provoke failed handshakes on purpose; their outcome is checked on the client side.
logging.getLogger("mail.log").setLevel(logging.CRITICAL)
warnings.simplefilter("ignore", DeprecationWarning)
counter = 0


def encrypted(server):
    return server._tls_protocol is not None or server.transport.get_extra_info("ssl_object") is not None


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (mechanism == "LOGIN" and isinstance(auth_data, LoginPassword)
          and auth_data.login == user.encode() and auth_data.password == password.encode())
    session.auth_over_tls = encrypted(server)
    return AuthResult(success=ok, handled=False, auth_data=auth_data)


class Recorder:
    async def handle_DATA(self, server, session, envelope):
        global counter
        counter += 1
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "content": base64.b64encode(envelope.content).decode(),
            "tls": encrypted(server),
            "auth_login": (session.auth_data.login.decode() if session.authenticated else None),
            "auth_over_tls": getattr(session, "auth_over_tls", None),
        }
        message = email.message_from_bytes(envelope.content, policy=email.policy.compat32)
        record["headers"] = [[name, str(value)] for name, value in message.items()]
        record["parts"] = [{
            "type": part.get_content_type(),
            "filename": part.get_filename(),
            "transfer": part.get("Content-Transfer-Encoding"),
            "payload": base64.b64encode(part.get_payload(decode=True) or b"").decode(),
        } for part in message.walk() if not part.is_multipart()]
        path = os.path.join(outdir, "msg-%d.json" % counter)
        with open(path + ".tmp", "w") as f:
            json.dump(record, f)
        os.rename(path + ".tmp", path)
        return "250 OK queued"


async def main():
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    loop = asyncio.get_running_loop()
    handler = Recorder()
    starttls = await loop.create_server(
        lambda: SMTP(handler, tls_context=context, require_starttls=False, auth_require_tls=False,
                     authenticator=authenticator), "127.0.0.1", 0)
    implicit = await loop.create_server(
        lambda: SMTP(handler, auth_require_tls=False, authenticator=authenticator),
        "127.0.0.1", 0, ssl=context)
    submission_host, submission_port = "-", 0
    for host in ["127.0.0.1"] + ["127.0.58.%d" % n for n in range(7, 15)]:
        try:
            await loop.create_server(
                lambda: SMTP(handler, tls_context=context, require_starttls=True, auth_require_tls=True,
                             authenticator=authenticator), host, 587)
            submission_host, submission_port = host, 587
            break
        except PermissionError:
            break
        except OSError:
            continue
    print("PORTS %d %d %s %d" % (starttls.sockets[0].getsockname()[1], implicit.sockets[0].getsockname()[1],
                                 submission_host, submission_port), flush=True)
    await asyncio.Event().wait()


asyncio.run(main())
