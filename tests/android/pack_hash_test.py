#!/usr/bin/env python3
"""The asset pack's hash (platform/android/pack_hash.py), which keys the phone's unpacked copy:
any change of a file's name or content changes it, nothing else does, and its format is fixed."""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(sys.argv[1], "platform/android/pack_hash.py")


def pack_hash(files):
    with tempfile.TemporaryDirectory(prefix="pack_hash_") as root:
        for name, data in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        out = subprocess.run([sys.executable, SCRIPT, root], check=True, capture_output=True,
                             text=True).stdout
        return out.strip()


BASE = {"a.png": b"picture", "sounds/b.mp3": b"sound", "c.txt": b""}
# (what, pack, same hash as BASE)
CASES = [
    ("the same files", dict(BASE), True),
    ("its own hash file beside them", {**BASE, "pack-hash.txt": b"0123\n"}, True),
    ("a content changed", {**BASE, "a.png": b"picturf"}, False),
    ("a file renamed", {"a2.png": b"picture", "sounds/b.mp3": b"sound", "c.txt": b""}, False),
    ("a file moved to another folder",
     {"a.png": b"picture", "b.mp3": b"sound", "c.txt": b""}, False),
    ("a file added", {**BASE, "d.txt": b""}, False),
    ("a file removed", {"a.png": b"picture", "sounds/b.mp3": b"sound"}, False),
    ("bytes moved between two files", {**BASE, "a.png": b"pictur", "c.txt": b"e"}, False),
]
# The format the native side and the build share, pinned on one small pack: sha256 of
# b"d/z\0" + 8 zero bytes + b"x\0" + b"\1" and 7 zero bytes + b"y".
KNOWN = ({"x": b"y", "d/z": b""},
         "901307b69072f0dcc78bfbcad794043fc44a0cafe490828f3ca51d6c50914d9a")

failed = 0
base = pack_hash(BASE)
for what, files, same in CASES:
    if (pack_hash(files) == base) != same:
        print("FAIL %s: the hash %s" % (what, "changed" if same else "stayed the same"))
        failed += 1
if len(base) != 64 or any(c not in "0123456789abcdef" for c in base):
    print("FAIL the hash is not 64 lower-case hex digits: %r" % base)
    failed += 1
got = pack_hash(KNOWN[0])
if got != KNOWN[1]:
    print("FAIL the known pack hashes to %s, not %s" % (got, KNOWN[1]))
    failed += 1
print("%d passed, %d failed" % (len(CASES) + 2 - failed, failed))
sys.exit(1 if failed else 0)
