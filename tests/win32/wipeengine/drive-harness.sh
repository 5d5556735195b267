#!/usr/bin/env bash
# Runs the engine's drive tests under Wine with host-side fixtures: links to files outside, and a
# loop-mounted ext2 image mapped to a drive letter whose raw bytes are searched for a marker after
# each forensic phase. Without root or loop mounts the drive tests skip and say why.
# Usage: drive-harness.sh <wipeengine_drive_tests.exe>
set -uo pipefail
EXE=$(realpath "$1")
source "$(dirname "$0")/../../../scripts/common.sh"

WORK=$(mktemp -d /tmp/zvdrive.XXXXXX)
MNT="$WORK/mnt"
IMAGE="$WORK/drive.img"
LETTER=""
WORK_LETTER=""
MOUNTED=0
status=0

cleanup() {
  if [ "$MOUNTED" = 1 ]; then umount "$MNT" 2>/dev/null || umount -l "$MNT" 2>/dev/null; fi
  [ -n "$LETTER" ] && rm -f "$WINEPREFIX/dosdevices/$LETTER:"
  [ -n "$WORK_LETTER" ] && rm -f "$WINEPREFIX/dosdevices/$WORK_LETTER:"
  rm -rf "$WORK"
}
trap cleanup EXIT

# The prefix maps no drive to the host's root: the work folder gets a letter of its own.
free_letter() {
  local l
  for l in r s t u v x y; do [ -e "$WINEPREFIX/dosdevices/$l:" ] || { echo "$l"; return 0; }; done
  return 1
}
WORK_LETTER=$(free_letter) || { echo "FAIL: no free drive letter in the Wine prefix"; exit 1; }
ln -s "$WORK" "$WINEPREFIX/dosdevices/$WORK_LETTER:"
winpath() { printf '%s:%s' "${WORK_LETTER^^}" "$(printf '%s' "${1#"$WORK"}" | tr '/' '\\')"; }

# Links: a file link and two folder links in the folder to shred, their targets beside it.
mkdir -p "$WORK/links/outside/dir" "$WORK/links/shred"
printf 'ZIEL-UNVERAENDERT' > "$WORK/links/outside/target.txt"
printf 'bleibt' > "$WORK/links/outside/dir/keep.txt"
ln -s "$WORK/links/outside/target.txt" "$WORK/links/shred/link.txt"
ln -s "$WORK/links/outside/dir" "$WORK/links/shred/dirlink"
ln -s "$WORK/links/outside/dir" "$WORK/links/shred/dirlink2"
mkdir -p "$WORK/links/outside/emptydir"
ln -s "$WORK/links/outside/emptydir" "$WORK/links/shred/emptylink"
export ZELVAR_LINKS_DIR
ZELVAR_LINKS_DIR=$(winpath "$WORK/links")

skip_reason=""
if [ "$(id -u)" != 0 ]; then
  skip_reason="not root, so no loop mount"
elif ! command -v mkfs.ext2 >/dev/null; then
  skip_reason="mkfs.ext2 is missing (package e2fsprogs)"
else
  truncate -s 64M "$IMAGE"
  mkfs.ext2 -q -F -b 4096 -N 512 -m 0 "$IMAGE" >/dev/null 2>&1
  mkdir -p "$MNT"
  if mount -o loop "$IMAGE" "$MNT" 2>"$WORK/mount.err"; then
    MOUNTED=1
    chmod 777 "$MNT"
    if LETTER=$(free_letter); then
      ln -s "$MNT" "$WINEPREFIX/dosdevices/$LETTER:"
    else
      skip_reason="no free drive letter in the Wine prefix"
    fi
  else
    skip_reason="loop mount failed: $(cat "$WORK/mount.err")"
  fi
fi

run() { "$WINE" "$EXE" "$@" </dev/null || status=1; }

remount() {
  sync
  umount "$MNT" && MOUNTED=0
  mount -o loop "$IMAGE" "$MNT" && MOUNTED=1
}

# Flushes the file system to the image and tells whether the marker is in its raw bytes.
image_holds_marker() {
  sync
  umount "$MNT" && MOUNTED=0
  local found=1
  grep -a -F -q "$ZELVAR_FORENSIC_MARKER" "$IMAGE" && found=0
  mount -o loop "$IMAGE" "$MNT" && MOUNTED=1
  return $found
}

if [ -n "$skip_reason" ]; then
  echo "SKIP: the scratch-drive and forensic tests need a loop-mounted image: $skip_reason"
  export ZELVAR_SCRATCH_SKIP="$skip_reason"
  run --gtest_filter='WipeEngineLinks.*:WipeEngineFreeSpace.*'
  exit $status
fi

export ZELVAR_SCRATCH_DRIVE="${LETTER^^}:\\"
export ZELVAR_FORENSIC_MARKER
ZELVAR_FORENSIC_MARKER="ZVMARK$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"

run --gtest_filter='WipeEngineLinks.*:WipeEngineFreeSpace.*'
remount

run --gtest_filter='Forensic.ShreddedFilesAndFolderLeaveNoMarker'
if image_holds_marker; then
  echo "FAIL: the marker of the shredded files or their names is still in the raw image"
  status=1
else
  echo "OK: no marker left in the raw image after shredding"
fi

run --gtest_filter='ForensicHoles.*'
if image_holds_marker; then
  echo "FAIL: the marker of the file with holes is still in the raw image"
  status=1
else
  echo "OK: no marker left in the raw image after shredding the file with holes"
fi

run --gtest_filter='Forensic.PlainlyDeletedFilesLeaveTheirMarker'
if image_holds_marker; then
  echo "OK: plainly deleted files left their marker in the raw image, as expected"
else
  echo "FAIL: the plainly deleted files left no marker, so the search proves nothing"
  status=1
fi

run --gtest_filter='Forensic.WipingTheFreeSpaceRemovesWhatPlainDeletionLeft'
if image_holds_marker; then
  echo "FAIL: the marker of plainly deleted files survived the free-space wipe"
  status=1
else
  echo "OK: no marker left in the raw image after wiping the free space"
fi
exit $status
