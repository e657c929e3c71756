#!/usr/bin/env bash
# scripts/demo.sh against a finished MinGW build tree (no setup, no build):
#   demo_script_test.sh SOURCE_ROOT BUILD_DIR
# Text is spoken as text by the engine inside Wine: the engine's own duration that the demo reports
# is that of Debian's espeak program for the same text and voice (the engine is the same eSpeak),
# never an earlier run's audio; text comes from arguments, a file or standard input, 150 KB
# included. An unknown option is refused naming it, never spoken; empty text, out-of-range
# percentages and unwritable outputs are refused before any Wine work, with the caller's paths in
# the message; an unknown voice is refused with the engine's voices listed; relative paths start
# at the caller's working directory.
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
  printf '%s\n' "$output" | head -n 40 | sed 's/^/        | /'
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

# Seconds of the speech Debian's espeak makes of the text in FILE (22050 Hz, 16-bit mono, a
# 44-byte header), as the demo prints them.
espeak_seconds() {  # FILE [VOICE]
  local bytes
  bytes=$(espeak ${2:+-v "$2"} --stdout -f "$1" | wc -c)
  awk -v bytes="$bytes" 'BEGIN { printf "%.3f", (bytes - 44) / 44100 }'
}

# The engine's own seconds the demo reported ("engine alone: 1.857 s of speech ...").
reported_seconds() { sed -n 's/^engine alone: \([0-9.]*\) s of speech.*/\1/p' <<<"$output"; }

# Text is spoken as given, after a longer earlier run whose audio must not stand in.
run_demo --out earlier.wav "One, two, three, four, five, six, seven, eight, nine, ten, and that was the earlier run."
expect_code "earlier run" 0

# 150 KB of text, more than an argument list may hold; given on standard input.
paragraph="The quick brown fox jumps over the lazy dog. Speech that runs faster or slower keeps its pitch, and every chunk of it reaches the listener in order. "
for _ in $(seq 1010); do printf '%s' "$paragraph"; done >"$caller/large.txt"
printf 'Heute ist es minus fünf Grad.' >"$caller/german.txt"

# name|how the text is given|text or file|voice
spoken_cases=(
  "after a lone --|--|-5 degrees outside|"
  "German voice|args|Es ist heute minus fünf Grad draußen.|de"
  "Russian voice, whose notice the engine prints once|args|Привет, Мир! Москва — столица России.|ru"
  "relative text file|file|german.txt|de"
  "150 KB on standard input|stdin|large.txt|"
)
for entry in "${spoken_cases[@]}"; do
  IFS='|' read -r name how text voice <<<"$entry"
  args=(--out "spoken/$name.wav")
  [ -z "$voice" ] || args+=(--voice "$voice")
  case "$how" in
    --) run_demo "${args[@]}" -- "$text"; printf '%s' "$text" >"$caller/expected.txt" ;;
    args) run_demo "${args[@]}" "$text"; printf '%s' "$text" >"$caller/expected.txt" ;;
    file) run_demo "${args[@]}" --text-file "$text"; cp "$caller/$text" "$caller/expected.txt" ;;
    stdin) run_demo "${args[@]}" --text-file - <"$caller/$text"; cp "$caller/$text" "$caller/expected.txt" ;;
  esac
  expect_code "$name" 0 || continue
  expected=$(espeak_seconds "$caller/expected.txt" "$voice")
  got=$(reported_seconds)
  if [ "$got" != "$expected" ]; then
    fail "$name: the engine's own seconds got '$got', expected $expected (Debian's espeak for the text)"
    continue
  fi
  # The result lands relative to the caller's folder and is named as the caller named it; the
  # speed is measured against the engine's own duration.
  [ -s "$caller/spoken/$name.wav" ] || fail "$name: no result at spoken/$name.wav in the caller's folder"
  expect_text "$name" "result WAV: spoken/$name.wav" || continue
  expect_text "$name" "asked" || continue
  expect_no_text "$name" "Z:" || continue
  # One line per step: no line printed twice.
  repeated=$(sort <<<"$output" | uniq -d)
  [ -z "$repeated" ] || { fail "$name: printed twice: $repeated"; continue; }
  echo "ok      $name: spoken as text, $got s by the engine alone"
done
rm -rf "$caller/spoken"

# The speed reported is the one asked for, measured on the engine's real output.
run_demo --speed 200 --setters --out fast.wav "Twice as fast, and the pitch stays where it was."
if expect_code "measured speed" 0; then
  measured=$(sed -n 's/^speed: \([0-9.]*\) measured.*/\1/p' <<<"$output")
  if awk -v m="$measured" 'BEGIN { exit !(m > 1.95 && m < 2.05) }'; then
    echo "ok      measured speed: $measured at 200 percent"
  else
    fail "measured speed: got '$measured', expected about 2.0"
  fi
fi

# A relative --wav is read from the caller's folder and replayed by the replay engine.
espeak -w "$caller/input.wav" "A recording to replay." 2>/dev/null
run_demo --wav input.wav --out wav-result.wav --speed 200
if expect_code "relative --wav" 0 && expect_text "relative --wav" "input: " &&
  expect_text "relative --wav" "s of speech in input.wav" && expect_no_text "relative --wav" "Z:"; then
  echo "ok      relative --wav: read from the caller's folder"
fi

# The host's own error names the file as the caller gave it, not by its Wine path.
echo "not audio" >"$caller/not-a-wav.wav"
run_demo --wav not-a-wav.wav
if expect_code "host error" 1 && expect_text "host error" "not-a-wav.wav cannot be used" &&
  expect_no_text "host error" "Z:"; then
  echo "ok      host error: names not-a-wav.wav as the caller gave it"
fi

# An unknown voice: refused, with the voices of the engine's data folder listed.
run_demo --voice ja "Konnichiwa."
if expect_code "unknown voice" 1 && expect_text "unknown voice" "demo: the engine has no voice 'ja'; its voices are: " &&
  expect_text "unknown voice" " de, " && expect_text "unknown voice" " ru, " &&
  expect_no_text "unknown voice" "result WAV"; then
  echo "ok      unknown voice: refused, the engine's voices listed"
fi

# Refusals: a message, exit code 1, and no setup, build or Wine step started.
touch "$caller/a-file"
mkdir -p "$caller/a-folder"
: >"$caller/empty.txt"
refusals=(
  "empty text|the text is empty||"
  "blank text|the text is empty||   "
  "empty text file|the text is empty|--text-file empty.txt|"
  "missing text file|cannot read the text file 'no-such.txt'|--text-file no-such.txt|"
  "short option|unknown option '-s'|-s 120|Hi"
  "text that looks like an option|unknown option '-5 degrees outside'||-5 degrees outside"
  "unknown long option|unknown option '--loud'|--loud|Hi"
  "text and a text file|give one of TEXT, --text-file FILE and --wav FILE, not several|--text-file a-file|Hi"
  "speed below range|--speed must be 10 to 1000 percent, got '5'|--speed 5|x"
  "speed above range|--speed must be 10 to 1000 percent, got '1001'|--speed 1001|x"
  "speed far above range|--speed must be 10 to 1000 percent, got '99999999999999999999'|--speed 99999999999999999999|x"
  "volume zero|--volume must be 1 to 1000 percent, got '0'|--volume 0|x"
  "speed not a number|--speed must be a whole number of percent, got '1.5'|--speed 1.5|x"
  "speed without a value|--speed needs a value|--speed|"
  "output under a file|cannot write 'a-file/sub/out.wav': 'a-file' is a file, not a folder|--out a-file/sub/out.wav|x"
  "output is a folder|cannot write 'a-folder': it is a folder|--out a-folder|x"
  "missing --wav|cannot read the WAV file 'no-such.wav'|--wav no-such.wav|"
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
  expect_no_text "$name" "Wine:" || continue
  expect_no_text "$name" "build:" || continue
  echo "ok      $name: refused with \"$message\""
done

if [ "$failures" -eq 0 ]; then
  echo "demo script: all cases passed"
else
  echo "demo script: $failures case(s) FAILED"
  exit 1
fi
