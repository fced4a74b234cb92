#!/bin/bash
# Peak memory (KiB, /usr/bin/time -f %M) of the budgeted commands for one measurement with a
# large ".zi4", against 2 x (measurement + ".zi4" bytes) + 64 MiB:
#   bench/zi4_memory.sh CLI MEASUREMENT [OUTDIR]
# Outputs stay in OUTDIR (default: a temporary folder), so that two builds can be compared
# byte for byte (cmp each .out and .csv).
set -u
cli=$1; f=$2; o=${3:-$(mktemp -d)}
mkdir -p "$o"
budget=$(( (2 * ($(stat -c %s "$f") + $(stat -c %s "$f.zi4")) + 64 * 1024 * 1024) / 1024 ))
run() {
  local name=$1; shift
  /usr/bin/time -f %M -o "$o/$name.mem" "$@" > "$o/$name.out" 2> "$o/$name.err"
  local kib; kib=$(tail -1 "$o/$name.mem")
  printf '%-22s %8s KiB  %s\n' "$name" "$kib" "$([ "$kib" -le "$budget" ] && echo within || echo OVER)"
}
echo "budget $budget KiB"
run inspect "$cli" inspect "$f"
run inspect-summary "$cli" inspect "$f" --summary
for k in diagram evaluation; do run "render-$k" "$cli" render "$f" --kind $k --pages 1 --log --out "$o/r-$k.pdf"; done
for w in points sections exceedances; do run "export-$w" "$cli" export "$f" --what $w --out "$o/x-$w.csv"; done
