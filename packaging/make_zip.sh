#!/usr/bin/env bash
# Zips a staged package so that the same files always give the same bytes:
#   make_zip.sh STAGE_DIR ZIP_FILE EPOCH
# SHA256SUMS lists every other file; modes become 0644 (folders 0755); every time stamp becomes
# EPOCH (the commit time), stored in UTC; entries go in byte order of their names, without folder
# entries, owner ids or extra fields. The zip's top folder is the stage folder's name.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: make_zip.sh STAGE_DIR ZIP_FILE EPOCH" >&2; exit 2; }
stage=$(realpath "$1") zip_file=$(realpath -m "$2") epoch=$3
[[ $epoch =~ ^[0-9]+$ ]] || { echo "make_zip: EPOCH must be seconds since 1970, got '$epoch'" >&2; exit 2; }
name=$(basename "$stage")

export LC_ALL=C TZ=UTC
sums=$(mktemp)
trap 'rm -f "$sums"' EXIT
(
  cd "$stage"
  rm -f SHA256SUMS
  find . -type f | sed 's|^\./||' | sort | while IFS= read -r f; do sha256sum -- "$f"; done >"$sums"
)
cp "$sums" "$stage/SHA256SUMS"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
find "$stage" -exec touch -d "@$epoch" {} +

mkdir -p "$(dirname "$zip_file")"
rm -f "$zip_file"
(cd "$(dirname "$stage")" && find "$name" -type f | sort | zip -q -X -D -@ "$zip_file")
