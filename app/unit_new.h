// The new-image dialog "新規作成": width and height (1 to 32000) with the size estimate, and the
// background colour ColorNew. OK makes the new document (Tfrm_main::NewImage); the caller then
// forgets the file name, whichever button closed the dialog.
#pragma once

#include <QDialog>
#include <QSpinBox>
#include <cstdint>

class QLabel;
class QPushButton;
class Tfrm_main;
namespace kavrin::ui {
class ColorSwatch;
}

// A size edit with its up-down: typing passes the text through the dialog's rule (letters give 1,
// an empty text is ignored, the value stays within 1 to 32000); an arrow step also reports
// Stepped(), after which the estimate follows. Typed numbers do not refresh the estimate.
class NewSizeEdit : public QSpinBox {
  Q_OBJECT
 public:
  explicit NewSizeEdit(QWidget* parent = nullptr);
  void stepBy(int steps) override;

 signals:
  void Stepped();

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  void fixup(QString& input) const override;
};

class Tfrm_new : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_new(Tfrm_main* owner);
  ~Tfrm_new() override;

  void frm_Show();
  void updw_size_Changing();
  void btn_color_Click();
  void btn_ok_Click();
  void btn_cancel_Click();
  // The size estimate for the current values.
  void ShowSizeEstimate();

  QLabel* lbl_width1 = nullptr;
  NewSizeEdit* edit_width = nullptr;  // the edit and its up-down
  QLabel* lbl_width2 = nullptr;
  QLabel* lbl_height1 = nullptr;
  NewSizeEdit* edit_height = nullptr;
  QLabel* lbl_height2 = nullptr;
  QLabel* lbl_color = nullptr;
  kavrin::ui::ColorSwatch* shp_color = nullptr;
  QPushButton* btn_color = nullptr;
  QLabel* lbl_size1 = nullptr;
  QLabel* lbl_size2 = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void PaintColour();
  Tfrm_main* main_;
  bool shown_ = false;
};

extern Tfrm_new* frm_new;
