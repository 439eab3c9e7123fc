#include "app/ui/file_menu.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPalette>
#include <exception>
#include <new>

#include "app/file_commands.h"
#include "app/ui/file_dialog.h"
#include "app/ui/main_commands.h"
#include "app/unit_main.h"
#include "app/unit_saveGif.h"
#include "app/unit_saveJpg.h"
#include "app/unit_savePng.h"

namespace kavrin::ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string PathString(const QString& s) { return QFile::encodeName(s).toStdString(); }
QString PathText(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

const char* const kMsgDropOne = "ドラッグ＆ドロップするファイルは、１つでお願いします。";
const char* const kMsgSaveQuestion = "画像を保存してもよろしいですか ?";

LoadPictureHandler& FloatingLoader() {
  static LoadPictureHandler h;
  return h;
}

// The system's window colour (behind a transparent GIF without a global colour table).
uint32_t WindowRgb() {
  const QColor c = QApplication::palette().color(QPalette::Base);
  return (static_cast<uint32_t>(c.red()) << 16) | (static_cast<uint32_t>(c.green()) << 8) |
         static_cast<uint32_t>(c.blue());
}

void ShowReadFailure(Tfrm_main& m, const OpenResult& r) {
  if (r.plainBox) {
    QMessageBox box(QMessageBox::NoIcon, U(kProgramCaption), U(r.message), QMessageBox::Ok, &m);
    box.exec();
  } else {
    m.ShowOwnerMessage(U(r.message), U(r.title), QStringLiteral("mtWarning"));
  }
}

void OnSaveFileTypeChange(QFileDialog* dlg, const QString& filter) {
  const int index = static_cast<int>(dlg->nameFilters().indexOf(filter)) + 1;
  dlg->setDefaultSuffix(U(SaveDefaultExt(index)));
}

// The save-file dialog of the main window: made at its first use and kept, so that it keeps its
// last file type and default extension for the rest of the run.
QFileDialog* SaveFileDialog(Tfrm_main& m) {
  if (auto* dlg = m.findChild<QFileDialog*>(QStringLiteral("save_file"), Qt::FindDirectChildrenOnly)) return dlg;
  auto* dlg = new QFileDialog(&m);
  dlg->setObjectName(QStringLiteral("save_file"));
  dlg->setAcceptMode(QFileDialog::AcceptSave);
  dlg->setFileMode(QFileDialog::AnyFile);
  dlg->setOption(QFileDialog::DontConfirmOverwrite, true);  // an existing file is replaced without a question
  QStringList filters;
  for (const std::string& f : DialogNameFilters(kSaveFilterText)) filters << U(f);
  dlg->setNameFilters(filters);
  dlg->setDefaultSuffix(QStringLiteral("bmp"));
  FitFileDialog(*dlg);
  QObject::connect(dlg, &QFileDialog::filterSelected, dlg, [dlg](const QString& f) { OnSaveFileTypeChange(dlg, f); });
  return dlg;
}

}  // namespace

void ShowErrorBox(QWidget* owner, const char* what) {
  QMessageBox::critical(owner, U(kProgramCaption), U(what ? what : ""));
}

void ShowSaveFailure(QWidget* owner, const std::string& path, const std::exception& e) {
  ShowErrorBox(owner, SaveFailureMessage(path, e).c_str());
}

// ---- Open --------------------------------------------------------------------------------------

void OpenImageFile(Tfrm_main& m, const std::string& path) {
  // Reading and decoding run on the worker thread with the window live; the document changes
  // afterwards, here. The bar shows the steps: read and decode, then the backup copy.
  OpenResult r;
  Bitmap backup;
  const uint32_t windowRgb = WindowRgb();
  const bool ran = m.RunLongOperation([&] {
    ProgressSink& sink = m.ProgressOut();
    sink.ReportProgress(3, 1);
    r = ReadPictureFile(path, m, windowRgb);
    if (r.status != OpenStatus::Opened) return;
    sink.ReportProgress(3, 2);
    try {
      backup = r.picture.image;
    } catch (const std::exception&) {  // no memory for the backup: reported below
      backup.Clear();
    }
  });
  m.ReportProgress(0, 0);
  if (!ran) return;  // another operation holds the window
  if (r.status == OpenStatus::Missing) {
    m.ShowOwnerMessage(U(r.message), U(r.title), QStringLiteral("mtWarning"));
    return;
  }
  m.ImagePath = path;  // the next open dialog starts in this folder, also after a failure
  if (r.status != OpenStatus::Opened) {
    ShowReadFailure(m, r);
    return;
  }
  if (backup.Empty() && !r.picture.image.Empty()) {  // no memory for the backup copy: nothing has changed
    m.ShowOwnerMessage(U(kMsgReadError), U("メッセージ"), QStringLiteral("mtWarning"));
    return;
  }
  m.SyncDocumentTag();  // the document on show keeps its own file name with its pictures
  // What TakeOpenedPicture does, with the backup copy already made on the worker thread.
  m.DocImage = std::move(r.picture.image);
  m.DocMask = std::move(r.picture.mask);
  m.BackupImage = std::move(backup);
  m.ImagePath = path;
  m.SavePath = path;
  m.setWindowTitle(U(DocumentCaption(path)));
  m.StartDocumentTag();
  m.UpdateImageSize(1, 0, 0);
  // The plain pointer tool, without the tool item's own handler (a floating piece stays).
  m.ToolCode = 0;
  m.RunHook("ShowToolOptions");
  m.RefreshMaskState();
  m.cmb_viewZoom->setEditText(QStringLiteral("100"));
  m.Zoom = 100;
  m.RedrawKind = kavrin::rkLayout;
  m.UndoRequest = kavrin::urPush;
  m.CommitAndRedraw();
  m.ShowSideInfo(0, "-", "-", "-", "-", "-", "-", "-", "-");
  m.UpdateRecentFiles("write");
  m.EnableImageCommands(true);
}

std::optional<std::string> ChoosePictureToOpen(Tfrm_main& m, const char* objectName) {
  QFileDialog dlg(&m);
  dlg.setObjectName(QString::fromLatin1(objectName));
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  const std::string folder = FolderOf(m.ImagePath);
  if (!folder.empty()) dlg.setDirectory(PathText(folder));
  QStringList filters;
  for (const std::string& f : DialogNameFilters(OpenFilterText(m.SusieNames, m.SusieFilters))) filters << U(f);
  dlg.setNameFilters(filters);
  FitFileDialog(dlg);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dlg.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return PathString(chosen.first());
}

void menu_fileOpen_Click(Tfrm_main& m) {
  if (const auto path = ChoosePictureToOpen(m, "open_file")) OpenImageFile(m, *path);
}

// ---- Save --------------------------------------------------------------------------------------

bool WriteOnWorker(Tfrm_main& m, QWidget* dialog, const std::function<void()>& write) {
  if (dialog) dialog->setEnabled(false);
  bool ran = false;
  try {
    ran = m.RunLongOperation([&] {
      m.ProgressOut().ReportProgress(3, 1);
      write();
    }, dialog);
  } catch (...) {
    m.ReportProgress(0, 0);
    if (dialog) dialog->setEnabled(true);
    throw;
  }
  m.ReportProgress(0, 0);
  if (dialog) dialog->setEnabled(true);
  return ran;
}

void SaveBySavePath(Tfrm_main& m) {
  switch (SaveWriterFor(m.SavePath)) {
    case SaveWriter::Bitmap: {
      // Encoded and written on the worker thread; an error comes back here.
      const std::string path = m.SavePath;
      WriteOnWorker(m, nullptr, [&] { WriteBmpFile(path, m.DocImage); });
      break;
    }
    case SaveWriter::Jpeg: {
      Tfrm_fileJpeg d(&m);
      d.exec();
      break;
    }
    case SaveWriter::Png: {
      Tfrm_filePng d(&m);
      d.exec();
      break;
    }
    case SaveWriter::Gif: {
      Tfrm_fileGif d(&m);
      d.exec();
      break;
    }
    case SaveWriter::None:
      break;
  }
}

void menu_fileSave_Click(Tfrm_main& m) {
  if (m.ShowOwnerMessage(U(kMsgSaveQuestion), U("警告"), QStringLiteral("mtConfirmation")) != QLatin1String("Yes"))
    return;
  if (m.DocImage.Empty()) return;
  if (m.SavePath.empty()) {
    menu_fileSaveAs_Click(m);
    return;
  }
  try {
    SaveBySavePath(m);
  } catch (const std::exception& e) {  // no handler of its own: reported like an escaped error
    ShowSaveFailure(&m, m.SavePath, e);
  }
}

void menu_fileSaveAs_Click(Tfrm_main& m) {
  if (m.DocImage.Empty()) return;
  QFileDialog* dlg = SaveFileDialog(m);
  const SaveAsStart start = SaveAsStartFor(m.SavePath);
  if (!start.folder.empty()) dlg->setDirectory(PathText(start.folder));
  dlg->selectFile(start.fileName.empty() ? QString() : PathText(start.fileName));
  if (dlg->exec() != QDialog::Accepted) return;
  const QStringList chosen = dlg->selectedFiles();
  if (chosen.isEmpty()) return;
  m.SavePath = PathString(chosen.first());
  try {
    SaveBySavePath(m);
  } catch (const std::exception& e) {
    m.ShowOwnerMessage(U(SaveFailureMessage(m.SavePath, e)), U("メッセージ"), QStringLiteral("mtWarning"));
    return;
  }
  m.setWindowTitle(U(DocumentCaption(m.SavePath)));
}

// ---- Dropped files -----------------------------------------------------------------------------

void RegisterLoadImageAsFloating(LoadPictureHandler h) { FloatingLoader() = std::move(h); }

void DropFiles(Tfrm_main& m, const std::vector<std::string>& paths) {
  if (paths.size() != 1) {
    m.ShowOwnerMessage(U(kMsgDropOne), U("警告"), QStringLiteral("mtWarning"));
    return;
  }
  if (m.DocImage.Empty()) {
    if (const auto* open = FindOpenImageFile())
      (*open)(m, paths.front());
    else
      OpenImageFile(m, paths.front());
  } else if (FloatingLoader()) {
    FloatingLoader()(m, paths.front());
  }
}

}  // namespace kavrin::ui
