#!/usr/bin/env bash
# Runs the recycle-bin end-to-end tests on a drive of their own: a scratch drive (scripts/scratch-drive)
# or, where no mount is allowed, a letter mapped to a folder. On a loop-mounted image it also checks the
# raw bytes: nothing of the shredded bin may be left anywhere on the drive, while the item held open
# must still be found there (which shows the search sees what lies on the drive).
# Usage: recyclebin-harness.sh <recyclebin_e2e_tests.exe>
set -uo pipefail
EXE=$(realpath "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../../../scripts/common.sh"

kShredTest='RecycleBinLayoutE2eTest.ShredsEveryItemAndRecordOfTheUsersBin'
kLockedTest='RecycleBinLayoutE2eTest.ItemHeldOpenIsReportedAsAFailure'
kAliasTests='RecycleBinLayoutE2eTest.ALinkInTheBin*:RecycleBinLayoutE2eTest.AnItemWithANameOutside*'

# A letter mapped to a folder of our own: enough for this task, which never fills a drive.
run_on_folder_drive() {
  local l
  letter="" folder=$(mktemp -d /tmp/zvbin.XXXXXX)
  trap '[ -n "$letter" ] && rm -f "$WINEPREFIX/dosdevices/$letter:"; rm -rf "$folder"' EXIT
  for l in q r s t u v x y p o n; do
    if [ ! -e "$WINEPREFIX/dosdevices/$l:" ] && [ ! -L "$WINEPREFIX/dosdevices/$l:" ]; then
      letter=$l
      ln -s "$folder" "$WINEPREFIX/dosdevices/$l:"
      break
    fi
  done
  if [ -z "$letter" ]; then
    echo "SKIP: no free drive letter in the Wine prefix $WINEPREFIX"
    ZELVAR_SCRATCH_SKIP="no free drive letter" "$WINE" "$EXE" </dev/null
    return $?
  fi
  echo "NOTE: drive ${letter^^}: is a folder ($folder); the raw-image check needs a loop mount and is left out"
  ZELVAR_SCRATCH_DRIVE="${letter^^}:\\" ZELVAR_SCRATCH_MOUNT="$folder" ZELVAR_SCRATCH_IMAGE="" \
    "$HERE/recyclebin-harness.sh" "$EXE"
  return $?
}

if [ -z "${ZELVAR_SCRATCH_DRIVE:-}" ]; then
  "$ROOT/scripts/scratch-drive" --size-mib 16 -- "$HERE/recyclebin-harness.sh" "$EXE"
  status=$?
  [ $status -eq 3 ] || exit $status
  run_on_folder_drive
  exit $?
fi

status=0
run() { "$WINE" "$EXE" "$@" </dev/null || status=1; }
new_marker() { echo "$1$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"; }

# The marker as plain bytes or as the UTF-16 a "$I" record names its path in.
image_holds() {
  local utf16
  sync
  if umount "$ZELVAR_SCRATCH_MOUNT"; then
    mount -o loop "$ZELVAR_SCRATCH_IMAGE" "$ZELVAR_SCRATCH_MOUNT" || { echo "FAIL: the image could not be mounted again"; exit 1; }
  fi
  utf16=$(printf '%s' "$1" | sed 's/./&\\x00/g')
  LC_ALL=C grep -a -q -F "$1" "$ZELVAR_SCRATCH_IMAGE" || LC_ALL=C grep -a -q -P "$utf16" "$ZELVAR_SCRATCH_IMAGE"
}

shredded=$(new_marker ZVKORB)
ZELVAR_BIN_MARKER=$shredded run --gtest_filter="$kShredTest"
held=$(new_marker ZVGESPERRT)
ZELVAR_BIN_MARKER=$held run --gtest_filter="$kLockedTest"
# Links and second names: what they reach is kept, so these bytes stay on the drive.
ZELVAR_BIN_MARKER=$(new_marker ZVBEHALTEN) run --gtest_filter="$kAliasTests"

if [ -z "${ZELVAR_SCRATCH_IMAGE:-}" ]; then
  echo "SKIP: the raw-image check needs a loop-mounted image; drive $ZELVAR_SCRATCH_DRIVE is none"
  exit $status
fi
if image_holds "$held"; then
  echo "OK: the item held open is still found in the raw image"
else
  echo "FAIL: the item held open is not found in the raw image, so the search proves nothing"
  status=1
fi
if image_holds "$shredded"; then
  echo "FAIL: bytes of the shredded bin are still in the raw image"
  status=1
else
  echo "OK: nothing of the shredded bin is left in the raw image"
fi
exit $status
