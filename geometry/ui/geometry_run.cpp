/*
 * Implements the shared geometry dialog base. The constructor fixes the window flags, size and
 * font. The first showEvent runs the subclass's FirstShow and then centres the window. reject and
 * closeEvent are gated by busy_, which RunGeometryEdit raises around the worker run.
 * RunGeometryEdit swaps the result into the document and commits only when the job ran, did not
 * throw and returned a non-empty image. The Label, Edit, Spin and Button builders parent each
 * control to the dialog, so Qt deletes them along with it.
 */
#include "geometry/ui/geometry_run.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <exception>

#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"

namespace kavrin::ui {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

GeometryDialog::GeometryDialog(Tfrm_main* owner, const char* objectName, const char* caption, int width, int height,
                               bool closeBox)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                         (closeBox ? Qt::WindowCloseButtonHint : Qt::WindowType(0))),
      main_(owner) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(U(caption));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setFixedSize(width, height);
}

void GeometryDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // shown_ limits FirstShow to the first show; later shows only pass through QDialog::showEvent.
  if (shown_) return;
  shown_ = true;
  FirstShow();
  // Centring happens after FirstShow and uses frame sizes. An owner frame at left 100 and 800
  // wide, with a 200-wide dialog frame, gives x = 100 + (800 − 200) / 2 = 400.
  if (QWidget* owner = parentWidget()) {  // centred on the main window
    const QRect r = owner->frameGeometry();
    move(r.left() + (r.width() - frameGeometry().width()) / 2, r.top() + (r.height() - frameGeometry().height()) / 2);
  }
}

void GeometryDialog::reject() {
  if (!busy_) QDialog::reject();
}

void GeometryDialog::closeEvent(QCloseEvent* e) {
  if (busy_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

bool GeometryDialog::RunGeometryEdit(QPushButton* ok, QPushButton* cancel, const std::function<PicturePair()>& job) {
  Tfrm_main& m = *main_;
  // An empty document returns at once, before the buttons are disabled or busy_ is set.
  if (m.DocImage.Empty()) return false;
  ok->setEnabled(false);
  cancel->setEnabled(false);
  busy_ = true;
  PicturePair result;
  bool ran = false;
  bool failed = false;
  try {
    // An exception from the job or from RunLongOperation is caught here and leaves result as it
    // was constructed, so the document is not replaced.
    ran = m.RunLongOperation([&] { result = job(); }, this);
  } catch (const std::exception&) {
    failed = true;
  }
  // busy_ is cleared before either branch, so Esc and the close box work again whether or not the
  // edit was committed.
  busy_ = false;
  // A run that did not start, threw, or gave an empty image re-enables both buttons; only the
  // thrown case shows the message.
  if (!ran || failed || result.image.Empty()) {
    m.ReportProgress(0, 0);
    ok->setEnabled(true);
    cancel->setEnabled(true);
    if (failed) m.ShowOwnerMessage(U("エラーが発生しました !"), U("メッセージ"), QStringLiteral("mtWarning"));
    return false;
  }
  m.DocImage = std::move(result.image);
  m.DocMask = std::move(result.mask);
  m.UpdateImageSize(1, 0, 0);
  m.RefreshMaskState();
  m.RedrawKind = rkLayout;
  m.UndoRequest = urPush;
  m.CommitAndRedraw();
  m.ReportProgress(0, 0);
  return true;
}

QLabel* GeometryDialog::Label(const char* name, const char* text, int x, int y, int w, int h) {
  auto* l = new QLabel(U(text), this);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, h);
  return l;
}

QLineEdit* GeometryDialog::Edit(const char* name, const char* text, int maxLength, int x, int y, int w) {
  auto* e = new QLineEdit(U(text), this);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaxLength(maxLength);
  e->setGeometry(x, y, w, 20);
  return e;
}

UpDown* GeometryDialog::Spin(const char* name, QLineEdit* buddy, int min, int max) {
  auto* u = new UpDown(buddy, min, max, this);
  u->setObjectName(QString::fromLatin1(name));
  const QRect r = buddy->geometry();
  // QRect::right() is left + width − 1, so a 64-wide edit at x 54 puts the 15-wide arrows at x
  // 102, ending at 116 inside the edit.
  u->setGeometry(r.right() - 15, r.top() + 2, 15, 16);  // over the right end of the edit
  u->raise();
  return u;
}

QPushButton* GeometryDialog::Button(const char* name, const char* text, int x, int y, int w, int h) {
  auto* b = new QPushButton(U(text), this);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(x, y, w, h);
  return b;
}

void MakeWrapping(UpDown* updw) {
  // The clicked handlers delivered to updw are removed first, so each click runs only the wrapping
  // step. With 0..359, up at 359 gives 0 and down at 0 gives 359.
  QObject::disconnect(updw->UpButton(), &QToolButton::clicked, updw, nullptr);
  QObject::disconnect(updw->DownButton(), &QToolButton::clicked, updw, nullptr);
  QObject::connect(updw->UpButton(), &QToolButton::clicked, updw, [updw] {
    const int p = updw->Position();
    updw->SetPosition(p >= updw->Max() ? updw->Min() : p + 1);
  });
  QObject::connect(updw->DownButton(), &QToolButton::clicked, updw, [updw] {
    const int p = updw->Position();
    updw->SetPosition(p <= updw->Min() ? updw->Max() : p - 1);
  });
}

}  // namespace kavrin::ui
