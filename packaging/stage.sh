#!/usr/bin/env bash
# Writes the release package's files into a fresh stage folder:
#   stage.sh STAGE_DIR SOURCE_ROOT KIT_DIR SONIC_COPYING VOXGATE_DLL VOXPATHS_DLL SETUP_EXE SETTINGS_EXE
# Text files meant for Windows users get CRLF line ends. The notices are taken from the verified
# Sonic source package and from Debian's copyright files of the MinGW-w64 toolchain, whose runtime
# parts are linked statically into the binaries.
set -euo pipefail
[ $# -eq 8 ] || { echo "usage: stage.sh STAGE_DIR SOURCE_ROOT KIT_DIR SONIC_COPYING VOXGATE_DLL VOXPATHS_DLL SETUP_EXE SETTINGS_EXE" >&2; exit 2; }
stage=$1 root=$2 kit=$3 sonic_copying=$4 voxgate_dll=$5 voxpaths_dll=$6 setup_exe=$7 settings_exe=$8

mingw_copyright=/usr/share/doc/mingw-w64-common/copyright
gcc_copyright=/usr/share/doc/gcc-mingw-w64-base/copyright
for f in "$sonic_copying" "$mingw_copyright" "$gcc_copyright"; do
  [ -r "$f" ] || { echo "stage: $f is missing (scripts/setup.sh installs what provides it)" >&2; exit 1; }
done

crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }

rm -rf "$stage"
mkdir -p "$stage/bin" "$stage/include" "$stage/lib"
cp "$voxgate_dll" "$voxpaths_dll" "$setup_exe" "$settings_exe" "$stage/bin/"
cp "$kit/include/voxgate.h" "$kit/include/voxpaths.h" "$stage/include/"
cp "$kit/lib/voxgate.def" "$kit/lib/libvoxgate.dll.a" "$kit/lib/voxgate.lib" \
  "$kit/lib/voxpaths.def" "$kit/lib/libvoxpaths.dll.a" "$kit/lib/voxpaths.lib" "$stage/lib/"

crlf "$root/packaging/INSTALL.txt" "$stage/INSTALL.txt"
crlf "$root/packaging/CHANGES.txt" "$stage/CHANGES.txt"
crlf "$root/packaging/set-speed-volume.reg" "$stage/set-speed-volume.reg"
crlf "$root/packaging/remove-speed-volume.reg" "$stage/remove-speed-volume.reg"
crlf "$root/LICENSE" "$stage/LICENSE.txt"

notices=$(mktemp)
trap 'rm -f "$notices"' EXIT
{
  cat <<'HEAD'
Third-party software in voxtools
================================

The binaries in bin/ contain code of the following projects, linked statically.

1. Sonic (time-scale library), in voxgate.dll. Apache License 2.0; its license text follows,
   as shipped in Sonic's source package.
2. The MinGW-w64 runtime, in every binary, and winpthreads, in voxgate-setup.exe. Their notices
   follow, as Debian's mingw-w64-common package records them.
3. GCC's runtime libraries (libgcc, and libstdc++ where used). They are licensed under the
   GNU General Public License version 3 with the GCC Runtime Library Exception, which follows;
   the exception allows them to be combined with this software and distributed under its terms.

HEAD
  printf '\n%s\n1. Sonic: license text\n%s\n\n' "$(printf '=%.0s' {1..78})" "$(printf '=%.0s' {1..78})"
  cat "$sonic_copying"
  printf '\n%s\n2. MinGW-w64 runtime and winpthreads: notices\n%s\n\n' "$(printf '=%.0s' {1..78})" "$(printf '=%.0s' {1..78})"
  cat "$mingw_copyright"
  printf '\n%s\n3. GCC Runtime Library Exception (libgcc, libstdc++)\n%s\n\n' "$(printf '=%.0s' {1..78})" "$(printf '=%.0s' {1..78})"
  sed -n '/^GCC RUNTIME LIBRARY EXCEPTION$/,/^requirements of the license of GCC\.$/p' "$gcc_copyright"
} >"$notices"
grep -q 'requirements of the license of GCC' "$notices" ||
  { echo "stage: the GCC Runtime Library Exception was not found in $gcc_copyright" >&2; exit 1; }
crlf "$notices" "$stage/THIRD-PARTY-NOTICES.txt"
