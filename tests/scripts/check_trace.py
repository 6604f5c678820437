#!/usr/bin/env python3
"""Plays a runner script and checks its trace against the script's own expectations.

    check_trace.py --script FILE --trace FILE [--settings FILE] -- PEBBLEWICK [ARGS...]

The script says what it needs and what must happen, in comment lines the runner ignores:

    #! --scene level_screen --banner-height 0     runner flags (the runner reads these itself)
    #> effect op=play file=woosh.mp3              a trace line that must come, after the last one

An expectation names the event kind (`ev`) and any fields that must match; a value matches the
field written as JSON text without quotes (true, 0.4, a file name with spaces in quotes).
Expectations are met in order: each must be found after the trace line that met the one before.
A line `#>!` names a trace line that must not come between the expectations around it (after the
one before it, up to the one after it, or to the end of the trace):

    #> director op=pause
    #>! effect op=play            nothing is played while the game is paused...
    #>! effect op=resume
    #> director op=resume         ...until it resumes

Timed steps are checked against a mark: a first word `@NAME` marks the time of this event, and a
first word `NAME+S` requires this event in the frame that reaches S seconds after the mark (a
line may carry both, the check first):

    #> @room scene name=room_view
    #> room+4.1 music op=play file=stop_stop.mp3

A line's `t` is the game time at the start of the frame that wrote it. What a frame's tick starts
is due S seconds after that frame's `t`; what a touch starts (delivered before the tick) comes in
the tick that reaches mark + S, which started one frame earlier. So a timed event is stamped at
mark + S or one frame before it, never after: a step that ends a frame late fails.

The run must also end with exit status 0. Any failure names the script line and what the trace
showed last, and the exit status is 1.
"""

import argparse
import json
import os
import shlex
import subprocess
import sys


FRAME = 1 / 60
ROUNDING = 0.0011


def parse_script(path):
    expects = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if text.startswith("#>"):
                forbidden = text.startswith("#>!")
                words = shlex.split(text[3:] if forbidden else text[2:])
                mark, timed = None, None
                while words and (words[0].startswith("@") or
                                 ("+" in words[0] and "=" not in words[0])):
                    word = words.pop(0)
                    if word.startswith("@"):
                        mark = word[1:]
                        continue
                    name, _, seconds = word.partition("+")
                    try:
                        timed = (name, float(seconds))
                    except ValueError:
                        raise SystemExit(f"{path}:{number}: '{word}' is not MARK+SECONDS")
                if not words:
                    raise SystemExit(f"{path}:{number}: an expectation needs an event kind")
                fields = {}
                for word in words[1:]:
                    key, sep, value = word.partition("=")
                    if not sep:
                        raise SystemExit(f"{path}:{number}: '{word}' is not key=value")
                    fields[key] = value
                if forbidden and (mark or timed):
                    raise SystemExit(f"{path}:{number}: a '#>!' line takes no marks")
                expects.append((number, words[0], fields, mark, timed, forbidden))
    return expects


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

    expects = parse_script(args.script)
    if args.settings and os.path.exists(args.settings):
        os.remove(args.settings)
    if os.path.exists(args.trace):
        os.remove(args.trace)
    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    if not os.path.exists(args.trace):
        print(run.stdout)
        print(f"{args.script}: the runner wrote no trace (exit {run.returncode})")
        return 1
    events = read_trace(args.trace)

    def wanted(kind, fields):
        return " ".join([kind] + [f"{k}={v}" for k, v in fields.items()])

    def check_forbidden(upto):
        for number, kind, fields in forbidden:
            hit = next((i for i in range(position, upto) if matches(events[i], kind, fields)),
                       None)
            if hit is not None:
                failures.append(f"{args.script}:{number}: '{wanted(kind, fields)}' must not come "
                                f"here, but did: {describe(events[hit])}")
        forbidden.clear()

    failures, forbidden = [], []
    last, position, marks = None, 0, {}
    for number, kind, fields, mark, timed, must_not in expects:
        if must_not:
            forbidden.append((number, kind, fields))
            continue
        found = next((i for i in range(position, len(events))
                      if matches(events[i], kind, fields)), None)
        if found is None:
            failures.append(f"{args.script}:{number}: expected '{wanted(kind, fields)}' after "
                            f"{describe(last)}")
            break
        check_forbidden(found)
        last, position = events[found], found + 1
        if timed:
            name, seconds = timed
            if name not in marks:
                failures.append(f"{args.script}:{number}: no mark @{name} before this line")
                break
            # t is written to 3 decimals: allow that rounding on both ends of the window.
            late = last["t"] - marks[name] - seconds
            if late > ROUNDING or late < -FRAME - ROUNDING:
                failures.append(f"{args.script}:{number}: {kind} came {seconds + late:.3f} s after "
                                f"@{name}, not {seconds} s ({describe(last)})")
                # A late or early step is reported, and the order check goes on.
        if mark:
            marks[mark] = last["t"]

    if not failures:
        check_forbidden(len(events))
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
