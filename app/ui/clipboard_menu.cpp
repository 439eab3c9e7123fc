/*
 * Connects the Edit menu's clipboard and picture-loading commands, and the floating piece's canvas
 * gestures, to the main window. Heavy rendering and compositing run as jobs through RunLong; each
 * job writes into locals that are handed to the document only afterwards, and Commit then records
 * one undo step and redraws. Paste and Load picture follow one order: set up the floating piece,
 * switch to the move tool while g_choosingMoveTool holds back the hook's own composite, then
 * composite and commit. The tool hooks, gesture steps and menu commands reach these functions
 * through the registrations that InstallFloatingCommands makes.
 */
#include "app/ui/clipboard_menu.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstring>

#include "app/clipboard_commands.h"
#include "app/file_commands.h"
#include "app/ui/file_menu.h"
#include "app/ui/main_commands.h"
#include "app/unit_main.h"
#include "geometry/floating.h"
#include "geometry/floating_gestures.h"
#include "geometry/unit_variety.h"
#include "tools/canvas_controller.h"
#include "tools/tool_hooks.h"
#include "tools/ui/tool_buttons.h"

namespace kavrin::ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString PathText(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

// The hooks and canvas steps get the main window as its MainState.
Tfrm_main& Main(MainState& m) { return static_cast<Tfrm_main&>(m); }

void RunLong(Tfrm_main& m, const std::function<void()>& job) {
  // When RunLongOperation returns false, the job runs here synchronously, so the caller's captured
  // result is filled either way.
  if (!m.RunLongOperation(job)) job();
}

void Render(Tfrm_main& m) {
  RenderedPiece r;
  // The job writes into r by reference, and the piece is handed to the window only after the run
  // has returned.
  RunLong(m, [&] { r = RenderFloating(m, m.ProgressOut()); });
  TakeRenderedPiece(m, std::move(r));
}

// The composite without its commit (the canvas gesture's common end commits).
void Composite(Tfrm_main& m) {
  ApplyFloatMove(m);
  Bitmap image, mask;
  bool ok = false;
  RunLong(m, [&] { ok = ComposeFloating(m, image, mask, m.ProgressOut()); });
  // When composing fails, nothing is taken and the document keeps its previous contents.
  if (ok) TakeComposite(m, std::move(image), std::move(mask));
}

void Commit(Tfrm_main& m) {
  m.RefreshMaskState();
  m.RedrawKind = rkContent;
  m.UndoRequest = urPush;
  m.CommitAndRedraw();
}

const Bitmap* ClipboardPicture(Bitmap& holder) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasImage()) return nullptr;
  const QImage img = QGuiApplication::clipboard()->image();
  if (img.isNull()) return nullptr;
  // The picture is copied into the caller's holder and the returned pointer points into it, so the
  // pointer is valid only while that holder lives. An empty conversion counts as no picture.
  holder = BitmapFromImage(img);
  return holder.Empty() ? nullptr : &holder;
}

// True while Paste or Load picture sets the move tool: the option bar's rebuild may ask for a
// composite, which the command does itself right after (one undo step, not two).
bool g_choosingMoveTool = false;

void ChooseMoveTool(Tfrm_main& m) {
  g_choosingMoveTool = true;
  try {
    SetToolWithTitle(m, 1001);
  } catch (...) {
    g_choosingMoveTool = false;
    throw;
  }
  g_choosingMoveTool = false;
}

// Paste and load: the move tool becomes current and the piece is composited where it lies.
void FloatThePiece(Tfrm_main& m, FloatingPiece piece) {
  SetUpFloatingPiece(m, std::move(piece));
  ChooseMoveTool(m);
  CompositeAndCommit(m);
}

}  // namespace

Bitmap BitmapFromImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  Bitmap b(rgb.width(), rgb.height());
  for (int32_t y = 0; y < b.Height(); ++y) {
    const uchar* src = rgb.constScanLine(y);
    uint8_t* dst = b.ScanLine(y);
    for (int32_t x = 0; x < b.Width(); ++x) {
      // QImage's RGB888 keeps R, G, B in memory while Bitmap keeps B, G, R, so the outer bytes
      // swap: a red pixel 255, 0, 0 becomes 0, 0, 255 here. ImageFromBitmap does the reverse.
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  return b;
}

QImage ImageFromBitmap(const Bitmap& b) {
  QImage img(b.Width(), b.Height(), QImage::Format_RGB888);
  for (int32_t y = 0; y < b.Height(); ++y) {
    const uint8_t* src = b.ScanLine(y);
    uchar* dst = img.scanLine(y);
    for (int32_t x = 0; x < b.Width(); ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  return img;
}

void CompositeAndCommit(Tfrm_main& m) {
  Composite(m);
  Commit(m);
}

void RenderAndComposite(Tfrm_main& m) {
  Render(m);
  CompositeAndCommit(m);
}

void menu_editCopy_Click(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  // A bound search that finds nothing (a stale mask state) ends the command without copying.
  if (!CopyToClip(m)) return;
  QGuiApplication::clipboard()->setImage(ImageFromBitmap(m.ClipImage));
  m.UpdatePasteCommand();
}

void menu_editCut_Click(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  // A bound search that finds nothing (a stale mask state) ends the command without copying.
  if (!CopyToClip(m)) return;
  QGuiApplication::clipboard()->setImage(ImageFromBitmap(m.ClipImage));
  // The clipboard already holds the picture before anything is cut. Each kind of cut then finishes
  // with its own redraw and a single commit.
  switch (CutAfterCopy(m, m.ProgressOut())) {
    case CutKind::FloatingPiece:
      RenderAndComposite(m);
      break;
    case CutKind::Selection:
      // Only the selection cut refreshes the window's image-size state before committing.
      m.UpdateImageSize(1, 0, 0);
      Commit(m);
      break;
    case CutKind::Whole:
      Commit(m);
      break;
  }
  // The paste command's state follows the new clipboard contents.
  m.UpdatePasteCommand();
}

void menu_editPaste_Click(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  Bitmap holder;
  // holder lives in this frame, which keeps the pointer from ClipboardPicture valid through
  // ChoosePastePiece.
  std::optional<FloatingPiece> piece = ChoosePastePiece(m.ClipImage, m.ClipMask, ClipboardPicture(holder));
  if (!piece) return;  // nothing to paste: the mask stays as it is
  ClearMaskIfAny(m);
  FloatThePiece(m, std::move(*piece));
}

void LoadImageAsFloating(Tfrm_main& m, const std::string& path) {
  // This check comes before anything changes, so a missing file leaves ImagePath and the document
  // as they were.
  if (!QFile::exists(PathText(path))) {
    m.ShowOwnerMessage(U("指定したファイルはありません。"), U("警告"), QStringLiteral("mtWarning"));
    return;
  }
  // ImagePath takes the path before the read, so the path is kept even when reading fails below.
  m.ImagePath = path;
  OpenResult r = ReadPictureFile(path, m);
  if (r.status != OpenStatus::Opened) {
    // An empty title from the reader is replaced by a default one.
    m.ShowOwnerMessage(U(r.message), U(r.title.empty() ? std::string("メッセージ") : r.title),
                       QStringLiteral("mtWarning"));
    return;
  }
  FloatingPiece piece = PieceFromLoaded(std::move(r.picture.image), r.picture.mask);
  // The lift copies keep the document's mask; then the selection is dropped.
  SetUpFloatingPiece(m, std::move(piece));
  if (m.MaskState != mdNoMask) {
    Bitmap cleared;
    // The new mask has the old mask's size and is filled with 255 in every channel, the same value
    // the Mask menu's delete fills with.
    cleared.SetSize(m.DocMask.Width(), m.DocMask.Height(), 255, 255, 255);
    m.DocMask = std::move(cleared);
  }
  ChooseMoveTool(m);
  CompositeAndCommit(m);
}

void menu_editFile_Click(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  if (const auto path = ChoosePictureToOpen(m, "open_edit")) LoadImageAsFloating(m, *path);
}

void InstallFloatingCommands() {
  RegisterToolHook(ToolHook::LiftSelection, [](MainState& m) { LiftSelection(m, Main(m).ProgressOut()); });
  RegisterToolHook(ToolHook::ApplyMoveState, [](MainState& m) { ApplyMoveState(m, Main(m).ProgressOut()); });
  RegisterToolHook(ToolHook::CompositeFloating, [](MainState& m) {
    if (!g_choosingMoveTool) CompositeAndCommit(Main(m));
  });

  FloatGestureOps ops;
  ops.render = [](MainState& m) { Render(Main(m)); };
  ops.composite = [](MainState& m) { Composite(Main(m)); };
  ops.warn = [](MainState& m, const std::string& text) {
    Main(m).ShowOwnerMessage(U(text), U("メッセージ"), QStringLiteral("mtWarning"));
  };
  ToolEngines& e = CanvasEngines();
  e.FloatPress = FloatGesturePress;
  e.FloatDrag = FloatGestureDrag;
  // ops is captured by value, so its three callbacks live on inside the stored engine after this
  // function returns.
  e.FloatRelease = [ops](MainState& m, CanvasHost& host, TPoint p) { FloatGestureRelease(m, host, p, ops); };

  RegisterMainCommand("menu_editCopy_Click", menu_editCopy_Click);
  RegisterMainCommand("menu_editCut_Click", menu_editCut_Click);
  RegisterMainCommand("menu_editPaste_Click", menu_editPaste_Click);
  RegisterMainCommand("menu_editFile_Click", menu_editFile_Click);
  RegisterLoadImageAsFloating(LoadImageAsFloating);
  RegisterVarietyDialog();
}

}  // namespace kavrin::ui
