#!/usr/bin/env bash
# Runs a Windows test program under 32-bit Wine on a virtual X display of its own (xvfb-run), in
# the Wine prefix PREFIX, and ends that prefix's wineserver when it ends. The settings window's
# tests need a display: the tests of the commands run without one.
#   run_on_display.sh PREFIX PROGRAM [ARGS...]
set -euo pipefail
if [ "${1:-}" = --inside-display ]; then
  shift
  # A server that outlives wineboot: Debian's ends with its last program, and a program that
  # starts while it is ending fails to connect.
  mkdir -p "$WINEPREFIX"
  wineserver -p >/dev/null 2>&1 || true
  wine wineboot --init >/dev/null 2>&1
  set +e
  wine "$@"
  code=$?
  wineserver -k
  wineserver -w
  exit $code
fi
[ $# -ge 2 ] || { echo "usage: run_on_display.sh PREFIX PROGRAM [ARGS...]" >&2; exit 2; }
export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
unset LANG LANGUAGE
shift
exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside-display "$@"
