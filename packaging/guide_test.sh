#!/usr/bin/env bash
# INSTALL.txt works as written: every command is typed in the package's bin folder (none starts
# with bin\ and none reaches into it), no command line ends in punctuation that a user copying it
# would take along, both Program Files folders are named, the window comes before the commands,
# voxpaths.dll is explained, and the programmers' part names the functions it means.
#   guide_test.sh INSTALL.txt
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: guide_test.sh INSTALL.txt" >&2; exit 2; }
guide=$1
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# A command line: indented, starting with a program that a user types.
commands=$(tr -d '\r' <"$guide" | grep -nE '^ +((bin\\)?voxgate-setup |cd /d|reg |llvm-dlltool|Get-FileHash)' || true)
[ -n "$commands" ] || fail "no command lines found"
while IFS= read -r line; do
  [ -z "$line" ] && continue
  text=${line#*:}
  case "$text" in
    *[.,\;:\)]) fail "a command ends in punctuation, which a user copying it takes along: $line" ;;
  esac
  case "$text" in
    *bin\\voxgate-setup*|*bin/voxgate-setup*)
      fail "a command reaches into bin, but the commands are typed in the bin folder: $line" ;;
  esac
done <<<"$commands"

grep -qF 'C:\Program Files (x86)\' "$guide" || fail "C:\\Program Files (x86)\\ is not named"
grep -qE 'C:\\Program Files\\[^(]|C:\\Program Files\\$' "$guide" ||
  fail "C:\\Program Files\\ (32-bit Windows) is not named"
grep -qF "in the package's bin folder" "$guide" || fail "the folder the commands are typed in is not stated"

window=$(grep -nF 'voxgate-settings.exe' "$guide" | head -1 | cut -d: -f1 || true)
first_command=$(grep -nE '^ +voxgate-setup ' "$guide" | head -1 | cut -d: -f1 || true)
[ -n "$window" ] && [ -n "$first_command" ] && [ "$window" -lt "$first_command" ] ||
  fail "the window does not come before the commands"

grep -qE '^voxpaths\.dll' "$guide" || fail "no part says what voxpaths.dll is for and where it goes"
programmers=$(sed -n '/^For programmers/,$p' "$guide")
for name in spcSynSpeak setboost setvolume; do
  grep -q "$name" <<<"$programmers" || fail "the programmers' part does not name $name"
done
grep -q 'the three names' "$guide" && fail "\"the three names\" without naming them"

[ $failed -eq 0 ] && echo "the guide works as written"
exit $failed
