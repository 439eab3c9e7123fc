// File, Print: the document image on one page, as large as the printable area allows with its
// proportions kept, at the page's top-left corner. The mask plays no part.
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <cstring>
#include <exception>

#include "app/geometry_commands.h"
#include "app/ui/doc_commands.h"
#include "app/unit_main.h"

namespace kavrin::ui {

bool PrintPicture(Tfrm_main& m, QPrinter& printer) {
  // The printable area in device pixels, in the orientation chosen.
  PrintRect r;
  if (!PrintFitRect(printer.width(), printer.height(), m.ImageWidth, m.ImageHeight, r)) return false;
  if (m.DocImage.Empty()) return false;
  QPainter painter;
  try {
    QImage picture(m.DocImage.Width(), m.DocImage.Height(), QImage::Format_BGR888);
    if (picture.isNull()) return false;
    for (int32_t y = 0; y < m.DocImage.Height(); ++y)
      std::memcpy(picture.scanLine(y), m.DocImage.ScanLine(y), m.DocImage.Stride());
    if (!painter.begin(&printer)) return false;  // no job was begun
    // The platform's plain stretching: no smoothing is asked for.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), picture);
    if (!painter.end()) {
      printer.abort();
      return false;
    }
    return true;
  } catch (const std::exception&) {
    if (painter.isActive()) {
      printer.abort();
      painter.end();
    }
    return false;
  }
}

void FilePrint(Tfrm_main& m) {
  // The menu item stays enabled without a document: then there is nothing to print.
  if (m.DocImage.Empty() || m.ImageWidth <= 0 || m.ImageHeight <= 0) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, &m);
  dialog.setObjectName(QStringLiteral("print_dialog"));
  if (dialog.exec() != QDialog::Accepted) return;
  // The page is rendered on the worker thread (painting on a printer is allowed there), so the
  // window stays live while a large picture is converted and scaled.
  bool printed = false;
  if (!m.RunLongOperation([&] {
        m.ProgressOut().ReportProgress(3, 1);  // the page is under way
        printed = PrintPicture(m, printer);
      }))
    return;
  m.ReportProgress(0, 0);
  if (!printed)
    m.ShowOwnerMessage(QString::fromUtf8("エラーが発生しました !"), QString::fromUtf8("メッセージ"),
                       QStringLiteral("mtWarning"));
}

}  // namespace kavrin::ui
