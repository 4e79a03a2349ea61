#!/usr/bin/env bash
# Builds the Windows release of Verholm on Debian: a portable zip and an
# installer, both in build/windows/.
#
#   scripts/build-windows.sh [toolchain|program|package|all]   (default: all)
#
# toolchain: Qt and the libraries cross-compiled with MinGW-w64 from Debian's
#            source packages into a cache folder, VERHOLM_MINGW_CACHE
#            (~/.cache/verholm-mingw). Each part is rebuilt only when its
#            inputs change: its source package, its recipe below, the
#            compiler, or a part it builds on.
# program:   the program and its tests cross-built in build/windows/build,
#            deployed with every DLL and plugin into build/windows/Verholm/.
# package:   Verholm-<version>-portable.zip and Verholm-<version>-setup.exe.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
what="${1:-all}"
cache="${VERHOLM_MINGW_CACHE:-$HOME/.cache/verholm-mingw}"
prefix="$cache/prefix"
host=x86_64-w64-mingw32
jobs="$(nproc)"
out="$root/build/windows"
export VERHOLM_MINGW_PREFIX="$prefix"

say() { printf '%s  %s\n' "$(date +%H:%M:%S)" "$*"; }

# --- Debian sources ---------------------------------------------------------

# apt-get source needs a deb-src line: one is added for the archive the
# machine already installs from, main component of its own release.
ensure_source_lines() {
  if apt-get source --print-uris -qq sqlite3 >/dev/null 2>&1; then
    return
  fi
  local codename uri keyring file=/etc/apt/sources.list.d/verholm-sources.sources
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  # The first deb822 stanza or one-line entry that serves this release itself.
  read -r uri keyring < <(
    { cat /etc/apt/sources.list.d/*.sources 2>/dev/null; echo; } | awk -v rel="$codename" '
      /^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == rel) ok = 1 }
      /^Signed-By:/ { key = $2 }
      /^$/ { if (ok && uri != "") { print uri, key; exit } uri = ""; key = ""; ok = 0 }'
    grep -hsE "^deb +(\[[^]]*\] +)?[a-z]+://[^ ]+ +$codename( |$)" /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
      sed -E 's/^deb +(\[[^]]*\] +)?([^ ]+).*/\2 -/'
  )
  [ -n "$uri" ] || { echo "No Debian archive for $codename found in the apt sources." >&2; exit 1; }
  say "Adding the source packages of $uri $codename main ($file)"
  {
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: $codename"
    echo "Components: main"
    if [ -n "$keyring" ] && [ "$keyring" != - ]; then echo "Signed-By: $keyring"; fi
  } >"$file"
  apt-get update -qq
}

# Prints the .dsc of the newest source package PACKAGE, downloading it into
# the cache when it is not there yet.
source_dsc() {
  local package=$1 dir="$cache/sources/$1" files file
  files="$(apt-get source --print-uris -qq "$package" | awk '{ print $2 }')"
  grep -q '\.dsc$' <<<"$files" || { echo "No source package $package" >&2; exit 1; }
  for file in $files; do
    if [ ! -f "$dir/$file" ]; then
      mkdir -p "$dir"
      (cd "$dir" && apt-get source --download-only -qq "$package" >/dev/null 2>&1) || true
      break
    fi
  done
  for file in $files; do
    [ -f "$dir/$file" ] || { echo "Could not download $file of the source package $package" >&2; exit 1; }
  done
  echo "$dir/$(grep '\.dsc$' <<<"$files" | head -n1)"
}

# Unpacks PACKAGE (Debian's patches applied) into the folder src/ of the
# current build folder.
unpack() {
  dpkg-source -x "$(source_dsc "$1")" src >/dev/null
}

# --- The parts of the tool chain ----------------------------------------------

# ccache keeps a rebuilt part (a changed recipe) from compiling everything anew.
cmake_cross() {
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/share/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
}

configure_cross() {
  ./configure --host=$host --prefix="$prefix" CC=$host-gcc-posix CXX=$host-g++-posix \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" "$@"
}

# SQLite: Debian's source has no amalgamation; the host makes it, MinGW
# builds the DLL that both Qt's driver and the program use.
build_sqlite() {
  unpack sqlite3
  (cd src && ./configure --disable-tcl >/dev/null && make -s sqlite3.c)
  $host-gcc-posix -O2 -shared -o sqlite3.dll src/sqlite3.c -Wl,--out-implib,libsqlite3.dll.a \
    -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE \
    -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_SECURE_DELETE -DSQLITE_MAX_SCHEMA_RETRY=25 \
    '-DSQLITE_API=__declspec(dllexport)'
  mkdir -p "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include"
  cp sqlite3.dll "$prefix/bin/"
  cp libsqlite3.dll.a "$prefix/lib/"
  cp src/sqlite3.h src/sqlite3ext.h "$prefix/include/"
  local version
  version="$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' src/sqlite3.h)"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: SQLite\nDescription: SQL database engine\nVersion: %s\nLibs: -L${libdir} -lsqlite3\nCflags: -I${includedir}\n' \
    "$prefix" "$version" >"$prefix/lib/pkgconfig/sqlite3.pc"
}

# ICU: Qt without it decodes no codepage on Windows (the bank's rates and old
# language files are windows-1251) and collates by the system instead. ICU's
# build tools run on the host, so a host build comes first.
build_icu() {
  unpack icu
  mkdir host cross
  (cd host && ../src/source/configure --disable-tests --disable-samples --disable-extras >/dev/null &&
    make -s -j"$jobs")
  cd cross
  ../src/source/configure --host=$host --with-cross-build="$PWD/../host" --prefix="$prefix" \
    --disable-tests --disable-samples --disable-extras --disable-tools CC=$host-gcc-posix CXX=$host-g++-posix
  make -s -j"$jobs"
  make -s install
}

# Wine's LGPL wintab.h and pktdef.h, which the dfsg tarball of Qt lacks.
wintab_headers() {
  local deb
  (cd "$1" && apt-get download -qq libwine-dev >/dev/null)
  deb="$(ls "$1"/libwine-dev_*.deb)"
  dpkg-deb -x "$deb" "$1/wine"
  mkdir -p src/src/3rdparty/wintab
  for header in wintab.h pktdef.h; do
    { echo '#include <_mingw_dxhelper.h>'; echo '#define API WINAPI';
      cat "$(find "$1/wine" -name "$header" | head -n1)"; } >"src/src/3rdparty/wintab/$header"
  done
}

build_qtbase() {
  unpack qt6-base
  wintab_headers "$PWD"
  mkdir build && cd build
  cmake_cross ../src -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_pkg_config=OFF -DINPUT_opengl=no -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_icu=ON -DFEATURE_network=OFF -DFEATURE_system_zlib=ON \
    -DFEATURE_system_sqlite=ON -DFEATURE_sql_psql=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF
  cmake --build . --parallel "$jobs"
  cmake --install .
}

# Modules on top of qtbase: SVG (the program's icons) and Charts.
build_qt_module() {
  unpack "$1"
  mkdir build && cd build
  "$prefix/bin/qt-cmake" -G Ninja ../src -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  cmake --build . --parallel "$jobs"
  cmake --install .
}
build_qtsvg() { build_qt_module qt6-svg; }
build_qtcharts() { build_qt_module qt6-charts; }

build_openssl() {
  unpack openssl
  cd src
  ./Configure mingw64 shared no-tests --cross-compile-prefix=$host- --prefix="$prefix" --libdir=lib \
    CC=gcc-posix CXX=g++-posix
  make -s -j"$jobs"
  make -s install_sw
}

# libpq only, with OpenSSL for sslmode.
build_libpq() {
  unpack "$(postgres_package)"
  cd src
  configure_cross --without-readline --without-icu --with-ssl=openssl --without-zlib
  make -s -C src/interfaces/libpq -j"$jobs"
  make -s -C src/include install
  make -s -C src/interfaces/libpq install
}
postgres_package() { apt-cache showsrc libpq-dev | sed -n 's/^Package: //p' | head -n1; }

# Qt's PostgreSQL driver, built on its own against the installed Qt.
build_qpsql() {
  unpack qt6-base
  mkdir build && cd build
  "$prefix/bin/qt-cmake" -G Ninja ../src/src/plugins/sqldrivers -DFEATURE_sql_psql=ON \
    -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF \
    -DPostgreSQL_INCLUDE_DIR="$prefix/include" \
    -DPostgreSQL_LIBRARY="$(ls "$prefix/lib/libpq.dll.a" "$prefix/lib/libpq.a" 2>/dev/null | head -n1)"
  cmake --build . --parallel "$jobs"
  cmake --install .
}

build_pugixml() {
  unpack pugixml
  cmake_cross -S src -B build -DBUILD_SHARED_LIBS=ON -DPUGIXML_BUILD_TESTS=OFF
  cmake --build build --parallel "$jobs"
  cmake --install build
}

build_sodium() {
  unpack libsodium
  cd src
  ./autogen.sh -s >/dev/null
  configure_cross --disable-static
  make -s -j"$jobs"
  make -s install
}

build_libzip() {
  unpack libzip
  cmake_cross -S src -B build -DBUILD_SHARED_LIBS=ON -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  cmake --build build --parallel "$jobs"
  cmake --install build
}

build_xlsxwriter() {
  unpack libxlsxwriter
  cmake_cross -S src -B build -DBUILD_SHARED_LIBS=ON -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
  cmake --build build --parallel "$jobs"
  cmake --install build
}

# Schannel, the certificate store of Windows: no CA bundle path of this
# machine may be baked in.
build_curl() {
  unpack curl
  cmake_cross -S src -B build -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=ON -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF \
    -DCURL_USE_LIBPSL=OFF -DUSE_NGHTTP2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DENABLE_MANUAL=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
  cmake --build build --parallel "$jobs"
  cmake --install build
}

# --- Caching by inputs ---------------------------------------------------------

declare -A keys

# What every part builds on besides its own recipe: the compiler, the
# toolchain file and the helpers the recipes call.
common_inputs() {
  declare -f unpack cmake_cross configure_cross wintab_headers build_qt_module postgres_package
  $host-g++-posix --version | head -n1
  dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev \
    qt6-base-dev-tools
  cat "$root/cmake/mingw-w64.cmake"
}

# part NAME [SOURCE-PACKAGE|-] [PARTS IT BUILDS ON...]
part() {
  local name=$1 package=$2 key inputs log="$cache/logs/$1.log" started=$SECONDS
  shift 2
  inputs="$(declare -f "build_$name"; common_inputs)"
  [ "$package" = - ] || inputs+="$(cat "$(source_dsc "$package")")"
  for before in "$@"; do inputs+="${keys[$before]}"; done
  key="$(sha256sum <<<"$inputs" | cut -c1-16)"
  keys[$name]=$key
  if [ "$(cat "$cache/stamps/$name" 2>/dev/null)" = "$key" ]; then
    say "$name: up to date"
    return
  fi
  say "$name: building (log: $log)"
  rm -rf "$cache/build/$name" "$cache/stamps/$name"
  mkdir -p "$cache/build/$name" "$cache/logs" "$cache/stamps"
  # A recipe stops at its first failing command: run as a job of its own,
  # since errexit does not hold in a subshell tested by an if or ||.
  local status=0
  (
    set -e
    cd "$cache/build/$name"
    set -x
    "build_$name"
  ) >"$log" 2>&1 &
  wait $! || status=$?
  if [ "$status" != 0 ]; then
    tail -n 40 "$log"
    say "$name: failed, see $log"
    exit 1
  fi
  echo "$key" >"$cache/stamps/$name"
  rm -rf "$cache/build/$name"
  say "$name: built in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
}

build_toolchain() {
  "$root/scripts/install-packages.sh" --windows
  ensure_source_lines
  mkdir -p "$prefix/share"
  cp "$root/cmake/mingw-w64.cmake" "$prefix/share/mingw-w64.cmake"
  part sqlite sqlite3
  part icu icu
  part qtbase qt6-base sqlite icu
  # Qt SVG and Qt Charts only where the archive serves their sources (the
  # one this was made on did not): the program then gets its icons drawn as
  # PNG, and has no charts.
  for module in qtsvg:qt6-svg qtcharts:qt6-charts; do
    if (source_dsc "${module#*:}" >/dev/null 2>&1); then
      part "${module%%:*}" "${module#*:}" qtbase
    else
      say "${module%%:*}: the source package ${module#*:} cannot be downloaded here, left out"
    fi
  done
  part openssl openssl
  part libpq "$(postgres_package)" openssl
  part qpsql qt6-base qtbase libpq
  part pugixml pugixml
  part sodium libsodium
  part libzip libzip
  part xlsxwriter libxlsxwriter
  part curl curl
}

# --- The program -------------------------------------------------------------

version() { sed -n 's/^project(Verholm VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"; }

# Without Qt's SVG plugins the program's icons are drawn here as PNG, kept
# under their .svg names (QIcon reads them by their content); four times the
# size they are drawn at, for screens with large scaling.
draw_icons() {
  local folder=$1 width height
  mkdir -p "$folder/icons"
  for svg in "$root"/resources/icons/*.svg; do
    read -r width height < <(sed -n 's/.*viewBox="0 0 \([0-9]*\) \([0-9]*\)".*/\1 \2/p' "$svg")
    rsvg-convert -w $((width * 4)) -h $((height * 4)) "$svg" -o "$folder/icons/$(basename "$svg")"
  done
}

# The program's icon for Windows, drawn from the SVG logo in several sizes.
make_icon() {
  local folder=$1 sizes=()
  mkdir -p "$folder"
  for size in 16 24 32 48 64 256; do
    rsvg-convert -w $size -h $size "$root/resources/icons/logo.svg" -o "$folder/$size.png"
    sizes+=("$folder/$size.png")
  done
  convert "${sizes[@]}" "$folder/verholm.ico"
}

# Every DLL that the programs and plugins in FOLDER import, followed through
# the import tables, found case-insensitively (libpq imports LIBPQ.dll) among
# the tool chain's; a name found nowhere there is the system's own.
deploy_dlls() {
  local folder=$1 dll name
  declare -A known
  while IFS= read -r dll; do
    name="$(basename "$dll")"
    [ -n "${known[${name,,}]:-}" ] || known[${name,,}]=$dll
  done < <(find "$prefix/bin" "$prefix/lib" "/usr/$host/lib" "$(dirname "$($host-g++-posix -print-libgcc-file-name)")" -iname '*.dll' 2>/dev/null | sort)
  local queue=()
  mapfile -t queue < <(find "$folder" -iname '*.exe' -o -iname '*.dll')
  declare -A seen
  while [ ${#queue[@]} -gt 0 ]; do
    local file=${queue[0]}
    queue=("${queue[@]:1}")
    while IFS= read -r name; do
      local lower=${name,,}
      [ -z "${seen[$lower]:-}" ] || continue
      seen[$lower]=1
      [ -n "${known[$lower]:-}" ] || continue
      if ! find "$folder" -maxdepth 1 -iname "$name" | grep -q .; then
        cp "${known[$lower]}" "$folder/"
        queue+=("$folder/$(basename "${known[$lower]}")")
      fi
    done < <($host-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
  done
}

# The Qt plugins the program loads: the Windows platform (offscreen too, for
# the tests), the styles, the SQL drivers and, where built, the SVG icons.
deploy_qt() {
  local folder=$1
  for plugin in platforms/qwindows platforms/qoffscreen styles/qwindowsvistastyle sqldrivers/qsqlite \
    sqldrivers/qsqlpsql imageformats/qico iconengines/qsvgicon imageformats/qsvg; do
    [ -f "$prefix/plugins/$plugin.dll" ] || [ "${plugin%%/*}" != sqldrivers ] || {
      echo "Missing the Qt plugin $plugin" >&2
      exit 1
    }
    [ -f "$prefix/plugins/$plugin.dll" ] || continue
    mkdir -p "$folder/plugins/$(dirname $plugin)"
    cp "$prefix/plugins/$plugin.dll" "$folder/plugins/$plugin.dll"
  done
  mkdir -p "$folder/translations"
  cp /usr/share/qt6/translations/qtbase_ru.qm "$folder/translations/"
  printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' >"$folder/qt.conf"
}

build_program() {
  local build="$out/build" started=$SECONDS
  say "program: building in $build"
  make_icon "$out/icon"
  # pkg-config that knows only the Windows libraries, also when the build
  # configures itself again later.
  printf '#!/bin/sh\nPKG_CONFIG_LIBDIR=%s exec pkg-config "$@"\n' "$prefix/lib/pkgconfig:/usr/$host/lib/pkgconfig" \
    >"$out/pkg-config"
  chmod +x "$out/pkg-config"
  local drawn=""
  if [ ! -f "$prefix/plugins/iconengines/qsvgicon.dll" ]; then
    draw_icons "$out/drawn"
    drawn="$out/drawn"
  fi
  "$prefix/bin/qt-cmake" -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERHOLM_WERROR=ON \
    -DVERHOLM_BUILD_BENCH=OFF -DVERHOLM_BUILD_TESTS="${VERHOLM_WINDOWS_TESTS:-ON}" \
    -DPKG_CONFIG_EXECUTABLE="$out/pkg-config" -DVERHOLM_WINDOWS_ICON="$out/icon/verholm.ico" \
    -DVERHOLM_DRAWN_ICONS="$drawn" >/dev/null
  cmake --build "$build" --parallel "$jobs"
  rm -rf "$out/Verholm"
  cmake --install "$build" --prefix "$out/Verholm" --strip >/dev/null
  deploy_qt "$out/Verholm"
  deploy_dlls "$out/Verholm"
  # What the libraries carry for debuggers (libstdc++ alone 20 MB) stays out.
  find "$out/Verholm" -iname '*.dll' -exec $host-strip --strip-unneeded {} +
  say "program: built and deployed into $out/Verholm in $((SECONDS - started)) s"
}

build_packages() {
  local started=$SECONDS zip setup size
  zip="$out/Verholm-$(version)-portable.zip"
  setup="$out/Verholm-$(version)-setup.exe"
  rm -f "$zip" "$setup"
  (cd "$out" && zip -qr9 "$zip" Verholm)
  size="$(du -sk "$out/Verholm" | cut -f1)"
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$(version)" -DSOURCE="$out/Verholm" -DOUTFILE="$setup" \
    -DICON="$out/icon/verholm.ico" -DSIZE_KB="$size" "$root/packaging/verholm.nsi"
  say "packages made in $((SECONDS - started)) s:"
  ls -l "$zip" "$setup"
}

case "$what" in
toolchain) build_toolchain ;;
program) build_program ;;
package) build_packages ;;
all)
  build_toolchain
  build_program
  build_packages
  ;;
*)
  echo "usage: $0 [toolchain|program|package|all]" >&2
  exit 2
  ;;
esac
