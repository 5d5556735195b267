#!/usr/bin/env bash
# Times the encryption job (crypt_job_bench.exe under Wine, the real file API) against
# `openssl enc -aes-256-cbc` and `openssl enc -d` on the same file in one run, prints the ratios
# (openssl seconds / ours: above 1 means we are faster) and checks that the working set stays flat
# from a small to the large file. Run by hand after building the win64 preset:
#   tests/bench/crypt/compare.sh [folder for the data]
# SIZE_MIB (default 1024) is the file size, RUNS (default 3) the runs per side; the best run counts
# on both sides.
#
# The outputs are NOT the same bytes, by construction: openssl enc makes one CBC chain over the
# whole file, the job a chain per 12000-byte chunk plus the XORed tail (its file format). Both are
# AES-256-CBC over every byte of the same file with a raw key (openssl -K, no key derivation, no
# padding: the size is a multiple of 16). Each side is checked by its own round trip.
set -euo pipefail
source "$(dirname "$0")/../../../scripts/common.sh"
export LC_ALL=C
EXE="$BUILD/win64/tests/bench/crypt/crypt_job_bench.exe"
DIR=$(realpath -m "${1:-$BUILD/bench-crypt}")
SIZE_MIB=${SIZE_MIB:-1024}
RUNS=${RUNS:-3}
[ -x "$EXE" ] || { echo "build $EXE first (cmake --build build/win64 --target crypt_job_bench)"; exit 1; }
mkdir -p "$DIR"
trap 'rm -f "$DIR"/zv-crypt-*' EXIT
# The data folder is the prefix's drive W:; the prefix sees nothing else of the host to write to.
wine_use_work_folder "$DIR"
wine_start || log "a Wine server of $WINEPREFIX was running already; the benchmark shares it"

winpath() { local rel; rel=$(realpath -m "$1"); printf 'W:%s' "$(printf '%s' "${rel#"$DIR"}" | tr '/' '\\')"; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
smallest() { printf '%s\n' "$@" | sort -g | head -n 1; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
timed() { local s e; s=$(now); "$@" >/dev/null; e=$(now); elapsed "$s" "$e"; }

src="$DIR/zv-crypt-src"
head -c $((SIZE_MIB * 1024 * 1024)) /dev/urandom >"$src"
key=$(openssl rand -hex 32)
iv=00000000000000000000000000000000
password="Bench-Passwort 1"

declare -a ssl_enc ssl_dec our_enc our_dec our_enc_wall our_dec_wall
for ((i = 0; i < RUNS; i++)); do
  rm -f "$DIR"/zv-crypt-ssl*
  ssl_enc+=("$(timed openssl enc -aes-256-cbc -nopad -K "$key" -iv "$iv" -in "$src" -out "$DIR/zv-crypt-ssl")")
  ssl_dec+=("$(timed openssl enc -d -aes-256-cbc -nopad -K "$key" -iv "$iv" -in "$DIR/zv-crypt-ssl" -out "$DIR/zv-crypt-ssl.dec")")
  cmp -s "$src" "$DIR/zv-crypt-ssl.dec" || { echo "openssl round trip DIFFERS" >&2; exit 1; }
  rm -f "$DIR"/zv-crypt-ssl* "$DIR"/zv-crypt-src.orv "$DIR"/zv-crypt-back*

  s=$(now)
  line=$("$WINE" "$EXE" encrypt "$password" "$(winpath "$src")" </dev/null)
  our_enc_wall+=("$(elapsed "$s" "$(now)")")
  our_enc+=("$(printf '%s' "$line" | field seconds)")
  [ "$(printf '%s' "$line" | field ok)" = 1 ] || { echo "encryption failed: $line" >&2; exit 1; }
  enc_ws=$(printf '%s' "$line" | field peak_ws_kib)

  mv "$DIR/zv-crypt-src.orv" "$DIR/zv-crypt-back.orv"
  s=$(now)
  line=$("$WINE" "$EXE" decrypt "$password" "$(winpath "$DIR/zv-crypt-back.orv")" </dev/null)
  our_dec_wall+=("$(elapsed "$s" "$(now)")")
  our_dec+=("$(printf '%s' "$line" | field seconds)")
  dec_ws=$(printf '%s' "$line" | field peak_ws_kib)
  cmp -s "$src" "$DIR/zv-crypt-back" || { echo "our round trip DIFFERS" >&2; exit 1; }
done

# The working set on a file of 16 MiB, to set against the large one.
small="$DIR/zv-crypt-small"
head -c $((16 * 1024 * 1024)) /dev/urandom >"$small"
small_ws=$("$WINE" "$EXE" encrypt "$password" "$(winpath "$small")" </dev/null | field peak_ws_kib)

row() {  # label openssl ours goal
  awk -v label="$1" -v ssl="$2" -v ours="$3" -v goal="$4" 'BEGIN {
    ratio = ssl / ours
    verdict = goal == "-" ? "" : sprintf(">= %s %s", goal, ratio >= goal ? "ok" : "BELOW")
    printf "%-58s %8.3f %8.3f %7.2f   %s\n", label, ssl, ours, ratio, verdict
  }'
}
echo
printf "%-58s %8s %8s %7s   %s\n" "${SIZE_MIB} MiB file to file, best of $RUNS, seconds" "openssl" "ours" "ratio" "goal"
row "encrypt: job time vs openssl enc -aes-256-cbc" "$(smallest "${ssl_enc[@]}")" "$(smallest "${our_enc[@]}")" 2
row "decrypt: job time vs openssl enc -d" "$(smallest "${ssl_dec[@]}")" "$(smallest "${our_dec[@]}")" 1
row "encrypt: whole program under Wine (start included)" "$(smallest "${ssl_enc[@]}")" "$(smallest "${our_enc_wall[@]}")" -
row "decrypt: whole program under Wine (start included)" "$(smallest "${ssl_dec[@]}")" "$(smallest "${our_dec_wall[@]}")" -
echo
echo "peak working set: 16 MiB file ${small_ws} KiB; ${SIZE_MIB} MiB file ${enc_ws} KiB (encrypt), ${dec_ws} KiB (decrypt)"
awk -v a="$small_ws" -v b="$enc_ws" 'BEGIN { printf "memory flat in the file size: %s\n", (b - a < 4096 ? "ok" : "NO") }'
echo "(outputs differ by design: one chain for openssl, 12000-byte chains and the XORed tail for us)"
echo "(load average: $(cut -d' ' -f1-3 /proc/loadavg))"
