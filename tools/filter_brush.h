// The filter brushes: sharpen (1501), smooth (1502), noise removal (1503), image adjustment
// (1504) and red eye (1505). Each is called like a pen stroke engine (tools/stroke.h: press,
// every move, release) and stamps its segment through WalkStroke with the record's tip, pen size,
// tablet options and Space (no extension, no transparency, no scatter).
//
// The filter-brush pixel step, for every painted cell (ink t per channel) of a stamp:
//   u = BackupImage, d = DocImage, mu / md = blue bytes of BackupMask / DocMask at the pixel.
//   Image (ptImageOnly, ptImageAndMask): o from the brush's rule; clamp to 0..255; with
//     ptImageOnly and a mask (MaskState != 0) o = (u·mu + (255 − mu)·o) / 255; per channel d
//     stays when |d − u| ≥ |o − u| (so stamps of one stroke never pile up); DocImage := o.
//   Mask (ptImageAndMask, ptMaskOnly): the same rule from BackupMask with mu as the centre value
//     of all three channels; d := md stays by the same rule; clamp; GrayLevel into all three
//     bytes. The red-eye brush writes mu into the three bytes instead.
// The brushes' rules, strength s = Count (with a pen, TabLevel 1 and p < TabletMax:
// trunc(Count·p / TabletMax)); products in 64 bits, divisions truncating toward zero:
//   - sharpen: f = (q + 1)·z − Σn over the q neighbours inside the picture, o = u + (f − u)·t·s /
//     102000; smooth: f = (z + Σn) / (q + 1), o = u + (f − u)·t·s / 25500;
//   - noise removal: f = the rank value of the clipped 3 × 3 window (n samples sorted; position
//     q = n·0.5 + d, d = −1.5, −1, −0.5, 0, 0.5 for Type −2..2, interpolated and rounded half
//     up), o = u + (f − u)·t·s / 25500. Type is held in −2..2 and the position inside 0..n − 1;
//   - red eye: H, L, S of u; h′ = 360 − H for H ≤ 180 else H; for h′ > 300 S loses
//     (h′ − 300)·S·(1/60)·s·0.01 (not below 0); w = HlsToRgb(H, L, S); o = u + (w − u)·t / 255;
//   - image adjustment: gamma table trunc(255·(i/255)^(γ/100)); then per channel, each step
//     clamped: gamma by the ink, tone range (Mixup 1..3, held in 0..3) at u, contrast (κ ≥ 0:
//     trunc(v + (v − 127.5)·t·κ·0.0001); κ < 0: v + (v − 127)·t·κ / 25500), tone range at u,
//     brightness t·β / 255 (for a tone range weighted at the current value). With a pen,
//     TabLevel 1 and p < TabletMax, γ, κ and β move toward 100, 0, 0 by p / TabletMax. Without a
//     pen the table is built once per call.
// Pictures whose backups do not match the document's size are left alone.
#pragma once

#include <cstdint>
#include <functional>

namespace kavrin {

struct MainState;
struct ToolEngines;

void StrokeSharpen(MainState& m, int32_t x, int32_t y, double pressure);
void StrokeSmooth(MainState& m, int32_t x, int32_t y, double pressure);
void StrokeDenoise(MainState& m, int32_t x, int32_t y, double pressure);
void StrokeImageAdjust(MainState& m, int32_t x, int32_t y, double pressure);
void StrokeRedEye(MainState& m, int32_t x, int32_t y, double pressure);

// The rank value of n samples (1..9; sorted in place) for a Type held in −2..2.
int32_t RankValue(int32_t* samples, int32_t n, int32_t type);

// The five entries of `e`; each ends in `commit` (the window's CommitAndRedraw); an exception
// ends a call silently, without it.
void InstallFilterBrushes(ToolEngines& e, std::function<void(MainState&)> commit);

}  // namespace kavrin
