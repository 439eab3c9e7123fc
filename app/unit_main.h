// The main window.
#pragma once

#include <QMainWindow>

class QLabel;
class QProgressBar;

class Tfrm_main : public QMainWindow {
  Q_OBJECT
 public:
  explicit Tfrm_main(QWidget* parent = nullptr);

  QLabel* lbl_mainSize = nullptr;
  QProgressBar* bar_mainProgress = nullptr;
};

extern Tfrm_main* frm_main;
