// The engine table's rows of the painting and mask tools, run through the canvas gestures, and of
// the mask operations.
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_state.h"
#include "app/mask_commands.h"
#include "effects/pattern.h"
#include "engines/engine_rows.h"
#include "mask/mask_blur.h"
#include "mask/mask_fixture.h"
#include "mask/mask_hole.h"
#include "mask/mask_place.h"
#include "mask/mask_select.h"
#include "mask/mask_trim.h"
#include "tools/canvas_controller.h"
#include "tools/clone.h"
#include "tools/fill.h"
#include "tools/filter_brush.h"
#include "tools/gradation.h"
#include "tools/pen_tip.h"
#include "tools/shapes.h"
#include "tools/stroke.h"
#include "tools/text_tip.h"
#include "tools/tool_settings.h"

namespace kavrin::engines {

namespace {

// ---- Painting and mask tools through the canvas gestures ----------------------------------------------

// The canvas engine table of core: the product's installers (the mask and trim entries in the
// process-wide table), and the shape entries as the window wires them (without its redraw).
const ToolEngines& Engines() {
  // The table is built once, on the first call; InstallMaskEngines therefore also runs only once,
  // and later calls return the same table.
  static const ToolEngines table = [] {
    InstallMaskEngines();
    ToolEngines e = CanvasEngines();
    InstallStrokeEngines(e, {});
    InstallFillEngines(e, {}, {});
    InstallFilterBrushes(e, {});
    ProgressSink& sink = NullProgressSink::Instance();
    // The shape entries wrap the draw functions so that each one receives the null progress sink.
    e.DrawSquareFrame = [&sink](MainState& m) { DrawSquareFrame(m, sink); };
    e.DrawSquareFrameFill = [&sink](MainState& m) { DrawSquareFrameFill(m, sink); };
    e.DrawSquareFill = [&sink](MainState& m) { DrawSquareFill(m, sink); };
    e.DrawCircleFrame = [&sink](MainState& m) { DrawCircleFrame(m, sink); };
    e.DrawCircleFrameFill = [&sink](MainState& m) { DrawCircleFrameFill(m, sink); };
    e.DrawCircleFill = [&sink](MainState& m) { DrawCircleFill(m, sink); };
    // DrawStraightLine takes no sink, so its entry passes only the state.
    e.DrawStraightLine = [](MainState& m) { DrawStraightLine(m); };
    e.DrawFreehand = [&sink](MainState& m) { DrawFreehand(m, sink); };
    // StampText needs no sink, so it is assigned directly.
    e.StampText = StampText;
    return e;
  }();
  return table;
}

// The text tool's font engine: every character a 7-pixel column pattern of its code, half the
// cell high; a blank draws nothing.
class TestRasterizer : public TextRasterizer {
 public:
  // Every byte is an 8-pixel cell, so "ab" measures 16; the width counts bytes, not characters.
  int32_t MeasureWidth(const TextFont&, const std::string& line) override { return 8 * static_cast<int32_t>(line.size()); }
  void DrawLine(const TextFont& f, const std::string& line, int32_t x, int32_t y, Bitmap& b) override {
    // Never fewer than one row, even when CellHeight is 0 or 1.
    const int32_t rows = std::max(1, f.CellHeight / 2);
    for (size_t k = 0; k < line.size(); ++k) {
      // The cast through unsigned char keeps bytes above 127 in the range 128 to 255 instead of
      // negative.
      const int32_t c = static_cast<unsigned char>(line[k]);
      if (c == ' ') continue;
      for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < 7; ++i) {
          const int32_t px = x + 8 * static_cast<int32_t>(k) + i, py = y + j;
          // Pixels outside the bitmap are skipped, so text drawn near an edge is clipped rather
          // than written out of bounds.
          if (px < 0 || py < 0 || px >= b.Width() || py >= b.Height()) continue;
          // Only columns 0 to 6 of each cell can be drawn, which leaves column 7 blank; for 'A'
          // (65) at i 0, j 0 the sum is 455, and 455 % 11 is 4, which is below 5, so that pixel
          // turns black; italic shifts each row's pattern by j / 2.
          if ((c * 7 + i * 3 + j * 5 + (f.Italic ? j / 2 : 0)) % 11 < 5) std::fill(b.Pixel(px, py), b.Pixel(px, py) + 3, uint8_t{0});
        }
    }
  }
};

// Press, moves and release in screen points (zoom 100, no scroll: the image points).
struct Gesture {
  TPoint press;
  std::vector<TPoint> moves;
  TPoint release;
};
// A press at (12, 9), four moves and a release at (60, 36).
const Gesture kDrag{{12, 9}, {{20, 14}, {33, 22}, {47, 30}, {58, 35}}, {60, 36}};
// The release at (10, 9) ends next to the press at (10, 8), so the path closes on itself.
const Gesture kLoop{{10, 8}, {{50, 6}, {58, 30}, {30, 40}, {8, 30}}, {10, 9}};
// Press and release at the same point, with no moves.
const Gesture kClick{{31, 20}, {}, {31, 20}};

// The record field `suffix` of the code's settings, if it has one.
const ToolField* CodeField(int32_t code, const std::string& suffix) {
  // The first field whose suffix matches wins; the Range and Fade callers check for nullptr,
  // because not every code has those fields.
  for (const ToolField* f : ToolCodeKeys(code))
    if (suffix == f->suffix) return f;
  return nullptr;
}

using Configure = std::function<void(MainState&, int moved)>;

// The order of steps matters: the settings are reset first, then configure writes the move's
// overrides, then the dot settings win over both, and only then are the tips and sources built
// from the final settings, so a pen size set by configure reaches BuildPenTip.
Outcome RunTool(const Bitmap& pic, const Setting& s, int16_t code, const Gesture& g, const Configure& configure) {
  auto m = std::make_unique<MainState>();
  const int32_t w = pic.Width(), h = pic.Height();
  m->DocImage = pic;
  // Without s.mask the mask is filled with 255 and the state is mdNoMask.
  m->DocMask = s.mask ? Mask128(w, h) : Filled(w, h, 255);
  m->MaskState = s.mask ? mdImageOnly : mdNoMask;
  m->ImageWidth = w;
  m->ImageHeight = h;
  // With s.imageAndMask the tool works on both the image and the mask.
  m->ProcessTarget = s.imageAndMask ? ptImageAndMask : ptImageOnly;
  m->ColorPaintF = {200, 40, 90};
  m->ColorPaintB = {20, 160, 230};
  m->ColorMaskF = 40;
  m->ColorMaskB = 220;
  m->ToolCode = code;
  // The returned bits say which of the preparations below this tool code needs.
  const uint8_t prep = ResetToolSettings(*m, code);
  if (configure) configure(*m, s.moved);
  if (s.dot) {  // the tool's own transparency is the share "点ノイズ" keeps
    SetFieldValue(*m, *CodeField(code, "Mixup"), bmDotNoise);
    SetFieldValue(*m, *CodeField(code, "Trans"), 50);
  }
  if (prep & prepPenTip) BuildPenTip(*m, code, "/nonexistent");
  if (prep & prepCloneSource) BuildCloneSource(*m);
  // The texture pattern is built at the document's size.
  if (prep & prepTexture) m->PatternImage = BuildPattern(Texture(), 100, 0, false, false, w, h);
  if (prep & prepFontTip) {
    TestRasterizer raster;
    // The font tip is drawn by TestRasterizer under the face name "TestFace".
    BuildFontTip(code, m->ToolFontBrush, {"TestFace"}, raster, NullProgressSink::Instance());
  }
  CountingHost host(*m);  // draws nothing; keeps the engines' errors
  CanvasController c(*m, host, Engines());
  // The clock starts at 0, and each tick moves it on by 500.
  uint32_t now = 0;
  // Every gesture uses button 1 for both press and release.
  c.Press(1, g.press.x, g.press.y);
  c.RepeatTick(now += 500);  // the marker and airbrush stamp again while the button is held
  for (const TPoint& p : g.moves) {
    c.Move(p.x, p.y);
    c.RepeatTick(now += 500);
  }
  c.Release(1, g.release.x, g.release.y);
  // Only the first engine error is reported, as the run's failure.
  if (!host.errors.empty()) throw std::runtime_error(host.errors.front());
  return {std::move(m->DocImage), std::move(m->DocMask)};
}

// Rows blend and paint by default; the filter tools turn off blends, and the mask and trim tools
// turn off both.
EngineRow Tool(std::string name, int16_t code, const Gesture& g, std::vector<std::string> moves, Configure configure,
               bool blends = true, bool paints = true) {
  EngineRow r;
  r.name = std::move(name);
  r.moves = std::move(moves);
  r.blends = blends;
  r.paints = paints;
  // The gesture is captured by reference, so it must outlive the row; kDrag, kLoop and kClick have
  // static storage, and the masks table points at them.
  r.run = [code, &g, configure](const Bitmap& pic, const Setting& s) { return RunTool(pic, s, code, g, configure); };
  return r;
}

// Fits any settings record that has State and Rough fields, such as the brush, airbrush, pattern
// brush and shape records.
template <typename Record>
void Scatter(Record& r) {
  r.State = stScatter;
  r.Rough = 45;
}

}  // namespace

std::vector<EngineRow> ToolRows() {
  std::vector<EngineRow> rows;
  // Returns a setter that gives the code's pen head a square size and a pen file; it runs inside
  // configure, before RunTool builds the pen tip.
  auto pen = [](int16_t code, int16_t size, const char* file) {
    return [code, size, file](MainState& m) {
      TPenHead* h = PenHeadFor(m, code);
      h->PenWidth = h->PenHeight = size;
      h->PenFile = file;
    };
  };
  // Move 1 scatters the brush; move 2 uses a 9-pixel "円形" pen at transparency 40.
  rows.push_back(Tool("tools/brush", 1401, kDrag, {"scatter", "disc-trans40"}, [pen](MainState& m, int k) {
    if (k == 1) Scatter(m.ToolPaintBrush);
    if (k == 2) {
      pen(1401, 9, "円形")(m);
      m.ToolPaintBrush.Trans = 40;
    }
  }));
  rows.push_back(Tool("tools/marker", 1402, kDrag, {"trans40"}, [](MainState& m, int k) {
    if (k == 1) m.ToolPaintMaker.Trans = 40;
  }));
  rows.push_back(Tool("tools/airbrush", 1403, kDrag, {"scatter"}, [](MainState& m, int k) {
    if (k == 1) Scatter(m.ToolPaintBlow);
  }));
  rows.push_back(Tool("tools/blur", 1404, kDrag, {"count"}, [](MainState& m, int k) {
    if (k == 1) m.ToolPaintBlur.Count = 80;
  }));
  rows.push_back(Tool("tools/writing", 1405, kDrag, {"count"}, [](MainState& m, int k) {
    if (k == 1) m.ToolPaintWrite.Count = 80;
  }));
  // The move offsets the clone source by 13 across and −7 down.
  rows.push_back(Tool("tools/clone", 1406, kDrag, {"offset"}, [](MainState& m, int k) {
    if (k == 1) {
      m.ToolPaintClone.Left = 13;
      m.ToolPaintClone.Top = -7;
    }
  }));
  rows.push_back(Tool("tools/pattern-brush", 1407, kDrag, {"scatter"}, [](MainState& m, int k) {
    if (k == 1) Scatter(m.ToolPaintPattern);
  }));
  // The filter tools pass blends as false.
  rows.push_back(Tool("tools/sharpen", 1501, kDrag, {"count"}, [](MainState& m, int k) {
    if (k == 1) m.ToolFilterSharp.Count = 90;
  }, false));
  rows.push_back(Tool("tools/smooth", 1502, kDrag, {"count"}, [](MainState& m, int k) {
    if (k == 1) m.ToolFilterSmooth.Count = 90;
  }, false));
  rows.push_back(Tool("tools/noise-removal", 1503, kDrag, {"type"}, [](MainState& m, int k) {
    if (k == 1) m.ToolFilterNoise.Type = 2;
  }, false));
  rows.push_back(Tool("tools/image-adjust", 1504, kDrag, {"gamma-contrast-bright"}, [](MainState& m, int k) {
    if (k == 1) {
      m.ToolFilterImage.Gamma = 150;
      m.ToolFilterImage.Contrast = 40;
      m.ToolFilterImage.Bright = 30;
      m.ToolFilterImage.Mixup = 2;
    }
  }, false));
  rows.push_back(Tool("tools/red-eye", 1505, kDrag, {"count"}, [](MainState& m, int k) {
    if (k == 1) m.ToolFilterEye.Count = 40;
  }, false));
  const struct {
    const char* name;
    int16_t code;
  } shapes[] = {{"tools/square-frame", 1601}, {"tools/square-frame-fill", 1602}, {"tools/square-fill", 1603},
                {"tools/ellipse-frame", 1611}, {"tools/ellipse-frame-fill", 1612}, {"tools/ellipse-fill", 1613},
                {"tools/line", 1621}};
  for (const auto& sh : shapes) {
    const int16_t code = sh.code;
    rows.push_back(Tool(sh.name, code, kDrag, {"scatter-trans30"}, [code](MainState& m, int k) {
      if (k != 1) return;
      // The code range picks the record: below 1610 is the square, below 1620 the circle, and the
      // rest the straight line, so 1612 uses m.ToolSharpCircle and 1621 m.ToolSharpStraight.
      TShapeSettings& r = code < 1610 ? m.ToolSharpSquare : code < 1620 ? m.ToolSharpCircle : m.ToolSharpStraight;
      Scatter(r);
      r.Trans = 30;
    }));
  }
  // The freehand row draws along the closed kLoop path, with a 7-pixel "円形" pen at move 1.
  rows.push_back(Tool("tools/freehand", 1631, kLoop, {"disc"}, [pen](MainState& m, int k) {
    if (k == 1) pen(1631, 7, "円形")(m);
  }));
  rows.push_back(Tool("tools/fill", 1701, kClick, {"trans40"}, [](MainState& m, int k) {
    if (k == 1) m.ToolCrushNormal.Trans = 40;
  }));
  // Fourteen gradation kinds; State is set to the kind at every setting, and Count 3 only at move
  // 1.
  for (int32_t kind = 0; kind < 14; ++kind)
    rows.push_back(Tool("tools/gradation/" + std::to_string(kind), 1702, kDrag, {"count3"}, [kind](MainState& m, int k) {
      m.ToolCrushGradation.State = static_cast<int16_t>(kind);
      if (k == 1) m.ToolCrushGradation.Count = 3;
    }));
  rows.push_back(Tool("tools/pattern-fill", 1703, kClick, {"trans40"}, [](MainState& m, int k) {
    if (k == 1) m.ToolCrushPattern.Trans = 40;
  }));
  rows.push_back(Tool("tools/same-colour", 1704, kClick, {"range-fade"}, [](MainState& m, int k) {
    if (k == 1) {
      m.ToolCrushIdentical.Range = 60;
      m.ToolCrushIdentical.Fade = 50;
    }
  }));
  // The near-colour fill paints its region in the order of its search: with "点ノイズ" over a wide
  // region the draws follow that order.
  rows.push_back(Tool("tools/near-colour", 1705, kClick, {"range-fade", "range60-dot31"}, [](MainState& m, int k) {
    // Both moves use range 60; fade is 50 at move 1 and 0 at move 2.
    if (k >= 1) {
      m.ToolCrushNear.Range = 60;
      m.ToolCrushNear.Fade = k == 1 ? 50 : 0;
    }
    if (k == 2) {
      m.ToolCrushNear.Mixup = bmDotNoise;
      m.ToolCrushNear.Trans = 50;
      // configure runs after RunTool has set the mask, so move 2 always works over the mask128
      // disc, even when s.mask is off.
      m.DocMask = Mask128(m.DocImage.Width(), m.DocImage.Height());
      m.MaskState = mdImageOnly;
    }
  }));
  rows.push_back(Tool("tools/text", 1801, kDrag, {"smooth-turn"}, [](MainState& m, int k) {
    if (k == 1) {
      m.ToolFontBrush.FontSmooth = 1;
      m.ToolFontBrush.FontAngle1 = 30;
      m.ToolFontBrush.FontAngle2 = 25;
    }
  }));
  // The mask tools combine their level into the mask; their Mixup is the combine mode.
  const struct {
    const char* name;
    int16_t code;
    const Gesture* g;
  } masks[] = {{"mask/square", 1211, &kDrag},     {"mask/fixed-square", 1212, &kClick}, {"mask/ellipse", 1221, &kDrag},
               {"mask/fixed-ellipse", 1222, &kClick}, {"mask/lasso", 1231, &kLoop},     {"mask/same-colour", 1241, &kClick},
               {"mask/near-colour", 1251, &kClick}};
  for (const auto& mk : masks) {
    const int16_t code = mk.code;
    // The mask tools pass both blends and paints as false; move 1 sets the level to 120 and move 2
    // to 200.
    rows.push_back(Tool(mk.name, code, *mk.g, {"count120", "difference-over-mask128"}, [code](MainState& m, int k) {
      if (k == 0) return;
      // Only the fixed shapes get a size, 23 × 17.
      if (code == 1212) m.ToolMaskSquare.Width = 23, m.ToolMaskSquare.Height = 17;
      if (code == 1222) m.ToolMaskCircle.Width = 23, m.ToolMaskCircle.Height = 17;
      SetFieldValue(m, *CodeField(code, "Count"), k == 1 ? 120 : 200);
      // Range and Fade are set only on the codes that have those fields.
      if (const ToolField* range = CodeField(code, "Range")) SetFieldValue(m, *range, 60);
      if (const ToolField* fade = CodeField(code, "Fade")) SetFieldValue(m, *fade, 40);
      if (k == 2) {  // the difference inverts what is selected: over the mask128 disc
        SetFieldValue(m, *CodeField(code, "Mixup"), mcDifference);
        m.DocMask = Mask128(m.DocImage.Width(), m.DocImage.Height());
        m.MaskState = mdImageOnly;
      }
    }, false, false));
  }
  // No moves and an empty configure, which RunTool skips.
  rows.push_back(Tool("mask/trim-rectangle", 1301, kDrag, {}, {}, false, false));
  // The two moves set the fixed trim's size to 25 × 19 and 80 × 12.
  rows.push_back(Tool("mask/trim-fixed", 1302, kClick, {"25x19", "80x12"}, [](MainState& m, int k) {
    if (k == 1) m.ToolTrimSettle.Width = 25, m.ToolTrimSettle.Height = 19;
    if (k == 2) m.ToolTrimSettle.Width = 80, m.ToolTrimSettle.Height = 12;
  }, false, false));
  return rows;
}

namespace {


// ---- Mask operations ----------------------------------------------------------------------------------

// The mask operations' input: the grey mask of every level, or the mask128 disc.
Bitmap MaskInput(const Bitmap& pic, const Setting& s) { return s.mask ? Mask128(pic.Width(), pic.Height()) : GreyMask(pic); }

// The mask reaches op by value, so each op may change its own copy; MaskInput builds it again on
// every run.
EngineRow MaskRow(std::string name, std::vector<std::string> moves,
                  std::function<Outcome(const Bitmap& pic, Bitmap mask, int moved)> op) {
  EngineRow r;
  r.name = std::move(name);
  r.moves = std::move(moves);
  r.run = [op](const Bitmap& pic, const Setting& s) { return op(pic, MaskInput(pic, s), s.moved); };
  return r;
}

}  // namespace

std::vector<EngineRow> MaskRows() {
  std::vector<EngineRow> rows;
  ProgressSink& sink = NullProgressSink::Instance();
  // The picture passes through unchanged, and only the mask is inverted.
  rows.push_back(MaskRow("mask/invert", {}, [](const Bitmap& pic, Bitmap mask, int) {
    InvertMask(mask);
    return Outcome{pic, mask};
  }));
  rows.push_back(MaskRow("mask/trim-to-mask", {}, [](const Bitmap& pic, Bitmap mask, int) {
    DocumentState doc;
    doc.DocImage = pic;
    // The grey mask selects nearly everything: take the disc's bounds from a cleared border.
    for (int32_t y = 0; y < mask.Height(); ++y)
      for (int32_t x = 0; x < mask.Width(); ++x)
        if (x < 5 || y < 4 || x > mask.Width() - 9) std::fill(mask.Pixel(x, y), mask.Pixel(x, y) + 3, uint8_t{255});
    // For a 64-pixel-wide mask, the loop above sets columns 0 to 4 and 56 to 63, and rows 0 to 3;
    // the bounds found in that mask then set where TrimToMask cuts both the image and the mask.
    doc.DocMask = mask;
    TrimToMask(doc, FindMaskBounds(doc.DocMask, pic.Width(), pic.Height()));
    return Outcome{doc.DocImage, doc.DocMask};
  }));
  rows.push_back(MaskRow("mask/swap", {}, [](const Bitmap& pic, Bitmap mask, int) {
    DocumentState doc;
    doc.DocImage = pic;
    doc.DocMask = mask;
    SwapMaskAndImage(doc);
    return Outcome{doc.DocImage, doc.DocMask};
  }));
  // Four blur sorts; the moved setting passes 7 and 30, and the unmoved setting 3 and 0.
  for (int32_t sort = 0; sort < 4; ++sort)
    rows.push_back(MaskRow("mask/blur/" + std::to_string(sort), {"reach7-keep30"}, [sort, &sink](const Bitmap& pic, Bitmap mask, int k) {
      return Outcome{pic, BlurMask(mask, sort, k == 1 ? 7 : 3, k == 1 ? 30 : 0, sink)};
    }));
  // The flag picks 8-neighbour or 4-neighbour holes; move 1 runs 3 passes instead of 1.
  for (bool eight : {false, true})
    rows.push_back(MaskRow(eight ? "mask/holes/n8" : "mask/holes/n4", {"passes3"}, [eight, &sink](const Bitmap& pic, Bitmap mask, int k) {
      return Outcome{pic, RemoveMaskHoles(mask, eight, k == 1 ? 3 : 1, sink)};
    }));
  for (int32_t choice : {0, 1}) {
    const std::string method = choice == 0 ? "nearest" : "bilinear";
    // Choice 0 is the "nearest" row and choice 1 the "bilinear" row.
    rows.push_back(MaskRow("mask/load/" + method, {"rectangle", "rectangle-cleared"}, [choice](const Bitmap& pic, Bitmap mask, int k) {
      const Bitmap file = GreyMask(Texture());
      // The first flag is 0 only when unmoved, and the last is set only for "rectangle-cleared";
      // the rectangle starts at x −4, partly outside the document.
      return Outcome{pic, LoadMaskPicture(file, mask, k == 0 ? 0 : 1, choice, k == 2, PlaceRect{-4, 7, 50, 33}, nullptr)};
    }));
    rows.push_back(MaskRow("mask/resize/" + method, {"cleared"}, [choice](const Bitmap& pic, Bitmap mask, int k) {
      // A 40 × 30 piece cut at (9, 6) is placed at (20, −3) with size 41 × 29; k 1 sets the
      // "cleared" flag.
      const Bitmap cut = CutOut(mask, 9, 6, 40, 30);
      return Outcome{pic, ResizeMaskBox(cut, mask, choice, k == 1, PlaceRect{20, -3, 41, 29}, nullptr)};
    }));
  }
  return rows;
}


}  // namespace kavrin::engines
