#!/usr/bin/env bash
# Runs the bunnymark for every program and sprite count, with llvmpipe's default thread count and
# with two threads (what a 2-core machine gives), on one X display (Xvfb when there is none).
# Programs: engine (our scene and renderer), limit (the fastest way found to draw the same quads),
# limit-gl and engine-gl (the same on a desktop GL 2.1 context instead of GL ES 2), raw (a plain
# one-call loop), sfml (SFML's vertex array, when Debian's libsfml-dev was there at build time),
# love (a LÖVE SpriteBatch, when Debian's love is installed) and before / before-gl (the engine of
# another build, BEFORE, for a before-and-after in the same minutes).
# Each program runs REPS times, interleaved (every program once per pass); the tables show the
# median of the passes with their range, the ratios to the limit loop (median of each pass's own
# ratio, with its range) and the main thread's CPU time per sprite.
# Usage: bench/bunnymark/run.sh [build-dir]
#   REPS=3  COUNTS="1000 5000 20000 50000"  THREADS="default 2"
#   CORES=6,7  pins everything (the X server, each program, llvmpipe's threads) to those cores;
#              THREADS is then the number of cores unless given
#   PROGRAMS="engine limit"  the programs to run (by default all there are)
#   BEFORE=other-build/bench/bunnymark/bunnymark  adds before and before-gl
#   FB="--depth 24 --stencil 8"  the framebuffer every program asks for (none by default)
set -euo pipefail
if [ -n "${CORES:-}" ] && [ -z "${BUNNYMARK_PINNED:-}" ]; then
  export BUNNYMARK_PINNED=1
  exec taskset -c "$CORES" "$0" "$@"
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
reps=${REPS:-3}
counts=${COUNTS:-"1000 5000 20000 50000"}
if [ -n "${CORES:-}" ]; then
  ncores=$(echo "$CORES" | awk -F, '{ n = 0; for (i = 1; i <= NF; ++i) {
    if (split($i, r, "-") == 2) n += r[2] - r[1] + 1; else n += 1 } print n }')
  threads_list=${THREADS:-$ncores}
else
  threads_list=${THREADS:-"default 2"}
fi
fb=${FB:-}
bin="$build/bench/bunnymark"
before=${BEFORE:-}
if [ -n "${PROGRAMS:-}" ]; then
  programs=$PROGRAMS
else
  programs="engine limit engine-gl limit-gl raw"
  [ -x "$bin/bunnymark_sfml" ] && programs="$programs sfml"
  command -v love >/dev/null 2>&1 && programs="$programs love"
  [ -n "$before" ] && programs="$programs before before-gl"
fi
results=$(mktemp)
trap 'rm -f "$results"' EXIT

run_one() {  # program n -> prints "ms-per-frame main-thread-ms" (main is nan where unknown)
  local out
  # shellcheck disable=SC2086
  case $1 in
    sfml) out=$("$bin/bunnymark_sfml" --n "$2" $fb 2>/dev/null) ;;
    love) out=$(love "$here/love" --n "$2" $fb 2>/dev/null) ;;
    before) out=$("$before" --impl engine --n "$2" $fb 2>/dev/null) ;;
    before-gl) out=$("$before" --impl engine --gl desktop --n "$2" $fb 2>/dev/null) ;;
    *-gl) out=$("$bin/bunnymark" --impl "${1%-gl}" --gl desktop --n "$2" $fb 2>/dev/null) ;;
    *) out=$("$bin/bunnymark" --impl "$1" --n "$2" $fb 2>/dev/null) ;;
  esac || true
  echo "$out" | awk '{ ms = "nan"; main = "nan"
    for (i = 2; i <= NF; ++i) { if ($i == "ms/frame") ms = $(i-1); if ($i == "ms/main") main = $(i-1) } }
    END { print ms, main }'
}

for threads in $threads_list; do
  for n in $counts; do
    for ((rep = 0; rep < reps; ++rep)); do
      for p in $programs; do
        if [ "$threads" = default ]; then ms=$(run_one "$p" "$n")
        else ms=$(LP_NUM_THREADS=$threads run_one "$p" "$n"); fi
        echo "$threads $n $rep $p ${ms:-nan nan}" >>"$results"
      done
    done
  done
done

python3 - "$results" "$programs" "${CORES:-}" <<'PY'
import math, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    t, n, rep, p, ms, main = line.split()
    rows.setdefault((t, int(n)), {}).setdefault(p, {})[int(rep)] = (float(ms), float(main))
progs = sys.argv[2].split()
where = f", pinned to cores {sys.argv[3]}" if sys.argv[3] else ""

def spread(values, digits=2):
    v = [x for x in values if not math.isnan(x)]
    if not v:
        return "n/a"
    return f"{statistics.median(v):.{digits}f} ({min(v):.{digits}f}-{max(v):.{digits}f})"

def table(title, head, lines):
    print(title)
    widths = [max(len(str(r[i])) for r in [head] + lines) for i in range(len(head))]
    for r in [head] + lines:
        print(" | ".join(f"{str(c):>{w}}" for c, w in zip(r, widths)))
    print()

lines = []
for (t, n), by in rows.items():
    lines.append([t, n] + [spread(v[0] for v in by.get(p, {}).values()) for p in progs])
table(f"ms per frame, median (range) of interleaved passes{where}", ["threads", "N"] + progs, lines)

ratios = [(a, b) for a, b in [("engine", "limit"), ("engine", "limit-gl"), ("engine-gl", "limit-gl"),
                              ("engine-gl", "limit"), ("limit-gl", "limit"), ("engine", "sfml"),
                              ("before", "limit"), ("before", "limit-gl"), ("engine", "before"),
                              ("engine-gl", "before-gl")]
          if a in progs and b in progs]
if ratios:
    lines = []
    for (t, n), by in rows.items():
        cells = [t, n]
        for a, b in ratios:
            reps = sorted(set(by.get(a, {})) & set(by.get(b, {})))
            cells.append(spread(by[a][r][0] / by[b][r][0] for r in reps))
        lines.append(cells)
    table("ratios, median (range) of each pass's own ratio", ["threads", "N"] +
          [f"{a}/{b}" for a, b in ratios], lines)

timed = [p for p in progs if p not in ("sfml", "love")]
lines = []
for (t, n), by in rows.items():
    lines.append([t, n] + [spread((v[1] * 1e6 / n for v in by.get(p, {}).values()), 0) for p in timed])
table("main thread's CPU time, ns per sprite, median (range)", ["threads", "N"] + timed, lines)
PY
