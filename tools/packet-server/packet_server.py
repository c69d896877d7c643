#!/usr/bin/env python3
"""A local game service for the module's packet-protocol client.

Speaks the packet framing over plain TCP (--transport raw) or as the body of
HTTP POSTs (--transport http). Each request packet's message authentication
code is checked with the seed given (--seed, the same setting the client
reads); a packet that fails the check gets the server error 242. Known request
types get a fixed answer:

  88 (high-score query)  -> 87 with the asked table: 1000 "ann", 900 "bob", and
                            the table's sentinel score with an empty name
  90 (score submission)  -> 80 (empty)
  1  (resources)         -> 1 with, per asked id, the data b"res-<type>-<id>"
  anything else          -> server error 241 with the message "unknown request"

Fault modes: silent (accept, read, never answer), trailing (one byte more
after every payload), close (close without answering). Every connection is
counted; the count is written to --count-file after each one.

Prints "PORT <port> PID <pid>" on its first line once it listens.
"""
import argparse
import http.server
import os
import socketserver
import struct
import sys
import threading
import time

# The shared service code lives one folder up; no bytecode is left in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import local_service  # noqa: E402

MODES = ("ok", "silent", "trailing", "close")
HEADER = 18
INT32_MIN, INT32_MAX = -(2 ** 31), 2 ** 31 - 1


def s32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def simple_hash(seed, key, data, width):
    """One-at-a-time over key then data, on a signed 32-bit state."""
    h = s32(seed)
    for b in bytes(key) + bytes(data):
        sb = b - 256 if b > 127 else b
        h = s32(h + sb)
        h = s32(h + (h << 10))
        h = s32(h ^ (h >> 6))
    h = s32(h + (h << 3))
    h = s32(h ^ (h >> 11))
    h = s32(h + (h << 15))
    if width == 4:
        return h & 0xFFFFFFFF
    u = h & 0xFFFFFFFF
    folded = (u & 0xFFFF) ^ (u >> 16)
    if width == 2:
        return folded
    return (folded & 0xFF) ^ (folded >> 8)


def mac_key(seed, key_text, ids):
    h = simple_hash(seed, key_text, b"", 4)
    h = simple_hash(h, b"", ("%d_%d_%d_%d_%d_%d" % ids).encode(), 4)
    return struct.pack(">I", h) * 2


def check_mac(packet, seed, key_text):
    hlen = 2 * packet[1]
    plen = struct.unpack(">H", packet[2:4])[0]
    if len(packet) != hlen + plen or hlen < HEADER:
        return False
    ids = (struct.unpack(">H", packet[8:10])[0], packet[7], packet[4], packet[5],
           struct.unpack(">H", packet[10:12])[0], packet[6])
    key = mac_key(seed, key_text, ids)
    header = bytearray(packet[:HEADER])
    sent = struct.unpack(">H", header[14:16])[0]
    header[14:16] = b"\0\0"
    h = simple_hash(seed, key, header, 2)
    if hlen > HEADER:
        h = simple_hash(h, key, packet[HEADER:hlen], 2)
    h = simple_hash(h, key, packet[hlen:], 2)
    return h == sent


def jm_utf(text):
    raw = text.encode("utf-8")
    return struct.pack(">H", len(raw)) + raw


def response(rtype, payload, trailing):
    if trailing:
        payload += b"\x00"
    # A header of four 16-bit words: version, its length, payload length, type, padding.
    return bytes([1, 4]) + struct.pack(">H", len(payload)) + bytes([rtype, 0, 0, 0]) + payload


def answer(packet, args):
    if len(packet) < HEADER:
        return response(241, jm_utf("short packet"), False)
    if not check_mac(packet, args.seed, args.key.encode()):
        return response(242, jm_utf("bad mac"), False)
    rtype = packet[16]
    payload = packet[2 * packet[1]:]
    trailing = args.mode == "trailing"
    if rtype == 88:
        table = payload[0]
        sentinel = INT32_MIN if table & 0x80 == 0 else INT32_MAX
        entries = [(1000, "ann"), (900, "bob"), (sentinel, "")]
        body = bytes([1, table, len(entries)])
        for score, name in entries:
            body += struct.pack(">i", score) + jm_utf(name)
        return response(87, body, trailing)
    if rtype == 90:
        return response(80, b"", trailing)
    if rtype == 1:
        body = b""
        for i in range(0, len(payload) - 3, 4):
            rtype_, rid = payload[i + 1], payload[i + 2]
            data = b"res-%d-%d" % (rtype_, rid)
            body += bytes([rtype_, rid]) + struct.pack(">H", len(data)) + b"\0" + data
        return response(1, body, trailing)
    return response(241, jm_utf("unknown request"), False)


class State:
    def __init__(self, args):
        self.args = args
        self.count = 0
        self.lock = threading.Lock()
        self.last = time.monotonic()

    def connected(self):
        with self.lock:
            self.count += 1
            self.last = time.monotonic()
            if self.args.count_file:
                local_service.write_file(self.args.count_file, b"%d\n" % self.count)


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def serve_raw(state, args):
    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            state.connected()
            conn = self.request
            head = read_exact(conn, 4)
            if head is None:
                return
            rest = read_exact(conn, 2 * head[1] + struct.unpack(">H", head[2:4])[0] - 4)
            if rest is None:
                return
            packet = head + rest
            if args.mode == "silent":
                time.sleep(30)
                return
            if args.mode == "close":
                return
            conn.sendall(answer(packet, args))

    return local_service.ThreadingTCPServer(("127.0.0.1", args.port), Handler)


def serve_http(state, args):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *a):
            pass

        def do_POST(self):
            state.connected()
            length = int(self.headers.get("Content-Length", "0") or "0")
            packet = self.rfile.read(length) if length > 0 else b""
            self.close_connection = True
            if args.mode == "silent":
                time.sleep(30)
                return
            if args.mode == "close":
                return
            body = answer(packet, args)
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)

    return local_service.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: one the system picks)")
    parser.add_argument("--transport", choices=("raw", "http"), default="raw")
    parser.add_argument("--mode", choices=MODES, default="ok")
    parser.add_argument("--seed", type=int, default=0, help="seed of the message authentication")
    parser.add_argument("--key", default="", help="the client's key text")
    parser.add_argument("--count-file", default="", help="file that holds the number of connections")
    parser.add_argument("--idle-exit", type=float, default=60.0,
                        help="stop after this many seconds without a connection (0: never)")
    args = parser.parse_args()

    state = State(args)
    server = (serve_raw if args.transport == "raw" else serve_http)(state, args)
    local_service.serve(server, lambda: state.last, args.idle_exit)


if __name__ == "__main__":
    main()
