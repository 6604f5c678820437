#!/usr/bin/env python3
"""Checks an APK's `aapt dump badging` output and contents for what the store and the phone
need of the app: its package, its launchable activity, GL ES 2.0, landscape, a launcher icon,
no advertising-id permission; the APK holds the dex, the resources and the asset pack.
Prints one line for each thing missing and exits 1 when any is."""
import re
import sys
import zipfile

REQUIRED = [
    ("package org.pebblewick", r"^package: name='org\.pebblewick'"),
    ("launchable activity org.pebblewick.PebblewickActivity",
     r"^launchable-activity: name='org\.pebblewick\.PebblewickActivity'"),
    ("GL ES 2.0", r"^\s*uses-gl-es: '0x20000'"),
    ("landscape", r"^\s*uses-(implied-)?feature: name='android\.hardware\.screen\.landscape'"),
    ("a launcher icon", r"^application: .*icon='[^']+'"),
    ("a label", r"^application-label:'[^']+'"),
]
FORBIDDEN = [
    ("the advertising-id permission", r"^uses-permission: name='com\.google\.android\.gms\.permission\.AD_ID'"),
]
ENTRIES = ["classes.dex", "resources.arsc", "AndroidManifest.xml", "assets/pack-hash.txt"]


def problems(badging, names):
    out = []
    for what, pattern in REQUIRED:
        if not re.search(pattern, badging, re.M):
            out.append("badging shows no " + what)
    for what, pattern in FORBIDDEN:
        if re.search(pattern, badging, re.M):
            out.append("badging shows " + what)
    for entry in ENTRIES:
        if entry not in names:
            out.append("the APK has no " + entry)
    if sum(1 for n in names if n.startswith("assets/")) < 2:
        out.append("the APK has no asset pack")
    return out


if __name__ == "__main__":
    badging = open(sys.argv[1], encoding="utf-8", errors="replace").read()
    with zipfile.ZipFile(sys.argv[2]) as z:
        names = set(z.namelist())
    found = problems(badging, names)
    for p in found:
        print(p)
    if not found:
        print("badging complete: " + "; ".join(w for w, _ in REQUIRED))
    sys.exit(1 if found else 0)
