#!/usr/bin/env bash
# Installs the Windows Installer package silently into a Wine prefix made for this test, shreds a sample in
# the test's own folder through the installed "Send To" entry, uninstalls, and checks that nothing of ours is
# left but the user's settings.
set -uo pipefail
driver_exe=$1 wxs=$2 dist=$3 work=$4 prefix=$5
case_dir=$work/InstallShredUninstall
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64 LANG=de_DE.UTF-8
# No mono/gecko installers and no desktop menu entries for a prefix that lives a few seconds.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
quiet() { "$@" </dev/null >/dev/null 2>&1; }
end_prefix() { quiet "$WINESERVER" -k; quiet timeout 30 "$WINESERVER" -w; }
trap end_prefix EXIT

failures=0
check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
reg_value() {  # reg_value KEY NAME: prints the value's data, fails when it is missing
  "$WINE" reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print; f = 1 } END { exit !f }'
}
key_missing() { ! quiet "$WINE" reg query "$1"; }
none_left_of_ours() { ! ls "$sendto" 2>/dev/null | grep -q '^Zelvar'; }
key_missing_value() { ! reg_value 'HKCU\Software\Orvanta\Options' InstallLocation >/dev/null; }

rm -rf "$prefix" "$case_dir"
mkdir -p "$case_dir"
# The package is built from the test's own build, so the test covers the installer source as it is.
msi=$case_dir/Zelvar.msi
wixl -a x64 -D Arch=x64 -D Version=1.0.0 -D Dist="$(realpath --relative-to="$(dirname "$wxs")" "$dist")" \
  -o "$msi" "$wxs" || { echo "FAILED: wixl builds the package"; exit 1; }
cp "$driver_exe" "$case_dir/install_driver.exe"

quiet "$WINE" wineboot -i
quiet "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
quiet "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
# A setting of the user's, which the uninstaller must leave alone; one pass keeps the shredding short.
quiet "$WINE" reg add 'HKCU\Software\Orvanta\Shredder\Options' /v FileShredMethod /d 0 /f
quiet timeout 60 "$WINESERVER" -w
# Nothing of this prefix reaches the host's root: its only extra drive is the test's own folder.
rm -f "$prefix/dosdevices/z:"
ln -s "$case_dir" "$prefix/dosdevices/t:"
quiet "$WINESERVER" -p
quiet "$WINE" wineboot

users=("$prefix"/drive_c/users/*/AppData)
appdata=$(dirname "${users[0]}")/AppData
folder=$appdata/Local/Programs/Orvanta/Zelvar
sendto=$appdata/Roaming/Microsoft/Windows/SendTo
menu="$appdata/Roaming/Microsoft/Windows/Start Menu/Programs/Orvanta"

check "the package installs silently" quiet timeout 120 "$WINE" msiexec /i 'T:\Zelvar.msi' /qn
for f in Zelvar.exe zelvar.dll Kestrun.exe ZelvarSend.exe OrvantaHilfedatei.chm; do
  check "$f is installed" cmp -s "$dist/$f" "$folder/$f"
done
location=$(reg_value 'HKCU\Software\Orvanta\Options' InstallLocation)
check "InstallLocation names the folder, without a trailing backslash" \
  test "$location" = "C:\\users\\$(basename "$(dirname "${users[0]}")")\\AppData\\Local\\Programs\\Orvanta\\Zelvar"
for entry in "Sicher löschen" "Verschlüsseln" "Entschlüsseln" "Splitten"; do
  check "Send To entry \"Zelvar - $entry\"" test -s "$sendto/Zelvar - $entry.lnk"
done
check "the Start menu entries" test -s "$menu/Zelvar - Papierkorb sicher leeren.lnk" -a -s "$menu/Zelvar Hilfe.lnk"

timeout 150 "$WINE" 'T:\install_driver.exe' 'T:\' </dev/null >"$case_dir/driver.log" 2>&1
driver_status=$?
cat "$case_dir/driver.log"
check "shredding through the installed Send To entry" test "$driver_status" -eq 0

check "the package uninstalls silently" quiet timeout 120 "$WINE" msiexec /x 'T:\Zelvar.msi' /qn
check "the program folder is gone" test ! -e "$appdata/Local/Programs/Orvanta"
check "the Send To entries are gone" none_left_of_ours
check "the Start menu folder is gone" test ! -e "$menu"
check "InstallLocation is gone" key_missing_value
check "the installer's own key is gone" key_missing 'HKCU\Software\Orvanta\Zelvar'
check "the user's settings are kept" test "$(reg_value 'HKCU\Software\Orvanta\Shredder\Options' FileShredMethod)" = 0

end_prefix
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the prefix is kept in $prefix"
  exit 1
fi
rm -rf "$prefix" "$case_dir"
