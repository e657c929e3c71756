#!/usr/bin/env bash
# Builds the release package twice and checks that both zips are the same, byte for byte:
#   reproducible_test.sh SOURCE_ROOT WORK_DIR DEPS_DIR
# Build A: from the source tree, umask 022, TZ=UTC, in WORK_DIR.
# Build B: from a copy of the source on another file system (/dev/shm), umask 077, a time zone
#          14 hours off UTC.
# Both get the verified source tarballs of DEPS_DIR (a build tree's _deps/, one folder per Debian
# source package) seeded into their build tree, so neither fetches them again.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: reproducible_test.sh SOURCE_ROOT WORK_DIR DEPS_DIR" >&2; exit 2; }
root=$(realpath "$1") work=$(realpath -m "$2") deps=$(realpath "$3")
epoch=$(git -C "$root" log -1 --format=%ct)
other=$(mktemp -d /dev/shm/voxtools-repro.XXXXXX)
trap 'rm -rf "$other"' EXIT

seed_sources() {
  local tarball package
  for tarball in "$deps"/*/*.orig.tar.*; do
    [ -e "$tarball" ] || continue
    package=$(basename "$(dirname "$tarball")")
    mkdir -p "$1/_deps/$package" && cp "$tarball" "$1/_deps/$package/"
  done
}

rm -rf "$work"
mkdir -p "$work"
seed_sources "$work/build"
(umask 022 && TZ=UTC SOURCE_DATE_EPOCH=$epoch bash "$root/scripts/package.sh" --no-setup \
  --build-dir "$work/build" --dist-dir "$work/dist") >"$work/build-a.log" 2>&1 ||
  { cat "$work/build-a.log"; echo "FAILED: build A"; exit 1; }

# The working tree as it is (tracked and new files), without build output.
mkdir -p "$other/src"
git -C "$root" ls-files -z --cached --others --exclude-standard |
  (cd "$root" && xargs -0 cp --parents -t "$other/src" 2>/dev/null || true)
seed_sources "$other/build"
(umask 077 && TZ=Pacific/Kiritimati SOURCE_DATE_EPOCH=$epoch bash "$other/src/scripts/package.sh" \
  --no-setup --build-dir "$other/build" --dist-dir "$other/dist") >"$work/build-b.log" 2>&1 ||
  { cat "$work/build-b.log"; echo "FAILED: build B"; exit 1; }

a=$(ls "$work"/dist/*.zip) b=$(ls "$other"/dist/*.zip)
echo "A: $a $(sha256sum <"$a" | cut -d' ' -f1)"
echo "B: $b $(sha256sum <"$b" | cut -d' ' -f1)"
if ! cmp -s "$a" "$b"; then
  echo "FAILED: the two zips differ; entries that differ:"
  mkdir -p "$work/unzip-a" "$work/unzip-b"
  unzip -q -o "$a" -d "$work/unzip-a" && unzip -q -o "$b" -d "$other/unzip-b"
  diff -rq "$work/unzip-a" "$other/unzip-b" || true
  diff <(unzip -Z -l "$a") <(unzip -Z -l "$b") || true
  exit 1
fi
echo "same zip from both builds"
