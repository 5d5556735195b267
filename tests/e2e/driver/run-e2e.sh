#!/usr/bin/env bash
# Runs the end-to-end tests (ctest label e2e) under Wine on a private X display, with the keep-alive running.
#
# Call it (tests/e2e/driver/run-e2e.sh [ctest arguments]) or source it and call run_e2e [ctest arguments].
# Environment:
#   ZELVAR_WINEPREFIX     the prefix (default build/wineprefix)
#   ZELVAR_E2E_BUILD      the ctest folder (default build/win64; build/win64/tests/e2e/driver: the driver's tests)
#   ZELVAR_E2E_KEEPALIVE  the keep-alive program (default the one of build/win64)
#   ZELVAR_E2E_WORK       the tests' work folder (default build/e2e-work, emptied first; screenshots land there),
#                         the prefix's drive W: (see map_test_drives in scripts/common.sh)
# It stops the Wine server of the prefix at the end: do not run it while something else uses that prefix.

source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../scripts" && pwd)/common.sh"

E2E_KEEPALIVE_WAIT_S=20

# Starts the keep-alive in the background with its output detached; sets E2E_KEEPALIVE_PID.
e2e_keepalive_start() {
  local exe="$1" ready="$ZELVAR_E2E_WORK/keepalive.ready"
  rm -f "$ready" "$ZELVAR_E2E_WORK/keepalive.stop"
  "$WINE" "$exe" --ready-file "$ready" --stop-file "$ZELVAR_E2E_WORK/keepalive.stop" \
    </dev/null >/dev/null 2>&1 &
  E2E_KEEPALIVE_PID=$!
  local i
  for i in $(seq 1 $((E2E_KEEPALIVE_WAIT_S * 10))); do
    [ -s "$ready" ] && return 0
    kill -0 "$E2E_KEEPALIVE_PID" 2>/dev/null || break
    sleep 0.1
  done
  log "the keep-alive did not come up"
  return 1
}

# Asks the keep-alive to stop through its stop file; kills it only if it does not.
e2e_keepalive_stop() {
  [ -n "${E2E_KEEPALIVE_PID:-}" ] || return 0
  touch "$ZELVAR_E2E_WORK/keepalive.stop"
  local i
  for i in $(seq 1 $((E2E_KEEPALIVE_WAIT_S * 10))); do
    kill -0 "$E2E_KEEPALIVE_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill "$E2E_KEEPALIVE_PID" 2>/dev/null || true
  wait "$E2E_KEEPALIVE_PID" 2>/dev/null || true
  E2E_KEEPALIVE_PID=
}

run_e2e() {
  local build="${ZELVAR_E2E_BUILD:-$BUILD/win64}"
  local keepalive="${ZELVAR_E2E_KEEPALIVE:-$BUILD/win64/tests/e2e/driver/e2e_keepalive.exe}"
  # Absolute, so that Wine maps it to the same folder from every working directory.
  export ZELVAR_E2E_WORK="$(realpath -m "${ZELVAR_E2E_WORK:-$BUILD/e2e-work}")"
  if [ ! -f "$keepalive" ]; then
    log "no $keepalive: build the win64 preset first"
    return 1
  fi
  rm -rf "$ZELVAR_E2E_WORK"
  mkdir -p "$ZELVAR_E2E_WORK"
  # The tests see their work folder as W: and nothing of the host beyond it and the builds.
  wine_use_work_folder "$ZELVAR_E2E_WORK"

  xvfb_start || return 1
  wine_start
  local status=0
  if e2e_keepalive_start "$keepalive"; then
    log "end-to-end tests on display $DISPLAY, work folder $ZELVAR_E2E_WORK"
    ctest --test-dir "$build" -L e2e -j1 --output-on-failure "$@" || status=$?
  else
    status=1
  fi
  e2e_keepalive_stop
  wine_stop
  xvfb_stop
  wait "${XVFB_PID:-}" 2>/dev/null || true
  return "$status"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  run_e2e "$@"
  exit $?
fi
