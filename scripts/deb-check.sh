#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package on a clean Debian 12 system: builds the .deb, makes a minimal
# Debian 12 tree with debootstrap (or unpacks one saved before), installs the package there
# with apt, which must bring in every dependency, runs both programs as a plain user, and
# checks that the desktop's MIME and application databases take up the package's files.
# Usage (as root): scripts/deb-check.sh WORK_DIR
#   WORK_DIR/clean.tar is made on the first run and reused; the check runs in WORK_DIR/root.
# Needs debootstrap and network access to the Debian archive. Not part of the test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mkdir -p "$1" && cd "$1" && pwd)
build=$work/build
chroot=$work/root

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCALVORA_BUILD_TESTS=OFF -DCALVORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" >/dev/null
# A package left by an earlier run (of an older version) must not be taken for the new one.
rm -f "$build"/calvora_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/calvora_*.deb)
dpkg-deb --field "$deb" Package Version Depends Recommends
# lintian, where it is installed, must find nothing to warn about; the hardening infos of a
# package built without Debian's flags must not come up either.
if command -v lintian >/dev/null; then
  echo "== lintian"
  lintian --display-info --fail-on error,warning "$deb" | tee "$work/lintian.log"
  if grep -E 'hardening-no-(bindnow|fortify-functions|relro|pie)' "$work/lintian.log"; then
    echo "lintian: the programs are not hardened"; exit 1
  fi
fi

if [ ! -f "$work/clean.tar" ]; then
  rm -rf "$chroot"
  debootstrap --variant=minbase bookworm "$chroot" http://deb.debian.org/debian >"$work/debootstrap.log"
  tar -C "$chroot" -cf "$work/clean.tar" .
fi
umount "$chroot/proc" 2>/dev/null || true
rm -rf "$chroot" && mkdir -p "$chroot" && tar -C "$chroot" -xf "$work/clean.tar"
cp /etc/resolv.conf "$chroot/etc/resolv.conf"
cp "$deb" "$chroot/tmp/"
mount -t proc proc "$chroot/proc"
trap 'umount "$chroot/proc"' EXIT

chroot "$chroot" sh -c "export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb")" \
  >"$work/apt.log" 2>&1 || { tail -n 20 "$work/apt.log"; exit 1; }
chroot "$chroot" useradd -m tester
chroot "$chroot" su tester -c '
  set -e
  cd ~
  echo "== calvora-cli 2*x=4";            calvora-cli "2*x=4"
  echo "== calvora-cli --language Deutsch x="; calvora-cli --language Deutsch "x=" || echo "(exit $?)"
  echo "== calvora offscreen";            status=0
  QT_QPA_PLATFORM=offscreen CALVORA_QUIT_AFTER_START=1 timeout 60 calvora || status=$?
  echo "window exit status $status"; [ "$status" -eq 0 ]
  echo "== manual page";                  ls /usr/share/man/man1/calvora-cli.1.gz'
# With the desktop's databases present, .vql files map to the type and the type to the entry.
chroot "$chroot" sh -c "export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq --no-install-recommends shared-mime-info desktop-file-utils" >>"$work/apt.log" 2>&1
echo "== desktop databases"
grep ':\*\.vql$' "$chroot/usr/share/mime/globs2"
grep 'calvora.desktop' "$chroot/usr/share/applications/mimeinfo.cache"
echo "== software centre and shell"
ls "$chroot/usr/share/metainfo/org.example.calvora.metainfo.xml" "$chroot/usr/share/bash-completion/completions/calvora-cli"

# Started once by root, the window writes its installation record under /var/lib; a purge
# removes it with the folders the program made there.
echo "== purge"
chroot "$chroot" sh -c 'cd /root && QT_QPA_PLATFORM=offscreen CALVORA_QUIT_AFTER_START=1 timeout 60 calvora'
ls "$chroot/var/lib/Ostrelle/Calvora/Installation.ini"
chroot "$chroot" sh -c "export DEBIAN_FRONTEND=noninteractive; apt-get purge -y -qq calvora" >>"$work/apt.log" 2>&1
if [ -e "$chroot/var/lib/Ostrelle" ]; then
  echo "apt-get purge calvora left /var/lib/Ostrelle behind:"; find "$chroot/var/lib/Ostrelle"; exit 1
fi
echo "/var/lib/Ostrelle removed by the purge"
echo "clean Debian 12 tree: package installed and both programs ran"
