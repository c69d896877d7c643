"""What the local test services (stats-server, packet-server) share: threaded
TCP and HTTP servers on 127.0.0.1, the write that readers never see half done,
and the run loop that announces the port, stops on SIGTERM and stops by itself
once nothing has come for a while.

Imported by the scripts beside it; they put this folder on the import path
themselves, so they run from any working folder.
"""
import http.server
import os
import signal
import socketserver
import sys
import threading
import time


class ThreadingTCPServer(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True


class ThreadingHTTPServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def write_file(path, data):
    """Writes the bytes under a temporary name first, so that a reader never
    sees half a file."""
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def serve(server, last_activity, idle_exit):
    """Prints "PORT <port> PID <pid>", then serves until SIGTERM or until
    idle_exit seconds (0: never) pass after the monotonic time last_activity()
    returns."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print("PORT %d PID %d" % (server.server_address[1], os.getpid()), flush=True)

    def watch_idle():
        while True:
            time.sleep(0.2)
            if idle_exit > 0 and time.monotonic() - last_activity() > idle_exit:
                os._exit(0)

    threading.Thread(target=watch_idle, daemon=True).start()
    try:
        server.serve_forever(poll_interval=0.1)
    finally:
        server.server_close()
