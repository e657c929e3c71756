#!/usr/bin/env bash
# The main job: installs what is missing, builds the DLLs (copied into dist/), then speaks a
# sentence through the real voxgate.dll under 32-bit Wine: espeak-ng turns the text into a
# 22050 Hz WAV, the demo host plays it through voxgate.dll and the demo engine (voxgate2.dll) at
# the asked speed and volume, and writes what its audio callback receives to a WAV file.
#
# Every run works in a fresh temporary folder, so a failed step can never leave an earlier run's
# audio to be played or reported. Relative paths are taken from the caller's working directory.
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
  TEXT            what to say (default: a sentence about the demo); after "--" even text
                  that starts with "--" is taken as text
  --voice VOICE   the espeak-ng voice for TEXT, e.g. de or ja (default: espeak-ng's English)
  --wav FILE      speak this WAV instead (16-bit PCM mono, 22050 Hz); no espeak-ng needed
  --speed PCT     speech rate in percent, 10 to 1000 (default 150)
  --volume PCT    loudness in percent, 1 to 1000 (default 100)
  --setters       hand speed and volume to setboost/setvolume instead of the registry
  --out FILE      where to write the result (default out/speech.wav in the project folder)
  --no-play       do not try to play the result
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
out=""
voice=""
play=1
words=()
while [ $# -gt 0 ]; do
  case "$1" in
    --speed | --volume | --wav | --out | --voice)
      [ $# -ge 2 ] || { usage >&2; die "$1 needs a value"; }
      case "$1" in
        --speed) speed=$2 ;;
        --volume) volume=$2 ;;
        --wav) wav=$2 ;;
        --out) out=$2 ;;
        --voice) voice=$2 ;;
      esac
      shift 2 ;;
    --setters) mode=(--setters); shift ;;
    --no-play) play=0; shift ;;
    -h | --help) usage; exit 0 ;;
    --) shift; words+=("$@"); break ;;
    --*) usage >&2; die "unknown option $1 (text that starts with -- goes after a lone --)" ;;
    *) words+=("$1"); shift ;;
  esac
done

# Refuse bad input before the long steps; the host checks the ranges and the WAV format again.
check_percent --speed "$speed" 10 1000
check_percent --volume "$volume" 1 1000
speed=$((10#$speed))
volume=$((10#$volume))
if [ ${#words[@]} -gt 0 ]; then
  text=${words[*]}
  [[ $text =~ [^[:space:]] ]] || die "the text is empty: give something to say, or no TEXT for the default sentence"
else
  text="This is voxgate, speaking through a time scale stage at one and a half times the normal rate, with the pitch unchanged."
fi
if [ -n "$wav" ]; then
  [ ${#words[@]} -eq 0 ] || die "give either TEXT or --wav FILE, not both"
  [ -z "$voice" ] || die "--voice is for TEXT; a --wav file is played as it is"
  wav_shown=$wav
  wav=$(from_caller "$wav")
  [ -f "$wav" ] && [ -r "$wav" ] || die "cannot read the WAV file '$wav_shown'"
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
  echo "== setup (installs what is missing)"
  bash scripts/setup.sh
fi
if [ -z "$wav" ]; then
  command -v espeak-ng >/dev/null ||
    die "espeak-ng is missing: it turns the text into speech (scripts/setup.sh installs it), or use --wav FILE"
  if [ -n "$voice" ] && ! espeak-ng -v "$voice" -q -f /dev/null 2>/dev/null; then
    die "espeak-ng has no voice '$voice' (espeak-ng --voices lists them)"
  fi
fi

if [ -z "$prebuilt" ]; then
  echo "== build: PE32 DLLs, demo engine and host"
  cmake --preset mingw >/dev/null
  cmake --build --preset mingw -j2
  cmake --install build/mingw --prefix dist >/dev/null
  echo "DLLs and voxgate-check.exe in $root/dist"
  build=$root/build/mingw
else
  build=$prebuilt
fi

# The demo's own Wine prefix (build/mingw/demo-wineprefix); its wineserver ends with the script,
# and so does the run's temporary folder.
runner=$build/wine-demo.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/voxtools-demo.XXXXXX")
trap '"$runner" --stop >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

if [ -z "$wav" ]; then
  echo "== text to speech: espeak-ng${voice:+ (voice $voice)}"
  # From a file, so that text starting with "-" is spoken, never read as an option.
  printf '%s\n' "$text" >"$work/text.txt"
  espeak-ng ${voice:+-v "$voice"} -w "$work/input.wav" -f "$work/text.txt" ||
    die "espeak-ng could not speak the text"
  [ -s "$work/input.wav" ] || die "espeak-ng wrote no audio for the text"
  wav=$work/input.wav
  wav_shown="speech of the text by espeak-ng"
fi

echo "== Wine prefix (the first run creates it, which takes a minute)"
"$runner" --start

# The host sees Wine paths (Z: is the Unix root); its messages are shown with the caller's paths.
result=$work/result.wav
show_caller_paths() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line%$'\r'}
    line=${line//"Z:$result"/$out_shown}
    line=${line//"Z:$wav"/$wav_shown}
    printf '%s\n' "$line"
  done
}
echo "== speaking through voxgate.dll under Wine"
if ! "$runner" "$build/demo-install/demo_host.exe" --in "Z:$wav" --out "Z:$result" \
  --speed "$speed" --volume "$volume" "${mode[@]}" 2>&1 | show_caller_paths; then
  die "the demo host failed (see above)"
fi
[ -s "$result" ] || die "the demo host wrote no result"
err=$(cp -- "$result" "$out" 2>&1) || die "cannot write '$out_shown': $(reason "$err")"
echo "input:      $wav_shown"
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
