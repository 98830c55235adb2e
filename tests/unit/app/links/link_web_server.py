#!/usr/bin/python3
"""Web server on 127.0.0.1 for the web-link tests: plain http and https (a certificate made
for 127.0.0.1 in FOLDER), and plain http on 127.0.0.2 as well, which a test may treat as a
server on the internet. Prints "http PORT", "https PORT", "other PORT", "ca PATH", "ready";
ends when stdin closes."""
import http.server
import os
import socketserver
import ssl
import subprocess
import sys
import threading
import time

TORRENT = (b"d8:announce20:http://t.invalid/ann4:infod6:lengthi5e4:name5:x.bin"
           b"12:piece lengthi16384e6:pieces20:" + b"p" * 20 + b"ee")
NZB = (b'<?xml version="1.0" encoding="utf-8"?>\n'
       b'<nzb xmlns="http://www.newzbin.com/DTD/2003/nzb"><file subject="x">'
       b'<segments><segment bytes="1" number="1">a@b</segment></segments></file></nzb>')
HTML = b"<!DOCTYPE html><html><body>Download here</body></html>"
BIG = 70 << 20
ports = {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, kind="application/octet-stream", extra=()):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, where, code=302):
        self.send_response(code)
        self.send_header("Location", where)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        path = self.path.split("?")[0]
        if path in ("/a.torrent", "/dl"):
            extra = [("Content-Disposition", 'attachment; filename="Named.torrent"')] \
                if path == "/dl" else []
            self.send_body(TORRENT, "application/x-bittorrent", extra)
        elif path == "/wrongtype":  # a torrent served as a web page, without a name
            self.send_body(TORRENT, "text/html")
        elif path == "/a.nzb":
            self.send_body(NZB, "application/x-nzb")
        elif path == "/page.html":
            self.send_body(HTML, "text/html")
        elif path == "/big":
            self.send_response(200)
            self.send_header("Content-Length", str(BIG))
            self.end_headers()
            self.stream(BIG)
        elif path == "/bigunsized":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            self.stream(BIG)
        elif path == "/loop":
            self.redirect("/loop")
        elif path.startswith("/hop/"):
            left = int(path[5:])
            self.redirect("/hop/%d" % (left - 1) if left > 1 else "/a.torrent")
        elif path == "/down":
            self.redirect("http://127.0.0.1:%d/a.torrent" % ports["http"])
        elif path == "/to-first":  # on to 127.0.0.1
            self.redirect("http://127.0.0.1:%d/a.torrent" % ports["http"])
        elif path == "/to-other":  # on to 127.0.0.2
            self.redirect("http://127.0.0.2:%d/a.torrent" % ports["other"])
        elif path == "/trickle":  # two bytes every half second: never stalls, never ends soon
            padding = 4096
            self.send_response(200)
            self.send_header("Content-Length", str(len(TORRENT) + padding))
            self.end_headers()
            try:
                self.wfile.write(TORRENT[:-1])
                for _ in range(padding // 2):
                    self.wfile.write(b"  ")
                    self.wfile.flush()
                    time.sleep(0.5)
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif path == "/missing":
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", str(len(TORRENT)))
            self.end_headers()
            self.wfile.write(TORRENT[:1])
            self.wfile.flush()
            time.sleep(20)
        else:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()

    def stream(self, size):
        chunk = b"x" * (1 << 20)
        try:
            while size > 0:
                n = min(size, len(chunk))
                self.wfile.write(chunk[:n])
                size -= n
        except (BrokenPipeError, ConnectionResetError):
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def make_certificate(folder):
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", cert], check=True, capture_output=True)
    return key, cert


def main():
    folder = sys.argv[1]
    key, cert = make_certificate(folder)
    plain = Server(("127.0.0.1", 0), Handler)
    secure = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    other = Server(("127.0.0.2", 0), Handler)
    ports["http"], ports["https"] = plain.server_address[1], secure.server_address[1]
    ports["other"] = other.server_address[1]
    for server in (plain, secure, other):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("http %d\nhttps %d\nother %d\nca %s\nready" %
          (ports["http"], ports["https"], ports["other"], cert), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
