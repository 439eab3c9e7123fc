// File, scan: one picture from a scanner becomes the document, as if it had been made new.
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <cstdlib>
#include <exception>

#include "app/scanner.h"
#include "app/ui/doc_commands.h"
#include "app/unit_main.h"

namespace kavrin::ui {
namespace {

void Warn(Tfrm_main& m) {
  m.ShowOwnerMessage(QString::fromUtf8("エラーが発生しました !"), QString::fromUtf8("メッセージ"),
                     QStringLiteral("mtWarning"));
}

// The choice among several devices on the first scan of a run; −1 when cancelled.
int ChooseScanDevice(Tfrm_main& m, const std::vector<ScanDevice>& devices) {
  QStringList items;
  for (const ScanDevice& d : devices) {
    QString label = QString::fromStdString(d.vendor + " " + d.model).trimmed();
    items << (label.isEmpty() ? QString::fromStdString(d.name)
                              : label + QStringLiteral(" (") + QString::fromStdString(d.name) + QStringLiteral(")"));
  }
  QInputDialog dlg(&m);
  dlg.setObjectName(QStringLiteral("dlg_scanSource"));
  dlg.setWindowTitle(QString::fromUtf8("入力機器の選択"));
  dlg.setLabelText(QString::fromUtf8("入力機器"));
  dlg.setComboBoxItems(items);
  dlg.setComboBoxEditable(false);
  if (dlg.exec() != QDialog::Accepted) return -1;
  return static_cast<int>(items.indexOf(dlg.textValue()));
}

}  // namespace

void TakeScannedPicture(Tfrm_main& m, Bitmap picture) {
  if (picture.Empty()) return;
  Bitmap mask, backup;
  try {  // everything is made before the document changes
    mask.SetSize(picture.Width(), picture.Height(), 255, 255, 255);
    backup = picture;
  } catch (const std::exception&) {
    Warn(m);
    return;
  }
  m.SyncDocumentTag();
  m.DocImage = std::move(picture);
  m.DocMask = std::move(mask);
  m.ImagePath.clear();
  m.SavePath.clear();
  m.setWindowTitle(QStringLiteral("Kavrin 3"));
  m.StartDocumentTag();
  m.BackupImage = std::move(backup);
  m.UpdateImageSize(1, 0, 0);
  m.pop_mainChoiceNormal_Click();
  m.RefreshMaskState();
  m.cmb_viewZoom->setEditText(QStringLiteral("100"));
  m.Zoom = 100;
  m.RedrawKind = rkLayout;
  m.UndoRequest = urPush;
  m.CommitAndRedraw();
  {
    const QSignalBlocker bw(m.main_scrWidth), bh(m.main_scrHeight);
    m.main_scrWidth->setValue(std::abs(m.ScrollOffset.x));
    m.main_scrHeight->setValue(std::abs(m.ScrollOffset.y));
  }
  m.ShowSideInfo(0, "-", "-", "-", "-", "-", "-", "-", "-");
  m.EnableImageCommands(true);
}

void FileScan(Tfrm_main& m) {
  SaneScanner& scanner = ProgramScanner();
  if (!scanner.Load()) return;  // no SANE on this machine: nothing to scan
  const std::vector<ScanDevice> devices = scanner.Devices();
  const std::string device =
      scanner.ChooseDevice(devices, [&m](const std::vector<ScanDevice>& list) { return ChooseScanDevice(m, list); });
  if (device.empty()) return;
  // The transfer runs on the worker thread with its progress in the main window's bar; the small
  // window's キャンセル (or Esc, or closing it) stops it through the scanner's own cancel, and the
  // document, its file name and its mask stay as they were.
  QDialog running(&m);
  running.setObjectName(QStringLiteral("dlg_scanRunning"));
  running.setWindowTitle(QString::fromUtf8("TWAIN機器からの入力"));
  auto* row = new QHBoxLayout(&running);
  auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"), &running);
  cancel->setObjectName(QStringLiteral("btn_cancel"));
  row->addWidget(cancel);
  QObject::connect(cancel, &QPushButton::clicked, &running, &QDialog::reject);
  QObject::connect(&running, &QDialog::rejected, &m, [&m] { m.EffectCancel = 1; });
  m.EffectCancel = 0;
  running.show();
  ScanResult result;
  const bool ran = m.RunLongOperation([&] { result = scanner.Scan(device, m.ProgressOut(), &m.EffectCancel); }, &running);
  running.hide();
  m.ReportProgress(0, 0);
  if (!ran) return;
  if (result.status == ScanStatus::Failed) {
    Warn(m);
    return;
  }
  if (result.status != ScanStatus::Ok) return;  // cancelled, or the device gave nothing: no change
  // キャンセル pressed after the last line arrived but before the run came back still wins.
  if (m.EffectCancel.load() == 1) return;
  TakeScannedPicture(m, std::move(result.picture));
}

}  // namespace kavrin::ui
