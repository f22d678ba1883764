#!/usr/bin/env python3
"""Serves the files of one folder on 127.0.0.1 (on the port given second, else
one the system picks) and records what pages report.

Prints "port N" once it listens, then one line per report that a page POSTs
to /report/<name>: "report <name> <body as JSON text>".
"""
import http.server
import json
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=sys.argv[1], **kwargs)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        if self.path.startswith("/report/"):
            name = self.path[len("/report/"):]
            print("report", name, json.dumps(body), flush=True)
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


port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
print("port", server.server_address[1], flush=True)
server.serve_forever()
