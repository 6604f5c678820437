#!/usr/bin/env python3
"""Plays every scene of the navigation table under the watch, through its tasks and at random.

    every_scene_watched.py --exe PEBBLEWICK --scripts DIR [--assets DIR] [--events N]

Every walkthrough and storyboard in DIR is played headless with --watch, each in a folder of its
own (its screenshots too); together they must reach every scene class that --list-scenes prints (the trace's `scene`
lines say which they reached). Then the monkey, with its several fingers and fingers left
resting, plays N events on each scene class. The watch stops a run with exit 6 on any fault it
knows, among them a piece that shows the drag marker on its way somewhere: a fade that arms a
piece by way of 254, or a piece let go that waits at 254 on its way home, where a finger could
take it. Any failing run is named with the watch's message, and the exit status is 1.
"""

import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile


def play(command, folder):
    run = subprocess.run(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True, timeout=300)
    return run.returncode, run.stderr


def scenes_in(trace):
    seen = set()
    with open(trace, encoding="utf-8") as f:
        for line in f:
            event = json.loads(line)
            if event.get("ev") == "scene":
                seen.add(event["name"])
    return seen


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--scripts", required=True)
    ap.add_argument("--assets")
    ap.add_argument("--events", type=int, default=300)
    args = ap.parse_args()
    assets = ["--assets", args.assets] if args.assets else []
    listed = subprocess.run([args.exe, "--list-scenes"], stdout=subprocess.PIPE, text=True,
                            check=True).stdout.split()
    failures, reached = [], set()
    scripts = sorted(glob.glob(os.path.join(args.scripts, "*_walkthrough.txt")) +
                     glob.glob(os.path.join(args.scripts, "*_storyboard.txt")))
    for script in scripts:
        folder = tempfile.mkdtemp(prefix="pw-watched-")
        try:
            trace = os.path.join(folder, "trace.jsonl")
            status, err = play([args.exe, "--headless", "--watch", "--script",
                                os.path.abspath(script), "--trace", trace, "--settings",
                                os.path.join(folder, "settings.json"), "--shots", folder] +
                               assets, folder)
            if status != 0:
                failures.append(f"{os.path.basename(script)} (exit {status}): {err[-2000:]}")
            if os.path.exists(trace):
                reached |= scenes_in(trace)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    missing = [s for s in listed if s not in reached]
    if missing:
        failures.append("no walkthrough or storyboard reaches " + ", ".join(missing))
    for scene in listed:
        folder = tempfile.mkdtemp(prefix="pw-watched-")
        try:
            status, err = play([args.exe, "--monkey", str(args.events), "--seed", "4", "--scene",
                                scene, "--next-level", "1", "--settings",
                                os.path.join(folder, "settings.json"), "--monkey-script",
                                os.path.join(folder, "monkey.txt")] + assets, folder)
            if status != 0:
                failures.append(f"monkey on {scene} (exit {status}): {err[-2000:]}")
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    if failures:
        print("\n".join(failures))
        return 1
    print(f"{len(scripts)} scripts and {len(listed)} monkey runs watched over "
          f"{len(listed)} scene classes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
