#!/usr/bin/env bash
# Times other tools on the same work as bench_bench_geometry, for comparison: a 6000 × 4000 noise
# picture resized to 50 % and 150 %, and a 4000 × 3000 one rotated by 25°, by `vips` and by
# ImageMagick when they are installed, one thread each. The times include starting the tool and
# writing its result. Never run by the tests.
#   bash bench/compare_geometry.sh
set -euo pipefail
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp" <<'PY'
import sys, random
random.seed(1)
for name, w, h in (("in", 6000, 4000), ("rot", 4000, 3000)):
    with open("%s/%s.ppm" % (sys.argv[1], name), "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(random.randbytes(w * h * 3))
PY

timeit() {  # label, command...
  local label="$1"
  shift
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || { echo "$label: failed"; return; }
  t1=$(date +%s.%N)
  printf '%-34s %8.0f ms\n' "$label" "$(echo "($t1 - $t0) * 1000" | bc)"
}

if command -v vips >/dev/null 2>&1; then
  export VIPS_CONCURRENCY=1
  vips copy "$tmp/in.ppm" "$tmp/in.v"
  vips copy "$tmp/rot.ppm" "$tmp/rot.v"
  timeit "vips resize 0.5 (lanczos3)" vips resize "$tmp/in.v" "$tmp/o1.v" 0.5
  timeit "vips resize 0.5 --kernel linear" vips resize "$tmp/in.v" "$tmp/o2.v" 0.5 --kernel linear
  timeit "vips resize 1.5 --kernel linear" vips resize "$tmp/in.v" "$tmp/o3.v" 1.5 --kernel linear
  timeit "vips rotate 25 (bilinear)" vips rotate "$tmp/rot.v" "$tmp/o4.v" 25 --interpolate bilinear
else
  echo "vips: not installed"
fi

im=""
if command -v magick >/dev/null 2>&1; then
  im="magick"
elif convert -version 2>/dev/null | grep -q '^Version: ImageMagick'; then
  im="convert"
fi
if [ -n "$im" ]; then
  export MAGICK_THREAD_LIMIT=1
  "$im" "$tmp/in.ppm" "$tmp/in.mpc"
  "$im" "$tmp/rot.ppm" "$tmp/rot.mpc"
  timeit "ImageMagick -resize 50%" "$im" "$tmp/in.mpc" -resize 50% "$tmp/o5.mpc"
  timeit "ImageMagick -resize 150%" "$im" "$tmp/in.mpc" -resize 150% "$tmp/o6.mpc"
  timeit "ImageMagick -rotate 25" "$im" "$tmp/rot.mpc" -rotate 25 "$tmp/o7.mpc"
else
  echo "ImageMagick: not installed"
fi
