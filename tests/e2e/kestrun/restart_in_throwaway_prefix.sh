#!/usr/bin/env bash
# Lets Kestrun's restart question be answered Yes in a Wine prefix made for it, then checks that
# the restart ended the prefix's programs and carried out the move Kestrun had scheduled.
set -uo pipefail
driver_exe=$1 work=$2 prefix=$3
source "$(dirname "$0")/../../../scripts/common.sh"
case_dir=$work/YesRestartsAThrowAwayPrefix
log=$work/throwaway-driver.log
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64
# No mono/gecko installers and no desktop menu entries for a prefix that lives a few seconds.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
# Every Wine command keeps away from our output: Wine's restart boots services that inherit it.
quiet() { "$@" </dev/null >/dev/null 2>&1; }
# Whatever happens, the prefix's processes (the restart starts new ones) end before it goes.
end_prefix() { quiet "$WINESERVER" -k; quiet timeout 30 "$WINESERVER" -w; }
trap end_prefix EXIT

failures=0
check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
replaced() { grep -qx 'neu: OrvantaCore.dll' "$case_dir/Programm/OrvantaCore.dll" 2>/dev/null; }
nothing_scheduled() {
  ! quiet "$WINE" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations
}

rm -rf "$prefix" "$case_dir"
mkdir -p "$case_dir/Programm" "$case_dir/Neu/upd"
for f in OrvantaCore.dll Liesmich.txt; do
  printf 'alt: %s' "$f" >"$case_dir/Programm/$f"
  printf 'neu: %s' "$f" >"$case_dir/Neu/upd/$f"
done
quiet "$WINE" wineboot -i
# The null display driver shows the question without any X server; this prefix is ours alone.
quiet "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
quiet "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
touch "$prefix/drive_c/kestrun-throwaway-prefix"
# The display driver is chosen when a session creates its desktop: let this first session end.
quiet timeout 60 "$WINESERVER" -w
# Drives are listed as they were when the session started: map them before the next one. The
# prefix sees its work folder as W:, and nothing of the host's root.
map_test_drives "$prefix" "$work"
if [ -n "$(root_drives "$prefix")" ]; then echo "FAILED: the throw-away prefix maps the host's root"; exit 1; fi
quiet "$WINESERVER" -p
quiet "$WINE" wineboot

timeout 120 "$WINE" "$driver_exe" "$WORK_DRIVE:\\${case_dir##*/}" </dev/null >"$log" 2>&1
# The restart ended the driver; the scheduled moves follow right after it.
for _ in $(seq 1 300); do replaced && break; sleep 0.1; done

check "the question was answered Yes" test -e "$case_dir/pressed-yes"
check "the restart ended the test driver" test ! -e "$case_dir/survived"
check "the file in use was replaced at the restart" replaced
check "its new file was moved, not copied" test ! -e "$case_dir/Neu/upd/OrvantaCore.dll"
check "the files not in use were copied" grep -qx 'neu: Liesmich.txt' "$case_dir/Programm/Liesmich.txt"
check "nothing is left scheduled" nothing_scheduled

end_prefix
if [ "$failures" -ne 0 ]; then
  echo "--- driver output:"; cat "$log"
  exit 1
fi
rm -rf "$prefix" "$case_dir" "$log"
