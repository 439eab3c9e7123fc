/*
 * Builds the shared controls of the mask dialogs at fixed positions and runs their common commit
 * step. The factory helpers create each widget as a child of the given parent, set its object name
 * and geometry, and return it. Radio buttons carry a Tag property that TagOf reads back.
 * FollowEdit keeps an up-down in step with its edit, and RunMaskEdit wraps the long job, writes
 * its result into DocMask and closes the dialog as Accepted or Rejected.
 */
#include "mask/ui/mask_dialog_parts.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <exception>

#include "app/color_dialog.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"

namespace kavrin::ui {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

void SetUpMaskDialog(QDialog* d, const char* caption, int width, int height) {
  d->setWindowTitle(U(caption));
  // CustomizeWindowHint with only the title and close hints leaves the dialog without minimise or
  // maximise buttons.
  d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont f = d->font();
  f.setPixelSize(12);
  d->setFont(f);
  d->setFixedSize(width, height);
}

QLabel* MaskLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w, bool centred) {
  auto* l = new QLabel(U(caption), parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, 16);
  if (centred) l->setAlignment(Qt::AlignCenter);
  return l;
}

QLineEdit* MaskEdit(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* e = new QLineEdit(U(text), parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaxLength(5);
  e->setGeometry(x, y, 43, 16);
  return e;
}

// The up-down is a sibling of the edit, not its child, so edit->x() and edit->y() are in its own
// parent's coordinates; for an edit at x 60 it lands at x 103.
UpDown* MaskUpDown(QLineEdit* edit, const char* name, int min, int max, int position) {
  auto* u = new UpDown(edit, min, max, edit->parentWidget());
  u->setObjectName(QString::fromLatin1(name));
  u->setGeometry(edit->x() + edit->width(), edit->y(), 15, 16);
  u->SetPosition(position);
  return u;
}

QRadioButton* MaskRadio(QWidget* parent, const char* name, const char* caption, int tag, int x, int y, int w) {
  auto* b = new QRadioButton(U(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setProperty("Tag", tag);
  b->setGeometry(x, y, w, 18);
  return b;
}

QCheckBox* MaskCheck(QWidget* parent, const char* name, const char* caption, int x, int y) {
  auto* c = new QCheckBox(U(caption), parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setGeometry(x, y, 170, 18);
  return c;
}

void MaskButtons(QDialog* d, QPushButton*& ok, QPushButton*& cancel, int y) {
  ok = new QPushButton(U("実行"), d);
  ok->setObjectName(QStringLiteral("btn_ok"));
  ok->setDefault(true);
  ok->setGeometry(8, y, 78, 26);
  cancel = new QPushButton(U("キャンセル"), d);
  cancel->setObjectName(QStringLiteral("btn_cancel"));
  cancel->setGeometry(94, y, 78, 26);
}

void FollowEdit(QLineEdit* edit, UpDown* updown, int fallback) {
  const QString text = edit->text();
  // An empty edit leaves the position alone, so clearing the text while typing does not snap the
  // value to fallback.
  if (text.isEmpty()) return;
  int32_t v = 0;
  updown->SetPosition(ParseEditNumber(text.toStdString(), v) ? v : fallback);
}

int TagOf(const QRadioButton* b) { return b->property("Tag").toInt(); }

void WarnOver(Tfrm_main& m, QWidget* over) {
  // With no widget given, the warning is centred on the main window instead.
  const QRect r = over ? over->frameGeometry() : m.frameGeometry();
  m.ShowOwnerMessage(U("エラーが発生しました !"), U("メッセージ"), r, QStringLiteral("mtWarning"));
}

bool RunMaskEdit(Tfrm_main& m, QDialog* dialog, QPushButton* ok, QPushButton* cancel, const std::function<Bitmap()>& job) {
  ok->setEnabled(false);
  cancel->setEnabled(false);
  // result is moved into DocMask only after the job has finished, so a throw leaves the current
  // mask untouched.
  Bitmap result;
  bool ran = false;
  try {
    ran = m.RunLongOperation([&] { result = job(); });
  } catch (const std::exception&) {
    m.ReportProgress(0, 0);
    WarnOver(m, dialog);
    dialog->reject();
    return false;
  }
  if (!ran) {  // another operation holds the runner
    ok->setEnabled(true);
    cancel->setEnabled(true);
    return false;
  }
  // The mask is replaced before RefreshMaskState, the redraw kind and the undo request are set, so
  // CommitAndRedraw works on the new mask with one pushed undo step.
  m.DocMask = std::move(result);
  m.RefreshMaskState();
  m.RedrawKind = rkContent;
  m.UndoRequest = urPush;
  m.CommitAndRedraw();
  m.ReportProgress(0, 0);
  dialog->accept();
  return true;
}

}  // namespace kavrin::ui
