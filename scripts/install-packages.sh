#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: when everything is present it does nothing and needs no network.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-psql libqt6svg6
  qt6-charts-dev libqt6charts6 libqt6opengl6-dev
  libsqlite3-dev libsodium-dev libcurl4-openssl-dev libpugixml-dev
  libxlsxwriter-dev libzip-dev libpq-dev
  fonts-dejavu-core
)
if [ "${1:-}" = "--tests" ]; then
  # The tests run headless; xauth and xvfb serve the GUI checks that need a real X server.
  # aiosmtpd and openssl serve the mail tests: an SMTP server with a throwaway certificate.
  # postgresql: the throwaway server the tests start in a temporary folder.
  packages+=(xvfb xauth python3 ca-certificates clang-format python3-aiosmtpd openssl postgresql)
fi
if [ "${1:-}" = "--deb" ]; then
  # packaging/build-deb.sh: dpkg-shlibdeps finds the libraries the package depends on.
  packages+=(dpkg-dev)
fi
if [ "${1:-}" = "--windows" ]; then
  # scripts/build-windows.sh: the MinGW-w64 cross compilers, what builds the
  # libraries from their Debian source packages, NSIS for the installer, zip,
  # and Wine for scripts/test-windows.sh.
  packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    libz-mingw-w64-dev dpkg-dev tcl autoconf automake libtool make perl ccache nsis zip librsvg2-bin imagemagick wine wine64 xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
