// The main window's colour controls: the two pairs of colour swatches in the tool column (paint
// foreground / background, mask foreground / background grey) with their swap buttons, the side
// bar's colour strip, and the navigator chip.
//
// Other windows that change a colour slot show it with ShowPaintSwatch / ShowMaskSwatch
// (colour and hint together).
#pragma once

#include <cstdint>

#include "app/main_state.h"

class Tfrm_main;

namespace kavrin::ui {

class ColorSwatch;

// The swatch takes the colour and the hint "ペイント RGB (r, g, b)".
void ShowPaintSwatch(ColorSwatch* swatch, const TColorSlot& c);
// The swatch takes the grey (R = G = B = level) and the hint "マスク (level)".
void ShowMaskSwatch(ColorSwatch* swatch, int32_t level);

// Creates set_colorPaintF, set_colorPaintC, set_colorPaintB, set_colorMaskF, set_colorMaskC and
// set_colorMaskB at the foot of the tool column (main_barLeft) and wires them to their handlers.
void BuildColorSwatches(Tfrm_main& m);

// The swatch styles for ProcessTarget: the swatches that apply are solid, the others show a
// diagonal-cross hatch with a dotted outline.
void ShowPaintTarget(Tfrm_main& m);

// Swatch handlers: the paint swatches open the colour chooser, the mask swatches the grey picker.
void set_colorPaintF_MouseDown(Tfrm_main& m);
void set_colorPaintB_MouseDown(Tfrm_main& m);
void set_colorMaskF_MouseDown(Tfrm_main& m);
void set_colorMaskB_MouseDown(Tfrm_main& m);
void set_colorPaintC_Click(Tfrm_main& m);
void set_colorMaskC_Click(Tfrm_main& m);

// The colour strip: a press takes the paint foreground colour from the strip, a move shows the
// colour under the pointer in the side bar's readout, leaving clears the readout.
void img_sideColor_MouseDown(Tfrm_main& m, int button, int x, int y);
void img_sideColor_MouseMove(Tfrm_main& m, int button, int x, int y);
void img_sideColor_MouseLeave(Tfrm_main& m, int button, int x, int y);

// The navigator chip: opens the navigator while the picture is larger than the view.
void img_sideMove_MouseDown(Tfrm_main& m);

}  // namespace kavrin::ui
