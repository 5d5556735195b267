#!/usr/bin/env bash
# Whole jobs of the real Zelvar.exe under Wine and Xvfb, from process start to exit (zelvar_wholejob_bench.exe),
# against the host's own tools doing the same work, in paired rounds whose order alternates; prints every
# round, the medians and the median of the per-round ratios (tool seconds / Zelvar seconds: above 1 means
# Zelvar is faster) beside the goal.
#   shred      one pass over a SIZE_MIB file and its deletion  vs  dd if=/dev/zero conv=notrunc,fsync && rm
#   encrypt    the SIZE_MIB file                                vs  openssl enc -aes-256-cbc -pbkdf2
#   decrypt    Zelvar's encrypted file                          vs  openssl enc -d -aes-256-cbc -pbkdf2
#   freespace  the free space of a FREE_MIB scratch drive       vs  dd if=/dev/zero fill, fsync, rm
#
#   tests/bench/zelvar/compare-wholejob.sh [ROUNDS]
# SIZE_MIB (default 1024), FREE_MIB (default 512), JOBS (default "shred encrypt decrypt freespace"),
# ZELVAR_EXE / ZELVAR_DLL (another build, inside build/win64 or dist/win64). The page cache is dropped before
# each timed side where the host allows it (root); the load average is printed with the figures. The keep-alive
# holds Wine's desktop for the whole run, as in the end-to-end tier: otherwise a job whose bench touches no
# clipboard (freespace) would start the desktop inside its timed part whenever the last one had ended meanwhile.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../../../scripts/common.sh"
source "$ROOT/tests/e2e/driver/run-e2e.sh"
export LC_ALL=C
rounds=${1:-5}
SIZE_MIB=${SIZE_MIB:-1024}
FREE_MIB=${FREE_MIB:-512}
JOBS=${JOBS:-shred encrypt decrypt freespace}
bench="$BUILD/win64/tests/bench/zelvar/zelvar_wholejob_bench.exe"
keepalive="$BUILD/win64/tests/e2e/driver/e2e_keepalive.exe"
zelvar=${ZELVAR_EXE:-$ROOT/dist/win64/Zelvar.exe}
engine=${ZELVAR_DLL:-$ROOT/dist/win64/zelvar.dll}
password="Bench-Passwort 1"
for f in "$bench" "$keepalive"; do
  [ -f "$f" ] || { echo "build $f first (cmake --build build/win64 --target zelvar_wholejob_bench e2e_keepalive)"; exit 1; }
done

# The free-space job needs a drive of its own: the script runs itself again inside one.
if [[ " $JOBS " == *" freespace "* ]] && [ -z "${ZELVAR_SCRATCH_DRIVE:-}" ]; then
  exec "$ROOT/scripts/scratch-drive" --size-mib "$FREE_MIB" -- "$0" "$@"
fi

source "$HERE/session.sh"
bench_session_start "$BUILD/bench-wholejob"
e2e_keepalive_start "$keepalive"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
drop_caches() { sync; echo 3 >/proc/sys/vm/drop_caches 2>/dev/null || true; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
winpath() { printf 'W:%s' "$(printf '%s' "${1#"$work"}" | tr '/' '\\')"; }

# Runs one Zelvar job; prints its seconds, fails when the job did not end well.
zelvar_job() {
  local line
  line=$("$WINE" "$bench" "$zelvar" "$engine" "$@" </dev/null) || { echo "Zelvar $1 failed: $line" >&2; return 1; }
  printf '%s' "$line" | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p'
}
timed() { local s; s=$(now); "$@" >/dev/null 2>&1 || true; elapsed "$s" "$(now)"; }

file="$work/ganz.bin"
plain="$work/klartext.bin"
head -c $((SIZE_MIB * 1024 * 1024)) /dev/urandom >"$plain"

prepare() {  # job: the input of one side
  case $1 in
    shred) head -c $((SIZE_MIB * 1024 * 1024)) /dev/zero >"$file" ;;
    encrypt) rm -f "$plain.orv" "$work/ssl.enc" ;;
    decrypt) rm -f "$work/zurueck" "$work/ssl.dec" ;;
    freespace) rm -f "$ZELVAR_SCRATCH_MOUNT/fuell" ;;
  esac
  drop_caches
}
# Checks Zelvar's side at once, before the other side's preparation removes its output.
checked() {
  local seconds
  seconds=$(ours "$1")
  if [ "$1" = shred ] && [ -e "$file" ]; then echo "$file survived the shredding" >&2; return 1; fi
  if [ "$1" = decrypt ] && ! cmp -s "$plain" "$work/zurueck"; then echo "the decrypted file differs" >&2; return 1; fi
  printf '%s' "$seconds"
}
ours() {
  case $1 in
    shred) zelvar_job shred "$(winpath "$file")" ;;
    encrypt) zelvar_job encrypt "$(winpath "$plain")" "$password" ;;
    decrypt) zelvar_job decrypt "$(winpath "$work/zurueck.orv")" "$password" ;;
    freespace) zelvar_job freespace "$ZELVAR_SCRATCH_DRIVE" ;;
  esac
}
theirs() {
  case $1 in
    shred) timed sh -c "dd if=/dev/zero of='$file' bs=1M count=$SIZE_MIB conv=notrunc,fsync status=none && rm '$file'" ;;
    encrypt) timed openssl enc -aes-256-cbc -pbkdf2 -pass "pass:$password" -in "$plain" -out "$work/ssl.enc" ;;
    decrypt) timed openssl enc -d -aes-256-cbc -pbkdf2 -pass "pass:$password" -in "$work/ssl.enc" -out "$work/ssl.dec" ;;
    freespace) timed sh -c "dd if=/dev/zero of='$ZELVAR_SCRATCH_MOUNT/fuell' bs=1M conv=fsync status=none; rm '$ZELVAR_SCRATCH_MOUNT/fuell'" ;;
  esac
}
goal() { case $1 in shred) echo 0.7 ;; encrypt | decrypt) echo 1.5 ;; freespace) echo 0.6 ;; esac; }

summary=()
for job in $JOBS; do
  if [ "$job" = decrypt ]; then
    # The inputs: Zelvar's own encrypted file and openssl's.
    rm -f "$plain.orv"
    zelvar_job encrypt "$(winpath "$plain")" "$password" >/dev/null
    mv "$plain.orv" "$work/zurueck.orv"
    openssl enc -aes-256-cbc -pbkdf2 -pass "pass:$password" -in "$plain" -out "$work/ssl.enc"
  fi
  ratios=() zs=() ts=()
  for ((round = 0; round < rounds; round++)); do
    if ((round % 2 == 0)); then
      prepare "$job"; z=$(checked "$job")
      prepare "$job"; t=$(theirs "$job")
    else
      prepare "$job"; t=$(theirs "$job")
      prepare "$job"; z=$(checked "$job")
    fi
    r=$(awk -v t="$t" -v z="$z" 'BEGIN { printf "%.3f", t / z }')
    zs+=("$z") ts+=("$t") ratios+=("$r")
    printf '%-9s round %d (%s first): Zelvar %s s, tool %s s, ratio %s, load %s\n' "$job" $((round + 1)) \
      "$( ((round % 2 == 0)) && echo Zelvar || echo tool)" "$z" "$t" "$r" "$(cut -d' ' -f1 /proc/loadavg)"
  done
  m=$(median "${ratios[@]}")
  summary+=("$(printf '%-9s median Zelvar %6.3f s, tool %6.3f s, median ratio %5.2f (goal >= %s: %s)' "$job" \
    "$(median "${zs[@]}")" "$(median "${ts[@]}")" "$m" "$(goal "$job")" \
    "$(awk -v m="$m" -v g="$(goal "$job")" 'BEGIN { print (m >= g ? "ok" : "BELOW") }')")")
done
echo
printf '%s\n' "${summary[@]}"
echo "(${SIZE_MIB} MiB file, ${FREE_MIB} MiB scratch drive, $rounds rounds; uptime:$(uptime | sed 's/.*load/ load/'))"
