#include "mask/ui/mask_tools.h"

#include <QComboBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cstdlib>

#include "app/unit_main.h"
#include "mask/mask_select.h"
#include "mask/mask_trim.h"
#include "tools/canvas_controller.h"

namespace kavrin::ui {

namespace {

// The window whose state the canvas handed over, if it is the main window.
Tfrm_main* WindowOf(MainState& s) {
  return frm_main && static_cast<MainState*>(frm_main) == &s ? frm_main : nullptr;
}

void ShowTrim(MainState& s) {
  Tfrm_main* m = WindowOf(s);
  if (!m) return;
  m->UpdateImageSize(1, 0, 0);
  m->RefreshMaskState();
  m->cmb_viewZoom->setEditText(QStringLiteral("100"));
  m->Zoom = 100;
  m->RedrawKind = rkLayout;
  m->UndoRequest = urPush;
  m->CommitAndRedraw();  // the button is still held: no undo step here
  const QSignalBlocker bw(m->main_scrWidth), bh(m->main_scrHeight);
  m->main_scrWidth->setValue(std::abs(m->ScrollOffset.x));
  m->main_scrHeight->setValue(std::abs(m->ScrollOffset.y));
}

}  // namespace

void InstallMaskTools() {
  InstallMaskEngines();
  ToolEngines& e = CanvasEngines();
  e.TrimToRectangle = [](MainState& s) {
    if (TrimToRectangle(s)) ShowTrim(s);
  };
  e.TrimFixedSize = [](MainState& s) {
    if (TrimFixedSize(s)) ShowTrim(s);
  };
}

}  // namespace kavrin::ui
