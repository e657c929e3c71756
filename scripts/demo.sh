#!/usr/bin/env bash
# The main job: speaks a text through the real voxgate.dll and a real speech engine inside one
# Windows process under 32-bit Wine. The engine is eSpeak, built as voxgate2.dll beside the front
# in build/mingw/speech-demo (as a user's install looks); the demo host hands the text and the
# voice to the front's spcSynSpeak and writes what its audio callback receives to a WAV file.
# Nothing is synthesized outside Wine. The host also speaks the text once with the engine alone,
# in a process of its own, so that the report compares the engine's own duration for the text
# with the duration through the front.
#
# It installs what is missing, then builds only what it speaks with: the front, the engine and
# the demo host (--wav also the replay engine). Every run works in a fresh temporary folder, so a
# failed step can never leave an earlier run's audio to be played or reported. Relative paths are
# taken from the caller's working directory.
#
# The tests run the demo against a finished build tree: VOXTOOLS_DEMO_BUILD_DIR=<mingw build
# tree> skips setup and build and uses that tree's demo host and Wine runner.
set -euo pipefail
caller_dir=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

usage() {
  cat <<'USAGE'
usage: bash scripts/demo.sh [options] [--] [TEXT...]
  TEXT              what to say (default: a sentence about the demo); text that starts with
                    "-" goes after a lone "--"
  --text-file FILE  say the text in FILE (UTF-8), or in standard input when FILE is "-"
  --voice VOICE     the engine's voice for the text, e.g. de or ru (default: English); an
                    unknown name lists the voices there are
  --speed PCT       speech rate in percent, 10 to 1000 (default 150)
  --volume PCT      loudness in percent, 1 to 1000 (default 100)
  --setters         hand speed and volume to setboost/setvolume instead of the registry
  --out FILE        where to write the result (default out/speech.wav in the project folder)
  --no-play         do not try to play the result
  --wav FILE        instead of text, replay this WAV (16-bit PCM mono, 22050 Hz) through the
                    replay engine, a stand-in that plays what the host hands it
USAGE
}

die() {
  echo "demo: $*" >&2
  exit 1
}

# A path as the caller means it: relative paths start at the caller's working directory.
from_caller() {
  case "$1" in
    /*) printf '%s' "$1" ;;
    *) printf '%s/%s' "$caller_dir" "$1" ;;
  esac
}

# An absolute path as the caller sees it: relative to the caller's folder when inside it.
caller_view() {
  case "$1" in
    "$caller_dir"/*) printf '%s' "${1#"$caller_dir"/}" ;;
    *) printf '%s' "$1" ;;
  esac
}

# A whole number of percent within [min, max]; leading zeros allowed, no sign or fraction.
check_percent() {
  local option=$1 value=$2 min=$3 max=$4 digits
  [[ $value =~ ^[0-9]+$ ]] || die "$option must be a whole number of percent, got '$value'"
  digits=$(printf '%s' "$value" | sed 's/^0*//')
  if [ ${#digits} -gt 4 ] || [ "${digits:-0}" -lt "$min" ] || [ "${digits:-0}" -gt "$max" ]; then
    die "$option must be $min to $max percent, got '$value'"
  fi
}

# The reason at the end of a tool's error message ("...: Read-only file system").
reason() { printf '%s' "${1##*: }"; }

# Fails with the reason when `path` cannot be written, before any long step. Makes its folder.
check_writable() {
  local path=$1 shown=$2 err
  [ ! -d "$path" ] || die "cannot write '$shown': it is a folder"
  # The nearest existing folder above it must be a folder, not a file.
  local above
  above=$(dirname -- "$path")
  while [ ! -e "$above" ]; do above=$(dirname -- "$above"); done
  [ -d "$above" ] || die "cannot write '$shown': '$(caller_view "$above")' is a file, not a folder"
  err=$(mkdir -p -- "$(dirname -- "$path")" 2>&1) ||
    die "cannot write '$shown': its folder cannot be made: $(reason "$err")"
  if [ -e "$path" ]; then
    err=$({ : >>"$path"; } 2>&1) || die "cannot write '$shown': $(reason "$err")"
  else
    err=$({ : >"$path"; } 2>&1) || die "cannot write '$shown': $(reason "$err")"
    rm -f -- "$path"
  fi
}

speed=150
volume=100
mode=()
wav=""
text_file=""
out=""
voice=""
play=1
words=()
while [ $# -gt 0 ]; do
  case "$1" in
    --speed | --volume | --wav | --out | --voice | --text-file)
      [ $# -ge 2 ] || die "$1 needs a value (--help lists the options)"
      case "$1" in
        --speed) speed=$2 ;;
        --volume) volume=$2 ;;
        --wav) wav=$2 ;;
        --out) out=$2 ;;
        --voice) voice=$2 ;;
        --text-file) text_file=$2 ;;
      esac
      shift 2 ;;
    --setters) mode=(--setters); shift ;;
    --no-play) play=0; shift ;;
    -h | --help) usage; exit 0 ;;
    --) shift; words+=("$@"); break ;;
    -?*) die "unknown option '$1' (--help lists the options; text that starts with - goes after a lone --)" ;;
    *) words+=("$1"); shift ;;
  esac
done

# Refuse bad input before the long steps; the host checks the ranges and the WAV format again.
check_percent --speed "$speed" 10 1000
check_percent --volume "$volume" 1 1000
speed=$((10#$speed))
volume=$((10#$volume))
sources=0
[ ${#words[@]} -eq 0 ] || sources=$((sources + 1))
[ -z "$text_file" ] || sources=$((sources + 1))
[ -z "$wav" ] || sources=$((sources + 1))
[ "$sources" -le 1 ] || die "give one of TEXT, --text-file FILE and --wav FILE, not several"
[ -z "$wav" ] || [ -z "$voice" ] || die "--voice is for text; a --wav file is replayed as it is"

# The run's temporary folder; the demo prefix's wineserver is ended with it, once it is started.
runner=""
work=$(mktemp -d "${TMPDIR:-/tmp}/voxtools-demo.XXXXXX")
trap '[ -z "$runner" ] || "$runner" --stop >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# The text goes to the host in a file: any length, any first character, never an option.
text=$work/text.txt
if [ -n "$wav" ]; then
  wav_shown=$wav
  wav=$(from_caller "$wav")
  [ -f "$wav" ] && [ -r "$wav" ] || die "cannot read the WAV file '$wav_shown'"
elif [ "$text_file" = - ]; then
  cat >"$text" || die "cannot read the text from standard input"
elif [ -n "$text_file" ]; then
  source_file=$(from_caller "$text_file")
  [ -f "$source_file" ] && [ -r "$source_file" ] || die "cannot read the text file '$text_file'"
  cp -- "$source_file" "$text" || die "cannot read the text file '$text_file'"
elif [ ${#words[@]} -gt 0 ]; then
  printf '%s' "${words[*]}" >"$text"
else
  printf '%s' "This is voxgate, speaking through a time scale stage at one and a half times the \
normal rate, with the pitch unchanged." >"$text"
fi
if [ -z "$wav" ] && ! grep -q '[^[:space:]]' "$text"; then
  die "the text is empty: give something to say, or no TEXT for the default sentence"
fi

if [ -n "$out" ]; then
  out_shown=$out
  out=$(from_caller "$out")
else
  out=$root/out/speech.wav
  out_shown=$out
fi
check_writable "$out" "$out_shown"

prebuilt=${VOXTOOLS_DEMO_BUILD_DIR:-}
if [ -z "$prebuilt" ]; then
  bash scripts/setup.sh  # says "setup: all packages present", or what it installs
  build=$root/build/mingw
  targets=(demo_host)
  [ -z "$wav" ] || targets+=(demo_engine)
  echo "build: the front, the engine and the demo host, into build/mingw/speech-demo (the first run takes a minute or so)"
  mkdir -p build
  log=$root/build/demo-build.log
  if ! { cmake --preset mingw && cmake --build build/mingw --target "${targets[@]}"; } >"$log" 2>&1; then
    tail -n 25 "$log" >&2
    die "the build failed; its whole log is build/demo-build.log"
  fi
else
  build=$prebuilt
fi
demo_dir=$build/speech-demo
host=$demo_dir/demo_host.exe

echo "Wine: starting the demo's prefix (the first run creates it, which takes a minute)"
runner=$build/wine-demo.sh
"$runner" --start

# The host sees Wine paths (Z: is the Unix root); its messages are shown with the caller's paths.
result=$work/result.wav
show_caller_paths() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line%$'\r'}
    line=${line//"Z:$result"/$out_shown}
    [ -z "$wav" ] || line=${line//"Z:$wav"/$wav_shown}
    line=${line//"Z:$text"/the text}
    printf '%s\n' "$line"
  done
}

# run_host ARGS...: runs the demo host; its output, with the caller's paths, in $host_output and
# its exit code in $host_code.
run_host() {
  host_code=0
  host_output=$("$runner" "$host" "$@" 2>&1) || host_code=$?
  host_output=$(printf '%s\n' "$host_output" | show_caller_paths)
}

# run_host and show its output; stops the demo when the host failed.
speak_with_host() {
  run_host "$@"
  printf '%s\n' "$host_output"
  [ "$host_code" = 0 ] || die "the demo host failed (see above)"
}

# The voices in the engine's data folder: its voice files, less the variants (!v) and MBROLA's.
engine_voices() {
  find "$demo_dir/espeak-data/voices" -type f ! -path '*/!v/*' ! -path '*/mb/*' -printf '%f\n' |
    sort -u | paste -sd, | sed 's/,/, /g'
}

# Seconds from the host's report line "<label>: 2.275 s of speech ...".
seconds_of() { sed -n "s/^$1[^:]*: \\([0-9.]*\\) s of speech.*/\\1/p; T; q" <<<"$host_output"; }

voice_args=()
[ -z "$voice" ] || voice_args=(--voice "$voice")
if [ -n "$wav" ]; then
  speak_with_host --wav "Z:$wav" --front "Z:$build/demo-install" --out "Z:$result" \
    --speed "$speed" --volume "$volume" "${mode[@]}"
  source_seconds=$(seconds_of input)
  source_name="the recording"
else
  # The host's exit code 3: the engine has no voice of that name.
  run_host --text "Z:$text" "${voice_args[@]}" --engine-alone
  [ "$host_code" != 3 ] || die "the engine has no voice '$voice'; its voices are: $(engine_voices)"
  if [ "$host_code" != 0 ]; then
    printf '%s\n' "$host_output"
    die "the demo host failed (see above)"
  fi
  # Only the measurement: what else the engine says, it says again in the run through the front.
  grep '^engine alone:' <<<"$host_output" || true
  source_seconds=$(seconds_of "engine alone")
  source_name="the engine alone"
  speak_with_host --text "Z:$text" "${voice_args[@]}" --out "Z:$result" \
    --speed "$speed" --volume "$volume" "${mode[@]}"
fi
front_seconds=$(seconds_of "through voxgate.dll")
[ -s "$result" ] || die "the demo host wrote no result"
awk -v a="$source_seconds" -v b="$front_seconds" -v asked="$speed" -v name="$source_name" 'BEGIN {
  if (b > 0) printf "speed: %.3f measured (%.3f s by %s, %.3f s through the front), %.2f asked\n",
    a / b, a, name, b, asked / 100
  else print "speed: not measured, nothing came through the front" }'
err=$(cp -- "$result" "$out" 2>&1) || die "cannot write '$out_shown': $(reason "$err")"
echo "result WAV: $out_shown"

# Playing is a bonus: it needs a player and a sound device, and nothing else depends on it.
if [ "$play" = 0 ]; then
  echo "not playing (--no-play)"
elif ! command -v play >/dev/null; then
  echo "not playing: no audio player (sox's 'play') installed"
elif ! ls /dev/snd/pcmC*p >/dev/null 2>&1 && [ -z "${PULSE_SERVER:-}" ] &&
  [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ]; then
  echo "not playing: no audio device on this machine"
elif play -q "$out" 2>/dev/null; then
  echo "played $out_shown"
else
  echo "not played: the player could not open an audio device"
fi
