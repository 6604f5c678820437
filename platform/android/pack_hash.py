#!/usr/bin/env python3
"""Prints the asset pack's hash: hex SHA-256 over its files in sorted order of their relative
paths (with '/'), each as the path's UTF-8 bytes, a NUL byte, the content's length as 8
little-endian bytes, then the content. pack-hash.txt itself is left out, so the hash can be
written into the pack it names. The Android app keys its unpacked copy of the pack on it."""
import hashlib
import os
import sys

NAME = "pack-hash.txt"


def pack_hash(root):
    files = []
    for folder, _, names in os.walk(root):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            if rel != NAME:
                files.append(rel)
    h = hashlib.sha256()
    for rel in sorted(files, key=lambda r: r.encode("utf-8")):
        with open(os.path.join(root, rel), "rb") as f:
            data = f.read()
        h.update(rel.encode("utf-8") + b"\0" + len(data).to_bytes(8, "little") + data)
    return h.hexdigest()


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: pack_hash.py PACK_FOLDER")
    print(pack_hash(sys.argv[1]))
