"""The bench page's server on 127.0.0.1: serves the page, hands each program's
page its orders and keeps the reports pages send."""
import http.server
import threading
import time
import urllib.parse

# The scheme is the shell's own; a page that may connect only to its own
# server sends every bridge call down the message road.
MESSAGE_ROAD_POLICY = "connect-src 'self'"


class BenchServer:
    def __init__(self, page):
        with open(page, "rb") as f:
            self._page = f.read()
        # Every order a program's page has had in this run, in turn: a page
        # asks for the one at its count, so that a page of a stopped program
        # still waiting takes nothing from the next.
        self._orders = {"shell": [], "bare": []}
        self._reports = {}
        self._changed = threading.Condition()
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), self._handler())
        self._server.daemon_threads = True
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    @property
    def address(self):
        host, port = self._server.server_address[:2]
        return f"http://{host}:{port}/"

    def forget(self, who):
        """Drops the orders and reports of an earlier run of `who`."""
        with self._changed:
            self._orders[who] = []
            for name in [n for n in self._reports if n.startswith(who + "/")]:
                del self._reports[name]

    def order(self, who, what):
        with self._changed:
            self._orders[who].append(what)
            self._changed.notify_all()

    def report(self, who, name, timeout):
        """The body of `who`'s report `name`; a failure report ends the wait."""
        deadline = time.monotonic() + timeout
        key, failure = f"{who}/{name}", f"{who}/failure"
        with self._changed:
            while key not in self._reports:
                if failure in self._reports:
                    raise RuntimeError(f"the page failed: {self._reports[failure]}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(f"no report {key} within {timeout} s")
                self._changed.wait(left)
            return self._reports.pop(key)

    def close(self):
        self._server.shutdown()
        self._server.server_close()

    def _handler(self):
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path = urllib.parse.urlsplit(self.path).path
                parts = path.split("/")
                if len(parts) == 4 and parts[1] == "next" and parts[2] in server._orders and parts[3].isdigit():
                    # /next/<who>/<count>, held until there is such an order:
                    # a waiting page does nothing.
                    who, count = parts[2], int(parts[3])
                    with server._changed:
                        server._changed.wait_for(lambda: len(server._orders[who]) > count)
                        what = server._orders[who][count]
                    self._send(200, what.encode(), "text/plain")
                elif path in ("/", "/message"):
                    extra = {"Content-Security-Policy": MESSAGE_ROAD_POLICY} if path == "/message" else {}
                    self._send(200, server._page, "text/html; charset=utf-8", extra)
                else:
                    self._send(404, b"not found", "text/plain")

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                body = self.rfile.read(length).decode("utf-8", "replace")
                if self.path.startswith("/report/"):
                    with server._changed:
                        server._reports[self.path[len("/report/"):]] = body
                        server._changed.notify_all()
                self._send(204, b"", "text/plain")

            def _send(self, status, body, content_type, extra=None):
                try:
                    self.send_response(status)
                    self.send_header("Content-Type", content_type)
                    self.send_header("Content-Length", str(len(body)))
                    self.send_header("Cache-Control", "no-store")
                    for name, value in (extra or {}).items():
                        self.send_header(name, value)
                    self.end_headers()
                    self.wfile.write(body)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # a page whose program was stopped while it waited

            def log_message(self, *args):
                pass

        return Handler
