#!/usr/bin/env bash
# The front with the real engine, against references made outside it, each request the first on
# freshly loaded modules (a process of its own: the engine's state carries between requests):
#   sonic_reference_test.sh BUILD_DIR
# At speed 1.0 and volume 1.0 the host gets exactly the engine's own samples; at 1.5, 2.0 and 0.7
# it gets, byte for byte, what Debian's sonic program makes of the engine's own output for the
# same text. The engine's own output comes from the demo host with --engine-alone.
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: sonic_reference_test.sh BUILD_DIR" >&2; exit 2; }
build=$(realpath "$1")
runner=$build/wine-run.sh
host=$build/speech-demo/demo_host.exe
command -v sonic >/dev/null || { echo "sonic reference: Debian's sonic program is missing (scripts/setup.sh installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

texts=(
  "sentence||The quick brown fox jumps over the lazy dog."
  "paragraph||Speech that runs faster or slower keeps its pitch. On the 3rd of May, 1,250 people \
came; some stayed, others left at 10:45! Did every chunk arrive in order, short ones at clause ends \
included? It did, and nothing was lost between two requests."
  "Russian|ru|Москва — столица России. Привет, Мир! Сегодня Иван читает книгу."
)

# host ARGS...: the demo host in the build's Wine prefix; its report in $output, exit code in $code.
host() {
  code=0
  output=$("$runner" "$host" "$@" 2>&1) || code=$?
  output=${output//$'\r'/}
}

# Samples of a WAV with the 44-byte header that the host and sonic write.
samples_of() { tail -c +45 "$1"; }

# same_samples NAME GOT EXPECTED: byte-for-byte comparison of the two WAVs' samples.
same_samples() {
  local name=$1 got=$2 expected=$3 got_bytes expected_bytes first
  got_bytes=$(samples_of "$got" | wc -c)
  expected_bytes=$(samples_of "$expected" | wc -c)
  if first=$(cmp <(samples_of "$got") <(samples_of "$expected") 2>&1); then
    echo "ok      $name: $((got_bytes / 2)) samples, the same bytes"
    return 0
  fi
  echo "FAILED  $name: got $((got_bytes / 2)) samples, expected $((expected_bytes / 2)); ${first:-differ}"
  failures=$((failures + 1))
}

for entry in "${texts[@]}"; do
  IFS='|' read -r name voice text <<<"$entry"
  printf '%s' "$text" >"$work/$name.txt"
  voice_args=()
  [ -z "$voice" ] || voice_args=(--voice "$voice")
  engine=$work/$name.engine.wav
  host --text "Z:$work/$name.txt" "${voice_args[@]}" --engine-alone --out "Z:$engine"
  if [ "$code" -ne 0 ] || [ "$(samples_of "$engine" | wc -c)" -lt 22050 ]; then
    echo "FAILED  $name: the engine alone gave no speech (exit code $code):"
    printf '%s\n' "$output" | sed 's/^/        | /'
    failures=$((failures + 1))
    continue
  fi
  for speed in 100 150 200 70; do
    got=$work/$name.$speed.wav
    host --text "Z:$work/$name.txt" "${voice_args[@]}" --setters --speed "$speed" --volume 100 \
      --out "Z:$got"
    if [ "$code" -ne 0 ]; then
      echo "FAILED  $name at speed $speed: exit code $code"
      printf '%s\n' "$output" | sed 's/^/        | /'
      failures=$((failures + 1))
      continue
    fi
    if [ "$speed" = 100 ]; then
      same_samples "$name at speed 1.0, the engine's own samples" "$got" "$engine"
    else
      factor=$(awk -v p="$speed" 'BEGIN { printf "%g", p / 100 }')
      sonic -s "$factor" "$engine" "$work/$name.sonic.$speed.wav" >/dev/null
      same_samples "$name at speed $factor, as sonic -s $factor makes it" "$got" \
        "$work/$name.sonic.$speed.wav"
    fi
  done
done

if [ "$failures" -eq 0 ]; then
  echo "sonic reference: all cases passed"
else
  echo "sonic reference: $failures case(s) FAILED"
  exit 1
fi
