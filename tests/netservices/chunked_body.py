"""A chunked HTTP/1.1 answer for the loopback peers: hostile or slow bodies."""
import time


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
