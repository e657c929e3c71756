#!/usr/bin/env bash
# Runs the README's two commands on a fresh, minimal Debian root of the given release, as a new
# user would on a freshly installed machine, from a clone of this repository's current commit.
#
#   bash scripts/fresh-debian.sh 12|13 [--runs N]
#
# The root is made with debootstrap (minbase) from this machine's own Debian entry with the suite
# renamed, so no address is written here. A base root per release is kept under /var/cache/ and
# each run starts on a fresh copy of it. Everything runs inside private mount and process
# namespaces: when the run ends, however it ends, the kernel ends every process in it (wineserver,
# a virtual display) and drops every mount, so the copy can be deleted without touching the
# machine's own /dev. Commits only: uncommitted changes are not in the clone. Each command's whole
# output is kept in /var/log/voxtools-fresh/.
set -euo pipefail

usage() {
  echo "Usage: bash scripts/fresh-debian.sh 12|13 [--runs N]" >&2
  exit 2
}

# The part that runs inside the namespaces: mount what a running system has, then the commands.
if [ "${1:-}" = --inside ]; then
  root=$2 runs=$3 logs=$4
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  mount -t proc proc "$root/proc"
  mount --bind /sys "$root/sys"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  status=0
  for ((run = 1; run <= runs; ++run)); do
    for command in "bash scripts/demo.sh" "bash scripts/test.sh"; do
      log=$logs/run$run-${command#bash scripts/}.log
      start=$(date +%s)
      set +e
      chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd /work/voxtools && $command" >"$log" 2>&1
      code=$?
      set -e
      took=$(($(date +%s) - start))
      if [ "$code" = 0 ]; then verdict=passed; else verdict=failed status=1; fi
      echo "Run $run, $command: $verdict, exit code $code, in $((took / 60)) min $((took % 60)) s."
      echo "Its last lines, of the whole log $log:"
      tail -n 12 "$log" | sed 's/^/    /'
    done
  done
  exit "$status"
fi

[ $# -ge 1 ] || usage
release=$1
shift
runs=1
while [ $# -gt 0 ]; do
  case $1 in
    --runs)
      [[ ${2:-} =~ ^[1-9]$ ]] || usage
      runs=$2
      shift 2
      ;;
    *) usage ;;
  esac
done
case $release in
  12) suite=bookworm ;;
  13) suite=trixie ;;
  *) usage ;;
esac
if [ "$(id -u)" != 0 ]; then
  echo "fresh-debian: this needs root, to make a root file system and mount into it." >&2
  exit 2
fi

project=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$project" rev-parse HEAD)
cache=/var/cache/voxtools-fresh
base=$cache/$suite-base
work=/var/tmp/voxtools-fresh.$$
logs=/var/log/voxtools-fresh/debian$release-$(date +%Y%m%d-%H%M%S)
root=$work/root

# This machine's own Debian suite and entries; the new root gets the same with the suite renamed.
host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$host_suite" ] || {
  echo "fresh-debian: this machine does not say its Debian release in /etc/os-release." >&2
  exit 1
}

# Writes the root's apt entries: main, updates and security, in the form this machine uses.
write_sources() {
  local dir=$1/etc/apt
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    rm -f "$dir/sources.list"
    sed -E "/^Types:/s/.*/Types: deb/; s/\\b$host_suite\\b/$suite/g" \
      /etc/apt/sources.list.d/debian.sources >"$dir/sources.list.d/debian.sources"
  else
    sed -nE "s/^deb[[:space:]]+/deb /p" /etc/apt/sources.list | sed -E "s/\\b$host_suite\\b/$suite/g" \
      >"$dir/sources.list"
  fi
}

# The mirror for debootstrap: the first address of this machine's main Debian entry.
host_mirror() {
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources
  else
    awk '$1 == "deb" && $2 !~ /security/ { print ($2 ~ /^\[/ ? $3 : $2); exit }' /etc/apt/sources.list
  fi
}

# Every way out: no process or mount is left (the namespaces end with their first process), then
# the copy goes, and only when findmnt shows nothing mounted below it.
cleanup() {
  local code=$?
  if [ -d "$work" ]; then
    if findmnt -rn -o TARGET | grep -q "^$work"; then
      umount -R "$root" 2>/dev/null || true
    fi
    if findmnt -rn -o TARGET | grep -q "^$work"; then
      echo "fresh-debian: something is still mounted below $work; it is left in place." >&2
    else
      rm -rf --one-file-system "$work"
    fi
  fi
  exit "$code"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ ! -x "$base/bin/bash" ]; then
  command -v debootstrap >/dev/null || {
    { apt-get update -q && apt-get install -y -q --no-install-recommends debootstrap; } >&2
  }
  echo "fresh-debian: making the Debian $release base root (minbase), once" >&2
  rm -rf --one-file-system "$base.new"
  mkdir -p "$cache"
  debootstrap --variant=minbase "$suite" "$base.new" "$(host_mirror)" >"$cache/$suite.log" 2>&1 || {
    echo "fresh-debian: debootstrap failed; its log is $cache/$suite.log" >&2
    exit 1
  }
  mv "$base.new" "$base"
fi

mkdir -p "$work"
cp -a "$base" "$root"
write_sources "$root"
echo 'Acquire::Retries "5";' >"$root/etc/apt/apt.conf.d/80voxtools-retries"
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/voxtools-unsafe-io"
mkdir -p "$root/work"
git clone -q --no-hardlinks "$project" "$root/work/voxtools"
git -C "$root/work/voxtools" checkout -q "$commit"

echo "Debian $release ($suite), commit ${commit:0:12}: running the two commands $runs time(s)."
status=0
mkdir -p "$logs"
unshare --mount --propagation private --pid --fork bash "$0" --inside "$root" "$runs" "$logs" ||
  status=$?
if [ "$status" = 0 ]; then
  echo "Debian $release: both commands passed."
else
  echo "Debian $release: a command failed (exit code $status)."
fi
exit "$status"
