// The about box "バージョン情報": the program's icon, name and version, the copyright line, where
// the newest version is published, and two links (the web page and a new mail to the maker) that
// open with the desktop's default handler. The program has no web page and no mail address yet:
// the labels say so, show no hand cursor and open nothing.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tfrm_version : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_version(QWidget* owner);
  ~Tfrm_version() override;

  // The maker's web page and mail address ("" where there is none); ShowLinks writes the note and
  // the two labels from them.
  QString WebAddress;
  QString MailAddress;
  void ShowLinks();

  void lbl_http_Click();
  void lbl_http_MouseEnter();
  void lbl_http_MouseLeave();
  void lbl_mail_Click();
  void lbl_mail_MouseEnter();
  void lbl_mail_MouseLeave();
  void btn_ok_Click();
  void reject() override;

  QLabel* img_icon = nullptr;
  QLineEdit* edit_title = nullptr;
  QLineEdit* edit_copyright = nullptr;
  QPlainTextEdit* memo_text = nullptr;
  QLabel* lbl_http = nullptr;
  QLabel* lbl_mail = nullptr;
  QPushButton* btn_ok = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void frm_Create();
};

extern Tfrm_version* frm_version;

// The program's 32 × 32 icon, drawn for the application's scale.
QPixmap KavrinIcon();
