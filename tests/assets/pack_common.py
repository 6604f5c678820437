"""Shared setup of the asset pack checks: where the pack and the generator are, and the
skip code CTest is told about (a build without a pack skips instead of failing)."""

import os
import sys
import unittest

SKIP = 77
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETGEN = os.path.join(SOURCE, "tools", "assetgen")
sys.path.insert(0, ASSETGEN)

PACK = os.environ.get("PEBBLEWICK_ASSETS", "")


def main():
    """Runs the unittest cases of the calling script on the pack named by argv[1]."""
    global PACK
    if len(sys.argv) > 1:
        PACK = sys.argv.pop(1)
    if not PACK or not os.path.isdir(PACK):
        print("no asset pack at %r: skipped" % PACK)
        sys.exit(SKIP)
    result = unittest.main(exit=False, verbosity=1).result
    sys.exit(0 if result.wasSuccessful() else 1)


def path(name):
    return os.path.join(PACK, name)
