#include "tools/ui/tool_buttons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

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

// A glyph tile: a character on a tinted square, the tint by tool family.
QPixmap Glyph(const QString& text, int family, int size) {
  static const QColor tints[] = {QColor(220, 220, 220), QColor(200, 220, 255), QColor(255, 210, 210),
                                 QColor(230, 210, 255), QColor(255, 235, 190), QColor(210, 245, 210),
                                 QColor(200, 240, 240), QColor(255, 220, 240), QColor(240, 240, 200),
                                 QColor(225, 225, 240)};
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor tint = tints[family % 10];
  p.setPen(tint.darker(170));
  p.setBrush(tint);
  p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
  QFont f = QApplication::font();
  f.setPixelSize(size * 3 / 4);
  p.setFont(f);
  p.setPen(QColor(20, 20, 20));
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
  return pm;
}

void Warn(Tfrm_main& m, const char* text) {
  m.ShowOwnerMessage(U(text), U("メッセージ"), QStringLiteral("mtWarning"));
}

}  // namespace

QPixmap ToolItemPicture(int16_t code) {
  const ToolCodeInfo* row = FindToolCode(code);
  if (!row) return {};
  return Glyph(U(row->title).left(1), row->button, 16);
}

void BuildToolControls(Tfrm_main& m) {
  if (m.main_barLeft->findChild<QToolButton*>(QStringLiteral("btn_mainChoice"))) return;
  OptionBarOf(m);
  CanvasInputOf(m);
  InstallTablet(m);
  // Enter in the zoom box applies it (the box adds no items of its own).
  m.cmb_viewZoom->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(m.cmb_viewZoom->lineEdit(), &QLineEdit::returnPressed, &m, [&m] { cmb_viewZoom_Click(m); });
  auto* col = qobject_cast<QVBoxLayout*>(m.main_barLeft->layout());
  if (!col) {
    col = new QVBoxLayout(m.main_barLeft);
    col->setContentsMargins(2, 2, 2, 2);
    col->setSpacing(1);
  }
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
    button->setIcon(QIcon(Glyph(U(info.glyph), b, 16)));
    // 28 × 24, squeezed rather than holding the window's height up.
    button->setFixedWidth(28);
    button->setMinimumHeight(1);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    button->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(button);
    menu->setObjectName(QString::fromLatin1(info.menu));
    std::map<std::string, QMenu*> submenus;
    for (const ToolCodeInfo& row : ToolCodeTable()) {
      if (row.button != b) continue;
      QMenu* into = menu;
      if (row.submenu) {
        QMenu*& sub = submenus[row.submenu];
        if (!sub) sub = menu->addMenu(U(row.submenu));
        into = sub;
      }
      QAction* a = into->addAction(QIcon(ToolItemPicture(row.code)), U(row.item));
      a->setObjectName(QString::fromStdString(ToolItemName(row)));
      const int16_t code = row.code;
      QObject::connect(a, &QAction::triggered, &m, [&m, code] { ChooseTool(m, code); });
    }
    // The menu opens at the button's top-right corner, only through the button.
    QObject::connect(button, &QToolButton::clicked, menu,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(button->width(), 0))); });
    col->insertWidget(at++, button, 0, Qt::AlignHCenter);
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
  RunToolPreparations(m, row->preparations);
  bar.ShowToolOptions();
}

void cmb_viewZoom_Click(Tfrm_main& m) {
  const int32_t zoom = kavrin::ClampZoom(kavrin::ZoomBoxValue(m.cmb_viewZoom->currentText().toStdString()));
  m.Zoom = static_cast<int16_t>(zoom);
  m.cmb_viewZoom->setEditText(QString::number(zoom));
  m.RedrawKind = kavrin::rkLayout;
  m.UndoRequest = kavrin::urNone;
  m.CommitAndRedraw();
}

void InstallToolCommands() {
  InstallCanvasInput();
  RegisterMainCommand("ResetToolSettings", [](Tfrm_main& m) {
    BuildToolControls(m);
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
