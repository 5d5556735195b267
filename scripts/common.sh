# Shared by the scripts: paths, the private Wine prefix and the private X display.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
export WINEPREFIX="${ZELVAR_WINEPREFIX:-$BUILD/wineprefix}"
export WINEDEBUG=-all
# No menu builder: a shell change notice (the split task sends one) would start it, and it writes file
# associations and menu entries into the host user's home, outside every test's work folder.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
# Zelvar is a German program: German system dialogs and locale 0x407 under Wine.
export LANG=de_DE.UTF-8

log() { printf '== %s\n' "$*" >&2; }

# Drive letters of the test prefixes. No letter may name the host's root (Wine's default Z:): one
# wrong line handed to the shredder would then reach the whole machine. W: is the work folder of
# the current run, the only place where tests and scripts/run create and destroy files; B: holds
# the built test programs, P: the built products they start.
WORK_DRIVE=w
BUILD_DRIVE=b
PRODUCT_DRIVE=p
# V: is a second letter for the work folder, as SUBST or a share mapped twice makes one: the programs must
# know a file reached through it for the one they already know through W:.
ALIAS_DRIVE=v

# The drive letters of PREFIX whose folder is the host's root; nothing when there is none.
root_drives() {
  local link
  for link in "$1"/dosdevices/?:; do
    [ -L "$link" ] && [ "$(readlink -f "$link")" = / ] && printf '%s\n' "${link##*/}"
  done
  return 0
}

# Maps the letters of a test prefix: W: and V: to WORKFOLDER, B: to the win64 build, P: to its products,
# and removes every letter that names the host's root. Returns 0 when nothing changed. Wine
# lists drives (GetLogicalDrives) only as they were when its session started: call this before
# starting the server, or restart it when this reports a change.
map_test_drives() {
  local prefix=$1 work=$2 changed=1 pair letter target link
  mkdir -p "$prefix/dosdevices" "$work"
  for letter in $(root_drives "$prefix"); do rm -f "$prefix/dosdevices/$letter"; changed=0; done
  for pair in "$WORK_DRIVE=$work" "$ALIAS_DRIVE=$work" "$BUILD_DRIVE=$BUILD/win64" "$PRODUCT_DRIVE=$ROOT/dist/win64"; do
    letter=${pair%%=*} target=$(realpath -m "${pair#*=}")
    link="$prefix/dosdevices/$letter:"
    [ "$(readlink "$link" 2>/dev/null)" = "$target" ] && continue
    rm -f "$link"
    ln -s "$target" "$link"
    changed=0
  done
  return $changed
}

# Points the private prefix's W: at WORKFOLDER (made if missing), restarting its server if the
# letters change.
wine_use_work_folder() {
  if map_test_drives "$WINEPREFIX" "$1"; then wine_stop; fi
}

# Starts a persistent server for the prefix, detached from our pipes. Refuses a prefix with a
# drive on the host's root.
wine_start() {
  local roots
  roots=$(root_drives "$WINEPREFIX")
  if [ -n "$roots" ]; then
    log "the Wine prefix $WINEPREFIX maps $roots to the host's root: refusing to run in it (scripts/setup mends it)"
    exit 1
  fi
  "$WINESERVER" -p </dev/null >/dev/null 2>&1
  "$WINE" wineboot </dev/null >/dev/null 2>&1
}

wine_stop() {
  "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
}

# Starts Xvfb on a free display number and exports DISPLAY; xvfb_stop ends it.
xvfb_start() {
  local n
  for n in $(seq 91 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset </dev/null >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    export DISPLAY=":$n"
    # A desktop session loads the user's X resources; a bare server has none, and then Xlib looks for
    # ~/.Xdefaults again at every query Wine makes when it selects a font. One neutral resource, as a
    # session has, keeps the test display from charging that to every program drawn on it.
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'zelvar.testDisplay:\ttrue\n' 2>/dev/null || true
    return 0
  done
  echo "no free X display" >&2
  return 1
}

xvfb_stop() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
