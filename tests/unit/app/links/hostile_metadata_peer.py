#!/usr/bin/python3
"""A BitTorrent peer on 127.0.0.1 that offers metadata of an impossible size: its extension
handshake declares metadata_size SIZE (argv[1]) and it answers every ut_metadata request
with a piece whose total_size is SIZE. Prints "port PORT"; when stdin closes it prints
"requests N" (the ut_metadata requests it was sent) and ends."""
import socket
import struct
import sys
import threading

SIZE = int(sys.argv[1])
requests = 0
lock = threading.Lock()


def bencode(value):
    if isinstance(value, int):
        return b"i%de" % value
    if isinstance(value, bytes):
        return b"%d:%s" % (len(value), value)
    if isinstance(value, dict):
        return b"d" + b"".join(bencode(k) + bencode(value[k]) for k in sorted(value)) + b"e"
    raise TypeError(value)


def read_exactly(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise ConnectionError
        data += chunk
    return data


def message(conn, payload):
    conn.sendall(struct.pack(">I", len(payload)) + payload)


def serve(conn):
    global requests
    try:
        theirs = read_exactly(conn, 68)
        reserved = bytearray(8)
        reserved[5] = 0x10  # the extension protocol
        conn.sendall(b"\x13BitTorrent protocol" + bytes(reserved) + theirs[28:48] +
                     b"-HP0001-" + b"h" * 12)
        message(conn, b"\x14\x00" + bencode({b"m": {b"ut_metadata": 3}, b"metadata_size": SIZE}))
        their_metadata_id = 0
        while True:
            length = struct.unpack(">I", read_exactly(conn, 4))[0]
            body = read_exactly(conn, length) if length else b""
            if len(body) < 2 or body[0] != 20:
                continue
            if body[1] == 0:
                start = body.find(b"11:ut_metadatai")
                if start >= 0:
                    their_metadata_id = int(body[start + 15:body.index(b"e", start + 15)])
            elif body[1] == 3 and their_metadata_id:
                with lock:
                    requests += 1
                piece = bencode({b"msg_type": 1, b"piece": 0, b"total_size": SIZE})
                message(conn, bytes([20, their_metadata_id]) + piece + b"x" * 16)
    except (ConnectionError, OSError, ValueError):
        pass
    finally:
        conn.close()


def main():
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    print("port %d" % server.getsockname()[1], flush=True)

    def accept():
        while True:
            conn, _ = server.accept()
            threading.Thread(target=serve, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    sys.stdin.read()
    with lock:
        print("requests %d" % requests, flush=True)


if __name__ == "__main__":
    main()
