/*
 * Builds every option-bar control once, hidden, then per tool shows only those the layout names,
 * fills them from the tool's stored values and writes each user change back. ShowToolOptions hides
 * all, places the groups, sets focus, applies ranges and positions, enables the rough field and
 * redraws. Applying a position can rewrite an edit's text, which runs edit_infoInt_Change through
 * textChanged. The stored layout_ is the state the handlers share: they look up field and list
 * keys in the layout of the last ShowToolOptions call. The settings menu chooses a file, loads or
 * saves through the tool-file functions, and rebuilds the bar after a load or reset.
 */
#include "tools/ui/option_bar.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>

#include "app/color_dialog.h"
#include "app/ui/file_dialog.h"
#include "app/ui/icons.h"
#include "files/ini_file.h"
#include "app/unit_main.h"
#include "tools/tool_files.h"
#include "tools/tool_hooks.h"
#include "tools/tool_settings.h"

namespace kavrin::ui {

namespace {

// Two overloads convert UTF-8 C strings and std::string to QString.
QString U(const char* s) { return QString::fromUtf8(s); }
QString U(const std::string& s) { return QString::fromStdString(s); }

const char* const kNoSettings = "読み込む、または保存できる設定がありません。";

// Splits the list text at each comma, so "a,b" gives two items; empty text gives a single empty
// item.
QStringList Items(OptionList list) {
  return U(std::string(OptionListText(list))).split(QLatin1Char(','));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

WrapUpDown::WrapUpDown(QLineEdit* buddy, QWidget* parent) : QWidget(parent), buddy_(buddy) {
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  // Holding an arrow keeps emitting clicked, so the value keeps stepping.
  up_->setAutoRepeat(true);
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  down_->setAutoRepeat(true);
  for (QToolButton* b : {up_, down_}) {
    // The arrows never take focus, so keyboard focus stays in the edit.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(6, 4));
  }
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  // Matches the 15 × 16 that ShowToolOptions gives it.
  resize(15, 16);
}

void WrapUpDown::SetRange(int min, int max) {
  // The stored position is not re-clamped here; the new range applies from the next SetPosition.
  min_ = min;
  max_ = max;
}

void WrapUpDown::SetPosition(int v) {
  // Clamps into the range; e.g. with 1..50, 80 becomes 50 and -3 becomes 1.
  position_ = v < min_ ? min_ : (v > max_ ? max_ : v);
  const QString text = QString::number(position_);
  // Setting the text only on a real change keeps textChanged, and with it the field's change
  // handler, from firing again for the same number.
  if (buddy_ && buddy_->text() != text) buddy_->setText(text);
}

void WrapUpDown::Step(int delta) {
  // Widened to 64 bits so stepping past INT_MAX cannot overflow.
  const int64_t v = int64_t{position_} + delta;
  // Wraps to the opposite end rather than by remainder; e.g. in 0..100, 100 + 1 gives 0 and 0 - 1
  // gives 100.
  SetPosition(v > max_ ? min_ : (v < min_ ? max_ : static_cast<int>(v)));
}

void WrapUpDown::resizeEvent(QResizeEvent*) {
  // Odd heights give the extra row to the lower arrow: height 17 yields 8 and 9.
  const int h = height() / 2;
  up_->setGeometry(0, 0, width(), h);
  down_->setGeometry(0, h, width(), height() - h);
}

// ---------------------------------------------------------------------------------------------

OptionBar::OptionBar(Tfrm_main& m, QWidget* parent) : QWidget(parent), m_(m) {
  setObjectName(QStringLiteral("bar_info1"));
  setFixedHeight(38);
  setMinimumWidth(120);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Sets the object name and returns the widget so each call can be cast and stored in one line.
  auto name = [](QWidget* w, const char* n) {
    w->setObjectName(QString::fromLatin1(n));
    return w;
  };

  // Title: a grey strip with the icon at the left and the name in white.
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("bvl_infoText"));
  frame->setGeometry(0, 0, 120, 18);
  // The selector on the object name keeps the grey background off the child labels, which only get
  // white text.
  frame->setStyleSheet(QStringLiteral("QFrame#bvl_infoText { background: rgb(128, 128, 128); } QLabel { color: white; }"));
  img_infoIcon = static_cast<QLabel*>(name(new QLabel(frame), "img_infoIcon"));
  img_infoIcon->setGeometry(1, 1, 16, 16);
  lbl_infoText = static_cast<QLabel*>(name(new QLabel(frame), "lbl_infoText"));
  lbl_infoText->setGeometry(18, 0, 100, 18);
  lbl_infoText->setAlignment(Qt::AlignCenter);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("pnl_infoSetup"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setGeometry(16, 18, 104, 18);
  btn_infoSetup = static_cast<QToolButton*>(name(new QToolButton(panel), "btn_infoSetup"));
  btn_infoSetup->setText(U("設定"));
  btn_infoSetup->setAutoRaise(true);
  btn_infoSetup->setGeometry(2, 2, 100, 14);
  pop_infoSetup = new QMenu(this);
  pop_infoSetup->setObjectName(QStringLiteral("pop_infoSetup"));
  // Each menu action calls the given member function of this bar when triggered.
  auto item = [this](const char* n, const char* caption, const char* icon, void (OptionBar::*fn)()) {
    QAction* a = pop_infoSetup->addAction(NamedIcon(icon), U(caption));
    a->setObjectName(QString::fromLatin1(n));
    connect(a, &QAction::triggered, this, [this, fn] { (this->*fn)(); });
  };
  item("pop_infoSetupOpen", "読み込む(&O)", "document-open", &OptionBar::pop_infoSetupOpen_Click);
  item("pop_infoSetupSave", "保存(&S)", "document-save", &OptionBar::pop_infoSetupSave_Click);
  pop_infoSetup->addSeparator();
  item("pop_infoSetupFormat", "初期化(&F)", "document-revert", &OptionBar::pop_infoSetupFormat_Click);
  connect(btn_infoSetup, &QToolButton::clicked, this,
          [this] { pop_infoSetup->popup(btn_infoSetup->mapToGlobal(QPoint(0, btn_infoSetup->height()))); });

  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k + 1);
    lbl_infoInt[k] = static_cast<QLabel*>(name(new QLabel(this), ("lbl_infoInt" + n).c_str()));
    lbl_infoInt[k]->setAlignment(Qt::AlignCenter);
    edit_infoInt[k] = static_cast<QLineEdit*>(name(new QLineEdit(this), ("edit_infoInt" + n).c_str()));
    edit_infoInt[k]->setFocusPolicy(Qt::ClickFocus);
    updw_infoInt[k] = static_cast<WrapUpDown*>(name(new WrapUpDown(edit_infoInt[k], this), ("updw_infoInt" + n).c_str()));
    // Fires for text set from code too, including SetPosition's rewrite, so stored values follow
    // whatever is shown.
    connect(edit_infoInt[k], &QLineEdit::textChanged, this, [this, k] { edit_infoInt_Change(k); });
  }
  lbl_infoState = static_cast<QLabel*>(name(new QLabel(U("方法"), this), "lbl_infoState"));
  lbl_infoMixup = static_cast<QLabel*>(name(new QLabel(U("混合方法"), this), "lbl_infoMixup"));
  cmb_infoState = static_cast<QComboBox*>(name(new QComboBox(this), "cmb_infoState"));
  cmb_infoMixup = static_cast<QComboBox*>(name(new QComboBox(this), "cmb_infoMixup"));
  for (QComboBox* c : {cmb_infoState, cmb_infoMixup}) c->setFocusPolicy(Qt::ClickFocus);
  // activated is emitted only on a user choice, never by setCurrentIndex, so filling the lists
  // from code writes nothing back.
  connect(cmb_infoState, &QComboBox::activated, this, [this] { cmb_infoState_Change(); });
  connect(cmb_infoMixup, &QComboBox::activated, this, [this] { cmb_infoMixup_Change(); });

  img_infoPen = static_cast<QLabel*>(name(new QLabel(this), "img_infoPen"));
  lbl_infoPen = static_cast<QLabel*>(name(new QLabel(this), "lbl_infoPen"));
  img_infoTab1 = static_cast<QLabel*>(name(new QLabel(this), "img_infoTab1"));
  img_infoTab2 = static_cast<QLabel*>(name(new QLabel(this), "img_infoTab2"));
  img_infoPattern = static_cast<QLabel*>(name(new QLabel(this), "img_infoPattern"));
  lbl_infoPattern = static_cast<QLabel*>(name(new QLabel(this), "lbl_infoPattern"));
  auto button = [&](const char* n, const char* caption, const char* hook) {
    auto* b = static_cast<QPushButton*>(name(new QPushButton(U(caption), this), n));
    b->setFocusPolicy(Qt::NoFocus);
    // Buttons with no hook name get no connection here; the decide button is wired separately
    // below.
    if (hook) connect(b, &QPushButton::clicked, this, [this, hook] { m_.RunHook(hook); });
    return b;
  };
  btn_infoPen = button("btn_infoPen", "ペン先", "btn_infoPen_Click");
  btn_infoPattern = button("btn_infoPattern", "模様", "btn_infoPattern_Click");
  btn_infoClone = button("btn_infoClone", "クローン作成", "btn_infoClone_Click");
  btn_infoString = button("btn_infoString", "文字設定", "btn_infoString_Click");
  btn_infoVariety = button("btn_infoVariety", "変形", "btn_infoVariety_Click");
  btn_infoDecide = button("btn_infoDecide", "確定", nullptr);
  connect(btn_infoDecide, &QPushButton::clicked, this, [this] { RunToolHook(ToolHook::LiftSelection, m_); });
  // Nothing shows until ShowToolOptions places it.
  HideAll();
}

void OptionBar::SetTitle(const QPixmap& icon, const QString& title) {
  img_infoIcon->setPixmap(icon);
  lbl_infoText->setText(title);
  // repaint draws now rather than waiting for the event loop.
  img_infoIcon->repaint();
  lbl_infoText->repaint();
}

// Reverses everything HideAll did to the widget.
void OptionBar::Place(QWidget* w, int x, int y, int width, int height) {
  w->setGeometry(x, y, width, height);
  w->setEnabled(true);
  w->show();
}

void OptionBar::HideAll() {
  QWidget* all[] = {lbl_infoState, cmb_infoState, lbl_infoMixup, cmb_infoMixup, img_infoPen, lbl_infoPen,
                    btn_infoPen, img_infoTab1, img_infoTab2, img_infoPattern, lbl_infoPattern, btn_infoPattern,
                    btn_infoClone, btn_infoString, btn_infoVariety, btn_infoDecide};
  for (QWidget* w : all) {
    w->setEnabled(false);
    // Disabled, hidden and moved off to the left so a hidden control can neither be seen nor take
    // input.
    w->move(-200, 0);
    w->hide();
  }
  for (int k = 0; k < 4; ++k)
    for (QWidget* w : {static_cast<QWidget*>(lbl_infoInt[k]), static_cast<QWidget*>(edit_infoInt[k]),
                       static_cast<QWidget*>(updw_infoInt[k])}) {
      w->setEnabled(false);
      w->move(-200, 0);
      w->hide();
    }
}

void OptionBar::ShowToolOptions() {
  // Clears the previous tool's controls before the new layout places its own.
  HideAll();
  // Kept in layout_ because the change handlers read their keys from it.
  layout_ = LayOutOptionBar(m_.ToolCode);
  // Groups by the layout rule, captions and list items.
  for (const OptionGroup& g : layout_.groups) {
    switch (g.kind) {
      case OptionGroupKind::Field: {
        // Group numbers are 1-based; k indexes the four field controls.
        const int k = g.number - 1;
        lbl_infoInt[k]->setText(U(layout_.fields[k].caption));
        Place(lbl_infoInt[k], g.x, 1, g.width, 12);
        Place(edit_infoInt[k], g.x, 14, g.width - 2, 20);
        // Puts the up-down inside the edit's right end; e.g. x 100 and width 60 give an edit
        // ending at 158 and an up-down spanning 143..158, raised above the edit.
        Place(updw_infoInt[k], g.x + g.width - 17, 16, 15, 16);
        updw_infoInt[k]->raise();
        break;
      }
      case OptionGroupKind::StateList:
        Place(lbl_infoState, g.x, 1, g.width, 12);
        Place(cmb_infoState, g.x, 14, g.width, 20);
        // Cleared first so items from the previous tool don't accumulate.
        cmb_infoState->clear();
        cmb_infoState->addItems(Items(layout_.state.items));
        break;
      case OptionGroupKind::MixList:
        Place(lbl_infoMixup, g.x, 1, g.width, 12);
        Place(cmb_infoMixup, g.x, 14, g.width, 20);
        cmb_infoMixup->clear();
        cmb_infoMixup->addItems(Items(layout_.mix.items));
        break;
      case OptionGroupKind::PenGroup:
        Place(lbl_infoPen, g.x, 23, 60, 12);
        Place(img_infoPen, g.x + 20, 1, 20, 20);
        Place(btn_infoPen, g.x + 64, 14, 60, 20);
        break;
      case OptionGroupKind::Markers:
        Place(img_infoTab1, g.x + 72, 2, 16, 10);
        Place(img_infoTab2, g.x + 100, 2, 16, 10);
        break;
      case OptionGroupKind::PatternGroup:
        Place(lbl_infoPattern, g.x, 23, 60, 12);
        Place(img_infoPattern, g.x + 20, 1, 20, 20);
        Place(btn_infoPattern, g.x + 64, 14, 60, 20);
        break;
      case OptionGroupKind::Variety: Place(btn_infoVariety, g.x, 14, g.width, 20); break;
      case OptionGroupKind::Decide: Place(btn_infoDecide, g.x, 14, g.width, 20); break;
      case OptionGroupKind::Clone: Place(btn_infoClone, g.x, 14, g.width, 20); break;
      case OptionGroupKind::String: Place(btn_infoString, g.x, 14, g.width, 20); break;
    }
  }
  // The method list gets focus when the layout asks for it, otherwise the first field's up-down if
  // that field exists.
  if (layout_.focusStateList)
    cmb_infoState->setFocus();
  else if (layout_.fields[0].key)
    updw_infoInt[0]->setFocus();
  // Values: each field's range, then its position (which runs the field's change handler when the
  // number shown changes); each list's item by the stored index.
  for (int k = 0; k < 4; ++k) {
    const OptionField& f = layout_.fields[k];
    if (!f.key) continue;
    // The range is set before the position so clamping uses this tool's limits, not the previous
    // tool's.
    updw_infoInt[k]->SetRange(f.lo, f.hi);
    // Every key the layout names must be found by FindToolKey, since the result is dereferenced.
    updw_infoInt[k]->SetPosition(FieldValue(m_, *FindToolKey(f.key)));
  }
  // Selecting from code doesn't emit activated, so the stored index isn't written back here.
  if (layout_.state.key) cmb_infoState->setCurrentIndex(FieldValue(m_, *FindToolKey(layout_.state.key)));
  if (layout_.mix.key) cmb_infoMixup->setCurrentIndex(FieldValue(m_, *FindToolKey(layout_.mix.key)));
  // Runs after the method list has its index, because that index decides whether the rough field
  // is enabled.
  EnableRough();
  update();
  // Redraws the content with no undo step.
  m_.RedrawKind = kavrin::rkContent;
  m_.UndoRequest = kavrin::urNone;
  m_.CommitAndRedraw();
}

void OptionBar::EnableRough() {
  // roughField is 1-based; 0 means this tool has no rough field.
  if (layout_.roughField == 0) return;
  const int k = layout_.roughField - 1;
  // The rough field is enabled whenever any method other than the first is chosen.
  const bool on = cmb_infoState->currentIndex() != 0;
  for (QWidget* w : {static_cast<QWidget*>(lbl_infoInt[k]), static_cast<QWidget*>(edit_infoInt[k]),
                     static_cast<QWidget*>(updw_infoInt[k])})
    w->setEnabled(on);
}

void OptionBar::AfterFloatingChange() {
  // Only the move tools have a floating piece to recomposite; the move offsets are reset to the
  // origin first.
  if (!IsMoveTool(m_.ToolCode)) return;
  m_.FloatMoveFrom = kavrin::TPoint{0, 0};
  m_.FloatMoveTo = kavrin::TPoint{0, 0};
  RunToolHook(ToolHook::CompositeFloating, m_);
}

void OptionBar::edit_infoInt_Change(int k) {
  // With no document the field is ignored and nothing is stored.
  if (m_.DocImage.Empty()) return;
  WrapUpDown* ud = updw_infoInt[k];
  int32_t typed = 0;
  // Text that doesn't parse, such as an empty edit, counts as the minimum.
  if (!kavrin::ParseEditNumber(edit_infoInt[k]->text().toStdString(), typed)) typed = ud->Min();
  const int clamped = typed < ud->Min() ? ud->Min() : (typed > ud->Max() ? ud->Max() : typed);
  // When the text differs from the clamped number (e.g. "150" with maximum 100, or "007"),
  // SetPosition rewrites it, and the resulting textChanged re-enters this handler, which stores
  // the value; returning avoids storing it twice.
  if (edit_infoInt[k]->text() != QString::number(clamped)) {
    ud->SetPosition(clamped);  // shows the clamped number; its change stores it
    return;
  }
  // The text already matches, so this only updates the up-down's position without another signal.
  ud->SetPosition(clamped);
  const OptionField& f = layout_.fields[k];
  if (!f.key) return;
  SetFieldValue(m_, *FindToolKey(f.key), clamped);
  if (k == 0) AfterFloatingChange();  // the floating piece's transparency
}

void OptionBar::cmb_infoState_Change() {
  if (m_.DocImage.Empty() || !layout_.state.key) return;
  const int index = cmb_infoState->currentIndex();
  const ToolField& f = *FindToolKey(layout_.state.key);
  if (IsMoveTool(m_.ToolCode)) {
    // For move tools an unchanged index stops here, so the move hooks run only on a real change.
    if (index == FieldValue(m_, f)) return;
    SetFieldValue(m_, f, index);
    RunToolHook(ToolHook::ApplyMoveState, m_);
    AfterFloatingChange();
    return;
  }
  // Other tools just store the index and update the rough field's enabling.
  SetFieldValue(m_, f, index);
  EnableRough();
}

void OptionBar::cmb_infoMixup_Change() {
  if (m_.DocImage.Empty() || !layout_.mix.key) return;
  SetFieldValue(m_, *FindToolKey(layout_.mix.key), cmb_infoMixup->currentIndex());
  // Does nothing unless a move tool is active.
  AfterFloatingChange();
}

// ---- The settings-file menu -------------------------------------------------------------------

std::string OptionBar::ChooseFile(bool save) {
  // The current ToolCode must be in the tool table, since the row is dereferenced.
  const ToolCodeInfo* row = FindToolCode(m_.ToolCode);
  const std::string folder = JoinPath(ConfigDir(), "set");
  std::error_code ec;
  // Creates the settings folder under the config directory; the error_code form reports failure
  // instead of throwing, and the dialog opens either way.
  std::filesystem::create_directories(folder, ec);
  QFileDialog dlg(&m_, save ? U("保存") : U("読み込む"), U(folder));
  dlg.setObjectName(save ? QStringLiteral("save_set") : QStringLiteral("open_set"));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::AnyFile);
  // Saving over an existing file asks no confirmation.
  if (save) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  // The tool's extension is added to a name typed without one.
  dlg.setDefaultSuffix(U(row->extension));
  dlg.setNameFilter(U(std::string(row->group) + " - 設定ファイル (*." + row->extension + ")"));
  FitFileDialog(dlg);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  // Converts the chosen name to the local file-name encoding; a cancelled dialog gives an empty
  // path.
  return QFile::encodeName(dlg.selectedFiles().first()).toStdString();
}

void OptionBar::pop_infoSetupOpen_Click() {
  if (!HasToolSettings(m_.ToolCode)) {
    m_.ShowOwnerMessage(U(kNoSettings), U("警告"), QStringLiteral("mtWarning"));
    return;
  }
  const std::string path = ChooseFile(false);
  // Only an existing regular file is loaded.
  if (path.empty() || !QFileInfo(QFile::decodeName(path.c_str())).isFile()) return;
  LoadSettingsFile(path);
}

void OptionBar::pop_infoSetupSave_Click() {
  if (!HasToolSettings(m_.ToolCode)) {
    m_.ShowOwnerMessage(U(kNoSettings), U("警告"), QStringLiteral("mtWarning"));
    return;
  }
  const std::string path = ChooseFile(true);
  if (!path.empty()) SaveSettingsFile(path);
}

void OptionBar::pop_infoSetupFormat_Click() {
  // Resetting yields preparation steps, which run before the bar is rebuilt from the reset values.
  RunToolPreparations(m_, ResetToolSettings(m_, m_.ToolCode));
  ShowToolOptions();
}

void OptionBar::LoadSettingsFile(const std::string& path) {
  const ToolFileResult r = LoadToolSettings(m_, m_.ToolCode, path);
  // On failure the message is shown and the bar is left as it was.
  if (!r.ok) {
    m_.ShowOwnerMessage(U(r.message), U("警告"), QStringLiteral("mtWarning"));
    return;
  }
  RunToolPreparations(m_, r.steps);
  ShowToolOptions();
}

void OptionBar::SaveSettingsFile(const std::string& path) {
  const ToolFileResult r = SaveToolSettings(m_, m_.ToolCode, path);
  if (!r.ok) m_.ShowOwnerMessage(U(r.message), U("警告"), QStringLiteral("mtWarning"));
}

OptionBar& OptionBarOf(Tfrm_main& m) {
  // findChild searches all descendants of bar_info; a bar is created and added to the tool bar
  // only when none is found.
  if (auto* bar = m.bar_info->findChild<OptionBar*>()) return *bar;
  auto* bar = new OptionBar(m, m.bar_info);
  m.bar_info->addWidget(bar);
  return *bar;
}

}  // namespace kavrin::ui
