// The transform values dialog "変形": the ten values that shape the floating selection (scale of
// width and height 1..500 %, incline of each edge −1000..1000 px, distance of each edge 1..500 %).
// A text that is not an integer becomes the field's default at once, the up-down keeps the range.
// "実行" writes the ten values into ToolVarietyAll, clears the pending move and renders and
// composites the piece (one undo step); "キャンセル" writes nothing.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QLineEdit;
class QLabel;
class QPushButton;
class Tfrm_main;
namespace kavrin::ui {
class UpDown;
}

class Tfrm_variety : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_variety(Tfrm_main* owner);

  void frm_Show();
  // edit_expaW_Change and its nine twins, by row (the order of ToolVarietyAll's fields).
  void EditChange(int row);
  void btn_ok_Click();
  void btn_cancel_Click();

  static constexpr int kRows = 10;
  std::array<QLineEdit*, kRows> edits{};
  std::array<kavrin::ui::UpDown*, kRows> updws{};
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

  // What OK runs after writing the values (RenderTransform and the composite); tests replace it.
  std::function<void(Tfrm_main&)> Render;

 private:
  Tfrm_main* main_;
  bool syncing_ = false;
};

namespace kavrin::ui {
// Hooks the option bar's "変形" button (btn_infoVariety_Click) to the dialog.
void RegisterVarietyDialog();
}  // namespace kavrin::ui
