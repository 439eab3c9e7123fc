#include "app/unit_main.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "app/doc_size.h"

Tfrm_main* frm_main = nullptr;

Tfrm_main::Tfrm_main(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Kavrin 3"));
  resize(800, 600);
  lbl_mainSize = new QLabel(QString::fromStdString(kavrin::ImageSizeLabel(0, 0)), this);
  bar_mainProgress = new QProgressBar(this);
  bar_mainProgress->setTextVisible(false);
  bar_mainProgress->setMaximumWidth(160);
  bar_mainProgress->setValue(0);
  statusBar()->addWidget(lbl_mainSize);
  statusBar()->addPermanentWidget(bar_mainProgress);
}
