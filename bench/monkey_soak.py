#!/usr/bin/env python3
"""The long monkey soak: a million monkey events (by default) over every scene class, in runs of
a few thousand events on fresh settings, seed after seed. Not part of the suite.

    bench/monkey_soak.py [--exe build/pebblewick] [--events 1000000] [--per-run 20000] [--jobs 4]

A run plays all its events (the monkey relaunches a game that ended itself). Prints the events
played, every failing run (its shrunk script is kept in the folder printed), the peak memory of
the runs, and for each scene class the peak memory of a run and of the same run ten times as long
(flat memory: about the same).
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

PLAYED = re.compile(r"monkey: (\d+) of \d+ events played")


def one_run(exe, assets, scene, seed, events):
    folder = tempfile.mkdtemp(prefix="pw-soak-")
    command = [exe, "--monkey", str(events), "--seed", str(seed), "--scene", scene,
               "--next-level", "1", "--settings", os.path.join(folder, "settings.json"),
               "--monkey-script", os.path.join(folder, "monkey.txt")]
    if assets:
        command += ["--assets", assets]
    proc = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    _, stderr = proc.communicate()
    match = PLAYED.search(stderr)
    played = int(match.group(1)) if match else 0
    failed = proc.returncode != 0
    if not failed:
        shutil.rmtree(folder, ignore_errors=True)
    # The peak memory of the process that played, as the monkey reports it.
    rss = 0
    for line in stderr.splitlines():
        if line.startswith("pebblewick: monkey: peak memory"):
            rss = int(line.split()[-2])
    return scene, seed, played, failed, folder, stderr, rss


def main():
    ap = argparse.ArgumentParser()
    # The checkout's own build by default, wherever the soak is started from.
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--exe", default=os.path.join(here, "..", "build", "pebblewick"))
    ap.add_argument("--assets")
    ap.add_argument("--events", type=int, default=1_000_000)
    ap.add_argument("--per-run", type=int, default=20_000)
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    args.exe = os.path.abspath(args.exe)
    scenes = subprocess.run([args.exe, "--list-scenes"], stdout=subprocess.PIPE, text=True,
                            check=True).stdout.split()
    start = time.time()
    total, runs, failures, seed = 0, 0, [], 0
    by_length = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        while total < args.events:
            seed += 1
            batch = [pool.submit(one_run, args.exe, args.assets, s, seed, args.per_run)
                     for s in scenes]
            for f in batch:
                scene, s, played, failed, folder, stderr, rss = f.result()
                total += played
                runs += 1
                by_length.append((played, rss, scene, s))
                if failed:
                    failures.append((scene, s, folder, stderr))
    print(f"{total} events in {runs} runs over {len(scenes)} scene classes "
          f"({seed} seeds) in {time.time() - start:.0f} s")
    peaks = sorted(r[1] for r in by_length if r[1])
    if peaks:
        print(f"peak memory of a run: {peaks[0]} to {peaks[-1]} KiB")
    # Flat memory: the same run played ten times as long must not need more.
    for scene in scenes:
        short = one_run(args.exe, args.assets, scene, 1, args.per_run // 10)
        long = one_run(args.exe, args.assets, scene, 1, args.per_run)
        print(f"{scene}: {short[6]} KiB after {short[2]} events, {long[6]} KiB after {long[2]}")
    print(f"{len(failures)} failing runs")
    for scene, s, folder, stderr in failures:
        print(f"  seed {s}, {scene}: {folder}\n{stderr[-1500:]}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
