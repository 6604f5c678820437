#!/usr/bin/env python3
"""Frame times of real play: every level's walkthrough played in a window, frame by frame.

Plays tests/scripts/level<N>_walkthrough.txt in a window with `pebblewick --frame-times` and
prints, per level, the frame work (update + drawing + GL's fill + the swap) at
p50, p95, p99 and max, the frames over 16.7 ms, the worst first frame of a scene (its pictures
upload then), the display interval at p95, and the worst frame's fill in screens (all quads, and
the blended ones). The run's very first frame (the launch: shaders, the first screen) is left
out, and the scene it starts is no entry; bench/first_frame.py times the launch.
`--summarise DIR` prints the table of CSVs kept earlier with --keep instead of playing.
`--from-selection` plays instead each level's way in from level selection (every level open, a
tap on its card, a second of its first scene) and prints the tap's frame and the entry frame.

By default the game and the GL rasteriser are pinned to two cores, as on a two-core phone
(`taskset -c 0,1`, LP_NUM_THREADS=2); --cores 4,5 picks other cores, --cores all leaves them free. Without a display it reruns
itself through xvfb-run (1024x768x24).

Usage: bench/frame_times.py [--build DIR] [--cores 2|all|A,B] [--keep DIR | --summarise DIR |
                             --from-selection] [LEVEL ...]
"""
import argparse
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

BUDGET_MS = 1000 / 60

# Each level's card on level selection (a point inside it, design units) and its first scene.
SELECTION = {1: (161, 507, "home_outside_view"), 2: (525, 480, "room_cleaning_view"),
             3: (875, 486, "doctor_view"), 4: (116, 161, "cycle_view"),
             5: (379, 165, "Home_work_view"), 6: (632, 147, "robot_view"),
             7: (890, 163, "play_area_view")}


def selection_script(level):
    """A script that opens the level from level selection and plays a second of it."""
    x, y, scene = SELECTION[level]
    return ("#! --scene level_screen --banner-height 0 --interstitial-seconds 0\n"
            f"until level_screen 2\nwait 1\ntap {x} {y}\nuntil {scene} 2\nwait 1\nquit\n")


def selection_frames(rows, scene):
    """The tap's frame (the busiest of the 40 before the level opens, half a second after the
    tap; the first frames after --scene come earlier) and the entry frame."""
    entry = next(i for i, r in enumerate(rows) if r["scene"] == scene)
    tap = max(rows[max(1, entry - 40):entry], key=lambda r: float(r["work_ms"]))
    return tap, rows[entry]


def print_selection_row(level, scene, tap, entry):
    def ms(r, key):
        return float(r[key])
    print(f"{level:>5} {scene:<20} {ms(tap, 'work_ms'):>6.1f} {ms(entry, 'update_ms'):>6.1f} "
          f"{ms(entry, 'draw_ms'):>6.1f} {ms(entry, 'gl_fill_ms'):>6.1f} {ms(entry, 'work_ms'):>6.1f}",
          flush=True)


def percentile(values, p):
    """Nearest-rank percentile of a non-empty list."""
    s = sorted(values)
    k = max(0, min(len(s) - 1, int(round(p / 100 * len(s) + 0.5)) - 1))
    return s[k]


def summarise(rows):
    """The figures of one walkthrough's rows (dicts of the CSV), launch frame left out."""
    launched, rows = rows[0]["scene"], rows[1:]
    work = [float(r["work_ms"]) for r in rows]
    intervals = [float(r["interval_ms"]) for r in rows]
    entries, last = [], launched
    for r in rows:
        if r["scene"] != last:
            entries.append((float(r["work_ms"]), r["scene"]))
            last = r["scene"]
    worst_fill = max(rows, key=lambda r: float(r["fill"]))
    return {
        "frames": len(rows),
        "p50": percentile(work, 50),
        "p95": percentile(work, 95),
        "p99": percentile(work, 99),
        "max": max(work),
        "over": sum(1 for w in work if w > BUDGET_MS),
        "entry": max(entries) if entries else (0.0, "-"),
        "interval95": percentile(intervals, 95),
        "fill": float(worst_fill["fill"]),
        "blended": max(float(r["blended_fill"]) for r in rows),
    }


def print_row(level, s):
    print(f"{level:>5} {s['frames']:>6} {s['p50']:>6.1f} {s['p95']:>6.1f} {s['p99']:>6.1f} "
          f"{s['max']:>7.1f} {s['over']:>5} {s['entry'][0]:>7.1f} {s['entry'][1]:<20} "
          f"{s['interval95']:>6.1f} {s['fill']:>5.2f} {s['blended']:>5.2f}", flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--cores", default="2",
                    help='"2" (cores 0 and 1), "all", or two cores to pin to, such as "4,5"')
    ap.add_argument("--keep", help="copy each level's CSV into this folder")
    ap.add_argument("--summarise", metavar="DIR", help="the table of the CSVs in DIR (--keep)")
    ap.add_argument("--from-selection", action="store_true",
                    help="each level opened from level selection: its tap and entry frames")
    ap.add_argument("levels", nargs="*", type=int, default=list(range(1, 8)))
    args = ap.parse_args()
    if not args.summarise and not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24",
                               sys.executable] + sys.argv)
    here = os.path.dirname(os.path.abspath(__file__))
    scripts = os.path.join(here, "..", "tests", "scripts")
    exe = os.path.join(args.build, "pebblewick")
    env = dict(os.environ)
    prefix = []
    if args.cores != "all":
        cores = "0,1" if args.cores == "2" else args.cores
        env["LP_NUM_THREADS"] = str(len(cores.split(",")))
        prefix = ["taskset", "-c", cores]
    if args.from_selection:
        print(f"frame work in ms, {args.cores} cores: the tap on the card, then the level's first "
              "frame (update, draw, GL fill, all)")
        print(f"{'level':>5} {'scene':<20} {'tap':>6} {'update':>6} {'draw':>6} {'fill':>6} "
              f"{'entry':>6}")
    else:
        print(f"frame work in ms (update + draw + fill + swap), {args.cores} cores; entry: the "
              "worst first frame of a scene; fill: screens")
        print(f"{'level':>5} {'frames':>6} {'p50':>6} {'p95':>6} {'p99':>6} {'max':>7} "
              f"{'>16.7':>5} {'entry':>7} {'(scene)':<20} {'int95':>6} {'fill':>5} {'blend':>5}")
    for level in args.levels:
        if args.summarise:
            with open(os.path.join(args.summarise, f"level{level}.csv"), newline="") as f:
                rows = list(csv.DictReader(f))
            if args.from_selection:
                scene = SELECTION[level][2]
                print_selection_row(level, scene, *selection_frames(rows, scene))
            else:
                print_row(level, summarise(rows))
            continue
        script = os.path.join(scripts, f"level{level}_walkthrough.txt")
        with tempfile.TemporaryDirectory(prefix="pw-frame-times-") as tmp:
            out = os.path.join(tmp, "frames.csv")
            if args.from_selection:
                script = os.path.join(tmp, "from_selection.txt")
                with open(script, "w") as f:
                    f.write(selection_script(level))
                with open(os.path.join(tmp, "settings.json"), "w") as f:
                    json.dump({f"level{k}": True for k in range(2, 8)}, f)
            run = subprocess.run(prefix + [exe, "--settings", os.path.join(tmp, "settings.json"),
                                           "--script", script, "--frame-times", out],
                                 env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                 text=True)
            if run.returncode != 0:
                sys.exit(f"frame_times: level {level} ended with status {run.returncode}:\n"
                         + run.stderr)
            with open(out, newline="") as f:
                rows = list(csv.DictReader(f))
            if args.keep:
                os.makedirs(args.keep, exist_ok=True)
                shutil.copy(out, os.path.join(args.keep, f"level{level}.csv"))
        if args.from_selection:
            scene = SELECTION[level][2]
            print_selection_row(level, scene, *selection_frames(rows, scene))
        else:
            print_row(level, summarise(rows))


if __name__ == "__main__":
    main()
