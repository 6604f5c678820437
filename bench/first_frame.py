#!/usr/bin/env python3
"""Time from starting the game to its first frame on screen, in a window.

Runs `pebblewick --frames 1` REPS times (fresh settings in a temporary folder each time) and
prints the median milliseconds from the launch to each startup stage the game reports:
main (our code starts), window, video (SDL's video up), driver (the GL driver, loading on a
thread of its own since `window`, is loaded), created (the window), context (the GL context),
renderer (shaders linked), launched (the game's launch done, first scene made), drawn,
first-frame (the first swap returned).
Needs a display; under none it reruns itself through xvfb-run (1024x768x24).
Usage: bench/first_frame.py [build-dir] [reps]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

if not os.environ.get("DISPLAY"):
    os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24",
                           sys.executable] + sys.argv)

build = sys.argv[1] if len(sys.argv) > 1 else "build"
reps = int(sys.argv[2]) if len(sys.argv) > 2 else 7
exe = os.path.join(build, "pebblewick")
order, runs = [], []
for rep in range(reps):
    with tempfile.TemporaryDirectory(prefix="pw-first-frame-") as tmp:
        env = dict(os.environ)
        env["PEBBLEWICK_STARTUP_T0"] = str(time.monotonic_ns())
        out = subprocess.run([exe, "--frames", "1", "--settings", os.path.join(tmp, "s.plist")],
                             env=env, capture_output=True, text=True)
    stages = {}
    for line in out.stderr.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] == "startup":
            stages[parts[1]] = float(parts[2])
            if parts[1] not in order:
                order.append(parts[1])
    if "first-frame" not in stages:
        sys.exit(f"first_frame: run {rep + 1} reported no first frame (exit {out.returncode}):\n"
                 + out.stderr)
    runs.append(stages)
print(f"ms from launch, median of {reps} runs")
for stage in order:
    values = [r[stage] for r in runs if stage in r]
    print(f"{stage:>12} {statistics.median(values):8.1f}   (min {min(values):.1f}, "
          f"max {max(values):.1f})")
