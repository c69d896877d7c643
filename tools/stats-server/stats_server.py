#!/usr/bin/env python3
"""A local statistics service for the module's reporter.

Accepts the multipart uploads of the statistics script, answers with the reply
envelope the client reads ("|" user id "~" token "|" payload; a new user id when
the request carries uid 0) and keeps every request it receives in the folder as
one file per request: request-NNNN.body (the raw body) and, when the request has
one, request-NNNN.dat (the percent-decoded "dat" part). Fault modes let tests
see how the client copes.

With --files DIR it also answers the other scripts of the service from files
the caller put there: the payload of "alert_1_1.php" is DIR/alerts.xml, that of
"download_1_0.php" the file DIR/<f> named by the request's "f" part (a plain
file name; anything else gets an empty payload), and that of any other script
NAME.php the file DIR/NAME.txt (empty when missing).

Prints "PORT <port> PID <pid>" on its first line once it listens.
"""
import argparse
import http.server
import os
import re
import sys
import threading
import time
import urllib.parse

# The shared service code lives one folder up; no bytecode is left in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import local_service  # noqa: E402

BOUNDARY = b"--7d5115d0e18"
FIRST_USER_ID = 1000
NEXT_USER_ID_FILE = "next-user-id"
REQUEST_FILE = re.compile(r"^request-(\d+)\.body$")
MODES = ("ok", "slow", "close", "chunked", "404", "500", "garbage")


def parse_parts(body):
    """The multipart parts of a request body as a dict name -> bytes."""
    parts = {}
    for chunk in body.split(b"\r\n" + BOUNDARY):
        head, sep, value = chunk.partition(b"\r\n\r\n")
        if not sep:
            continue
        match = re.search(rb'name="([^"]*)"', head)
        if match:
            parts[match.group(1).decode("latin-1")] = value
    return parts


class Service:
    def __init__(self, folder, mode, delay, files=None):
        self.files = files
        self.folder = folder
        self.mode = mode
        self.delay = delay
        self.count = last_request_number(folder)
        self.next_uid = stored_next_user_id(folder)
        self.lock = threading.Lock()
        self.last_request = time.monotonic()

    def store(self, body):
        with self.lock:
            self.count += 1
            n = self.count
            self.last_request = time.monotonic()
        name = os.path.join(self.folder, "request-%04d" % n)
        parts = parse_parts(body)
        if "dat" in parts:
            local_service.write_file(name + ".dat", urllib.parse.unquote_to_bytes(parts["dat"].decode("latin-1")))
        local_service.write_file(name + ".body", body)
        return parts

    def user_id(self, parts):
        try:
            uid = int(parts.get("uid", b"0").decode("latin-1") or "0")
        except ValueError:
            uid = 0
        if uid > 0:
            return uid
        with self.lock:
            uid = self.next_uid
            self.next_uid += 1
            # Kept before the id leaves, so that a restart never hands it out again.
            local_service.write_file(os.path.join(self.folder, NEXT_USER_ID_FILE), b"%d\n" % self.next_uid)
        return uid


def last_request_number(folder):
    """The highest NNNN of the request-NNNN.body files in the folder (0 for none)."""
    numbers = [int(m.group(1)) for m in map(REQUEST_FILE.match, os.listdir(folder)) if m]
    return max(numbers, default=0)


def stored_next_user_id(folder):
    """The next user id the folder's earlier runs left, else the first one."""
    try:
        with open(os.path.join(folder, NEXT_USER_ID_FILE), "rb") as f:
            return max(int(f.read().strip() or b"0"), FIRST_USER_ID)
    except (OSError, ValueError):
        return FIRST_USER_ID


def script_payload(service, script, parts):
    """The payload of a script other than the statistics one, from the files folder."""
    folder = service.files
    if script == "alert_1_1.php":
        name = "alerts.xml"
    elif script == "download_1_0.php":
        name = urllib.parse.unquote(parts.get("f", b"").decode("latin-1"))
        # Only plain names inside the folder are served.
        if not name or name != os.path.basename(name) or name in (".", ".."):
            return b""
    else:
        name = os.path.splitext(script)[0] + ".txt"
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        return b""
    with open(path, "rb") as f:
        return f.read()


def make_handler(service):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            pass

        def do_GET(self):
            self.reply_status(404)

        def reply_status(self, code):
            text = b"not here"
            self.send_response(code)
            self.send_header("Content-Length", str(len(text)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(text)
            self.close_connection = True

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0") or "0")
            body = self.rfile.read(length) if length > 0 else b""
            parts = service.store(body)
            mode = service.mode
            self.close_connection = True
            if mode == "close":
                return
            if mode == "garbage":
                self.wfile.write(b"\x00\xffthis is not HTTP\r\n\r\n")
                return
            if mode in ("404", "500"):
                self.reply_status(int(mode))
                return
            if mode == "slow":
                time.sleep(service.delay)
            script = os.path.basename(urllib.parse.urlparse(self.path).path)
            payload = b"OK"
            if service.files and script != "statistics_1_0.php":
                payload = script_payload(service, script, parts)
            reply = b"|%d~stats|" % service.user_id(parts) + payload
            self.send_response(200)
            self.send_header("Connection", "close")
            if mode == "chunked":
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                half = len(reply) // 2
                for piece in (reply[:half], reply[half:]):
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.write(b"0\r\n\r\n")
            else:
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: one the system picks)")
    parser.add_argument("--dir", required=True, help="folder for the received requests (created if missing)")
    parser.add_argument("--mode", choices=MODES, default="ok",
                        help="ok; slow (answer after --delay); close (close without answering); chunked "
                             "(chunked reply); 404 or 500 (that status); garbage (bytes that are not HTTP)")
    parser.add_argument("--delay", type=float, default=2.0, help="seconds before a slow answer")
    parser.add_argument("--files", default=None,
                        help="folder whose files answer the other scripts (alerts, downloads, clients)")
    parser.add_argument("--idle-exit", type=float, default=120.0,
                        help="stop after this many seconds without a request (0: never)")
    args = parser.parse_args()

    os.makedirs(args.dir, exist_ok=True)
    service = Service(args.dir, args.mode, args.delay, args.files)

    server = local_service.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(service))
    local_service.serve(server, lambda: service.last_request, args.idle_exit)


if __name__ == "__main__":
    main()
