#!/usr/bin/env python3
"""A child tapping at random does not get past the parental gate to the more-apps page.

    monkey_gate.py --exe PEBBLEWICK [--assets DIR] --seeds 1-10 [--events 400] [--most 0]

Plays the monkey from the main screen with the gate on, one run per seed, each in a fresh
folder of its own, and counts the runs whose trace shows the more-apps page asked for. Fails
when more than --most runs got there; prints the count either way, so a longer run over 100
seeds measures the gate's rate.
"""

import os
import shutil
import sys
import tempfile

from monkey_run import monkey_arguments, run_monkey


def seeds(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def main():
    ap = monkey_arguments(seeds="1-10", events=400)
    ap.add_argument("--most", type=int, default=0)
    args = ap.parse_args()
    exe = os.path.abspath(args.exe)
    through, runs = [], 0
    for seed in seeds(args.seeds):
        folder = tempfile.mkdtemp(prefix="pw-monkey-gate-")
        try:
            trace = os.path.join(folder, "trace.jsonl")
            run = run_monkey(exe, args.assets, args.events, seed, "main_screen", folder,
                             ["--parental-gate", "--trace", trace])
            if run.returncode != 0:
                print(f"FAILED: seed {seed}: the monkey found a fault (exit {run.returncode})")
                print(run.stderr[-3000:])
                return 1
            runs += 1
            with open(trace, encoding="utf-8") as f:
                if any('"method":"moreApps"' in line for line in f):
                    through.append(seed)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    print(f"{len(through)} of {runs} runs reached the more-apps page"
          + (f" (seeds {', '.join(map(str, through))})" if through else ""))
    return 1 if len(through) > args.most else 0


if __name__ == "__main__":
    sys.exit(main())
