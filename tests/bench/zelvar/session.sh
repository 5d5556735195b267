# Sourced by the Zelvar benchmarks after scripts/common.sh. bench_session_start WORK_FOLDER makes the folder
# anew as the prefix's drive W: (the only place the benchmark destroys files in), starts a display and a Wine
# server, and takes all of it down at exit. A server of this prefix that runs already (a test run, scripts/run)
# is used as it is. Sets `work` to the folder's full path.
bench_session_start() {
  work=$(realpath -m "$1")
  rm -rf "$work"
  mkdir -p "$work"
  export ZELVAR_E2E_WORK="$work"
  own_server=0
  trap bench_session_finish EXIT
  wine_use_work_folder "$work"
  xvfb_start
  if wine_start; then own_server=1; else log "a Wine server of $WINEPREFIX was running already; the benchmark shares it"; fi
}

bench_session_finish() {
  # A keep-alive, where the benchmark started one, holds Wine's desktop; the desktop lives on this display, so the
  # server goes before the display when it is ours.
  if declare -F e2e_keepalive_stop >/dev/null; then e2e_keepalive_stop 2>/dev/null || true; fi
  [ "$own_server" -eq 1 ] && wine_stop
  xvfb_stop
  rm -rf "$work"
}
