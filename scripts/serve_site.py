#!/usr/bin/env python3
"""Serves the page's site as a web host should: each file gzipped for a
browser that takes it, with its type, and caching that lets a new version
through (the browser keeps a copy but asks each time whether it still holds;
an unchanged file then costs a short answer, not its bytes).

Usage: serve_site.py FOLDER [PORT]   (PORT 0: any free port; the address is printed first)
Every answer is logged on standard output as: path status bytes-sent."""
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",  # browsers compile a wasm while it downloads only with this type
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".data": "application/octet-stream",
}
COMPRESSED = {".html", ".js", ".css", ".wasm", ".webmanifest", ".data"}


class Site(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # one connection carries the page's requests one after another
    folder = "."
    zipped = {}  # path -> (mtime, size, gzip bytes): each file is compressed once a version
    logging = threading.Lock()

    def do_HEAD(self):
        self.answer(with_body=False)

    def do_GET(self):
        self.answer(with_body=True)

    def answer(self, with_body):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        name = "index.html" if name.endswith("/") else name.lstrip("/")
        file = os.path.realpath(os.path.join(self.folder, name))
        if not file.startswith(self.folder + os.sep) or not os.path.isfile(file):
            self.send_error(404)
            self.log(404, 0)
            return
        status = os.stat(file)
        tag = '"%x-%x"' % (status.st_mtime_ns, status.st_size)
        extension = os.path.splitext(file)[1]
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_headers(tag)
            self.end_headers()
            self.log(304, 0)
            return
        body = None
        gzipped = extension in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", "")
        if gzipped:
            kept = self.zipped.get(file)
            if not kept or kept[:2] != (status.st_mtime_ns, status.st_size):
                with open(file, "rb") as f:
                    kept = (status.st_mtime_ns, status.st_size, gzip.compress(f.read(), 9, mtime=0))
                self.zipped[file] = kept
            body = kept[2]
        else:
            with open(file, "rb") as f:
                body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_headers(tag)
        self.end_headers()
        if with_body:
            self.wfile.write(body)
        self.log(200, len(body) if with_body else 0)

    def send_headers(self, tag):
        self.send_header("ETag", tag)
        # Kept, but asked after every time: the names carry no version.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")

    def log(self, status, sent):
        with self.logging:
            print("%s %d %d" % (self.path, status, sent), flush=True)

    def log_request(self, *args):
        pass

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    Site.folder = os.path.realpath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Site)
    print("Plinkart: open http://127.0.0.1:%d/ (Ctrl-C stops the server)" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
