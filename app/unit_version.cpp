#include "app/unit_version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "app/ui/icons.h"

// The live instance: the constructor sets it, and the destructor clears it only while it still
// points here.
Tfrm_version* frm_version = nullptr;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A borderless read-only line in the dialog's face colour, outside the tab order.
void Plain(QLineEdit* w, QWidget* dialog) {
  w->setReadOnly(true);
  w->setFrame(false);
  w->setFocusPolicy(Qt::NoFocus);
  QPalette pal = w->palette();
  // The field's base takes the dialog's button colour, so the field blends into the dialog face
  // instead of showing as a white box.
  pal.setColor(QPalette::Base, dialog->palette().color(QPalette::Button));
  w->setPalette(pal);
}

void Plain(QPlainTextEdit* w, QWidget* dialog) {
  w->setReadOnly(true);
  w->setFrameShape(QFrame::NoFrame);
  w->setFocusPolicy(Qt::NoFocus);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, dialog->palette().color(QPalette::Button));
  w->setPalette(pal);
}

void SetTextColour(QLabel* l, const QColor& c) {
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, c);
  l->setPalette(pal);
}

QFrame* Bevel(QWidget* parent, int y) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(8, y, 304, 2);
  return line;
}

}  // namespace

// Drawn at the application's device pixel ratio, so the 32 by 32 label stays sharp on scaled
// screens.
QPixmap KavrinIcon() { return kavrin::ui::ProgramIcon().pixmap(QSize(32, 32), qApp->devicePixelRatio()); }

Tfrm_version::Tfrm_version(QWidget* owner) : QDialog(owner) {
  frm_version = this;
  frm_Create();
}

Tfrm_version::~Tfrm_version() {
  if (frm_version == this) frm_version = nullptr;
}

void Tfrm_version::frm_Create() {
  setWindowTitle(U("バージョン情報"));
  // With CustomizeWindowHint and only the title hint, the title bar shows no close or other
  // buttons, and the box stays above other windows.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setFixedSize(320, 162);

  img_icon = new QLabel(this);
  img_icon->setObjectName(QStringLiteral("img_icon"));
  img_icon->setPixmap(KavrinIcon());
  img_icon->setGeometry(12, 12, 32, 32);
  edit_title = new QLineEdit(U("Kavrin 3  Version 3.10"), this);
  edit_title->setObjectName(QStringLiteral("edit_title"));
  Plain(edit_title, this);
  edit_title->setGeometry(56, 10, 252, 18);
  edit_copyright = new QLineEdit(U("Copyright (C) The Kavrin Project"), this);
  edit_copyright->setObjectName(QStringLiteral("edit_copyright"));
  Plain(edit_copyright, this);
  edit_copyright->setGeometry(56, 28, 252, 18);
  // A cursor at 0 shows each line from its start if the text is wider than the field.
  edit_title->setCursorPosition(0);
  edit_copyright->setCursorPosition(0);
  memo_text = new QPlainTextEdit(this);
  memo_text->setObjectName(QStringLiteral("memo_text"));
  Plain(memo_text, this);
  // No scroll bars are shown, so any text beyond the field's size is cut off.
  memo_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_text->setGeometry(56, 46, 252, 34);
  Bevel(this, 84);
  lbl_http = new QLabel(this);
  lbl_http->setObjectName(QStringLiteral("lbl_http"));
  lbl_http->setGeometry(16, 90, 292, 16);
  lbl_mail = new QLabel(this);
  lbl_mail->setObjectName(QStringLiteral("lbl_mail"));
  lbl_mail->setGeometry(16, 106, 292, 16);
  for (QLabel* l : {lbl_http, lbl_mail}) {
    // Both labels' events go to this dialog's eventFilter. Their colour is set here so that
    // MouseLeave restores the same colour they started with.
    l->installEventFilter(this);
    SetTextColour(l, palette().color(QPalette::WindowText));
  }
  ShowLinks();
  Bevel(this, 126);
  btn_ok = new QPushButton(QStringLiteral("OK"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setDefault(true);
  btn_ok->setGeometry(122, 132, 76, 25);
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
}

void Tfrm_version::ShowLinks() {
  memo_text->setPlainText(WebAddress.isEmpty() ? U("最新版の公開先は、まだありません。")
                                               : U("最新版は、下記のホームページで公開しています。"));
  lbl_http->setText(U("> ") + (WebAddress.isEmpty() ? U("ホームページはありません") : WebAddress));
  lbl_mail->setText(U("> ") + (MailAddress.isEmpty() ? U("メールアドレスはありません") : MailAddress));
  // A hand cursor appears only for a non-empty address, the same test that gates opening and
  // highlighting.
  lbl_http->setCursor(WebAddress.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  lbl_mail->setCursor(MailAddress.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void Tfrm_version::lbl_http_Click() {
  if (!WebAddress.isEmpty()) QDesktopServices::openUrl(QUrl(WebAddress));
}

void Tfrm_version::lbl_mail_Click() {
  // The mail link opens as a mailto: URL, so the desktop's mail handler starts a new message.
  if (!MailAddress.isEmpty()) QDesktopServices::openUrl(QUrl(U("mailto:") + MailAddress));
}

// Under the pointer a link takes the highlight colour, elsewhere the window text colour; a label
// without an address is no link.
void Tfrm_version::lbl_http_MouseEnter() {
  if (!WebAddress.isEmpty()) SetTextColour(lbl_http, palette().color(QPalette::Highlight));
}
// Leave always restores the text colour, which does no harm to a label that was never highlighted.
void Tfrm_version::lbl_http_MouseLeave() { SetTextColour(lbl_http, palette().color(QPalette::WindowText)); }
void Tfrm_version::lbl_mail_MouseEnter() {
  if (!MailAddress.isEmpty()) SetTextColour(lbl_mail, palette().color(QPalette::Highlight));
}
void Tfrm_version::lbl_mail_MouseLeave() { SetTextColour(lbl_mail, palette().color(QPalette::WindowText)); }

void Tfrm_version::btn_ok_Click() { accept(); }

// Escape, like OK, closes with the result OK.
void Tfrm_version::reject() { accept(); }

bool Tfrm_version::eventFilter(QObject* watched, QEvent* e) {
  // Only the two labels are handled; every other object and event goes straight to the base
  // filter.
  const bool http = watched == lbl_http, mail = watched == lbl_mail;
  if (http || mail) {
    switch (e->type()) {
      case QEvent::MouseButtonRelease:
        http ? lbl_http_Click() : lbl_mail_Click();
        // Returning true consumes the release; Enter and Leave are only observed and still reach
        // the base filter.
        return true;
      case QEvent::Enter:
        http ? lbl_http_MouseEnter() : lbl_mail_MouseEnter();
        break;
      case QEvent::Leave:
        http ? lbl_http_MouseLeave() : lbl_mail_MouseLeave();
        break;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, e);
}
