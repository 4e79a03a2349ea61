#!/usr/bin/env bash
# Builds the Debian package build/deb/verholm_<version>_amd64.deb: the program
# in /usr/bin, its files in /usr/share/verholm, a menu entry and an icon.
# Install it with: apt-get install ./build/deb/verholm_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/deb"

"$root/scripts/install-packages.sh" --deb
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERHOLM_BUILD_TESTS=OFF -DVERHOLM_BUILD_BENCH=OFF \
  >/dev/null
cmake --build "$build" --target verholm
(cd "$build" && cpack -G DEB >/dev/null)
ls -l "$build"/verholm_*_amd64.deb
