// The tool option bar `bar_info1` inside the tool bar `bar_info`: the tool's icon and name, the
// button "設定" with its settings-file menu, and what ShowToolOptions lays out for the current
// ToolCode from the Qt-free table of tools/option_layout.h (up to four numeric fields with wrapping
// up-downs, the method and mix lists, the pen and pattern groups, the dialog buttons).
//
// Every change goes at once into the current tool's record; with no document the change handlers
// ignore the controls. A field's text that is not a number counts as its minimum, a number out of
// range is clamped and shown clamped. Setting a field from code runs its change handler like
// typing does (so a stored value out of range is clamped and written back); selecting a list item
// from code does not.
//
// The dialog buttons run the main window's hooks "btn_infoPen_Click", "btn_infoPattern_Click",
// "btn_infoClone_Click", "btn_infoString_Click" and "btn_infoVariety_Click" (their dialogs' issues
// register them); "確定" and the move tools' changes call the floating-selection hooks of
// tools/tool_hooks.h.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "tools/option_layout.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class Tfrm_main;

namespace kavrin::ui {

// An up-down pair holding a position within a range and showing it in its buddy edit; the arrows
// step it and wrap from the maximum to the minimum and back.
class WrapUpDown : public QWidget {
  Q_OBJECT
 public:
  WrapUpDown(QLineEdit* buddy, QWidget* parent);
  void SetRange(int min, int max);
  // Keeps v within the range; rewrites the buddy's text when the number shown differs.
  void SetPosition(int v);
  int Position() const { return position_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  void Step(int delta);
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  QLineEdit* buddy_;
  int min_ = 0, max_ = 100, position_ = 0;
  QToolButton* up_;
  QToolButton* down_;
};

class OptionBar : public QWidget {
  Q_OBJECT
 public:
  explicit OptionBar(Tfrm_main& m, QWidget* parent = nullptr);
  // 824 × 38; a narrow window cuts the bar off at the right instead of growing.
  QSize sizeHint() const override { return QSize(824, 38); }

  // Rebuilds the bar for the current ToolCode from its record; redraws the canvas without an
  // undo step.
  void ShowToolOptions();
  // The title: the item's picture and the tool's name.
  void SetTitle(const QPixmap& icon, const QString& title);

  // Settings-file commands of the "設定" menu.
  void pop_infoSetupOpen_Click();
  void pop_infoSetupSave_Click();
  void pop_infoSetupFormat_Click();
  // Their work once a file is chosen (the tests call these directly).
  void LoadSettingsFile(const std::string& path);
  void SaveSettingsFile(const std::string& path);

  void edit_infoInt_Change(int k);  // k = 0..3 for edit_infoInt1..4
  void cmb_infoState_Change();
  void cmb_infoMixup_Change();

  QLabel* img_infoIcon = nullptr;
  QLabel* lbl_infoText = nullptr;
  QToolButton* btn_infoSetup = nullptr;
  QMenu* pop_infoSetup = nullptr;
  std::array<QLabel*, 4> lbl_infoInt{};
  std::array<QLineEdit*, 4> edit_infoInt{};
  std::array<WrapUpDown*, 4> updw_infoInt{};
  QLabel* lbl_infoState = nullptr;
  QComboBox* cmb_infoState = nullptr;
  QLabel* lbl_infoMixup = nullptr;
  QComboBox* cmb_infoMixup = nullptr;
  QLabel* img_infoPen = nullptr;
  QLabel* lbl_infoPen = nullptr;
  QPushButton* btn_infoPen = nullptr;
  QLabel* img_infoTab1 = nullptr;
  QLabel* img_infoTab2 = nullptr;
  QLabel* img_infoPattern = nullptr;
  QLabel* lbl_infoPattern = nullptr;
  QPushButton* btn_infoPattern = nullptr;
  QPushButton* btn_infoClone = nullptr;
  QPushButton* btn_infoString = nullptr;
  QPushButton* btn_infoVariety = nullptr;
  QPushButton* btn_infoDecide = nullptr;

 private:
  void HideAll();
  void Place(QWidget* w, int x, int y, int width, int height);
  void EnableRough();
  void AfterFloatingChange();
  std::string ChooseFile(bool save);

  Tfrm_main& m_;
  OptionBarLayout layout_;
};

// The bar of the main window, made and put into `bar_info` on first use.
OptionBar& OptionBarOf(Tfrm_main& m);

}  // namespace kavrin::ui
