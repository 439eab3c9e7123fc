// What the four mask dialogs (blur, hole removal, load, resize) share: their controls' look, the
// edit → up-down rule, and the run that computes a new mask off the ui thread and commits it.
//
//   SetUpMaskDialog(this, "マスクをぼかす", 180, 164);           // caption, client size, font
//   edit_level = MaskEdit(this, "edit_level", "2", 60, 82);       // 43 × 16, at most 5 characters
//   updw_level = MaskUpDown(edit_level, "updw_level", 2, 20, 2);   // tied to the edit
//   ...
//   RunMaskEdit(*frm_main, this, btn_ok, btn_cancel, [=] { return BlurMask(copy, ...); });
//
// RunMaskEdit disables both buttons, runs the job through RunLongOperation (no cancel: the run
// cannot be interrupted; the window keeps repainting), then on the ui thread: DocMask := the
// job's result, RefreshMaskState, RedrawKind rkContent, UndoRequest urPush, CommitAndRedraw,
// ReportProgress(0, 0), and the dialog closes with Accepted. A job that throws leaves DocMask as
// it was, shows "エラーが発生しました !" and closes the dialog (Rejected); when another
// operation holds the runner the buttons come back and nothing changes. Returns true when the
// mask was replaced.
#pragma once

#include <QString>
#include <functional>

#include "base/bitmap.h"

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class Tfrm_main;

namespace kavrin::ui {

class UpDown;

void SetUpMaskDialog(QDialog* d, const char* caption, int width, int height);
QLabel* MaskLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w = 50, bool centred = false);
QLineEdit* MaskEdit(QWidget* parent, const char* name, const char* text, int x, int y);
// Placed at the edit's right edge, 15 × 16; `position` is shown in the edit.
UpDown* MaskUpDown(QLineEdit* edit, const char* name, int min, int max, int position);
QRadioButton* MaskRadio(QWidget* parent, const char* name, const char* caption, int tag, int x, int y, int w = 164);
QCheckBox* MaskCheck(QWidget* parent, const char* name, const char* caption, int x, int y);
// "実行" (default button) and "キャンセル" at the foot of the dialog.
void MaskButtons(QDialog* d, QPushButton*& ok, QPushButton*& cancel, int y);
// The edits' change rule: when the edit is not empty, the up-down's position := its number, or
// `fallback` when the text is no number.
void FollowEdit(QLineEdit* edit, UpDown* updown, int fallback);
// The Tag of a radio button.
int TagOf(const QRadioButton* b);

bool RunMaskEdit(Tfrm_main& m, QDialog* dialog, QPushButton* ok, QPushButton* cancel, const std::function<Bitmap()>& job);

// The warning "エラーが発生しました !" titled "メッセージ", centred on `over`.
void WarnOver(Tfrm_main& m, QWidget* over);

}  // namespace kavrin::ui
