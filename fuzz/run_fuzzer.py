#!/usr/bin/env python3
"""Runs one libFuzzer target on a corpus seeded from the asset pack, in a folder of its own.

    run_fuzzer.py --fuzzer build/fuzz/fuzz_plist --reader plist --assets build/assets \\
        --source . (--runs N | --seconds S)

--runs N: exactly N inputs from seed 1 (the suite's bounded run). --seconds S: as many inputs as
fit in S seconds (a longer hunt). Either way the run prints libFuzzer's final statistics and
fails, naming the input that broke the reader, on any crash, sanitizer report, leak or timeout.
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

# The settings fuzzer's first byte shapes the file (fuzz_settings.cpp): 0 as it is, 1 nested as
# deep as the next two bytes say (x 3), 2 repeated to their size (x 20 bytes).
SETTINGS_SEEDS = [
    b'\x00\x00\x00{\n  "level2": true,\n  "level3": false\n}\n',
    b'\x00\x00\x00{"level2": "yes", "volume": [1, 2], "level4": true}',
    b"",
    b"{",
    b"\x01\xc3\x50",  # 150,000 deep
    b"\x01\x00\x15{}",  # 64 deep
    b"\x02\x96\x68" + b"0,",  # 770 KB of a flat array
    b"\x02\xaf\xc8" + b"1E2,",  # 900 KB whose compact write would be larger
]

# Screenshot lines for the script fuzzer: names that stay below the folder and names that leave it.
SCRIPT_SEEDS = [
    b"screenshot a.png\nscreenshot sub/b.png\nscreenshot ./c.png\n",
    b"screenshot ../up.png\nscreenshot /etc/passwd\nscreenshot a/../../b.png\n",
    b"screenshot .\nscreenshot a/\nscreenshot a/..\nscreenshot ..\n",
]


def seeds(reader, assets, source):
    def pack(pattern):
        return sorted(glob.glob(os.path.join(assets, pattern)))

    if reader in ("plist", "particles"):
        return pack("*.plist")
    if reader == "atlas":
        return pack("*.atlas")
    if reader == "skeleton":
        return pack("*.json")
    if reader == "png":
        return sorted(pack("*.png"), key=os.path.getsize)[:24]
    if reader == "script":
        return sorted(glob.glob(os.path.join(source, "tests", "scripts", "*.txt")))
    return []


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--fuzzer", required=True)
    ap.add_argument("--reader", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--runs", type=int)
    ap.add_argument("--seconds", type=int)
    args = ap.parse_args()
    args.fuzzer = os.path.abspath(args.fuzzer)
    folder = tempfile.mkdtemp(prefix=f"pw-fuzz-{args.reader}-")
    try:
        corpus = os.path.join(folder, "corpus")
        os.makedirs(corpus)
        for i, path in enumerate(seeds(args.reader, args.assets, args.source)):
            shutil.copy(path, os.path.join(corpus, f"seed{i}"))
        extra = {"settings": SETTINGS_SEEDS, "script": SCRIPT_SEEDS}.get(args.reader, [])
        for i, text in enumerate(extra):
            with open(os.path.join(corpus, f"extra{i}"), "wb") as f:
                f.write(text)
        command = [args.fuzzer, corpus, "-seed=1", "-max_len=262144", "-timeout=10",
                   "-rss_limit_mb=2048", "-print_final_stats=1",
                   "-artifact_prefix=" + folder + "/"]
        if args.seconds:
            command.append(f"-max_total_time={args.seconds}")
        else:
            command.append(f"-runs={args.runs or 4000}")
        env = dict(os.environ, TMPDIR=folder,
                   ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1")
        run = subprocess.run(command, cwd=folder, env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, errors="replace")
        stats = [l for l in run.stdout.splitlines() if l.startswith("stat::")]
        print(f"{args.reader}: exit {run.returncode}")
        print("\n".join(stats))
        if run.returncode != 0:
            print(run.stdout[-6000:])
            for artifact in glob.glob(os.path.join(folder, "crash-*")) + \
                    glob.glob(os.path.join(folder, "leak-*")) + \
                    glob.glob(os.path.join(folder, "timeout-*")):
                with open(artifact, "rb") as f:
                    print(f"input that broke the reader ({os.path.basename(artifact)}):",
                          f.read()[:2000])
            return 1
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
