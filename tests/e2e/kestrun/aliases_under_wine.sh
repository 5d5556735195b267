#!/usr/bin/env bash
# The real Kestrun.exe under Wine, given a new-files folder that names the installation through
# another name (a second drive letter, a share, a link in the path, a trailing dot), or that holds
# host links to a folder outside it while the recycle bin lies on another file system. Every such
# removal is refused, and neither the installation nor what a link leads to loses anything.
# Run by tests/e2e/driver/run-e2e.sh (the prefix's W: is the run's work folder, P: the products).
set -uo pipefail
kestrun_exe=$1 orvanta_exe=$2
source "$(dirname "$0")/../../../scripts/common.sh"
: "${ZELVAR_E2E_WORK:?run it through tests/e2e/driver/run-e2e.sh}"
base=$ZELVAR_E2E_WORK/kestrun-aliases
base_win="$WORK_DRIVE:\\kestrun-aliases"
dosdevices=$WINEPREFIX/dosdevices
unc_server=kestrun-alias-test

failures=0
check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# One more drive letter and one share, both for the base folder inside the work folder, never
# more; Wine reaches a letter linked while its server runs by path.
letter=
for candidate in k l m n o q r s t u v; do
  # Left by a run that was ended before it could clean up.
  [ "$(readlink "$dosdevices/$candidate:")" = "$base" ] && rm -f "$dosdevices/$candidate:"
  if [ ! -e "$dosdevices/$candidate:" ] && [ ! -L "$dosdevices/$candidate:" ]; then letter=$candidate; break; fi
done
[ -n "$letter" ] || { echo "FAILED: no free drive letter in $dosdevices"; exit 1; }
trash_elsewhere=
cleanup() {
  rm -f "$dosdevices/$letter:" "$dosdevices/unc/$unc_server/share"
  rmdir "$dosdevices/unc/$unc_server" 2>/dev/null
  [ -n "$trash_elsewhere" ] && rm -rf "$trash_elsewhere"
}
trap cleanup EXIT
rm -rf "$base"
mkdir -p "$base" "$dosdevices/unc/$unc_server"
ln -s "$base" "$dosdevices/$letter:"
ln -s "$base" "$dosdevices/unc/$unc_server/share"
# A recycle bin on another file system: Wine's removal then deletes, following links inside.
trash_elsewhere=$(mktemp -d -p /dev/shm kestrun-alias-trash.XXXXXX) || { echo "FAILED: no /dev/shm"; exit 1; }
mkdir -p "$trash_elsewhere/Trash/files" "$trash_elsewhere/Trash/info"
if [ "$(stat -c %d "$trash_elsewhere")" = "$(stat -c %d "$base")" ]; then
  echo "FAILED: /dev/shm is the work folder's file system; the recycle bin must lie on another"
  exit 1
fi
kestrun_win=$("$WINE" winepath -w "$kestrun_exe" 2>/dev/null </dev/null)
case $kestrun_win in [A-Za-z]:\\*) ;; *) echo "FAILED: Kestrun.exe lies on no drive of the prefix"; exit 1 ;; esac

# A case folder: the installation Programm with Orvanta.exe and an old OrvantaCore.dll, the new
# files in Programm\update and in Neu\upd, and Behalten, which no update may touch.
make_case() {
  local dir=$base/$1
  mkdir -p "$dir/Programm/update" "$dir/Neu/upd" "$dir/Behalten" "$dir/xdg/Trash/files" "$dir/xdg/Trash/info"
  cp "$orvanta_exe" "$dir/Programm/Orvanta.exe"
  printf 'alt' >"$dir/Programm/OrvantaCore.dll"
  printf 'neu' >"$dir/Programm/update/OrvantaCore.dll"
  printf 'neu' >"$dir/Neu/upd/OrvantaCore.dll"
  printf 'wichtig' >"$dir/Behalten/Wichtig.txt"
}

# run_kestrun <case> <source field> <recycle bin folder>: Kestrun's exit code in $exit_code.
run_kestrun() {
  local dir=$base/$1
  XDG_DATA_HOME=$3 timeout 60 "$WINE" "$kestrun_win" "$2;$base_win\\$1\\Programm;OrvantaCore.dll;" </dev/null \
    >/dev/null 2>&1
  exit_code=$?
  for _ in $(seq 1 300); do [ -e "$dir/Programm/orvanta-started.txt" ] && break; sleep 0.1; done
}

content_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
trash_is_empty() { [ -z "$(ls -A "$1/Trash/files" 2>/dev/null)" ] && [ -z "$(ls -A "$1/Trash/info" 2>/dev/null)" ]; }

# The installation is updated and whole, Orvanta started, the new files kept, and nothing went to
# the recycle bin.
expect_refused() {  # expect_refused <case> <alias description> <folder of the new files>
  local dir=$base/$1
  check "$2: the removal is refused (exit code 2, got $exit_code)" test "$exit_code" -eq 2
  check "$2: the installation is updated and whole" content_is "$dir/Programm/OrvantaCore.dll" neu
  check "$2: Orvanta.exe is still installed" test -s "$dir/Programm/Orvanta.exe"
  check "$2: Orvanta was started" test -e "$dir/Programm/orvanta-started.txt"
  check "$2: the new files stay" content_is "$3/OrvantaCore.dll" neu
  check "$2: what lies beside stays" content_is "$dir/Behalten/Wichtig.txt" wichtig
  check "$2: nothing went to the recycle bin" trash_is_empty "$dir/xdg"
}

refused_alias() {  # refused_alias <case> <description> <source field>
  make_case "$1"
  run_kestrun "$1" "$3" "$base/$1/xdg"
  expect_refused "$1" "$2" "$base/$1/Programm/update"
}

refused_alias drive "a second drive letter ($letter:) for the installation's folder" \
  "$letter:\\drive\\Programm\\update"
refused_alias share "a share (\\\\$unc_server\\share) for the installation's folder" \
  "\\\\$unc_server\\share\\share\\Programm\\update"
ln -s "$base/path" "$base/Weg"
refused_alias path "a link in the path" "$base_win\\Weg\\Programm\\update"
make_case target && ln -s "$base/target/Programm" "$base/target/Verknuepfung"
run_kestrun target "$base_win\\target\\Verknuepfung\\update" "$base/target/xdg"
expect_refused target "a link that is the removal target" "$base/target/Programm/update"
refused_alias dot "a trailing dot" "$base_win\\dot\\Programm.\\update"

# Host links inside the new files' folder: Wine opens them as their targets, so Kestrun cannot
# remove the links alone and keeps the whole folder; a removal would have followed them.
make_case folderlink && ln -s "$base/folderlink/Behalten" "$base/folderlink/Neu/upd/Verweis"
run_kestrun folderlink "$base_win\\folderlink\\Neu\\upd" "$trash_elsewhere"
expect_refused folderlink "a host link to a folder inside the new files" "$base/folderlink/Neu/upd"
make_case filelink && ln -s "$base/filelink/Behalten/Wichtig.txt" "$base/filelink/Neu/upd/Wichtig.txt"
run_kestrun filelink "$base_win\\filelink\\Neu\\upd" "$trash_elsewhere"
expect_refused filelink "a host link to a file inside the new files" "$base/filelink/Neu/upd"
# A name the ANSI code page cannot hold (a fullwidth backslash, which a best-fit conversion turns
# into a separator) cannot be looked at through Kestrun's calls: the folder is kept as it is.
make_case lookalike && printf 'x' >"$base/lookalike/Neu/upd/a$(printf '\357\274\274')b.txt"
run_kestrun lookalike "$base_win\\lookalike\\Neu\\upd" "$base/lookalike/xdg"
expect_refused lookalike "a name with a fullwidth backslash inside the new files" "$base/lookalike/Neu/upd"
check "the links are still there" test -L "$base/folderlink/Neu/upd/Verweis" -a -L "$base/filelink/Neu/upd/Wichtig.txt"
check "nothing went to the recycle bin on the other file system" trash_is_empty "$trash_elsewhere"

# Named through the second drive letter, the new files' folder holds nothing of the installation
# and goes as usual.
make_case allowed
run_kestrun allowed "$letter:\\allowed\\Neu\\upd" "$base/allowed/xdg"
check "allowed through $letter:: Kestrun ends normally (got $exit_code)" test "$exit_code" -eq 0
check "allowed through $letter:: the new files' folder went" test ! -e "$base/allowed/Neu"
check "allowed through $letter:: ... to the recycle bin" test -e "$base/allowed/xdg/Trash/files/Neu/upd/OrvantaCore.dll"
check "allowed through $letter:: the installation is updated and whole" \
  content_is "$base/allowed/Programm/OrvantaCore.dll" neu

if [ "$failures" -ne 0 ]; then exit 1; fi
rm -rf "$base"
