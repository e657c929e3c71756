#!/usr/bin/env bash
# Builds stand-ins (standin.c) for the libraries that a planted file could replace for MODULE:
# one for each NAME given, and one for each library MODULE imports that is not in KNOWN_LIST
# (KnownDLLs cannot be stood in for: the loader takes them from the system folder alone). Each
# stand-in exports, as stubs, every function that MODULE imports from the library of its name.
#   make_standins.sh OUT_DIR CC READOBJ KNOWN_LIST STANDIN_SOURCE MODULE [NAME...]
# OUT_DIR/names.txt lists the stand-ins built, one name a line.
set -euo pipefail
[ $# -ge 6 ] || { echo "usage: make_standins.sh OUT_DIR CC READOBJ KNOWN_LIST STANDIN_SOURCE MODULE [NAME...]" >&2; exit 2; }
out=$1 cc=$2 readobj=$3 known_list=$4 source=$5 module=$6
shift 6

known=$(sed 's/#.*//; s/[[:space:]]//g; /^$/d' "$known_list" | tr 'A-Z' 'a-z')
tables=$("$readobj" --coff-imports "$module")
imported=$(printf '%s\n' "$tables" | sed -n 's/^  Name: //p' | tr 'A-Z' 'a-z')
names=$(
  for name in "$@"; do printf '%s\n' "$name" | tr 'A-Z' 'a-z'; done
  while IFS= read -r name; do
    if [ -n "$name" ] && ! grep -qxF "$name" <<<"$known"; then printf '%s\n' "$name"; fi
  done <<<"$imported"
)
names=$(printf '%s\n' "$names" | LC_ALL=C sort -u)

rm -rf "$out"
mkdir -p "$out"
for name in $names; do
  def="$out/${name%.dll}.def"
  {
    echo "LIBRARY $name"
    echo "EXPORTS"
    # The functions of the import block (or delay-import block) that names this library.
    printf '%s\n' "$tables" | awk -v want="$name" '
      /^  Name: / { current = tolower(substr($0, 9)) }
      /^[A-Za-z]/ { current = "" }
      current == want && /^ +Symbol: / {
        symbol = $0; sub(/^ +Symbol: /, "", symbol); sub(/ \([0-9]+\)$/, "", symbol)
        if (symbol != "") print "  " symbol "=standin_stub"
      }'
  } >"$def"
  "$cc" -shared -static -O1 -Wall -Wextra -Werror -o "$out/$name" "$source" "$def" \
    -Wl,--enable-stdcall-fixup
  echo "$name" >>"$out/names.txt"
done
touch "$out/names.txt"
