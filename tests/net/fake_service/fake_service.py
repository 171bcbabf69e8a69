#!/usr/bin/env python3
"""A local stand-in for the services the program talks to, for tests.

An HTTP/1.1 server on 127.0.0.1 (standard library only) that answers like
the App Store search service, the version-history service and the artwork
host, and that can misbehave on request. It logs every request it reads.

    fake_service.py --port-file FILE --log FILE

The port it listens on is written to the port file once it accepts
connections. Each log record is "REQUEST <n>\\n", then the n bytes of the
request exactly as received (request line, header lines in their order,
blank line, body), then "\\n".

Routes (query values are percent-encoded UTF-8):

  /search?term=K&country=cn&entity=software&explicit=no&limit=50
  /search?term=K&country=cn&entity=software&limit=200
      Any other query shape is answered 400. The keyword picks the answer:
      "empty" no apps; "error500" a 500 page; "emptybody" an empty 200;
      "wrongshape" an object without "results"; "resultsobject" a "results"
      that is an object; "cutanswer" the 50-app answer cut off in its
      middle (the connection closes); "slowanswer" the 50-app answer in
      2 KB pieces 50 ms apart; "heldicons" 50 apps whose artwork is held
      (below); "neveranswers" no answer at all (the request is read and
      left unanswered); "busy403" and "busy429" the 50 apps with that
      status (a service turning a busy client away), "busy429wait" with
      "Retry-After: 30", "busy429date" with a Retry-After date 600 s ahead;
      a keyword starting "own" apps named after it; anything else 50 apps
      (12 free) or 200 apps (50 free).
      See search_answers.py. While the hold "search" is on, the first half
      of an answer is sent at once and the rest once it is released.
  /lookup?id=N&country=cn&entity=software
      The one app of the search answers whose trackId is N (the first 200),
      or no app; any other query shape is answered 400.
  /v1/apple_apps/<id>/
      "versions" of the app (see search_answers.py); id 500 is answered
      with a 500 page, id 404 with 404, id 1 with an object without
      "versions", id 2 with no versions,
      id 3 never (the request is read and left unanswered), id 4 with an
      answer cut off in its middle, id 6 with versions without dates, id 7
      with versions whose dates are none, ids 403 and 429 with their
      versions and that status, id 4291 the same as 429 with "Retry-After:
      30". While the hold "history" is on,
      the answer waits until it is released.
  /artwork/<id>/source/<W>x<H>bb.<jpg|gif|bmp>
      A small real image for 32x32bb, 404 for any other size. While the
      hold "artwork" is on, the answer waits until it is released.
  /artwork/<id>/held/<W>x<H>bb.bmp
      A 32 x 32 BMP of one colour, pure red (255, 0, 0), answered only once
      the hold "held" is released (it starts on), or after 60 s.
  /hold/<name>, /release/<name>
      Put a hold on, or release it; 204. A held answer waits at most 60 s.
  /echo[?challenge=server|proxy]
      200 whose body is the request exactly as received. With a challenge
      it first asks for Basic credentials (401 with WWW-Authenticate, or 407
      with Proxy-Authenticate) until the request carries Authorization, or
      Proxy-Authorization.
  /status/<code>
      That status with a short text body.
  /respond?status=S&header=LINE&header=LINE&body=TEXT|bodyhex=HEX|size=N
           &length=N&nolength=1&cut=M&close=1
      A hand-made answer: the header lines are written exactly as given
      (any spelling, any name); the body is TEXT as UTF-8, the bytes HEX
      stands for, or N pattern bytes; Content-Length is the body's length unless `length` overrides
      it or `nolength` leaves it out (then the connection closes after the
      body); `cut` sends only the first M body bytes and closes.
  /slow?size=N&piece=K&delay=MS
      N pattern bytes in K-byte pieces, MS milliseconds apart.
  /chunked?size=N&chunk=K
      N pattern bytes in chunks of K bytes (Transfer-Encoding: chunked),
      all sent at once.
  /hang
      Reads the request and never answers.
  /stall?size=N&sent=M
      Announces N pattern bytes, sends M of them, then sends nothing more.
  /file/<name>?size=N&range=honour|ignore|wrongstart
      A resource of N pattern bytes. "honour" answers "Range: bytes=S-"
      with 206 and Content-Range (416 when S >= N); "ignore" always answers
      200 with the whole body; "wrongstart" answers 206 for a range that
      starts 100 bytes before the one asked for.
  /flaky/<token>?size=N&first=S
      The first request for a token gets N pattern bytes (any range is
      ignored), or with `first` the status S and "Content-Range: bytes */N"
      (416 says the range asked cannot be served); every later one has its
      connection closed unanswered.
  /trickleheaders?delay=MS
      A status line, then a header line that never ends: one byte every MS
      milliseconds, until the client has gone.
  /trickling
      200 whose body is the number of /trickleheaders answers still
      trickling (their clients have not gone yet), in decimal.
  /redirectloop/<n>?delay=MS
      After MS milliseconds a 302 to /redirectloop/<n+1> with the same query.
  /endless?piece=K
      A 200 without Content-Length whose body never ends: K pattern bytes
      at a time.

Pattern bytes: byte i of a pattern body is i % 251.

A request whose target is an absolute address (as sent to a proxy) is
served by its path.

A connection that starts with a TLS handshake (as an https client sends it)
is logged with what arrived first, then closed unanswered.
"""

import argparse
import email.utils
import os
import re
import socketserver
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import search_answers  # noqa: E402

IMAGE_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "images")
IMAGE_TYPES = {"jpg": "image/jpeg", "gif": "image/gif", "bmp": "image/bmp"}

REASONS = {
    200: "OK", 204: "No Content", 206: "Partial Content", 301: "Moved Permanently",
    302: "Found", 303: "See Other", 304: "Not Modified", 307: "Temporary Redirect",
    400: "Bad Request", 401: "Unauthorized", 403: "Forbidden", 404: "Not Found",
    407: "Proxy Authentication Required", 416: "Range Not Satisfiable",
    429: "Too Many Requests",
    500: "Internal Server Error", 502: "Bad Gateway", 503: "Service Unavailable",
}

SEARCH_QUERY = re.compile(
    r"^term=([^&]*)&country=cn&entity=software&(?:explicit=no&limit=(50)|limit=(200))$")
LOOKUP_QUERY = re.compile(r"^id=(\d+)&country=cn&entity=software$")
HISTORY_PATH = re.compile(r"^/v1/apple_apps/([^/]+)/$")
ARTWORK_PATH = re.compile(r"^/artwork/\d+/source/(\d+x\d+)bb\.(jpg|gif|bmp)$")
HELD_ARTWORK_PATH = re.compile(r"^/artwork/\d+/held/(\d+x\d+)bb\.bmp$")
HOLD_PATH = re.compile(r"^/(hold|release)/(\w+)$")
# How long a held answer waits at most.
HOLD_LIMIT = 60
FILE_PATH = re.compile(r"^/file/[\w.-]+$")
RANGE_HEADER = re.compile(r"^bytes=(\d+)-$")

stopping = threading.Event()


def solid_bmp(width, height, red, green, blue):
    """A 24-bit BMP of one colour."""
    row = bytes((blue, green, red)) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = b"BM" + (54 + len(pixels)).to_bytes(4, "little") + b"\0\0\0\0" + \
        (54).to_bytes(4, "little")
    info = (40).to_bytes(4, "little") + width.to_bytes(4, "little") + \
        height.to_bytes(4, "little") + (1).to_bytes(2, "little") + (24).to_bytes(2, "little") + \
        b"\0" * 4 + len(pixels).to_bytes(4, "little") + b"\0" * 16
    return header + info + pixels


def pattern_bytes(start, count):
    return bytes((i % 251) for i in range(start, start + count))


class Request:
    def __init__(self, method, target, headers, body, raw):
        self.method = method
        self.target = target
        self.headers = headers
        self.body = body
        self.raw = raw
        if target.startswith("http://") or target.startswith("https://"):
            parts = urllib.parse.urlsplit(target)
            target = parts.path + ("?" + parts.query if parts.query else "")
        self.path, _, self.query = target.partition("?")
        self.params = urllib.parse.parse_qs(self.query, keep_blank_values=True)

    def header(self, name):
        for key, value in self.headers:
            if key.lower() == name.lower():
                return value
        return None

    def param(self, name, default=None):
        values = self.params.get(name)
        return values[0] if values else default

    def int_param(self, name, default=0):
        return int(self.param(name, str(default)))


class Response:
    def __init__(self, status=200, body=b"", content_type="text/plain; charset=utf-8"):
        self.status = status
        self.lines = ["Content-Type: " + content_type] if content_type else []
        self.body = body
        self.length = len(body)  # None leaves Content-Length out
        self.send_bytes = None  # send only this many body bytes, then close
        self.close = False
        self.pieces = None  # (piece size, delay in seconds)
        self.chunk = None  # chunked transfer encoding with chunks of this size
        self.stall = False  # after the body bytes, send nothing more
        self.held_at = None  # (hold name, body bytes sent before waiting for it)


def read_request(stream):
    line = stream.readline(65537)
    while line in (b"\r\n", b"\n"):
        line = stream.readline(65537)
    if not line:
        return None
    raw = bytearray(line)
    headers = []
    while True:
        header_line = stream.readline(65537)
        if not header_line:
            return None
        raw += header_line
        if header_line in (b"\r\n", b"\n"):
            break
        name, _, value = header_line.decode("latin-1").partition(":")
        headers.append((name.strip(), value.strip()))
    parts = line.decode("latin-1").split()
    if len(parts) != 3:
        return None
    request = Request(parts[0], parts[1], headers, b"", bytes(raw))
    length = int(request.header("Content-Length") or 0)
    if length:
        request.body = stream.read(length)
        request.raw += request.body
    return request


TLS_HANDSHAKE = 0x16


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        first = self.rfile.peek(1)[:1]
        if first and first[0] == TLS_HANDSHAKE:
            self.server.log(self.rfile.read1(65536))
            return
        while not stopping.is_set():
            request = read_request(self.rfile)
            if request is None:
                return
            self.server.log(request.raw)
            response = route(request, self.server)
            if response is None:
                return
            if response == "hang":
                stopping.wait(600)
                return
            if response == "trickle-headers":
                self.trickle_headers(request.int_param("delay", 100) / 1000.0)
                return
            if response == "endless":
                self.endless(max(1, request.int_param("piece", 8192)))
                return
            keep_open = self.send(response)
            if not keep_open or (request.header("Connection") or "").lower() == "close":
                return

    def trickle_headers(self, delay):
        self.server.count_trickle(1)
        try:
            self.wfile.write(b"HTTP/1.1 200 OK\r\nX-Trickle: ")
            while not stopping.wait(delay):
                self.wfile.write(b"x")
                self.wfile.flush()
        except OSError:
            pass
        finally:
            self.server.count_trickle(-1)

    def endless(self, piece):
        try:
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                             b"Connection: close\r\n\r\n")
            body = pattern_bytes(0, piece)
            while not stopping.is_set():
                self.wfile.write(body)
                self.wfile.flush()
        except OSError:
            pass

    def send(self, response):
        reason = REASONS.get(response.status, "Status")
        lines = ["HTTP/1.1 %d %s" % (response.status, reason)] + response.lines
        if response.chunk:
            lines.append("Transfer-Encoding: chunked")
        elif response.length is not None:
            lines.append("Content-Length: %d" % response.length)
        closing = response.close or response.length is None or response.send_bytes is not None
        lines.append("Connection: " + ("close" if closing else "keep-alive"))
        head = ("\r\n".join(lines) + "\r\n\r\n").encode("utf-8")
        body = response.body
        if response.send_bytes is not None:
            body = body[:response.send_bytes]
        if response.chunk:
            body = b"".join(b"%x\r\n" % len(body[at:at + response.chunk]) +
                            body[at:at + response.chunk] + b"\r\n"
                            for at in range(0, len(body), response.chunk)) + b"0\r\n\r\n"
        try:
            if response.held_at:
                name, at = response.held_at
                self.wfile.write(head + body[:at])
                self.wfile.flush()
                self.server.wait_for_release(name)
                self.wfile.write(body[at:])
                self.wfile.flush()
            elif response.pieces:
                size, delay = response.pieces
                self.wfile.write(head)
                self.wfile.flush()
                for at in range(0, len(body), size):
                    time.sleep(delay)
                    self.wfile.write(body[at:at + size])
                    self.wfile.flush()
            else:
                self.wfile.write(head + body)
                self.wfile.flush()
            if response.stall:
                stopping.wait(600)
                return False
        except OSError:
            return False
        return not closing


def route(request, server):
    path = request.path
    if path == "/search":
        return search(request, server)
    if path == "/lookup":
        return lookup(request, server)
    match = HISTORY_PATH.match(path)
    if match:
        server.wait_for_release("history")
        return history(match.group(1))
    match = ARTWORK_PATH.match(path)
    if match:
        server.wait_for_release("artwork")
        return artwork(match.group(1), match.group(2))
    match = HELD_ARTWORK_PATH.match(path)
    if match:
        server.wait_for_release("held")
        if match.group(1) != "32x32":
            return Response(404, b"<html><body>Not Found</body></html>", "text/html")
        return Response(200, solid_bmp(32, 32, 255, 0, 0), "image/bmp")
    match = HOLD_PATH.match(path)
    if match:
        server.set_hold(match.group(2), match.group(1) == "hold")
        return Response(204, b"", None)
    if path == "/echo":
        return echo(request)
    if path.startswith("/status/"):
        code = int(path[len("/status/"):])
        return Response(code, ("status %d" % code).encode())
    if path == "/respond":
        return respond(request)
    if path == "/slow":
        response = Response(200, pattern_bytes(0, request.int_param("size")),
                            "application/octet-stream")
        response.pieces = (max(1, request.int_param("piece", 1)),
                           request.int_param("delay", 10) / 1000.0)
        return response
    if path == "/chunked":
        response = Response(200, pattern_bytes(0, request.int_param("size")),
                            "application/octet-stream")
        response.chunk = max(1, request.int_param("chunk", 1))
        return response
    if path == "/hang":
        return "hang"
    if path == "/stall":
        response = Response(200, pattern_bytes(0, request.int_param("size")),
                            "application/octet-stream")
        response.send_bytes = request.int_param("sent")
        response.stall = True
        return response
    if FILE_PATH.match(path):
        return file_resource(request)
    if path == "/trickleheaders":
        return "trickle-headers"
    if path == "/trickling":
        return Response(200, b"%d" % server.trickling())
    if path.startswith("/redirectloop/"):
        hop = int(path[len("/redirectloop/"):] or 0)
        time.sleep(request.int_param("delay", 0) / 1000.0)
        response = Response(302, b"", None)
        response.lines = ["Location: /redirectloop/%d?%s" % (hop + 1, request.query)]
        return response
    if path == "/endless":
        return "endless"
    if path.startswith("/flaky/"):
        if not server.first_time(path):
            return None
        if "first" in request.params:
            response = Response(request.int_param("first"), b"", None)
            response.lines = ["Content-Range: bytes */%d" % request.int_param("size")]
            return response
        return Response(200, pattern_bytes(0, request.int_param("size")), "application/octet-stream")
    return Response(404, b"not found")


def lookup(request, server):
    match = LOOKUP_QUERY.match(request.query)
    if not match:
        return Response(400, b'{"errorMessage":"Invalid query"}', "text/javascript; charset=utf-8")
    body = search_answers.lookup_answer(match.group(1), server.base_address())
    return Response(200, body, "text/javascript; charset=utf-8")


def search(request, server):
    match = SEARCH_QUERY.match(request.query)
    if not match:
        return Response(400, b'{"errorMessage":"Invalid query"}', "text/javascript; charset=utf-8")
    keyword = urllib.parse.unquote(match.group(1), encoding="utf-8")
    if keyword == "neveranswers":
        return "hang"
    limit = int(match.group(2) or match.group(3))
    status, body = search_answers.search_answer(keyword, limit, server.base_address())
    content_type = "text/javascript; charset=utf-8" if status == 200 else "text/html"
    response = Response(status, body, content_type)
    busy = BUSY_SEARCHES.get(keyword)
    if busy:
        response = busy_response(busy[0], busy[1], body)
    if keyword == "cutanswer":
        response.send_bytes = len(body) // 2
    if keyword == "slowanswer":
        response.pieces = (2048, 0.05)
    if server.is_held("search"):
        response.held_at = ("search", len(body) // 2)
    return response


# Searches and histories a busy service turns away: (status, Retry-After).
# The bodies are good answers, which a client must not take for one.
BUSY_SEARCHES = {
    "busy403": (403, None),
    "busy429": (429, None),
    "busy429wait": (429, "30"),
    "busy429date": (429, "date+600"),
}
BUSY_HISTORIES = {"403": (403, None), "429": (429, None), "4291": (429, "30")}


def busy_response(status, retry_after, body):
    response = Response(status, body, "application/json")
    if retry_after == "date+600":
        retry_after = email.utils.formatdate(time.time() + 600, usegmt=True)
    if retry_after:
        response.lines.append("Retry-After: " + retry_after)
    return response


def history(app_id):
    if app_id == "3":
        return "hang"
    status, body = search_answers.history_answer(app_id)
    busy = BUSY_HISTORIES.get(app_id)
    if busy:
        return busy_response(busy[0], busy[1], body)
    response = Response(status, body, "application/json")
    if app_id == "4":
        response.send_bytes = len(body) // 2
    return response


def artwork(size, extension):
    if size != "32x32":
        return Response(404, b"<html><body>Not Found</body></html>", "text/html")
    with open(os.path.join(IMAGE_FOLDER, "icon." + extension), "rb") as image:
        return Response(200, image.read(), IMAGE_TYPES[extension])


CHALLENGES = {
    "server": (401, "Authorization", "WWW-Authenticate"),
    "proxy": (407, "Proxy-Authorization", "Proxy-Authenticate"),
}


def echo(request):
    challenge = CHALLENGES.get(request.param("challenge"))
    if challenge and not request.header(challenge[1]):
        status, _, asking = challenge
        response = Response(status, b"credentials needed")
        response.lines.append('%s: Basic realm="fake"' % asking)
        return response
    return Response(200, request.raw)


def respond(request):
    response = Response(request.int_param("status", 200), content_type=None)
    response.lines = request.params.get("header", [])
    if "size" in request.params:
        response.body = pattern_bytes(0, request.int_param("size"))
    elif "bodyhex" in request.params:
        response.body = bytes.fromhex(request.param("bodyhex"))
    else:
        response.body = request.param("body", "").encode("utf-8")
    response.length = len(response.body)
    if "length" in request.params:
        response.length = request.int_param("length")
        response.close = True
    if request.param("nolength"):
        response.length = None
    if "cut" in request.params:
        response.send_bytes = request.int_param("cut")
    if request.param("close"):
        response.close = True
    return response


def file_resource(request):
    size = request.int_param("size")
    mode = request.param("range", "honour")
    asked = RANGE_HEADER.match(request.header("Range") or "")
    if not asked or mode == "ignore":
        return Response(200, pattern_bytes(0, size), "application/octet-stream")
    start = int(asked.group(1))
    if mode == "wrongstart":
        start = max(0, start - 100)
    if start >= size:
        response = Response(416, b"", None)
        response.lines = ["Content-Range: bytes */%d" % size]
        return response
    response = Response(206, pattern_bytes(start, size - start), "application/octet-stream")
    response.lines.append("Content-Range: bytes %d-%d/%d" % (start, size - 1, size))
    return response


class Server(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, log_path):
        super().__init__(("127.0.0.1", 0), Handler)
        self.log_lock = threading.Lock()
        self.log_path = log_path
        self.seen_lock = threading.Lock()
        self.seen = set()
        self.holds_lock = threading.Lock()
        # name -> Event, set while the hold is released
        self.holds = {"held": threading.Event()}
        self.trickles_lock = threading.Lock()
        self.trickles = 0

    def hold_event(self, name):
        with self.holds_lock:
            if name not in self.holds:
                self.holds[name] = threading.Event()
                self.holds[name].set()
            return self.holds[name]

    def set_hold(self, name, on):
        event = self.hold_event(name)
        if on:
            event.clear()
        else:
            event.set()

    def is_held(self, name):
        return not self.hold_event(name).is_set()

    def wait_for_release(self, name):
        event = self.hold_event(name)
        if not event.is_set():
            event.wait(HOLD_LIMIT)

    def count_trickle(self, change):
        with self.trickles_lock:
            self.trickles += change

    def trickling(self):
        with self.trickles_lock:
            return self.trickles

    def first_time(self, key):
        with self.seen_lock:
            if key in self.seen:
                return False
            self.seen.add(key)
            return True

    def base_address(self):
        return "http://127.0.0.1:%d" % self.server_address[1]

    def log(self, raw):
        with self.log_lock, open(self.log_path, "ab") as log:
            log.write(b"REQUEST %d\n" % len(raw) + raw + b"\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    arguments = parser.parse_args()
    open(arguments.log, "wb").close()
    server = Server(arguments.log)
    partial = arguments.port_file + ".part"
    with open(partial, "w") as port_file:
        port_file.write("%d\n" % server.server_address[1])
    os.replace(partial, arguments.port_file)
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        stopping.set()
        server.server_close()


if __name__ == "__main__":
    main()
