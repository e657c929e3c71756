#!/usr/bin/env bash
# The benchmark (not part of the tests): builds what it runs in both trees, runs stage_bench and
# engine_bench under Wine in the demo's own prefix and the native allocation count, prints the
# tables and writes them, with the machine and the way to reproduce them, to docs/benchmarks.md.
# It prints figures; it never fails on them.
#   bash scripts/bench.sh [--minutes N] [--reps N]     (defaults: 10 minutes, best of 3)
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=10
reps=3
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    *) echo "usage: bash scripts/bench.sh [--minutes N] [--reps N]" >&2; exit 2 ;;
  esac
done
[[ $minutes =~ ^[0-9]+$ && $reps =~ ^[0-9]+$ ]] || { echo "bench: --minutes and --reps take whole numbers" >&2; exit 2; }

bash scripts/setup.sh
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "== build: native" >&2
cmake --preset native >/dev/null
cmake --build --preset native -j2 --target stage_alloc_bench scale_bench pe_budget_bench >&2
echo "== build: mingw" >&2
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j2 --target stage_bench engine_bench >&2

mkdir -p out docs
speech=$(realpath out/bench_speech.wav)
espeak-ng -w "$speech" "A speech front sits between an application and its speech engine. It makes \
the speech faster or slower while the voice keeps its pitch, and it makes it louder or softer. \
This paragraph is repeated until ten minutes of speech have passed through it."

runner=build/mingw/wine-demo.sh
trap '"$runner" --stop >/dev/null 2>&1 || true' EXIT
"$runner" --start
echo "== stage_bench under Wine: ${minutes} minutes of speech per run, best of ${reps} (a few minutes)" >&2
wine_tables=$("$runner" build/mingw/demo-install/stage_bench.exe --in "Z:$speech" \
  --minutes "$minutes" --reps "$reps" | tr -d '\r')
echo "== engine_bench under Wine: the real engine alone and through the front" >&2
engine_tables=$("$runner" build/mingw/bench-engine/engine_bench.exe --pairs $((8 * reps + 1)) |
  tr -d '\r')
echo "== native allocation count, volume loop and the PE reader's budget" >&2
native_tables=$(build/native/bin/stage_alloc_bench; build/native/bin/scale_bench;
  build/native/bin/pe_budget_bench)

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //' || echo unknown)
report=$(cat <<REPORT
# Benchmarks

For a developer who changes the audio stage, the volume loop, the forwarding or the PE reader,
and wants to know what they cost: the figures of the last benchmark run, with the machine and the
load they were measured under. This file is written by \`scripts/bench.sh\`; the benchmark is not
part of the tests.

What it measures (by default \`--minutes 10 --reps 3\`): 10 minutes of repeated espeak-ng speech
through voxgate.dll under Wine at speeds 0.5 to 3.0 in 1024-sample chunks against a bare Sonic
loop in the same process (memory and registry mode); the front against the same front over Sonic at \`-O2\`
(\`demo-install/sonic-o2/\`) in alternating pairs of runs, their output compared byte for byte;
volume 0.7 against volume 1.0 on the same samples (the input scaled beforehand for the 1.0 run);
the volume loop alone in ns a sample (natively and under Wine); forwarded against direct calls and
one registry settings read; the working set; and the native stage's allocations per chunk. On the
eSpeak engine (\`build/mingw/bench-engine/\`) it times a paragraph's request with the engine alone
against the same request through the front at speeds 1.0, 1.5 and 2.0, in alternating pairs: the
front's share of a real request's time, and the delay to the first audio, how much of the engine's
audio the front has been given before the host hears its first sample (counted by \`engine_tap\`, a
stand-in voxgate2.dll between a front and the real engine); and, with a host that answers 0 (stop)
at its second delivery, at the engine's own 200 ms chunks and at 2-second chunks
(\`ESPEAK_ENGINE_BUFFER_MS\`), the samples the host receives after its answer (goal 0) and the time
from the answer to the engine's and the front's return. The PE reader's budget on hostile files is
quoted in [hardening](hardening.md#hostile-files).

Measured $(date -u '+%Y-%m-%d %H:%M UTC') in one run of \`bash scripts/bench.sh --minutes $minutes --reps $reps\`
on: ${cpu}, $(nproc) cores; $(wine --version) (32-bit prefix); $(i686-w64-mingw32-g++-posix --version | head -1).
Load average (1, 5 and 15 minutes) at the start: ${load_before}; at the end: ${load_after}. A load
near or above the number of cores means other work shared the processor during the run.
Machines like this one are noisy, so the stage is compared as ratios: front against a bare Sonic
loop of the same chunking, compiled with the same flags, in the same process, runs interleaved;
voxgate.dll against the same front over Sonic at -O2 in alternating pairs of runs, as medians.

To reproduce: \`bash scripts/bench.sh\` (options \`--minutes N\`, \`--reps N\`). It builds the
benchmark's targets in both trees, speaks a paragraph with espeak-ng, repeats it to the wanted
length and runs \`build/mingw/demo-install/stage_bench.exe\` and
\`build/mingw/bench-engine/engine_bench.exe\` under Wine (prefix \`build/mingw/demo-wineprefix\`)
and \`build/native/bin/stage_alloc_bench\`, \`scale_bench\` and \`pe_budget_bench\`. It prints
figures and never fails on them.

${wine_tables}

${engine_tables}

${native_tables}

## Reading the figures

- At speed 1.0 Sonic copies its input straight through, so the bare loop is nearly free and any
  fixed per-chunk work of the front shows up as a large percentage of very little; that column's
  overhead is not a goal.
- The -O2 table runs voxgate.dll against a copy built from the same sources in which only
  Sonic is compiled at -O2 instead of -O3 (both for SSE2 with SSE arithmetic, no floating-point
  contraction), so its ratio is the compiler's vectorization of Sonic's integer loops alone. The
  byte comparison covers every byte the host is given in one run of each at each speed.
- The volume-0.7 table compares the front at volume 0.7 with the front at volume 1.0 (which skips
  scaling) on the input scaled by 0.7 beforehand, so the stream works on the same samples in both
  and the difference is the scaling alone (one SSE2 pass, eight samples at a time, per chunk);
  both switch to the front's own floating-point environment and back at every chunk. The runs
  come in adjacent pairs; the goals are judged on each side's best run, like the others here,
  and the median of the pairs' ratios shows how much the machine's load moved them.
- The volume loop tables time \`scale_samples\` alone, as voxgate.dll builds it: once on a chunk
  that stays in cache, once over the whole input (a pass over memory).
- Registry mode reads the volume value on every chunk (open key, read, close). Under Wine each
  of those is a round trip to the wineserver, which is why that row is far slower than memory
  mode; Windows' registry is not Wine's, so this cost does not carry over. For playback what
  counts is the read's share of a chunk's real-time duration (the settings table).
- Peak working set includes the host's input buffer (the repeated speech, held in memory).
- The real-engine table times whole requests of eSpeak (a paragraph, a few tens of milliseconds
  each), so the machine's load moves it more than the long runs above; the pairs' medians are
  meant to hold up under that. At speed 1.0 the front's share is within that noise. The delay to
  the first audio is counted, not timed: it does not depend on the load.
- The stop table counts what the host received after its stop answer (goal 0) and the chunks the
  engine played after it, and times the way from the answer (the moment the host's callback
  returns 0) to the return of the engine's spcSynSpeak (noted by the engine tap) and of the
  front's. The engine-alone row is the engine's own share; the difference between the last two
  rows is the front emptying its stream without delivering. Times of a few microseconds are near
  the clock's resolution under Wine.
- Allocations are counted natively with a malloc interposer (glibc's \`__libc_malloc\` and
  relatives) around the portable stage, \`bind_stage\` + \`speak\` with a fake engine.
REPORT
)
echo "$report" >docs/benchmarks.md
echo "$report"
echo "(written to docs/benchmarks.md)" >&2
