#!/usr/bin/env python3
"""Plays the monkey on every scene class the game lists, for each seed, and fails on any fault.

    monkey_all_scenes.py --exe PEBBLEWICK [--assets DIR] --seeds 1,2,3 --events N

Each run plays in a fresh folder of its own with a fresh settings file. A failing run has
already shrunk its events to a short script; that script is printed, so the failure can be
replayed with `pebblewick --headless --watch --settings FRESH --script FILE`.
"""

import os
import shutil
import subprocess
import sys
import tempfile

from monkey_run import monkey_arguments, run_monkey


def main():
    args = monkey_arguments(seeds="1", events=1500).parse_args()
    listed = subprocess.run([args.exe, "--list-scenes"], stdout=subprocess.PIPE, text=True,
                            check=True)
    scenes = listed.stdout.split()
    if not scenes:
        print("--list-scenes printed no scene class")
        return 1
    failures = 0
    for seed in args.seeds.split(","):
        for scene in scenes:
            folder = tempfile.mkdtemp(prefix="pw-monkey-test-")
            try:
                run = run_monkey(args.exe, args.assets, args.events, seed, scene, folder,
                                 ["--next-level", "1"])
                if run.returncode != 0:
                    failures += 1
                    print(f"FAILED: seed {seed}, {scene} (exit {run.returncode})")
                    print(run.stderr[-3000:])
                    short = os.path.join(folder, "monkey.short.txt")
                    if os.path.exists(short):
                        with open(short, encoding="utf-8") as f:
                            print(f.read())
                else:
                    print(f"ok: seed {seed}, {scene}")
            finally:
                shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
