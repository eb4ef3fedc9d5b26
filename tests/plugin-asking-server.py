#!/usr/bin/env python3
"""A stand-in for whatever may listen on a server's port: it greets each client as a MariaDB server
would, then asks it to log in through an authentication plugin of the name it was given, as a
server may (an auth switch). A client library that loads plugins by name would look for a library
of that name.

    plugin-asking-server.py PORT_FILE PLUGIN_NAME

Listens on a free port of 127.0.0.1, writes the port into PORT_FILE, serves one client after
another, and ends after 60 seconds or when its standard input closes, whichever is first."""

import select
import socket
import struct
import sys
import time

CLIENT_LONG_PASSWORD = 0x1
CLIENT_CONNECT_WITH_DB = 0x8
CLIENT_PROTOCOL_41 = 0x200
CLIENT_SECURE_CONNECTION = 0x8000
CLIENT_PLUGIN_AUTH = 0x80000
CAPABILITIES = (CLIENT_LONG_PASSWORD | CLIENT_CONNECT_WITH_DB | CLIENT_PROTOCOL_41
                | CLIENT_SECURE_CONNECTION | CLIENT_PLUGIN_AUTH)
SCRAMBLE = b"abcdefghijklmnopqrst"


def packet(sequence, payload):
    return struct.pack("<I", len(payload))[:3] + bytes([sequence]) + payload


def greeting():
    return (b"\x0a" + b"5.5.5-10.11.0-MariaDB\x00" + struct.pack("<I", 1) + SCRAMBLE[:8] + b"\x00"
            + struct.pack("<H", CAPABILITIES & 0xFFFF) + b"\x21" + struct.pack("<H", 2)
            + struct.pack("<H", CAPABILITIES >> 16) + bytes([len(SCRAMBLE) + 1]) + b"\x00" * 10
            + SCRAMBLE[8:] + b"\x00" + b"mysql_native_password\x00")


def read_packet(connection):
    header = b""
    while len(header) < 4:
        chunk = connection.recv(4 - len(header))
        if not chunk:
            return None
        header += chunk
    length = header[0] | header[1] << 8 | header[2] << 16
    body = b""
    while len(body) < length:
        chunk = connection.recv(length - len(body))
        if not chunk:
            return None
        body += chunk
    return header[3], body


def serve(connection, plugin):
    connection.settimeout(10)
    connection.sendall(packet(0, greeting()))
    answer = read_packet(connection)
    if answer is None:
        return
    switch = b"\xfe" + plugin.encode() + b"\x00" + SCRAMBLE + b"\x00"
    connection.sendall(packet(answer[0] + 1, switch))
    # A client that went along answers in the plugin's name; either way it is refused.
    answer = read_packet(connection)
    if answer is not None:
        error = b"\xff" + struct.pack("<H", 1045) + b"#28000" + b"Access denied"
        connection.sendall(packet(answer[0] + 1, error))


def main():
    port_file, plugin = sys.argv[1], sys.argv[2]
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen()
    with open(port_file, "w") as out:
        out.write(str(listener.getsockname()[1]))
    end = time.monotonic() + 60
    while time.monotonic() < end:
        ready, _, _ = select.select([listener, sys.stdin], [], [], 0.5)
        if sys.stdin in ready and not sys.stdin.buffer.read1(1):
            break
        if listener in ready:
            connection, _ = listener.accept()
            try:
                serve(connection, plugin)
            except OSError:
                pass
            finally:
                connection.close()


if __name__ == "__main__":
    main()
