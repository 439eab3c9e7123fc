#include "tools/unit_string.h"

#include <QString>

#include "app/ui/color_controls.h"
#include "app/unit_main.h"
#include "tools/canvas_controller.h"
#include "tools/pick.h"
#include "tools/shapes.h"
#include "tools/text_tip.h"
#include "tools/tool_hooks.h"
#include "tools/ui/qt_text_rasterizer.h"

namespace kavrin::ui {

namespace {

bool IsMain(const MainState& m) { return frm_main && static_cast<const MainState*>(frm_main) == &m; }

ProgressSink& SinkFor(MainState& m) {
  return IsMain(m) ? frm_main->ProgressOut() : static_cast<ProgressSink&>(NullProgressSink::Instance());
}

void EndOperation(MainState& m) {
  m.RedrawKind = rkContent;
  m.UndoRequest = urPush;
  if (IsMain(m)) frm_main->CommitAndRedraw();
}

using ShapeOp = bool (*)(MainState&, ProgressSink&);

PlainEngine Shape(ShapeOp op) {
  return [op](MainState& m) {
    bool commit = false;
    try {
      commit = op(m, SinkFor(m));
    } catch (...) {
      return;
    }
    if (commit) EndOperation(m);
  };
}

PlainEngine Picker(PickResult (*pick)(MainState&)) {
  return [pick](MainState& m) {
    const PickResult r = pick(m);
    if (!IsMain(m)) return;
    if (r.Paint) ShowPaintSwatch(frm_main->set_colorPaintF, m.ColorPaintF);
    if (r.Mask) ShowMaskSwatch(frm_main->set_colorMaskF, m.ColorMaskF);
  };
}

}  // namespace

void InstallShapeTools() {
  ToolEngines& e = CanvasEngines();
  e.DrawSquareFrame = Shape(DrawSquareFrame);
  e.DrawSquareFrameFill = Shape(DrawSquareFrameFill);
  e.DrawSquareFill = Shape(DrawSquareFill);
  e.DrawCircleFrame = Shape(DrawCircleFrame);
  e.DrawCircleFrameFill = Shape(DrawCircleFrameFill);
  e.DrawCircleFill = Shape(DrawCircleFill);
  e.DrawStraightLine = Shape([](MainState& m, ProgressSink&) { return DrawStraightLine(m); });
  e.DrawFreehand = [](MainState& m) {
    DrawFreehand(m, SinkFor(m));  // catches inside and empties the points
    EndOperation(m);
  };
  e.StampText = [](MainState& m, int32_t x, int32_t y) {
    try {
      StampText(m, x, y);
    } catch (...) {
      return;
    }
    EndOperation(m);
  };
  e.PickColorPoint = Picker(PickColorPoint);
  e.PickColorLine = Picker(PickColorLine);
  e.PickColorRect = Picker(PickColorRect);
  RegisterToolHook(ToolHook::BuildFontTip, [](MainState& m) {
    QtTextRasterizer raster;
    const FontTipResult r = BuildFontTip(m.ToolCode, m.ToolFontBrush, InstalledFontNames(), raster, SinkFor(m));
    if (!IsMain(m)) return;
    if (r == FontTipResult::BadFace)
      frm_main->ShowOwnerMessage(QString::fromUtf8("フォントが見つかりません。"), QString::fromUtf8("警告"),
                                 QStringLiteral("mtWarning"));
    else if (r == FontTipResult::TooLarge)
      frm_main->ShowOwnerMessage(QString::fromUtf8("文字の画像が大きすぎます。\nペン先を作成できません。"),
                                 QString::fromUtf8("警告"), QStringLiteral("mtWarning"));
  });
}

}  // namespace kavrin::ui
