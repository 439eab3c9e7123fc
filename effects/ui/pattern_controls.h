// The pattern controls every texture-laying dialog carries (filter mix, painting effect, border,
// marks, shapes): the texture list with its preview, the rate, the turn and the flips.
//
//   PatternControls pc(parent, kMixPatternLayout);   // builds the controls into `parent`
//   pc.Fill();                                       // lists DataDir()/bmp/texture, selects the
//                                                    // layout's item and shows its preview
//   PatternSettings s = pc.Settings();               // what LoadTexture reads for this dialog
//
// Handlers:
//   list_pattern_Click: img_pattern back to (0, 0); PatternPath := the texture folder + the chosen
//     item; the picture read by its lower-cased extension; each scroll bar enabled with Max =
//     picture side − panel side and position 0 when the picture is larger that way, else
//     disabled; img_pattern shows the picture at its own size. A picture that cannot be read
//     shows "エラーが発生しました !" and leaves the preview as it was (already at (0, 0)).
//   scr_patternWidth_Change / scr_patternHeight_Change: img_pattern.Left / Top := −Position.
//   edit_patternRate_Change: the rate := the text read as an integer, or the layout's fallback rate
//     when the text is not an integer; kept within the up-down's range.
// Empty(): the folder held no texture (nothing selected); the dialog then disables what needs one.
#pragma once

#include <QString>
#include <string>

#include "effects/pattern.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;
class QWidget;

namespace kavrin::ui {

class UpDown;

// One dialog's copy: geometry and values (the rows of the dialogs' pattern table).
struct PatternLayout {
  int pnl_x, pnl_y, pnl_w, pnl_h;        // pnl_pattern
  int list_x, list_y, list_w, list_h;    // list_pattern
  int rate_x, rate_y;                    // edit_patternRate (the labels around it follow)
  int updw_x, updw_y;                    // updw_patternRate (15 × 16)
  int spin_x, spin_y;                    // cmb_patternSpin (72 × 20)
  int flipH_x, flipH_y, flipV_x, flipV_y;
  int rate_min, rate_max, rate_default, rate_fallback;
  int selected;                          // item selected when shown
  const char* flipH_caption;             // "水平にフリップ" ("水平" in the painting effect)
  const char* flipV_caption;
  int rate_max_length = 5;               // characters edit_patternRate takes; 0: no limit
};

class PatternControls {
 public:
  PatternControls(QWidget* parent, const PatternLayout& layout);

  // Fills list_pattern from the texture folder, selects the layout's item (the last one when
  // the list is shorter) and runs list_pattern_Click. Returns false when the list is empty.
  bool Fill();
  bool Empty() const;
  PatternSettings Settings() const;

  void list_pattern_Click();
  void scr_patternWidth_Change();
  void scr_patternHeight_Change();
  void edit_patternRate_Change();

  QListWidget* list_pattern = nullptr;
  QWidget* pnl_pattern = nullptr;
  QLabel* img_pattern = nullptr;
  QScrollBar* scr_patternWidth = nullptr;
  QScrollBar* scr_patternHeight = nullptr;
  QLabel* lbl_patternRate1 = nullptr;
  QLabel* lbl_patternRate2 = nullptr;
  QLineEdit* edit_patternRate = nullptr;
  UpDown* updw_patternRate = nullptr;
  QLabel* lbl_patternSpin1 = nullptr;
  QComboBox* cmb_patternSpin = nullptr;
  QCheckBox* chk_patternFlipH = nullptr;
  QCheckBox* chk_patternFlipP = nullptr;

  std::string PatternPath;  // the texture list_pattern_Click last read

 private:
  QWidget* parent_;
  PatternLayout layout_;
  int changedRow_ = -1;  // the row a press just made current (its click is not a second one)
};

}  // namespace kavrin::ui
