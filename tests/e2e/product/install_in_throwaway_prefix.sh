#!/usr/bin/env bash
# Installs the Windows Installer package silently into a Wine prefix made for this test and uses what it
# installed as Explorer would: the "Send To" entry, the verbs on files, folders, a drive and the recycle bin,
# and the double-click on the two file types. Uninstalls and checks that nothing of ours is left but the
# user's settings. Then installs into a folder of the user's choice (ORVANTADIR), upgrades, repairs and
# uninstalls without naming the folder again, beside a file type that another program owns.
set -uo pipefail
driver_exe=$1 wxs=$2 dist=$3 work=$4 prefix=$5
case_dir=$work/InstallShredUninstall
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64 LANG=de_DE.UTF-8
# No mono/gecko installers and no desktop menu entries for a prefix that lives a few seconds.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
# Wine's recycle bin is the host's trash: this test's own.
export XDG_DATA_HOME=$case_dir/xdg
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
quiet() { "$@" </dev/null >/dev/null 2>&1; }
scratch=$work/InstallScratch
end_prefix() {
  quiet "$WINESERVER" -k; quiet timeout 30 "$WINESERVER" -w
  if mountpoint -q "$scratch/mnt" 2>/dev/null; then umount "$scratch/mnt" || umount -l "$scratch/mnt"; fi
}
trap end_prefix EXIT

failures=0
check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
# reg prints in the OEM code page.
reg_query() { "$WINE" reg query "$@" </dev/null 2>/dev/null | tr -d '\r' | iconv -f CP850 -t UTF-8; }
reg_value() {  # reg_value KEY NAME: prints the value's data, fails when it is missing
  reg_query "$1" /v "$2" | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print; f = 1 } END { exit !f }'
}
reg_default() {  # reg_default KEY: the key's default value
  reg_query "$1" /ve | awk '/REG_SZ/ { sub(/^.*REG_SZ */, ""); print; f = 1 } END { exit !f }'
}
key_missing() { ! quiet "$WINE" reg query "$1"; }
not() { ! "$@"; }
is() { [ "$1" = "$2" ] || { echo "  got:      $1"; echo "  expected: $2"; return 1; }; }
none_left_of_ours() { ! ls "$sendto" 2>/dev/null | grep -q '^Zelvar'; }
key_missing_value() { ! reg_value 'HKCU\Software\Orvanta\Options' InstallLocation >/dev/null; }
driver() {  # driver ARGS...: runs the driver in the prefix, prints its lines, fails when a check failed
  timeout 400 "$WINE" 'T:\install_driver.exe' 'T:\' "$@" </dev/null >"$case_dir/driver.log" 2>&1
  local status=$?
  cat "$case_dir/driver.log"
  return $status
}

rm -rf "$prefix" "$case_dir" "$scratch"
mkdir -p "$case_dir" "$XDG_DATA_HOME/Trash/files" "$XDG_DATA_HOME/Trash/info"
# The packages are built from the test's own build, so the test covers the installer source as it is; the
# second one, of a higher version, is the upgrade.
for version in 1.0.0 1.0.1; do
  bash "$(dirname "$wxs")/build-msi" x64 "$version" "$dist" "$case_dir/Zelvar-$version.msi" ||
    { echo "FAILED: the package $version is built"; exit 1; }
done
cp "$driver_exe" "$case_dir/install_driver.exe"

# A small drive of its own for the free-space verb: a loop-mounted ext2 image, whose raw bytes show what the
# wipe left. Without a loop mount that part is skipped and says so.
drive_letter=""
mkdir -p "$scratch/mnt"
truncate -s 16M "$scratch/drive.img"
if mkfs.ext2 -q -F -b 4096 -N 256 -m 0 "$scratch/drive.img" >/dev/null 2>&1 &&
   mount -o loop "$scratch/drive.img" "$scratch/mnt" 2>/dev/null; then
  drive_letter=s
fi

quiet "$WINE" wineboot -i
quiet "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
quiet "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
# Settings of the user's, which the uninstaller must leave alone; one pass keeps the shredding short, and the
# restore-point warning was switched off by an earlier "Nein".
for setting in FileShredMethod:0 WipeShredMethod:0 showrestorewarning:0; do
  quiet "$WINE" reg add 'HKCU\Software\Orvanta\Shredder\Options' /v "${setting%%:*}" /d "${setting#*:}" /f
done
quiet timeout 60 "$WINESERVER" -w
# Nothing of this prefix reaches the host's root: its only extra drives are the test's own folder and drive.
rm -f "$prefix/dosdevices/z:"
ln -s "$case_dir" "$prefix/dosdevices/t:"
[ -n "$drive_letter" ] && ln -s "$scratch/mnt" "$prefix/dosdevices/$drive_letter:"
quiet "$WINESERVER" -p
quiet "$WINE" wineboot

users=("$prefix"/drive_c/users/*/AppData)
appdata=$(dirname "${users[0]}")/AppData
folder=$appdata/Local/Programs/Orvanta/Zelvar
sendto=$appdata/Roaming/Microsoft/Windows/SendTo
menu="$appdata/Roaming/Microsoft/Windows/Start Menu/Programs/Orvanta"
winfolder="C:\\users\\$(basename "$(dirname "${users[0]}")")\\AppData\\Local\\Programs\\Orvanta\\Zelvar"
classes='HKCU\Software\Classes'
files_menu="$classes\\AllFilesystemObjects\\shell\\Zelvar"
drive_verb="$classes\\Drive\\shell\\ZelvarFreeSpace"
bin_verb="$classes\\CLSID\\{645FF040-5081-101B-9F08-00AA002F954E}\\shell\\ZelvarEmpty"
our_keys=("$files_menu" "$drive_verb" "$bin_verb" "$classes\\Orvanta.Zelvar.orv" "$classes\\Orvanta.Zelvar.split"
  "$classes\\.orv" 'HKCU\Software\Orvanta\Zelvar')

check_verbs() {  # check_verbs FOLDER: the verbs and types start ZelvarSend from FOLDER with the task's switch
  local send="\"$1\\ZelvarSend.exe\"" verb
  check "the submenu \"Zelvar\" on files and folders" is "$(reg_value "$files_menu" MUIVerb)" Zelvar
  check "the submenu is a cascade" reg_value "$files_menu" SubCommands
  for verb in "1shred:Sicher löschen:/TweakShredder/" "2encrypt:Verschlüsseln:/decrypt/" \
              "3decrypt:Entschlüsseln:/encrypt/" "4split:Splitten:/split/"; do
    IFS=: read -r key label switch <<<"$verb"
    check "the verb \"$label\"" is "$(reg_value "$files_menu\\shell\\$key" MUIVerb)" "$label"
    check "the verb \"$label\" starts $switch" is "$(reg_default "$files_menu\\shell\\$key\\command")" "$send $switch \"%1\""
    check "the verb \"$label\" takes a selection" is "$(reg_value "$files_menu\\shell\\$key" MultiSelectModel)" Player
  done
  check "the drive verb" is "$(reg_value "$drive_verb" MUIVerb)" "Freien Speicher mit Zelvar überschreiben"
  check "the drive verb passes the drive unquoted" is "$(reg_default "$drive_verb\\command")" "$send /wipethedrive/ %1"
  check "the recycle bin's verb" is "$(reg_value "$bin_verb" MUIVerb)" "Papierkorb mit Zelvar sicher leeren"
  check "the recycle bin's verb starts /recyclebin" is "$(reg_default "$bin_verb\\command")" "$send /recyclebin"
  check ".orv is ours" is "$(reg_default "$classes\\.orv")" Orvanta.Zelvar.orv
  check ".orv opens the decryption" is "$(reg_default "$classes\\Orvanta.Zelvar.orv\\shell\\open\\command")" \
    "$send /encrypt/ \"%1\""
  check ".orv has its own icon" is "$(reg_default "$classes\\Orvanta.Zelvar.orv\\DefaultIcon")" "$1\\ZelvarSend.exe,-101"
}
# The help links of Add/Remove Programs: Wine keeps the per-user entry in the machine's list.
help_links() {
  for root in HKCU HKLM; do reg_query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s; done |
    awk '$1 == "HelpLink" && $2 == "REG_SZ" { sub(/^.*REG_SZ */, ""); print }'
}
check_nothing_left() {  # after an uninstall
  local key
  check "the Send To entries are gone" none_left_of_ours
  check "the Start menu folder is gone" test ! -e "$menu"
  check "InstallLocation is gone" key_missing_value
  for key in "${our_keys[@]}"; do check "$key is gone" key_missing "$key"; done
  check "the Add/Remove Programs entry is gone" test -z "$(help_links)"
  check "the user's settings are kept" is "$(reg_value 'HKCU\Software\Orvanta\Shredder\Options' FileShredMethod)" 0
}

echo "== install into the default folder"
check "the package installs silently" quiet timeout 120 "$WINE" msiexec /i 'T:\Zelvar-1.0.0.msi' /qn
for f in Zelvar.exe zelvar.dll Kestrun.exe ZelvarSend.exe OrvantaHilfedatei.chm; do
  check "$f is installed" cmp -s "$dist/$f" "$folder/$f"
done
check "InstallLocation names the folder, without a trailing backslash" \
  is "$(reg_value 'HKCU\Software\Orvanta\Options' InstallLocation)" "$winfolder"
for entry in "Sicher löschen" "Verschlüsseln" "Entschlüsseln" "Splitten"; do
  check "Send To entry \"Zelvar - $entry\"" test -s "$sendto/Zelvar - $entry.lnk"
done
check "the Start menu entries" test -s "$menu/Zelvar - Papierkorb sicher leeren.lnk" -a -s "$menu/Zelvar Hilfe.lnk"
check_verbs "$winfolder"
check ".split opens the join" is "$(reg_default "$classes\\Orvanta.Zelvar.split\\shell\\open\\command")" \
  "\"$winfolder\\ZelvarSend.exe\" /split/ \"%1\""
check "the help link is the help file's path" is "$(help_links)" "$winfolder\\OrvantaHilfedatei.chm"

echo "== the installed entries at work"
check "shredding through the installed Send To entry" driver sendto
check "shredding, encrypting, decrypting, splitting and joining through the verbs and types" driver files
for i in 1 2; do
  echo "alt $i" >"$XDG_DATA_HOME/Trash/files/alt$i.txt"
  printf '[Trash Info]\nPath=/tmp/alt%s.txt\nDeletionDate=2026-12-01T10:00:00\n' "$i" \
    >"$XDG_DATA_HOME/Trash/info/alt$i.txt.trashinfo"
done
check "emptying the recycle bins through its verb" driver recyclebin
check "the test bin is empty" test -z "$(ls -A "$XDG_DATA_HOME/Trash/files")"
if [ -n "$drive_letter" ]; then
  marker="ZVVERB$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  for i in $(seq 1 64); do printf '%s-%04d\n' "$marker" "$i"; done >"$scratch/mnt/geloescht.txt"
  sync; rm -f "$scratch/mnt/geloescht.txt"; sync
  image_holds() { sync; echo 3 >/proc/sys/vm/drop_caches 2>/dev/null; grep -a -q -F "$1" "$scratch/drive.img"; }
  check "the plainly deleted file is in the drive's raw bytes before the wipe" image_holds "$marker"
  check "wiping the free space through the drive verb" driver freespace "${drive_letter^^}:\\"
  check "nothing of the plainly deleted file is left in the drive's raw bytes" not image_holds "$marker"
else
  echo "SKIP: no loop-mounted drive could be made here; the drive verb is not run"
fi

echo "== uninstall"
check "the package uninstalls silently" quiet timeout 120 "$WINE" msiexec /x 'T:\Zelvar-1.0.0.msi' /qn
check "the program folder is gone" test ! -e "$appdata/Local/Programs/Orvanta"
check_nothing_left

echo "== a folder of one's own, upgraded, repaired and uninstalled"
# Another program owns .split: it keeps it.
quiet "$WINE" reg add "$classes\\.split" /ve /d Anderes.Programm.split /f
own="$case_dir/Eigene Programme"
mkdir -p "$own"
check "the package installs into ORVANTADIR" \
  quiet timeout 120 "$WINE" msiexec /i 'T:\Zelvar-1.0.0.msi' /qn 'ORVANTADIR=T:\Eigene Programme\Orvanta'
check "the upgrade finds the folder again" quiet timeout 120 "$WINE" msiexec /i 'T:\Zelvar-1.0.1.msi' /qn
for f in Zelvar.exe zelvar.dll Kestrun.exe ZelvarSend.exe OrvantaHilfedatei.chm; do
  check "$f is in the chosen folder" cmp -s "$dist/$f" "$own/Orvanta/Zelvar/$f"
done
check "nothing went into the default folder" test ! -e "$appdata/Local/Programs/Orvanta"
check "InstallLocation names the chosen folder" \
  is "$(reg_value 'HKCU\Software\Orvanta\Options' InstallLocation)" 'T:\Eigene Programme\Orvanta\Zelvar'
check_verbs 'T:\Eigene Programme\Orvanta\Zelvar'
check ".split stays with its owner" is "$(reg_default "$classes\\.split")" Anderes.Programm.split
check "no type of ours for .split" key_missing "$classes\\Orvanta.Zelvar.split"
rm -f "$own/Orvanta/Zelvar/zelvar.dll"
# A repair of every file (Wine's msiexec /f refuses, so through the properties it sets).
check "the repair runs" \
  quiet timeout 120 "$WINE" msiexec /i 'T:\Zelvar-1.0.1.msi' /qn REINSTALL=ALL REINSTALLMODE=omus
check "the repair puts the engine back into the chosen folder" cmp -s "$dist/zelvar.dll" "$own/Orvanta/Zelvar/zelvar.dll"
check "the upgraded package uninstalls" quiet timeout 120 "$WINE" msiexec /x 'T:\Zelvar-1.0.1.msi' /qn
check "the chosen folder is gone, with every file" test ! -e "$own/Orvanta"
check "nothing went into the default folder" test ! -e "$appdata/Local/Programs/Orvanta"
check_nothing_left
check ".split is still the other program's" is "$(reg_default "$classes\\.split")" Anderes.Programm.split

end_prefix
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the prefix is kept in $prefix"
  exit 1
fi
rm -rf "$prefix" "$case_dir" "$scratch"
