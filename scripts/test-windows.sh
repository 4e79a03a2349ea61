#!/usr/bin/env bash
# Builds the Windows release (scripts/build-windows.sh) and tries it under
# Wine in a throwaway Wine prefix:
#   1. the core and window tests that need no PostgreSQL server, each test
#      program with the offscreen platform;
#   2. the installer, run silently, then the installed program: it creates a
#      demo database in the user's folder and starts once, logging in and
#      quitting (--check-login), checked by its exit code; then the
#      uninstaller, which leaves the user's data.
#
#   scripts/test-windows.sh [TEST-NAME-PATTERN]     (default: every test)
#
# VERHOLM_SKIP_BUILD=1 uses the build as it is.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/windows"
pattern="${1:-.}"

# What cannot pass in a Wine run, and why: a test program, or some of its
# test functions (a pattern of their names). The same tests pass on Linux.
# These run all the same; their failures are listed but do not fail the run.
python="the host's Python that the test starts (Wine runs it) gets Windows paths (C:/users/...) it cannot open"
testdata="QFINDTESTDATA follows the sources' Linux path to the shipped template, which is no absolute path on Windows"
declare -A wine_limits=(
  [core_mail_tst_mail]="all: the test mail server: $python"
  [gui_documents_tst_requestmail]="all: the test mail server: $python"
  [core_maintenance_tst_databasemaintenance]="refusesAFileInUse: the second program holding the file: $python"
  [core_documents_tst_docx]="shippedTemplateCarriesEveryPlaceholder: $testdata"
  [gui_documents_tst_documentwindows]="orderRequest|unwritableDocument: $testdata"
)

if [ "${VERHOLM_SKIP_BUILD:-}" != 1 ]; then
  "$root/scripts/build-windows.sh" all
fi

export WINEPREFIX="$out/wine"
export WINEDEBUG=-all
# No Mono or Gecko installation prompts in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine hands a Windows program no host variable that starts with QT_; these
# arrive as QT_QPA_PLATFORM and so on. QtTest logs to the debugger unless told.
export WINEQT_QPA_PLATFORM=offscreen
export WINEQT_FORCE_STDERR_LOGGING=1

say() { printf '%s  %s\n' "$(date +%H:%M:%S)" "$*"; }
windows_path() { winepath -w "$1" 2>/dev/null; }

if [ ! -d "$WINEPREFIX/drive_c" ]; then
  say "Making the Wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# The offscreen platform of Windows reads fonts from a folder.
export WINEQT_QPA_FONTDIR="$(windows_path /usr/share/fonts/truetype/dejavu)"

# --- 1. The tests ------------------------------------------------------------

tests="$out/build/tests"
deployed="$out/Verholm"
# The tests find Qt's plugins and translations in the deployed folder, and
# the DLLs through the search path: the deployed ones, then the tool chain's
# (QtTest, which the program itself does not load).
printf '[Paths]\nPrefix = %s\nPlugins = plugins\nTranslations = translations\n' \
  "$(windows_path "$deployed" | sed 's|\\|/|g')" >"$tests/qt.conf"
export WINEPATH="$(windows_path "$deployed");$(windows_path "${VERHOLM_MINGW_CACHE:-$HOME/.cache/verholm-mingw}/prefix/bin")"
export VERHOLM_TEST_DATA="$(windows_path "$root/tests/data")"
export VERHOLM_BINARY="$(windows_path "$deployed/verholm.exe")"

logs="$out/test-logs"
rm -rf "$logs"
mkdir -p "$logs"
passed=0
failed=0
limited=0
failures=()
started=$SECONDS
for program in "$tests"/*.exe; do
  name="$(basename "$program" .exe)"
  [[ "$name" =~ $pattern ]] || continue
  log="$logs/$name.log"
  # From the build folder, where the sources' relative paths that QFINDTESTDATA
  # follows begin.
  # A test program under Wine now and then passes every test and then does
  # not end (which one differs from run to run): it runs once more.
  for attempt in 1 2; do
    status=0
    (cd "$out/build" && timeout 180 wine "$program" >"$log" 2>&1) || status=$?
    [ "$status" = 124 ] && grep -q "^Totals: .* 0 failed" "$log" && [ $attempt = 1 ] || break
    say "again   $name: its tests passed, but it did not end"
  done
  limit="${wine_limits[$name]:-}"
  failed_functions="$(sed -n 's/^FAIL!  : [A-Za-z]*::\([A-Za-z0-9_]*\).*/\1/p' "$log" | sort -u | tr '\n' ' ')"
  if [ "$status" = 124 ] && grep -q "^Totals: .* 0 failed" "$log"; then
    say "FAILED  $name: its tests passed, but it did not end (log: $log)"
    failed=$((failed + 1))
    failures+=("$name (did not end)")
  elif [ "$status" = 0 ]; then
    say "passed  $name"
    passed=$((passed + 1))
    [ -z "$limit" ] || say "        (listed as a Wine limit, yet passes: take it off the list)"
  elif [ -n "$limit" ] && { [ "${limit%%:*}" = all ] ||
    [ -z "$(tr ' ' '\n' <<<"$failed_functions" | grep -v "^$" | grep -vxE "${limit%%:*}")" ]; }; then
    say "Wine    $name: ${failed_functions:-the program} (${limit#*: })"
    limited=$((limited + 1))
  else
    say "FAILED  $name (log: $logs/$name.log)"
    grep -E "^(FAIL!|QFATAL)" "$log" | head -n 10 || tail -n 20 "$log"
    failed=$((failed + 1))
    failures+=("$name")
  fi
done
say "Tests under Wine took $((SECONDS - started)) s"

# --- 2. The installer and the installed program ----------------------------------

installed_ok=1
check() {
  if "$@"; then return 0; fi
  installed_ok=0
  return 1
}
setup="$(ls "$out"/Verholm-*-setup.exe | head -n1)"
say "Installing $(basename "$setup") silently"
wine "$setup" /S
wineserver -w
program_files="$(wine cmd /c echo %ProgramFiles% 2>/dev/null | tr -d '\r')"
program="$program_files\\Verholm\\verholm.exe"
unix_program="$(winepath -u "$program" 2>/dev/null)"
check test -f "$unix_program" && say "installed: $program"
for shortcut in "ProgramData/Microsoft/Windows/Start Menu/Programs/Verholm/Verholm.lnk" "users/Public/Desktop/Verholm.lnk"; do
  check test -f "$WINEPREFIX/drive_c/$shortcut" && say "shortcut: C:/$shortcut"
done
check wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Verholm' /v UninstallString \
  >/dev/null 2>&1 && say "uninstall entry: present"

local_data="$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')"
database="$local_data\\Verholm\\Verholm.db"
rm -f "$(winepath -u "$database" 2>/dev/null)"
say "Creating the demo database $database"
check wine "$program" --create-database "$database" --demo
say "Starting the installed program once: login and quit"
check wine "$program" --check-login Administrator --password admin && say "login: exit code 0"
if wine "$program" --check-login Administrator --password wrong >/dev/null 2>&1; then
  say "a wrong password was let in"
  installed_ok=0
else
  say "wrong password: refused"
fi

say "Uninstalling silently"
wine "$program_files\\Verholm\\Uninstall.exe" /S
wineserver -w
sleep 3 # the uninstaller finishes from a copy of itself
check test ! -e "$unix_program" && say "program removed"
check test -f "$(winepath -u "$database" 2>/dev/null)" && say "the user's database stays"

echo
for name in "${failures[@]}"; do echo "failed: $name"; done
[ "$installed_ok" = 1 ] && echo "installer: installed, created a database, logged in" || echo "installer: FAILED"
echo "$passed passed, $failed failed, $limited skipped"
[ "$failed" = 0 ] && [ "$installed_ok" = 1 ]
