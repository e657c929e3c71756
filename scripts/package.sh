#!/usr/bin/env bash
# Builds the release package: dist/voxtools-<version>-win32.zip (see docs/package-and-kit.md).
#   bash scripts/package.sh [--build-dir DIR] [--dist-dir DIR] [--no-setup]
# Builds only the deliverables (voxgate.dll, voxpaths.dll, voxgate-setup.exe, voxgate-settings.exe, the developer kit)
# in a release tree of their own, without tests, stages them with the install guide, licenses and
# notices, and zips them reproducibly: the same commit gives the same zip, byte for byte. The
# time stamps are the commit's time (SOURCE_DATE_EPOCH when set, for a tree without git).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$root/build/release
dist_dir=$root/dist
setup=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build_dir=$(realpath -m "$2"); shift 2 ;;
    --dist-dir) dist_dir=$(realpath -m "$2"); shift 2 ;;
    --no-setup) setup=0; shift ;;
    *) echo "usage: bash scripts/package.sh [--build-dir DIR] [--dist-dir DIR] [--no-setup]" >&2; exit 2 ;;
  esac
done

[ "$setup" = 0 ] || bash "$root/scripts/setup.sh"

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  epoch=$SOURCE_DATE_EPOCH
elif ! epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || [ -z "$epoch" ]; then
  echo "package: no commit time (not a git checkout?); set SOURCE_DATE_EPOCH" >&2
  exit 1
fi

echo "== configure and build the deliverables in $build_dir"
cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVOX_WERROR=ON -DVOX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target release_stage

name=$(cat "$build_dir/package/name.txt")
zip_file=$dist_dir/$name.zip
bash "$root/packaging/make_zip.sh" "$build_dir/package/$name" "$zip_file" "$epoch"
echo "package: $zip_file"
(cd "$build_dir/package/$name" && sed 's/^/  /' SHA256SUMS)
echo "SHA-256 of the zip: $(sha256sum "$zip_file" | cut -d' ' -f1)"
