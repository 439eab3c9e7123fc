#!/usr/bin/env bash
# The installed program, as a desktop gets it: `cmake --install` of the build into a temporary
# prefix, then
#   - the program, its data folder, the desktop entry and the hicolor icons are in place, the
#     fixed-size icons at their sizes;
#   - desktop-file-validate accepts the entry, which starts the program without a file argument
#     and claims no file types;
#   - the installed copy starts (offscreen, no display needed), keeps running, and reads its
#     pictures from the prefix's data folder, not from the build tree.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail

build="$1"
work="$(mktemp -d)"
pid=""
# Ends the program under strace (the trace's first process; strace leaves with it), then strace.
stop() {
  [ -n "$pid" ] || return 0
  local traced
  traced="$(head -n1 "$work/open.trace" 2>/dev/null | cut -d' ' -f1)"
  if [ -n "$traced" ]; then kill "$traced" 2>/dev/null || true; fi
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    [ -n "$traced" ] && kill -9 "$traced" 2>/dev/null
    kill -9 "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  pid=""
}
cleanup() {
  stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

# ---- the files
[ -x "$prefix/bin/kavrin" ] || fail "no program in $prefix/bin"
data="$prefix/share/kavrin/resources"
for f in bmp/pen/pen0000.bmp bmp/texture/tex0000.bmp bmp/edge/edge0000.bmp bmp/mark/mark0000.bmp bmp/model/modl0000.bmp; do
  [ -s "$data/$f" ] || fail "data folder lacks $f"
done
icons="$prefix/share/icons/hicolor"
grep -q "<svg" "$icons/scalable/apps/kavrin.svg" || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
  png="$icons/${size}x${size}/apps/kavrin.png"
  [ -s "$png" ] || fail "no ${size}x${size} icon"
  read -r -a b < <(od -An -tu1 -j16 -N8 "$png")
  w=$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] ))
  h=$(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))
  [ "$w" -eq "$size" ] && [ "$h" -eq "$size" ] || fail "${size}x${size} icon is ${w}x${h}"
done

# ---- the desktop entry
entry="$prefix/share/applications/kavrin.desktop"
[ -f "$entry" ] || fail "no desktop entry"
command -v desktop-file-validate > /dev/null || fail "desktop-file-validate missing (scripts/setup installs desktop-file-utils)"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
grep -qx "Exec=kavrin" "$entry" || fail "Exec is not the bare program"
grep -qx "Icon=kavrin" "$entry" || fail "Icon is not the installed icon"
grep -q "^Name\[ja\]=" "$entry" || fail "no Japanese name"
grep -qx "Categories=Graphics;2DGraphics;RasterGraphics;" "$entry" || fail "categories"
if grep -q "^MimeType=" "$entry"; then fail "the entry claims file types"; fi

# ---- the installed copy starts and reads its own data folder
command -v strace > /dev/null || fail "strace missing (scripts/setup installs it)"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
trace="$work/open.trace"
env -u KAVRIN_HOME HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=offscreen \
  strace -f -qq -e trace=openat -o "$trace" "$prefix/bin/kavrin" > "$work/run.log" 2>&1 &
pid=$!
# Start-up loads the pattern tools' textures from the data folder: wait for that successful open.
found=""
for _ in $(seq 1 600); do
  if grep -Eq "\"$data/bmp/texture/[^\"]+\", [^)]*\) = [0-9]+" "$trace" 2>/dev/null; then found=1; break; fi
  kill -0 "$pid" 2>/dev/null || { cat "$work/run.log"; fail "the installed program ended at start-up"; }
  sleep 0.1
done
[ -n "$found" ] || { cat "$work/run.log"; fail "the installed program read no texture from $data"; }
if grep -q "\"$build/resources/" "$trace"; then fail "the installed program read the build tree's data folder"; fi
kill -0 "$pid" 2>/dev/null || fail "the installed program ended after start-up"
echo "installed into $prefix: files, desktop entry and start-up checked"
