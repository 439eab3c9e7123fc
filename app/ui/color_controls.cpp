/*
 * Builds and drives the main window's colour controls. BuildColorSwatches puts two swatch, swap,
 * swatch stacks into the left bar's layout and stores them on the window. Each swatch or swap
 * button only runs the window hook named by a string such as set_colorPaintF_MouseDown. The
 * handlers below change the window's colour slots and then refresh the matching swatches through
 * ShowPaintSwatch or ShowMaskSwatch, and ShowPaintTarget hatches whichever pair ProcessTarget
 * leaves out. The colour dialogs get their target through ColorTargetKey, which is set before the
 * modal dialog opens.
 */
#include "app/ui/color_controls.h"

#include <QFrame>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <utility>

#include "app/color_dialog.h"
#include "base/numeric.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_color.h"
#include "app/unit_main.h"
#include "app/unit_move.h"
#include "mask/unit_mono.h"

namespace kavrin::ui {

namespace {

QString U(const std::string& s) { return QString::fromStdString(s); }

ColorSwatch* AddSwatch(QVBoxLayout* col, QWidget* parent, const char* name, const char* hook, Tfrm_main& m) {
  auto* s = new ColorSwatch(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setFixedSize(24, 16);
  // m and the hook name are captured for the life of the swatch, so the window must outlive it.
  // The button and coordinates are ignored, so a press with any button runs the hook.
  s->OnMouseDown = [&m, hook](int, int, int) { m.RunHook(hook); };
  col->addWidget(s, 0, Qt::AlignHCenter);
  return s;
}

QToolButton* AddSwap(QVBoxLayout* col, QWidget* parent, const char* name, const char* hint, const char* hook,
                     Tfrm_main& m) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoRaise(true);  // flat
  b->setToolTip(QString::fromUtf8(hint));
  b->setText(QString::fromUtf8("⇅"));
  b->setFixedSize(24, 14);
  b->setFocusPolicy(Qt::NoFocus);
  QObject::connect(b, &QToolButton::clicked, b, [&m, hook] { m.RunHook(hook); });
  col->addWidget(b, 0, Qt::AlignHCenter);
  return b;
}

void OpenColorChooser(Tfrm_main& m, const char* key) {
  // The key is set before the dialog is built, and exec keeps this call modal until the dialog
  // closes.
  m.ColorTargetKey = key;
  Tfrm_color d(&m);
  d.exec();
}

void OpenGreyPicker(Tfrm_main& m, const char* key) {
  m.ColorTargetKey = key;
  Tfrm_mono d(&m);
  d.exec();
}

// The strip point, kept inside the strip (a drag that leaves it still reports moves).
void StripColor(int x, int y, int32_t& r, int32_t& g, int32_t& b) {
  // With x = -5 the strip's column 0 is read, and with x past the right edge its last column, so a
  // drag beyond the strip keeps reporting the nearest edge colour.
  SideStripColor(ClampInt(x, 0, kSideStripWidth - 1), ClampInt(y, 0, kSideStripHeight - 1), r, g, b);
}

}  // namespace

void ShowPaintSwatch(ColorSwatch* swatch, const TColorSlot& c) {
  if (!swatch) return;
  // Only the low byte of each component is drawn, so a slot value of 256 shows as 0.
  swatch->SetColor(QColor(c.R & 0xFF, c.G & 0xFF, c.B & 0xFF));
  swatch->setToolTip(U(PaintSwatchHint(c)));
}

void ShowMaskSwatch(ColorSwatch* swatch, int32_t level) {
  if (!swatch) return;
  swatch->SetColor(QColor(level & 0xFF, level & 0xFF, level & 0xFF));
  swatch->setToolTip(U(MaskSwatchHint(level)));
}

void BuildColorSwatches(Tfrm_main& m) {
  QWidget* bar = m.main_barLeft;
  auto* col = qobject_cast<QVBoxLayout*>(bar->layout());
  // A layout already on the bar is reused, and the swatches are appended after whatever it holds.
  if (!col) {
    col = new QVBoxLayout(bar);
    col->setContentsMargins(2, 4, 2, 6);
    col->setSpacing(2);
    col->addStretch(1);  // the tool buttons go in front of it
  }
  m.set_colorPaintF = AddSwatch(col, bar, "set_colorPaintF", "set_colorPaintF_MouseDown", m);
  m.set_colorPaintC = AddSwap(col, bar, "set_colorPaintC", "ペイント 入れ替え", "set_colorPaintC_Click", m);
  m.set_colorPaintB = AddSwatch(col, bar, "set_colorPaintB", "set_colorPaintB_MouseDown", m);
  // An 8-pixel gap separates the paint pair from the mask pair.
  col->addSpacing(8);
  m.set_colorMaskF = AddSwatch(col, bar, "set_colorMaskF", "set_colorMaskF_MouseDown", m);
  m.set_colorMaskC = AddSwap(col, bar, "set_colorMaskC", "マスク 入れ替え", "set_colorMaskC_Click", m);
  m.set_colorMaskB = AddSwatch(col, bar, "set_colorMaskB", "set_colorMaskB_MouseDown", m);
  ShowPaintSwatch(m.set_colorPaintF, m.ColorPaintF);
  ShowPaintSwatch(m.set_colorPaintB, m.ColorPaintB);
  ShowMaskSwatch(m.set_colorMaskF, m.ColorMaskF);
  ShowMaskSwatch(m.set_colorMaskB, m.ColorMaskB);
  // The new swatches take their solid or hatched style from the current ProcessTarget right away.
  ShowPaintTarget(m);
}

void ShowPaintTarget(Tfrm_main& m) {
  // ptMaskOnly gives paint false and mask true, so the paint swatches are hatched and the mask
  // swatches solid. ptImageAndMask leaves all four solid.
  const bool paint = m.ProcessTarget == ptImageOnly || m.ProcessTarget == ptImageAndMask;
  const bool mask = m.ProcessTarget == ptImageAndMask || m.ProcessTarget == ptMaskOnly;
  for (ColorSwatch* s : {m.set_colorPaintF, m.set_colorPaintB})
    if (s) s->SetCross(!paint);
  for (ColorSwatch* s : {m.set_colorMaskF, m.set_colorMaskB})
    if (s) s->SetCross(!mask);
}

void set_colorPaintF_MouseDown(Tfrm_main& m) { OpenColorChooser(m, "paintF"); }
void set_colorPaintB_MouseDown(Tfrm_main& m) { OpenColorChooser(m, "paintB"); }
void set_colorMaskF_MouseDown(Tfrm_main& m) { OpenGreyPicker(m, "maskF"); }
void set_colorMaskB_MouseDown(Tfrm_main& m) { OpenGreyPicker(m, "maskB"); }

void set_colorPaintC_Click(Tfrm_main& m) {
  // The slot values swap first, then both swatches are redrawn so that colour and hint follow.
  std::swap(m.ColorPaintF, m.ColorPaintB);
  ShowPaintSwatch(m.set_colorPaintF, m.ColorPaintF);
  ShowPaintSwatch(m.set_colorPaintB, m.ColorPaintB);
}

void set_colorMaskC_Click(Tfrm_main& m) {
  std::swap(m.ColorMaskF, m.ColorMaskB);
  ShowMaskSwatch(m.set_colorMaskF, m.ColorMaskF);
  ShowMaskSwatch(m.set_colorMaskB, m.ColorMaskB);
}

void img_sideColor_MouseDown(Tfrm_main& m, int, int x, int y) {
  int32_t r, g, b;
  StripColor(x, y, r, g, b);
  // Mode 1 fills only the three colour fields; the other fields show dashes.
  m.ShowSideInfo(1, "-", "-", "-", "-", std::to_string(r), std::to_string(g), std::to_string(b), "-");
  // The strip's components are narrowed to the slot's 16-bit fields.
  m.ColorPaintF = TColorSlot{static_cast<int16_t>(r), static_cast<int16_t>(g), static_cast<int16_t>(b)};
  ShowPaintSwatch(m.set_colorPaintF, m.ColorPaintF);
}

void img_sideColor_MouseMove(Tfrm_main& m, int, int x, int y) {
  int32_t r, g, b;
  StripColor(x, y, r, g, b);
  m.ShowSideInfo(1, "-", "-", "-", "-", std::to_string(r), std::to_string(g), std::to_string(b), "-");
}

// Mode 0 with every field a dash empties the readout.
void img_sideColor_MouseLeave(Tfrm_main& m, int, int, int) { m.ShowSideInfo(0, "-", "-", "-", "-", "-", "-", "-", "-"); }

void img_sideMove_MouseDown(Tfrm_main& m) {
  // There is nothing to navigate when neither scroll bar is enabled.
  if (!m.main_scrWidth->isEnabled() && !m.main_scrHeight->isEnabled()) return;
  // An outline being shown is set to suspended before the navigator opens, and this function does
  // not set it back.
  if (m.MaskState == mdOutline) m.MaskState = mdSuspended;
  Tfrm_move d(&m);
  d.exec();
}

}  // namespace kavrin::ui
