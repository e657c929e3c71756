#!/usr/bin/env bash
# Stages the release package into WORK_DIR and checks what users get: exactly the files listed
# below, the setup program and the settings window in bin\ beside voxgate.dll (and no voxgate-check.exe any more), the
# change list naming this version first, and CRLF line ends in the text files:
#   contents_test.sh WORK_DIR VERSION STAGE_ARGS...   (STAGE_ARGS: stage.sh's after STAGE_DIR)
set -euo pipefail
[ $# -eq 9 ] || { echo "usage: contents_test.sh WORK_DIR VERSION SOURCE_ROOT KIT_DIR SONIC_COPYING VOXGATE_DLL VOXPATHS_DLL SETUP_EXE SETTINGS_EXE" >&2; exit 2; }
work=$1 version=$2
shift 2
root=$1
stage=$work/voxtools-$version-win32
rm -rf "$work"
mkdir -p "$work"
bash "$root/packaging/stage.sh" "$stage" "$@"

failed=0
fail() { echo "FAILED: $*"; failed=1; }

expected="CHANGES.txt
INSTALL.txt
LICENSE.txt
THIRD-PARTY-NOTICES.txt
bin/voxgate-settings.exe
bin/voxgate-setup.exe
bin/voxgate.dll
bin/voxpaths.dll
include/voxgate.h
include/voxpaths.h
lib/libvoxgate.dll.a
lib/libvoxpaths.dll.a
lib/voxgate.def
lib/voxgate.lib
lib/voxpaths.def
lib/voxpaths.lib
remove-speed-volume.reg
set-speed-volume.reg"
got=$(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$expected" ] || fail "the package holds:
$got
expected:
$expected"

first=$(grep -m1 -E '^[0-9]+\.[0-9]+\.[0-9]+' "$stage/CHANGES.txt" | tr -d '\r')
[ "$first" = "$version" ] || fail "CHANGES.txt names $first first, expected $version"
grep -q 'voxgate-setup install' "$stage/INSTALL.txt" || fail "INSTALL.txt does not show voxgate-setup install"
grep -q 'voxgate-check' "$stage/INSTALL.txt" && fail "INSTALL.txt still names voxgate-check"
for f in CHANGES.txt INSTALL.txt set-speed-volume.reg remove-speed-volume.reg; do
  lines=$(wc -l <"$stage/$f")
  crlf=$(grep -c $'\r$' "$stage/$f" || true)
  [ "$lines" -eq "$crlf" ] || fail "$f: $crlf of $lines lines end in CRLF"
done
[ $failed -eq 0 ] && echo "package contents as documented"
exit $failed
