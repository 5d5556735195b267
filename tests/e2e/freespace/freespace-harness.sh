#!/usr/bin/env bash
# Runs the free-space end-to-end tests on a scratch drive (scripts/scratch-drive): a file deleted plainly
# before the wipe must be gone from the drive's raw image afterwards. Without a loop mount the raw-image
# check is skipped, and without any scratch drive the tests skip and say why.
# Usage: freespace-harness.sh <freespace_e2e_tests.exe>
set -uo pipefail
EXE=$(realpath "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../../../scripts/common.sh"

if [ -z "${ZELVAR_SCRATCH_DRIVE:-}" ]; then
  "$ROOT/scripts/scratch-drive" -- "$HERE/freespace-harness.sh" "$EXE"
  status=$?
  if [ $status -eq 3 ]; then
    echo "SKIP: no scratch drive could be made (see above)"
    ZELVAR_SCRATCH_SKIP="no scratch drive could be made here" "$WINE" "$EXE" </dev/null
    exit $?
  fi
  exit $status
fi

status=0
run() { "$WINE" "$EXE" "$@" </dev/null || status=1; }

remount() {
  sync
  umount "$ZELVAR_SCRATCH_MOUNT" || return 1
  mount -o loop "$ZELVAR_SCRATCH_IMAGE" "$ZELVAR_SCRATCH_MOUNT"
}

image_holds() {
  remount || { echo "FAIL: the scratch image could not be remounted"; exit 1; }
  grep -a -F -q "$1" "$ZELVAR_SCRATCH_IMAGE"
}

if [ -z "${ZELVAR_SCRATCH_IMAGE:-}" ]; then
  echo "SKIP: the raw-image check needs a loop-mounted image; the scratch drive is no image"
  run
  exit $status
fi

marker="ZVFREI$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
for i in $(seq 1 64); do printf '%s-%04d\n' "$marker" "$i"; done >"$ZELVAR_SCRATCH_MOUNT/geloescht.txt"
sync
rm -f "$ZELVAR_SCRATCH_MOUNT/geloescht.txt"
if image_holds "$marker"; then
  echo "OK: the plainly deleted file is still in the raw image before the wipe"
else
  echo "FAIL: the plainly deleted file left nothing in the raw image, so the search proves nothing"
  exit 1
fi

run --gtest_filter='FreeSpaceE2eTest.WipeRunsToTheEndAndLeavesTheDriveAsItWas'
if image_holds "$marker"; then
  echo "FAIL: the plainly deleted file is still in the raw image after the free-space wipe"
  status=1
else
  echo "OK: nothing of the plainly deleted file is left in the raw image"
fi

run --gtest_filter='FreeSpaceE2eTest.*:-FreeSpaceE2eTest.WipeRunsToTheEndAndLeavesTheDriveAsItWas'
exit $status
