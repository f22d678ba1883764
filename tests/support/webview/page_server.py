#!/usr/bin/env python3
"""Serves the files of one folder on 127.0.0.1, on a free port the system
picks, and records what pages report.

    page_server.py PAGES SHARED_SCRIPTS [PORT]

Serves PAGES, and the files of SHARED_SCRIPTS under /test-support/ (the
page-side report() every test page loads), on PORT when given (a server
that comes up where another was). Prints "port N" once it listens,
then one line per report that a page POSTs to /report/<name>:
"report <name> <body as JSON text>", and one per header of a request whose
name starts with "Casement-": "casement-header <method> <path> <name>".
Every other POST is answered 204.
"""
import http.server
import json
import os
import posixpath
import sys
import threading
import urllib.parse

SHARED_PREFIX = "/test-support/"

# Reports come in on threads of their own: each line is written whole, so
# that two never mix.
output_lock = threading.Lock()


def say(*words):
    line = " ".join(str(w) for w in words) + "\n"
    with output_lock:
        sys.stdout.write(line)
        sys.stdout.flush()


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=sys.argv[1], **kwargs)

    def parse_request(self):
        parsed = super().parse_request()
        # What a page sent its own server must never carry a header of the
        # shell's bridge.
        if parsed:
            for name in self.headers.keys():
                if name.lower().startswith("casement-"):
                    say("casement-header", self.command, self.path, name)
        return parsed

    def translate_path(self, path):
        if path.startswith(SHARED_PREFIX):
            name = posixpath.basename(urllib.parse.urlsplit(path).path)
            return os.path.join(sys.argv[2], name)
        return super().translate_path(path)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        if self.path.startswith("/report/"):
            say("report", self.path[len("/report/"):], json.dumps(body))
        self.send_response(204)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()

    def do_OPTIONS(self):
        self.send_response(204)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Allow-Methods", "POST")
        self.send_header("Access-Control-Allow-Headers", "*")
        self.end_headers()

    def log_message(self, *args):
        pass


port = int(sys.argv[3]) if len(sys.argv) > 3 else 0
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
say("port", server.server_address[1])
server.serve_forever()
