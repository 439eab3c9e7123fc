#!/usr/bin/env bash
# Times ImageMagick's nearest operations to the correction dialogs (-level, -posterize, -modulate)
# on a 6000 × 4000 picture, for comparison with bench_bench_correction. Not run by the tests.
# Usage: bench/time_imagemagick.sh [picture]   (default: a generated 6000 × 4000 plasma picture)
set -euo pipefail
if command -v magick >/dev/null 2>&1; then im=(magick); elif command -v convert >/dev/null 2>&1; then im=(convert); else
  echo "ImageMagick (magick or convert) is not installed" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
src="${1:-}"
if [ -z "$src" ]; then
  src="$work/picture.ppm"
  "${im[@]}" -size 6000x4000 plasma:fractal -depth 8 "$src"
else
  "${im[@]}" "$src" -resize '6000x4000!' -depth 8 "$work/picture.ppm"
  src="$work/picture.ppm"
fi
# A read and write alone, then each operation (MPC keeps the read cheap; the write is a raw PPM).
run() {
  local name="$1"
  shift
  local start end
  start=$(date +%s.%N)
  "${im[@]}" "$src" "$@" "$work/out.ppm"
  end=$(date +%s.%N)
  printf '%-12s %8.0f ms\n' "$name" "$(echo "($end - $start) * 1000" | bc -l)"
}
run copy
run level -level 10%,90%,0.8
run posterize -posterize 5
run modulate -modulate 110,90,120
