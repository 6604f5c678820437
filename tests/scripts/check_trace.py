#!/usr/bin/env python3
"""Plays a runner script and checks its trace against the script's own expectations.

    check_trace.py --script FILE --trace FILE [--settings FILE] -- PEBBLEWICK [ARGS...]

The script says what it needs and what must happen, in comment lines the runner ignores:

    #! --scene level_screen --banner-height 0     flags added to the runner's command line
    #> effect op=play file=woosh.mp3              a trace line that must come, after the last one

An expectation names the event kind (`ev`) and any fields that must match; a value matches the
field written as JSON text without quotes (true, 0.4, a file name with spaces in quotes).
Expectations are met in order: each must be found after the trace line that met the one before.
The run must also end with exit status 0. Any failure names the script line and what the trace
showed last, and the exit status is 1.
"""

import argparse
import json
import os
import shlex
import subprocess
import sys


def parse_script(path):
    flags, expects = [], []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if text.startswith("#!"):
                flags += shlex.split(text[2:])
            elif text.startswith("#>"):
                words = shlex.split(text[2:])
                if not words:
                    raise SystemExit(f"{path}:{number}: an expectation needs an event kind")
                fields = {}
                for word in words[1:]:
                    key, sep, value = word.partition("=")
                    if not sep:
                        raise SystemExit(f"{path}:{number}: '{word}' is not key=value")
                    fields[key] = value
                expects.append((number, words[0], fields))
    return flags, expects


def as_text(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, str):
        return value
    return json.dumps(value)


def matches(event, kind, fields):
    if event.get("ev") != kind:
        return False
    return all(key in event and as_text(event[key]) == value for key, value in fields.items())


def read_trace(path):
    events = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            try:
                events.append(json.loads(line))
            except json.JSONDecodeError as e:
                raise SystemExit(f"{path}:{number}: not a JSON trace line ({e})")
    return events


def describe(event):
    if event is None:
        return "nothing yet"
    return f"t={event.get('t')} f={event.get('f')} {json.dumps(event)}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--script", required=True)
    ap.add_argument("--trace", required=True)
    ap.add_argument("--settings", help="a settings file to start from empty")
    ap.add_argument("command", nargs=argparse.REMAINDER)
    args = ap.parse_args()
    command = [c for c in args.command if c != "--"]
    if not command:
        raise SystemExit("check_trace.py: the runner's command line is missing after --")

    flags, expects = parse_script(args.script)
    if args.settings and os.path.exists(args.settings):
        os.remove(args.settings)
    if os.path.exists(args.trace):
        os.remove(args.trace)
    run = subprocess.run(command + flags, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    if not os.path.exists(args.trace):
        print(run.stdout)
        print(f"{args.script}: the runner wrote no trace (exit {run.returncode})")
        return 1
    events = read_trace(args.trace)

    failures = []
    last, position = None, 0
    for number, kind, fields in expects:
        found = next((i for i in range(position, len(events))
                      if matches(events[i], kind, fields)), None)
        if found is None:
            wanted = " ".join([kind] + [f"{k}={v}" for k, v in fields.items()])
            failures.append(f"{args.script}:{number}: expected '{wanted}' after {describe(last)}")
            break
        last, position = events[found], found + 1

    ends = [e for e in events if e.get("ev") == "exit"]
    status = ends[-1].get("status") if ends else None
    if run.returncode != 0 or status != 0:
        failures.append(f"{args.script}: the run ended with exit {run.returncode} "
                        f"({describe(ends[-1] if ends else None)})")
    if failures:
        print(run.stdout[-4000:])
        print("\n".join(failures))
        return 1
    print(f"{args.script}: {len(expects)} expectations met in {len(events)} trace lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
