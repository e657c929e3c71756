#!/usr/bin/env bash
# Installs everything the build, the tests and the demo need on a Debian 12 or 13 machine (run as
# root). Idempotent: when every package is present it only checks and returns within a second or two.
set -euo pipefail

release=$(. /etc/os-release 2>/dev/null && echo "${ID:-}:${VERSION_ID:-}") || release=unknown
case $release in
  debian:12 | debian:13) ;;
  *)
    echo "setup: this project sets itself up on Debian 12 or Debian 13 only, and this system is not one of them." >&2
    exit 1
    ;;
esac

packages=(
  cmake ninja-build g++ pkg-config
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  googletest libgtest-dev
  libsonic-dev
  wine wine32:i386
  clang clang-tidy clang-format llvm lld  # llvm: llvm-config, which says where LLVM's tools are
  espeak-ng sox
  espeak sonic                          # reference programs for the real-engine tests
  zip unzip git                         # the release package
  xvfb xauth x11-apps netpbm            # the settings window: its tests and picture on a virtual display
  mingw-w64-common gcc-mingw-w64-base   # their copyright files give the package's notices
  ca-certificates
)

# The LLVM tools that come only under a version (clang-cl, lld-link, llvm-dlltool, the runtime of
# the sanitizers and fuzzers) are taken at the version of the release's default clang: the N of the
# clang-N that the unversioned clang depends on.
llvm_version() {
  local depends
  depends=$(dpkg-query -W -f='${Depends}' clang 2>/dev/null) || true
  if [ -z "$depends" ]; then
    depends=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: //p' | paste -sd,) || true
  fi
  sed -nE 's/^(.*[ ,])?clang-([0-9]+)([ ,(].*)?$/\2/p' <<<"$depends" | head -n 1
}

add_versioned_packages() {
  local n
  n=$(llvm_version)
  if [ -z "$n" ]; then
    echo "setup: apt does not say which clang version this release has." >&2
    return 1
  fi
  packages+=("clang-tools-$n" "lld-$n" "llvm-$n" "libclang-rt-$n-dev")
}

have_all() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || return 1
  done
}

has_deb_src() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}

# apt-get source needs a deb-src entry. Derive one from the machine's own Debian entry so that no
# repository address has to be written anywhere by this project.
add_deb_src() {
  local src=/etc/apt/sources.list.d/debian.sources
  local dst=/etc/apt/sources.list.d/voxtools-deb-src.sources
  if [ -f "$src" ]; then
    sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$src" >"$dst"
  elif [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/voxtools-deb-src.list
  else
    echo "setup: no Debian apt source entry found to derive a deb-src entry from" >&2
    return 1
  fi
}

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need_update=1
fi
if ! has_deb_src; then
  add_deb_src
  need_update=1
fi
if [ "$need_update" = 0 ] && add_versioned_packages 2>/dev/null && have_all; then
  echo "setup: all packages present" >&2
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
echo "setup: updating package lists" >&2
apt-get update -q
[[ " ${packages[*]} " == *" libclang-rt-"* ]] || add_versioned_packages
if ! have_all; then
  echo "setup: installing packages (the first run takes several minutes)" >&2
  apt-get install -y -q --no-install-recommends "${packages[@]}"
fi
echo "setup: all packages present" >&2
