"""Hostile or slow HTTP/1.1 answers for the loopback peers: chunked bodies and endless heads."""
import time

HEADER_LINE = b"X-H: " + b"a" * 1000 + b"\r\n"


def send_chunked(handler, pieces, pause=0):
    """Answers 200 with the pieces as chunks, pause seconds after each; stops when the client leaves."""
    handler.send_response(200)
    handler.send_header("Content-Type", "application/json")
    handler.send_header("Transfer-Encoding", "chunked")
    handler.end_headers()
    try:
        for piece in pieces:
            handler.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            handler.wfile.flush()
            if pause:
                time.sleep(pause)
        handler.wfile.write(b"0\r\n\r\n")
    except OSError:
        pass
    handler.close_connection = True


def send_endless_header_lines(handler, log_closed, pause=0):
    """Answers "HTTP/1.1 200 OK" and then header lines "X-H: <1,000 x a>" for ever, one
    every pause seconds (as fast as the client reads without), until the client closes
    the connection; then calls log_closed()."""
    try:
        handler.wfile.write(b"HTTP/1.1 200 OK\r\n")
        while True:
            handler.wfile.write(HEADER_LINE if pause else HEADER_LINE * 64)
            handler.wfile.flush()
            if pause:
                time.sleep(pause)
    except OSError:
        log_closed()
    handler.close_connection = True
