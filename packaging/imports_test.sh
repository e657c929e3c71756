#!/usr/bin/env bash
# Stages the release package into WORK_DIR and reads the import table and the delay-import table
# of every PE file in it (with llvm-readobj, which knows both): each library named there must be
# in KNOWN_LIST (packaging/known_dlls.txt says why), in any letter case.
#   imports_test.sh WORK_DIR READOBJ KNOWN_LIST STAGE_ARGS...   (STAGE_ARGS: stage.sh's after STAGE_DIR)
set -euo pipefail
[ $# -eq 10 ] || { echo "usage: imports_test.sh WORK_DIR READOBJ KNOWN_LIST SOURCE_ROOT KIT_DIR SONIC_COPYING VOXGATE_DLL VOXPATHS_DLL SETUP_EXE SETTINGS_EXE" >&2; exit 2; }
work=$1 readobj=$2 known_list=$3
shift 3
root=$1
stage=$work/package
rm -rf "$work"
mkdir -p "$work"
bash "$root/packaging/stage.sh" "$stage" "$@"

known=$(sed 's/#.*//; s/[[:space:]]//g; /^$/d' "$known_list" | tr 'A-Z' 'a-z')
failed=0
pe_files=0
fail() { echo "FAILED: $*"; failed=1; }

while IFS= read -r file; do
  [ "$(head -c 2 "$file")" = "MZ" ] || continue
  pe_files=$((pe_files + 1))
  name=${file#"$stage"/}
  if ! tables=$("$readobj" --coff-imports "$file" 2>&1); then
    fail "$name: its import tables could not be read: $tables"
    continue
  fi
  # Each Import { } and DelayImport { } block names its library on a line "  Name: ...".
  libraries=$(printf '%s\n' "$tables" | sed -n 's/^  Name: //p')
  echo "$name imports: $(printf '%s\n' "$libraries" | paste -sd, - | sed 's/,/, /g')"
  while IFS= read -r library; do
    [ -n "$library" ] || continue
    lower=$(printf '%s' "$library" | tr 'A-Z' 'a-z')
    grep -qxF "$lower" <<<"$known" ||
      fail "$name imports $library, which is no KnownDLL: a file of that name beside the program would be loaded in its place"
  done <<<"$libraries"
done < <(find "$stage" -type f | LC_ALL=C sort)

[ "$pe_files" -ge 4 ] || fail "only $pe_files PE files found in the package"
[ $failed -eq 0 ] && echo "every PE file of the package imports KnownDLLs only"
exit $failed
