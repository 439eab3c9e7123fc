#!/usr/bin/env bash
# For comparison only (not run by the tests): ImageMagick's rotational and radial blurs on the same
# 4000 × 3000 picture as bench/bench_own_effects.cpp, timed, when ImageMagick is installed.
set -euo pipefail
if ! command -v magick >/dev/null 2>&1 && ! convert -version 2>/dev/null | grep -q ImageMagick; then
  echo "ImageMagick is not installed: nothing to compare." >&2
  exit 0
fi
IM=convert
command -v magick >/dev/null 2>&1 && IM=magick
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# Pseudo-random bytes, as the benchmark's picture.
head -c $((4000 * 3000 * 3)) /dev/urandom > "$dir/in.rgb"
"$IM" -size 4000x3000 -depth 8 rgb:"$dir/in.rgb" "$dir/in.ppm"
for op in "-rotational-blur 30" "-radial-blur 30"; do
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  "$IM" "$dir/in.ppm" $op "$dir/out.ppm" 2>/dev/null || { echo "$op: not supported by this ImageMagick"; continue; }
  end=$(date +%s.%N)
  printf '%-22s %.0f ms\n' "$op" "$(echo "($end - $start) * 1000" | bc)"
done
