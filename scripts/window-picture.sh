#!/usr/bin/env bash
# Takes the picture of the settings window for the documentation: voxgate-settings.exe under
# 32-bit Wine on a virtual X display (Xvfb), so it shows Wine's look of the standard Windows
# controls, not that of any Windows version. Runs in a Wine prefix of its own, whose wineserver
# it ends.
#   scripts/window-picture.sh [BUILD_DIR [OUTPUT_PNG]]
# Needs the mingw build (voxgate-settings.exe) and xvfb, x11-apps and netpbm (scripts/setup.sh).
set -euo pipefail
if [ "${1:-}" = --inside-display ]; then inside=1; shift; else inside=0; fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/mingw}
out=${2:-$root/docs/settings-window.png}
program=$build/bin/voxgate-settings.exe
[ -f "$program" ] || { echo "Not taken: $program is missing. Build first: cmake --build --preset mingw" >&2; exit 1; }
for tool in xvfb-run xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null || { echo "Not taken: $tool is missing. Run scripts/setup.sh" >&2; exit 1; }
done

export WINEPREFIX=$build/picture-wineprefix WINEARCH=win32 WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
unset LANG LANGUAGE
mkdir -p "$(dirname "$out")"

# Inside the virtual display: start the window, wait until X knows it by its title, take it.
take() {
  local program=$1 out=$2 raw
  # A server that outlives wineboot: Debian's ends with its last program, and a program that
  # starts while it is ending fails to connect.
  mkdir -p "$WINEPREFIX"
  wineserver -p >/dev/null 2>&1 || true
  wine wineboot --init >/dev/null 2>&1
  wine "$program" >/dev/null 2>&1 &
  raw=$(mktemp)
  for _ in $(seq 1 60); do
    if xwd -name "Voxgate settings" -silent >"$raw" 2>/dev/null; then
      sleep 1  # painted by now
      xwd -name "Voxgate settings" -silent >"$raw"
      xwdtopnm <"$raw" 2>/dev/null | pnmtopng >"$out"
      rm -f "$raw"
      wineserver -k
      return 0
    fi
    sleep 0.5
  done
  rm -f "$raw"
  wineserver -k
  echo "Not taken: the window did not appear within 30 seconds." >&2
  return 1
}
if [ "$inside" = 1 ]; then
  take "$program" "$out"
  exit
fi
xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside-display "$build" "$out"
echo "Taken: $out"
