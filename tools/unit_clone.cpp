/*
 * Dialog that sets the clone brush's horizontal and vertical offset. Each offset is an edit paired
 * with an up-down whose range is minus to plus the image's size. The preview shows DocImage
 * shifted with wrap-around by the current offset, fitted into the view. Dragging across the
 * preview draws a rubber line in XOR, and on release the drag is turned into new offsets. OK
 * stores the offsets in ToolPaintClone and rebuilds the clone source; the constructor lays out
 * fixed geometry and ends with frm_Show.
 */
#include "tools/unit_clone.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "app/color_dialog.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/main_commands.h"
#include "app/unit_main.h"
#include "tools/clone.h"

using kavrin::ui::ClickImage;
using kavrin::ui::UpDown;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// A sunken horizontal rule across the 180-pixel-wide dialog at height y.
QFrame* Bevel(QWidget* parent, int y) {
  auto* b = new QFrame(parent);
  b->setFrameShape(QFrame::HLine);
  b->setFrameShadow(QFrame::Sunken);
  b->setGeometry(0, y, 180, 2);
  return b;
}
}  // namespace

Tfrm_clone::Tfrm_clone(Tfrm_main* owner) : QDialog(owner), m_(*owner) {
  setObjectName(QStringLiteral("frm_clone"));
  setWindowTitle(U("クローン作成"));
  // A title bar without window buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(180, 296);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  img_view = new ClickImage(this);
  img_view->setObjectName(QStringLiteral("img_view"));
  img_view->setGeometry(10, 4, 160, 160);
  img_view->OnMouseDown = [this](int b, int x, int y) {
    // Only button 1 starts a drag; moves and releases are forwarded for any button but act only
    // while a drag is active.
    if (b == 1) img_view_MouseDown(x, y);
  };
  img_view->OnMouseMove = [this](int x, int y) { img_view_MouseMove(x, y); };
  img_view->OnMouseUp = [this](int, int x, int y) { img_view_MouseUp(x, y); };
  Bevel(this, 168);
  auto* w1 = new QLabel(U("横にずらす"), this);
  w1->setGeometry(8, 180, 60, 16);
  const int W = m_.ImageWidth, H = m_.ImageHeight;
  edit_width = new QLineEdit(QStringLiteral("1"), this);
  edit_width->setObjectName(QStringLiteral("edit_width"));
  edit_width->setMaxLength(5);
  edit_width->setGeometry(68, 176, 60, 20);
  // The range is fixed from the image size read once at construction.
  updw_width = new UpDown(edit_width, -W, W, this);
  updw_width->setObjectName(QStringLiteral("updw_width"));
  (new QLabel(U("ピクセル"), this))->setGeometry(132, 180, 48, 16);
  auto* h1 = new QLabel(U("縦にずらす"), this);
  h1->setGeometry(8, 204, 60, 16);
  edit_height = new QLineEdit(QStringLiteral("1"), this);
  edit_height->setObjectName(QStringLiteral("edit_height"));
  edit_height->setMaxLength(5);
  edit_height->setGeometry(68, 200, 60, 20);
  updw_height = new UpDown(edit_height, -H, H, this);
  updw_height->setObjectName(QStringLiteral("updw_height"));
  (new QLabel(U("ピクセル"), this))->setGeometry(132, 204, 48, 16);
  Bevel(this, 224);
  btn_preview = new QPushButton(U("プレビュー"), this);
  btn_preview->setObjectName(QStringLiteral("btn_preview"));
  btn_preview->setGeometry(92, 232, 80, 24);
  Bevel(this, 260);
  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(8, 268, 80, 24);
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(92, 268, 80, 24);
  connect(edit_width, &QLineEdit::textChanged, this, [this] { edit_width_Change(); });
  connect(edit_height, &QLineEdit::textChanged, this, [this] { edit_height_Change(); });
  connect(btn_preview, &QPushButton::clicked, this, [this] { btn_preview_Click(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
  frm_Show();
}

void Tfrm_clone::frm_Show() {
  // Each up-down sits over the right end of its edit (the edit spans 68..128, the up-down
  // 111..126).
  updw_width->setGeometry(111, 178, 15, 16);
  updw_height->setGeometry(111, 202, 15, 16);
  updw_width->SetPosition(m_.ToolPaintClone.Left);
  edit_width->setText(QString::number(m_.ToolPaintClone.Left));
  updw_height->SetPosition(m_.ToolPaintClone.Top);
  edit_height->setText(QString::number(m_.ToolPaintClone.Top));
  // Draws the preview for the stored offset as soon as the dialog opens.
  btn_preview_Click();
}

void Tfrm_clone::btn_preview_Click() {
  const kavrin::Bitmap shifted = kavrin::ShiftWrapped(m_.DocImage, updw_width->Position(), updw_height->Position());
  const kavrin::ClonePreviewBox box = kavrin::ClonePreviewFit(shifted.Width(), shifted.Height());
  preview_ = kavrin::ui::ToQImage(kavrin::ClonePreviewPicture(shifted, box.w, box.h));
  // The view is resized to the fitted box, at least 1 × 1 even for an empty picture.
  img_view->setGeometry(box.left, box.top, std::max(box.w, 1), std::max(box.h, 1));
  img_view->setPixmap(QPixmap::fromImage(preview_));
}

void Tfrm_clone::XorLine(int x0, int y0, int x1, int y1) {
  if (preview_.isNull()) return;
  QPainter g(&preview_);
  // XOR: drawing the same line twice restores the pixels, which is how a move erases the previous
  // rubber line.
  g.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  g.setPen(QPen(Qt::white, 1));
  g.drawLine(x0, y0, x1, y1);
  g.end();
  img_view->setPixmap(QPixmap::fromImage(preview_));
}

void Tfrm_clone::img_view_MouseDown(int x, int y) {
  Dragging = 1;
  DragStartX = DragEndX = x;
  DragStartY = DragEndY = y;
}

void Tfrm_clone::img_view_MouseMove(int x, int y) {
  if (Dragging == 1) {
    // Erases the line to the previous end, then draws one to the new point.
    XorLine(DragStartX, DragStartY, DragEndX, DragEndY);
    XorLine(DragStartX, DragStartY, x, y);
  }
  DragEndX = x;
  DragEndY = y;
}

void Tfrm_clone::img_view_MouseUp(int x, int y) {
  // A release with no drag started by button 1 is ignored.
  if (Dragging != 1) return;
  Dragging = 0;
  // The new offset comes from the current one, the image size and the drag from start to release
  // measured against the view's size.
  const int left =
      kavrin::CloneDragOffset(updw_width->Position(), m_.ImageWidth, DragStartX, x, img_view->width());
  const int top =
      kavrin::CloneDragOffset(updw_height->Position(), m_.ImageHeight, DragStartY, y, img_view->height());
  edit_width->setText(QString::number(left));
  updw_width->SetPosition(left);
  edit_height->setText(QString::number(top));
  updw_height->SetPosition(top);
  // The preview is redrawn for the new offsets, which also clears the rubber line.
  btn_preview_Click();
}

namespace {
// The edit's text read as a number, 0 when it is not one, becomes the up-down's position.
void FollowEdit(const QLineEdit* edit, UpDown* updown) {
  int32_t v = 0;
  if (!kavrin::ParseEditNumber(edit->text().toStdString(), v)) v = 0;
  updown->FollowBuddy(v);
}
}  // namespace

void Tfrm_clone::edit_width_Change() { FollowEdit(edit_width, updw_width); }
void Tfrm_clone::edit_height_Change() { FollowEdit(edit_height, updw_height); }

void Tfrm_clone::btn_ok_Click() {
  // The dialog object lives until the command's exec returns, so the positions are still read
  // after accept().
  accept();
  m_.ToolPaintClone.Left = updw_width->Position();
  m_.ToolPaintClone.Top = updw_height->Position();
  kavrin::BuildCloneSource(m_);
}

void Tfrm_clone::btn_cancel_Click() { reject(); }

namespace kavrin::ui {
void InstallCloneTools() {
  RegisterMainCommand("btn_infoClone_Click", [](Tfrm_main& m) {
    // Modal and on the stack: the dialog is destroyed when exec returns.
    Tfrm_clone d(&m);
    d.exec();
  });
}
}  // namespace kavrin::ui
