"""One monkey run of the game's executable, as both monkey tests play it: `events` random events
from `scene` with `seed`, in `folder` (its cwd), with a fresh settings file there and the shrunk
script of a failure written there as monkey.txt / monkey.short.txt."""

import argparse
import os
import subprocess


def monkey_arguments(seeds, events):
    """The options both monkey tests take: the executable, the asset pack, the seeds and the
    events of a run (with these defaults); a script adds its own to the parser it returns."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--assets")
    ap.add_argument("--seeds", default=seeds)
    ap.add_argument("--events", type=int, default=events)
    return ap


def run_monkey(exe, assets, events, seed, scene, folder, extra=()):
    command = [exe, "--monkey", str(events), "--seed", str(seed), "--scene", scene, *extra,
               "--settings", os.path.join(folder, "settings.json"), "--monkey-script",
               os.path.join(folder, "monkey.txt")]
    if assets:
        command += ["--assets", assets]
    return subprocess.run(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          text=True, timeout=300)
