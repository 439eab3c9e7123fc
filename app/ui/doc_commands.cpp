// The Mask menu, rotation and flips, and the start-up registration of the image plug-ins.
#include "app/ui/doc_commands.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "files/image_files.h"
#include "app/mask_commands.h"
#include "files/plugin_host.h"
#include "app/ui/file_menu.h"
#include "app/ui/file_dialog.h"
#include "app/unit_main.h"
#include "mask/unit_maskLoad.h"

namespace kavrin::ui {
namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const char* const kMaskFilter = "マスク ファイル (*.msk)";

// The end of every command that changes only the mask's contents (or swaps it with the image).
void MaskCommit(Tfrm_main& m) {
  m.RefreshMaskState();
  m.RedrawKind = rkContent;
  m.UndoRequest = urPush;
  m.CommitAndRedraw();
}

// The folder part of a remembered path: where a file dialog starts ("" = the platform's default).
QString StartFolder(const std::string& path) {
  if (path.empty()) return QString();
  return QFileInfo(QString::fromStdString(path)).absolutePath();
}

// A file dialog for mask files; "" when cancelled.
std::string AskMaskFile(Tfrm_main& m, bool save, const std::string& remembered) {
  QFileDialog dlg(&m, QString(), StartFolder(remembered), U(kMaskFilter));
  dlg.setObjectName(save ? QStringLiteral("save_mask") : QStringLiteral("open_mask"));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::AnyFile);  // a typed name need not exist
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  dlg.setDefaultSuffix(QStringLiteral("msk"));
  FitFileDialog(dlg);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().front().toStdString();
}

// A new mask made from the document's on the worker thread (the window stays live on a large
// picture); it replaces DocMask afterwards, on this thread. False when another operation runs.
template <typename Change>
bool ChangeMaskLive(Tfrm_main& m, Change change) {
  Bitmap mask;
  if (!m.RunLongOperation([&] {
        m.ProgressOut().ReportProgress(3, 1);  // the one step of the work (of three with the commit)
        mask = m.DocMask;
        change(mask);
      }))
    return false;
  m.DocMask = std::move(mask);
  return true;
}

}  // namespace

// ---- Mask menu ---------------------------------------------------------------------------------

void MaskDelete(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  if (!ChangeMaskLive(m, [](Bitmap& mask) { FillMask(mask, 255); })) return;
  MaskCommit(m);
}

void MaskImage(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  if (!ChangeMaskLive(m, [](Bitmap& mask) { FillMask(mask, 0); })) return;
  MaskCommit(m);
}

void MaskTurn(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  if (!ChangeMaskLive(m, [](Bitmap& mask) { InvertMask(mask); })) return;
  MaskCommit(m);
}

void MaskSwitch(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  SwapMaskAndImage(m);
  MaskCommit(m);
}

void MaskTrim(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  const MaskBounds bounds = FindMaskBounds(m.DocMask, m.ImageWidth, m.ImageHeight);
  if (!TrimToMask(m, bounds)) return;  // nothing selected: nothing to trim to
  m.UpdateImageSize(1, 0, 0);
  m.RefreshMaskState();
  m.cmb_viewZoom->setEditText(QStringLiteral("100"));
  m.Zoom = 100;
  m.RedrawKind = rkLayout;
  m.UndoRequest = urPush;
  m.CommitAndRedraw();
  const QSignalBlocker bw(m.main_scrWidth), bh(m.main_scrHeight);
  m.main_scrWidth->setValue(std::abs(m.ScrollOffset.x));
  m.main_scrHeight->setValue(std::abs(m.ScrollOffset.y));
}

void MaskLoad(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  const std::string path = AskMaskFile(m, false, m.MaskLoadPath);
  if (path.empty()) return;
  m.MaskLoadPath = path;
  MaskLoadFile(m, path);
}

void MaskLoadFile(Tfrm_main& m, const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;  // a typed name of no file: nothing happens
  m.MaskLoadPath = path;
  Tfrm_maskLoad dlg(&m);  // reads MaskLoadPath as it opens, places it on OK
  dlg.exec();
}

void MaskSave(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  const std::string path = AskMaskFile(m, true, m.MaskSavePath);
  if (path.empty()) return;
  m.MaskSavePath = path;
  MaskSaveFile(m, path);
}

void MaskSaveFile(Tfrm_main& m, const std::string& path) {
  try {
    WriteMaskFile(path, m.DocMask);
  } catch (const std::exception& e) {
    ShowSaveFailure(&m, path, e);  // the old file, if any, is left whole
  }
}

// ---- Rotation and flips ------------------------------------------------------------------------

void TurnCommand(Tfrm_main& m, TurnKind kind) {
  if (m.DocImage.Empty()) return;
  TurnedDocument turned;
  if (!m.RunLongOperation([&] { turned = TurnDocument(m.DocImage, m.DocMask, kind, m.ProgressOut()); })) return;
  m.DocImage = std::move(turned.image);
  m.DocMask = std::move(turned.mask);
  if (TurnSwapsSize(kind)) {
    m.UpdateImageSize(1, 0, 0);
    m.RefreshMaskState();
    m.RedrawKind = rkLayout;
  } else {
    m.RefreshMaskState();
    m.RedrawKind = rkContent;
  }
  m.UndoRequest = urPush;
  m.CommitAndRedraw();
}

// ---- Start-up ----------------------------------------------------------------------------------

void RegisterImagePlugins(Tfrm_main& m) {
  if (m.ReadSusieCheck != 1) return;
  RegisterSusieFolder(m, m.ReadSusieFolder);
}

}  // namespace kavrin::ui
