#!/usr/bin/env python3
"""Finds every ad rectangle over a touchable control or meter, on every scene of the game.

    ad_overlap_scan.py --exe PEBBLEWICK [--assets DIR] --scripts DIR --banner-height PX
                       [--windows 1024x768,1280x720]

At the given banner height, for each window size, it plays headless with the ad stand-in and
`--watch-ads` (the watch fails a frame where an ad covers a control in its place):

  - every scene class of the navigation table (--list-scenes) for 40 game seconds untouched;
  - the loading screen after each finished level, on into the level it opens;
  - the exit popup over every level, then its No (the icon ad comes back);
  - every level walkthrough of DIR (*_walkthrough.txt with a --scene of its own), which plays
    the tasks, so that meters and next buttons come into view. The walkthroughs are written for a
    layer that no banner shrinks; under a banner of PX pixels every level layer is drawn at
    1 - PX / (window height) of its height from the bottom, so the touches' heights are scaled by
    that factor to land on the same points of the layer.

Each run has a folder of its own with a fresh settings file. Prints each overlap found and a
summary line; exits 1 when anything overlapped or a run did not play to its end.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

LEVELS = ["home_outside_view", "room_view", "bath_room_view", "room_cleaning_view", "doctor_view",
          "cycle_view", "Home_work_view", "robot_view", "play_area_view"]
POPUP_SCRIPT = "wait 3\nkey back\nwait 2\ntap 907 487\nwait 3\n"
TOUCHES = re.compile(r"^(tap|down|move)\s+(\S+)\s+(\S+)(.*)$")


def scaled_walkthrough(text, factor):
    """The script with every touch's height scaled, and its own checks ("#>") left out."""
    out = []
    for line in text.splitlines():
        if line.startswith("#>"):
            continue
        code, hash_, comment = line.partition("#")
        m = TOUCHES.match(code.strip())
        if m:
            y = float(m.group(3)) * factor
            line = f"{m.group(1)} {m.group(2)} {y:.3f}{m.group(4)}"
        out.append(line)
    return "\n".join(out) + "\n"


def script_scene(text):
    for line in text.splitlines():
        if line.startswith("#!") and "--scene" in line:
            return True
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--assets")
    ap.add_argument("--scripts", required=True)
    ap.add_argument("--banner-height", type=int, required=True)
    ap.add_argument("--windows", default="1024x768,1280x720")
    args = ap.parse_args()
    exe = os.path.abspath(args.exe)
    listed = subprocess.run([exe, "--list-scenes"], stdout=subprocess.PIPE, text=True, check=True)
    scenes = listed.stdout.split()
    walkthroughs = sorted(f for f in os.listdir(args.scripts) if f.endswith("_walkthrough.txt"))
    faults, runs = [], 0

    def play(label, flags, script_text=None):
        nonlocal runs
        folder = tempfile.mkdtemp(prefix="pw-ad-scan-")
        try:
            command = [exe, "--headless", "--watch-ads", "--settings",
                       os.path.join(folder, "settings.json")] + flags
            if script_text is not None:
                path = os.path.join(folder, "scan.txt")
                with open(path, "w", encoding="utf-8") as f:
                    f.write(script_text)
                command += ["--script", path]
            if args.assets:
                command += ["--assets", args.assets]
            run = subprocess.run(command, cwd=folder, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, text=True, timeout=600)
            runs += 1
            if run.returncode != 0:
                said = [l for l in run.stderr.splitlines() if l.startswith("pebblewick:")]
                faults.append(f"{label}: exit {run.returncode}: {' / '.join(said)[-600:]}")
                print(faults[-1])
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    for window in args.windows.split(","):
        height = int(window.split("x")[1])
        common = ["--window", window, "--banner-height", str(args.banner_height),
                  "--banner-delay", "0"]
        for scene in scenes:
            play(f"{window} {scene}", common + ["--scene", scene, "--next-level", "0",
                                                "--frames", "2400"])
        for finished in range(1, 7):
            play(f"{window} Loading_AD after level {finished}",
                 common + ["--scene", "Loading_AD", "--next-level", str(finished),
                           "--frames", "2400"])
        for level in LEVELS:
            play(f"{window} exit popup over {level}", common + ["--scene", level], POPUP_SCRIPT)
        factor = 1 - args.banner_height / height
        for name in walkthroughs:
            with open(os.path.join(args.scripts, name), encoding="utf-8") as f:
                text = f.read()
            if not script_scene(text):
                continue
            play(f"{window} {name}", common, scaled_walkthrough(text, factor))
    print(f"banner {args.banner_height} px: {runs} runs, "
          f"{len(faults)} with an ad over a control (or not played to the end)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
