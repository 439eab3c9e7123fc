/*
 * Builds the left bar's tool buttons and their menus from ToolButtons and the tool code table, and
 * routes tool choices into ToolCode and the option bar. BuildToolControls returns early once its
 * buttons exist. It also brings up the option bar, canvas input, tablet filter and the zoom box's
 * Enter handling. ChooseTool runs a tool's preparations and the move tools' mask check, while
 * SetToolWithTitle skips both. InstallToolCommands registers the window commands that reach these
 * functions.
 */
#include "tools/ui/tool_buttons.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "app/ui/icons.h"
#include "app/ui/main_commands.h"
#include "app/unit_main.h"
#include "app/view.h"
#include "tools/tool_codes.h"
#include "tools/tool_hooks.h"
#include "tools/tool_settings.h"
#include "tools/ui/canvas_input.h"
#include "tools/ui/option_bar.h"
#include "tools/ui/tablet.h"

namespace kavrin::ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

void Warn(Tfrm_main& m, const char* text) {
  m.ShowOwnerMessage(U(text), U("メッセージ"), QStringLiteral("mtWarning"));
}

}  // namespace

QPixmap ToolItemPicture(int16_t code) {
  const ToolCodeInfo* row = FindToolCode(code);
  // An unknown code gives a null pixmap.
  if (!row) return {};
  return NamedPixmap(row->icon, 16);
}

void BuildToolControls(Tfrm_main& m) {
  // A button named btn_mainChoice under the bar marks the controls as built, so nothing is added
  // twice.
  if (m.main_barLeft->findChild<QToolButton*>(QStringLiteral("btn_mainChoice"))) return;
  OptionBarOf(m);
  CanvasInputOf(m);
  InstallTablet(m);
  // Enter in the zoom box applies it (the box adds no items of its own).
  m.cmb_viewZoom->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(m.cmb_viewZoom->lineEdit(), &QLineEdit::returnPressed, &m, [&m] { cmb_viewZoom_Click(m); });
  // Reuses the bar's vertical layout if it has one; otherwise creates one.
  auto* col = qobject_cast<QVBoxLayout*>(m.main_barLeft->layout());
  if (!col) {
    col = new QVBoxLayout(m.main_barLeft);
    col->setContentsMargins(2, 2, 2, 2);
    col->setSpacing(1);
  }
  // Buttons and separators are inserted from index 0 in order, so they sit above anything already
  // in the layout.
  int at = 0;
  auto separator = [&] {
    auto* line = new QFrame(m.main_barLeft);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    col->insertWidget(at++, line);
  };
  for (int b = 0; b < ToolButtonCount; ++b) {
    const ToolButtonInfo& info = ToolButtons[static_cast<size_t>(b)];
    auto* button = new QToolButton(m.main_barLeft);
    button->setObjectName(QString::fromLatin1(info.button));
    button->setToolTip(U(info.hint));
    button->setIcon(NamedIcon(info.icon));
    button->setIconSize(QSize(16, 16));
    // 28 × 24, squeezed rather than holding the window's height up.
    button->setFixedWidth(28);
    button->setMinimumHeight(1);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    button->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(button);
    menu->setObjectName(QString::fromLatin1(info.menu));
    std::map<std::string, QMenu*> submenus;
    for (const ToolCodeInfo& row : ToolCodeTable()) {
      // Each button's menu collects, in table order, every row whose button index is b.
      if (row.button != b) continue;
      QMenu* into = menu;
      if (row.submenu) {
        // The map's reference starts out null for a new name, so each submenu name gets exactly
        // one QMenu, shared by all its rows.
        QMenu*& sub = submenus[row.submenu];
        // A submenu's entry shows the picture of its first item, as its neighbours show theirs.
        if (!sub) sub = menu->addMenu(NamedIcon(row.icon), U(row.submenu));
        into = sub;
      }
      QAction* a = into->addAction(NamedIcon(row.icon), U(row.item));
      a->setObjectName(QString::fromStdString(ToolItemName(row)));
      const int16_t code = row.code;
      // The code is captured by value, so each action chooses its own tool.
      QObject::connect(a, &QAction::triggered, &m, [&m, code] { ChooseTool(m, code); });
    }
    // The menu opens at the button's top-right corner, only through the button.
    QObject::connect(button, &QToolButton::clicked, menu,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(button->width(), 0))); });
    col->insertWidget(at++, button, 0, Qt::AlignHCenter);
    // Separators follow the 2nd, 4th and 10th buttons (indices 1, 3 and 9).
    if (b == 1 || b == 3 || b == 9) separator();
  }
}

void SetToolWithTitle(Tfrm_main& m, int16_t code) {
  const ToolCodeInfo* row = FindToolCode(code);
  if (!row) return;
  OptionBar& bar = OptionBarOf(m);
  bar.SetTitle(ToolItemPicture(code), U(row->title));
  m.ToolCode = code;
  bar.ShowToolOptions();
}

void ChooseTool(Tfrm_main& m, int16_t code) {
  const ToolCodeInfo* row = FindToolCode(code);
  if (!row) return;
  OptionBar& bar = OptionBarOf(m);
  // Move tools run no preparations. Without a mask they warn and leave ToolCode unchanged. The
  // selection is lifted while ToolCode still holds a non-move tool, so switching between two move
  // tools does not lift it again.
  if (IsMoveTool(code)) {
    if (m.MaskState == kavrin::mdNoMask) {
      Warn(m, "画像にマスクがかかっていないので、処理できません。");
      return;
    }
    bar.SetTitle(ToolItemPicture(code), U(row->title));
    if (!IsMoveTool(m.ToolCode)) RunToolHook(ToolHook::LiftSelection, m);
    m.ToolCode = code;
    bar.ShowToolOptions();
    return;
  }
  bar.SetTitle(ToolItemPicture(code), U(row->title));
  m.ToolCode = code;
  // Preparations run after ToolCode changes, so they see the new code.
  RunToolPreparations(m, row->preparations);
  bar.ShowToolOptions();
}

void cmb_viewZoom_Click(Tfrm_main& m) {
  // The box is rewritten with the clamped value, so it shows the zoom that was actually applied.
  const int32_t zoom = kavrin::ClampZoom(kavrin::ZoomBoxValue(m.cmb_viewZoom->currentText().toStdString()));
  m.Zoom = static_cast<int16_t>(zoom);
  m.cmb_viewZoom->setEditText(QString::number(zoom));
  m.RedrawKind = kavrin::rkLayout;
  // The redraw is marked as a layout change with no undo request before committing.
  m.UndoRequest = kavrin::urNone;
  m.CommitAndRedraw();
}

void InstallToolCommands() {
  InstallCanvasInput();
  RegisterMainCommand("ResetToolSettings", [](Tfrm_main& m) {
    BuildToolControls(m);
    // Each start-up code becomes ToolCode in turn, so its reset and preparations act on that code.
    // ToolCode ends at the last code in the list.
    for (int16_t code : StartupResetCodes()) {
      m.ToolCode = code;
      RunToolPreparations(m, ResetToolSettings(m, code));
    }
  });
  RegisterMainCommand("ShowToolOptions", [](Tfrm_main& m) {
    BuildToolControls(m);
    const ToolCodeInfo* row = FindToolCode(m.ToolCode);
    if (row) OptionBarOf(m).SetTitle(ToolItemPicture(m.ToolCode), U(row->title));
    OptionBarOf(m).ShowToolOptions();
  });
  RegisterMainCommand("pop_mainChoiceNormal_Click", [](Tfrm_main& m) { ChooseTool(m, 0); });
  RegisterMainCommand("cmb_viewZoom_Click", [](Tfrm_main& m) { cmb_viewZoom_Click(m); });
}

}  // namespace kavrin::ui
