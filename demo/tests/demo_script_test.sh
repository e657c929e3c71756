#!/usr/bin/env bash
# scripts/demo.sh against a finished MinGW build tree (no setup, no build):
#   demo_script_test.sh SOURCE_ROOT BUILD_DIR
# Text is spoken as text (also text that starts with "-"), never an earlier run's audio; empty
# text, out-of-range percentages and unwritable outputs are refused before any Wine work, with the
# caller's paths in the message; relative paths start at the caller's working directory; --voice
# reaches espeak-ng.
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: demo_script_test.sh SOURCE_ROOT BUILD_DIR" >&2; exit 2; }
demo=$(realpath "$1")/scripts/demo.sh
export VOXTOOLS_DEMO_BUILD_DIR=$(realpath "$2")
failures=0
caller=$(mktemp -d)
trap 'rm -rf "$caller"' EXIT
cd "$caller"

# run_demo ARGS...: runs the demo in the caller folder; sets $output and $code.
run_demo() {
  output=$(bash "$demo" --no-play "$@" 2>&1)
  code=$?
}

fail() {
  echo "FAILED  $1"
  printf '%s\n' "$output" | sed 's/^/        | /'
  failures=$((failures + 1))
}

expect_code() {  # NAME EXPECTED
  if [ "$code" -ne "$2" ]; then fail "$1: exit code got $code, expected $2"; return 1; fi
}

expect_text() {  # NAME TEXT
  if ! grep -qF -- "$2" <<<"$output"; then fail "$1: expected \"$2\" in the output"; return 1; fi
}

expect_no_text() {  # NAME TEXT
  if grep -qF -- "$2" <<<"$output"; then fail "$1: \"$2\" should not be in the output"; return 1; fi
}

# Seconds of the speech espeak-ng makes of TEXT (its WAV: 44-byte header, 22050 Hz, 16-bit mono).
espeak_seconds() {
  local wav=$caller/expected.wav
  printf '%s\n' "$1" >"$caller/expected.txt"
  espeak-ng ${2:+-v "$2"} -w "$wav" -f "$caller/expected.txt"
  awk -v bytes="$(stat -c %s "$wav")" 'BEGIN { printf "%.3f", (bytes - 44) / 44100 }'
}

# The input seconds the demo host reported ("input:   1.857 s").
reported_seconds() { sed -n 's/^input: *\([0-9.]*\) s$/\1/p' <<<"$output"; }

# Text is spoken as given, after a longer earlier run whose audio must not stand in.
run_demo --out earlier.wav "One, two, three, four, five, six, seven, eight, nine, ten, and that was the earlier run."
expect_code "earlier run" 0
spoken_cases=(
  "leading dash|-5 degrees outside|"
  "after a lone --|--verbose is not an option here|--"
  "German voice|Es ist heute minus fünf Grad draußen.|de"
)
for entry in "${spoken_cases[@]}"; do
  IFS='|' read -r name text extra <<<"$entry"
  args=(--out "spoken/$name.wav")
  case "$extra" in
    --) args+=(--) ;;
    ?*) args=(--voice "$extra" "${args[@]}") ;;
  esac
  run_demo "${args[@]}" "$text"
  expect_code "$name" 0 || continue
  voice=""
  [ "$extra" = "--" ] || voice=$extra
  expected=$(espeak_seconds "$text" "$voice")
  got=$(reported_seconds)
  if [ "$got" != "$expected" ]; then
    fail "$name: input seconds got '$got', expected $expected (espeak-ng's own speech of the text)"
    continue
  fi
  # The result lands relative to the caller's folder and is named as the caller named it.
  [ -s "$caller/spoken/$name.wav" ] || fail "$name: no result at spoken/$name.wav in the caller's folder"
  expect_text "$name" "result WAV: spoken/$name.wav"
  expect_no_text "$name" "Z:"
  echo "ok      $name: spoken as text, $got s of input"
done

# A relative --wav is read from the caller's folder.
cp "$caller/expected.wav" "$caller/input.wav"
run_demo --wav input.wav --out wav-result.wav --speed 200
if expect_code "relative --wav" 0 && expect_text "relative --wav" "input:      input.wav" &&
  expect_no_text "relative --wav" "Z:"; then
  echo "ok      relative --wav: read from the caller's folder"
fi

# The host's own error names the file as the caller gave it, not by its Wine path.
echo "not audio" >"$caller/not-a-wav.wav"
run_demo --wav not-a-wav.wav
if expect_code "host error" 1 && expect_text "host error" "not-a-wav.wav cannot be used" &&
  expect_no_text "host error" "Z:"; then
  echo "ok      host error: names not-a-wav.wav as the caller gave it"
fi

# Refusals: a message, exit code 1, and no setup, build or Wine step started.
touch "$caller/a-file"
mkdir -p "$caller/a-folder"
refusals=(
  "empty text|the text is empty||"
  "blank text|the text is empty||   "
  "speed below range|--speed must be 10 to 1000 percent, got '5'|--speed 5|x"
  "speed above range|--speed must be 10 to 1000 percent, got '1001'|--speed 1001|x"
  "speed far above range|--speed must be 10 to 1000 percent, got '99999999999999999999'|--speed 99999999999999999999|x"
  "volume zero|--volume must be 1 to 1000 percent, got '0'|--volume 0|x"
  "speed not a number|--speed must be a whole number of percent, got '1.5'|--speed 1.5|x"
  "output under a file|cannot write 'a-file/sub/out.wav': 'a-file' is a file, not a folder|--out a-file/sub/out.wav|x"
  "output is a folder|cannot write 'a-folder': it is a folder|--out a-folder|x"
  "missing --wav|cannot read the WAV file 'no-such.wav'|--wav no-such.wav|"
  "unknown voice|espeak-ng has no voice 'nosuchvoice'|--voice nosuchvoice|x"
)
for entry in "${refusals[@]}"; do
  IFS='|' read -r name message options text <<<"$entry"
  read -ra args <<<"$options"
  if [ "$name" = "empty text" ]; then
    run_demo "${args[@]}" ""
  elif [ -n "$text" ] || [ "$name" = "blank text" ]; then
    run_demo "${args[@]}" "$text"
  else
    run_demo "${args[@]}"
  fi
  expect_code "$name" 1 || continue
  expect_text "$name" "demo: $message" || continue
  expect_no_text "$name" "== speaking" || continue
  expect_no_text "$name" "== build" || continue
  echo "ok      $name: refused with \"$message\""
done

if [ "$failures" -eq 0 ]; then
  echo "demo script: all cases passed"
else
  echo "demo script: $failures case(s) FAILED"
  exit 1
fi
