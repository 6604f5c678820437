"""One monkey run of the game's executable, as both monkey tests play it: `events` random events
from `scene` with `seed`, in `folder` (its cwd), with a fresh settings file there and the shrunk
script of a failure written there as monkey.txt / monkey.short.txt."""

import os
import subprocess


def run_monkey(exe, assets, events, seed, scene, folder, extra=()):
    command = [exe, "--monkey", str(events), "--seed", str(seed), "--scene", scene, *extra,
               "--settings", os.path.join(folder, "settings.json"), "--monkey-script",
               os.path.join(folder, "monkey.txt")]
    if assets:
        command += ["--assets", assets]
    return subprocess.run(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          text=True, timeout=300)
