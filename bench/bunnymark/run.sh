#!/usr/bin/env bash
# Runs the bunnymark for every program and sprite count, with llvmpipe's default thread count and
# with two threads (what a 2-core machine gives), on one X display (Xvfb when there is none).
# Programs: engine (our scene and renderer), limit (the fastest way found to draw the same quads),
# raw (a plain one-call loop), sfml (SFML's vertex array, when Debian's libsfml-dev was there at
# build time) and love (a LÖVE SpriteBatch, when Debian's love is installed).
# Each program runs REPS times, interleaved; the table shows medians of ms per frame.
# Usage: bench/bunnymark/run.sh [build-dir]
#   REPS=3  COUNTS="1000 5000 20000 50000"  THREADS="default 2"
#   FB="--depth 24 --stencil 8"  the framebuffer every program asks for (none by default)
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
reps=${REPS:-3}
counts=${COUNTS:-"1000 5000 20000 50000"}
threads_list=${THREADS:-"default 2"}
fb=${FB:-}
bin="$build/bench/bunnymark"
programs="engine limit raw"
[ -x "$bin/bunnymark_sfml" ] && programs="$programs sfml"
command -v love >/dev/null 2>&1 && programs="$programs love"
results=$(mktemp)
trap 'rm -f "$results"' EXIT

run_one() {  # program n -> prints ms per frame
  local out
  # shellcheck disable=SC2086
  case $1 in
    sfml) out=$("$bin/bunnymark_sfml" --n "$2" $fb 2>/dev/null) ;;
    love) out=$(love "$here/love" --n "$2" $fb 2>/dev/null) ;;
    *) out=$("$bin/bunnymark" --impl "$1" --n "$2" $fb 2>/dev/null) ;;
  esac
  echo "$out" | awk '/ms\/frame/ { print $(NF-1) }'
}

for threads in $threads_list; do
  for n in $counts; do
    for ((rep = 0; rep < reps; ++rep)); do
      for p in $programs; do
        if [ "$threads" = default ]; then ms=$(run_one "$p" "$n")
        else ms=$(LP_NUM_THREADS=$threads run_one "$p" "$n"); fi
        echo "$threads $n $p ${ms:-nan}" >>"$results"
      done
    done
  done
done

python3 - "$results" "$programs" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    t, n, p, ms = line.split()
    rows.setdefault((t, int(n)), {}).setdefault(p, []).append(float(ms))
progs = sys.argv[2].split()
head = ["threads", "N"] + progs + ["engine/sfml" if "sfml" in progs else None, "engine/limit"]
head = [h for h in head if h]
print("ms per frame, median of interleaved runs")
print(" | ".join(f"{h:>12}" for h in head))
for (t, n), by in rows.items():
    med = {p: statistics.median(v) for p, v in by.items()}
    cells = [t, str(n)] + [f"{med[p]:.2f}" for p in progs]
    if "sfml" in progs:
        cells.append(f"{med['engine'] / med['sfml']:.2f}")
    cells.append(f"{med['engine'] / med['limit']:.2f}")
    print(" | ".join(f"{c:>12}" for c in cells))
PY
