/*
 * Builds the pattern widgets into the caller's parent from a PatternLayout and keeps their
 * handlers. The list shows the texture folder's numbered pictures; a label inside pnl_pattern
 * shows the chosen one at full size, and the two bars pan it by moving that label to negative
 * offsets. Fill repopulates the list with signals blocked, then calls list_pattern_Click itself,
 * so the preview is drawn once. Settings reads the live widgets, so it gives what they show at the
 * moment LoadTexture asks.
 */
#include "effects/ui/pattern_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <exception>

#include "app/color_dialog.h"
#include "files/ini_file.h"
#include "files/numbered_pictures.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/owner_message.h"
#include "effects/ui/load_texture.h"

namespace kavrin::ui {
namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Sets the object name and geometry and returns the same typed pointer, so building and placing a
// widget fit in one expression.
template <typename W>
W* Named(W* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(x, y, width, height);
  return w;
}

}  // namespace

PatternControls::PatternControls(QWidget* parent, const PatternLayout& l) : parent_(parent), layout_(l) {
  pnl_pattern = Named(new QWidget(parent), "pnl_pattern", l.pnl_x, l.pnl_y, l.pnl_w, l.pnl_h);
  img_pattern = Named(new QLabel(pnl_pattern), "img_pattern", 0, 0, 0, 0);
  img_pattern->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scr_patternWidth =
      Named(new QScrollBar(Qt::Horizontal, parent), "scr_patternWidth", l.pnl_x, l.pnl_y + l.pnl_h, l.pnl_w, 16);
  scr_patternHeight =
      Named(new QScrollBar(Qt::Vertical, parent), "scr_patternHeight", l.pnl_x + l.pnl_w, l.pnl_y, 16, l.pnl_h);
  for (QScrollBar* s : {scr_patternWidth, scr_patternHeight}) {
    // Range 0..0 and disabled until a picture larger than the panel is shown.
    s->setRange(0, 0);
    s->setEnabled(false);
  }
  list_pattern = Named(new QListWidget(parent), "list_pattern", l.list_x, l.list_y, l.list_w, l.list_h);
  list_pattern->setSelectionMode(QAbstractItemView::SingleSelection);
  lbl_patternRate1 = Named(new QLabel(U("拡大"), parent), "lbl_patternRate1", l.rate_x - 28, l.rate_y + 3, 26, 14);
  // The edit reaches from rate_x to 2 pixels past the up-down's right edge (updw_x + 15); for
  // example rate_x 100 and updw_x 140 give a width of 57.
  edit_patternRate = Named(new QLineEdit(parent), "edit_patternRate", l.rate_x, l.rate_y, l.updw_x + 15 - l.rate_x + 2, 20);
  if (l.rate_max_length > 0) edit_patternRate->setMaxLength(l.rate_max_length);
  updw_patternRate = new UpDown(edit_patternRate, l.rate_min, l.rate_max, parent);
  Named(updw_patternRate, "updw_patternRate", l.updw_x, l.updw_y, 15, 16);
  updw_patternRate->SetPosition(l.rate_default);
  lbl_patternRate2 = Named(new QLabel(U("%"), parent), "lbl_patternRate2", l.updw_x + 21, l.rate_y + 3, 14, 14);
  lbl_patternSpin1 = Named(new QLabel(U("回転"), parent), "lbl_patternSpin1", l.spin_x - 28, l.spin_y + 3, 26, 14);
  cmb_patternSpin = Named(new QComboBox(parent), "cmb_patternSpin", l.spin_x, l.spin_y, 72, 20);
  cmb_patternSpin->addItems({U("0度"), U("90度"), U("180度"), U("270度")});
  cmb_patternSpin->setCurrentIndex(0);
  chk_patternFlipH = Named(new QCheckBox(U(l.flipH_caption), parent), "chk_patternFlipH", l.flipH_x, l.flipH_y, 104, 16);
  chk_patternFlipP = Named(new QCheckBox(U(l.flipV_caption), parent), "chk_patternFlipP", l.flipV_x, l.flipV_y, 104, 16);

  // A press that makes an item current runs the handler once; a click on the current item again.
  QObject::connect(list_pattern, &QListWidget::currentRowChanged, parent, [this](int row) {
    if (row < 0) return;
    // Remembers that this press already ran the handler, so the itemClicked that follows for the
    // same row is swallowed once.
    changedRow_ = row;
    list_pattern_Click();
  });
  QObject::connect(list_pattern, &QListWidget::itemClicked, parent, [this](QListWidgetItem* item) {
    if (list_pattern->row(item) == changedRow_) {
      changedRow_ = -1;
      return;
    }
    // A click on a row that was already current reruns the handler and reads the file again.
    list_pattern_Click();
  });
  QObject::connect(scr_patternWidth, &QScrollBar::valueChanged, parent, [this] { scr_patternWidth_Change(); });
  QObject::connect(scr_patternHeight, &QScrollBar::valueChanged, parent, [this] { scr_patternHeight_Change(); });
  QObject::connect(edit_patternRate, &QLineEdit::textChanged, parent, [this] { edit_patternRate_Change(); });
}

bool PatternControls::Fill() {
  {
    // Blocked so clear and addItem do not fire currentRowChanged and load pictures while the list
    // is half filled.
    const QSignalBlocker block(list_pattern);
    list_pattern->clear();
    for (const std::string& name : NumberedPictureList(TextureFolder(), "tex"))
      list_pattern->addItem(QString::fromStdString(name));
  }
  if (Empty()) return false;
  {
    const QSignalBlocker block(list_pattern);
    // Clamping keeps the row within 0..count-1: selected 7 with 3 items picks row 2, and a
    // negative value picks row 0. Signals are blocked, so the handler runs exactly once, below,
    // and changedRow_ stays as it was.
    list_pattern->setCurrentRow(std::clamp(layout_.selected, 0, list_pattern->count() - 1));
  }
  list_pattern_Click();
  return true;
}

bool PatternControls::Empty() const { return list_pattern->count() == 0; }

PatternSettings PatternControls::Settings() const {
  PatternSettings s;
  const QListWidgetItem* item = list_pattern->currentItem();
  // With no current item the file name is empty.
  s.file = item ? item->text().toStdString() : std::string();
  s.rate = updw_patternRate->Position();
  s.spin = cmb_patternSpin->currentIndex();
  s.flipH = chk_patternFlipH->isChecked();
  s.flipV = chk_patternFlipP->isChecked();
  return s;
}

void PatternControls::list_pattern_Click() {
  img_pattern->move(0, 0);
  const QListWidgetItem* item = list_pattern->currentItem();
  if (!item) return;
  // PatternPath is updated before the read, so it names the chosen file even when reading it
  // fails.
  PatternPath = JoinPath(TextureFolder(), item->text().toStdString());
  Bitmap picture;
  try {
    picture = ReadNumberedPicture(PatternPath);
  } catch (const std::exception&) {
    ShowOwnerMessage(parent_->window(), U("エラーが発生しました !"), U("メッセージ"), QStringLiteral("mtWarning"));
    return;
  }
  // Blocked so setValue(0) does not move the label through the change handlers. over is the
  // picture side minus the panel side: a 300-wide picture in a 200-wide panel gives range 0..100.
  // An equal or smaller picture only disables the bar and leaves its old range.
  auto setBar = [](QScrollBar* bar, int over) {
    const QSignalBlocker block(bar);
    if (over > 0) {
      bar->setEnabled(true);
      bar->setRange(0, over);
      bar->setValue(0);
    } else {
      bar->setEnabled(false);
    }
  };
  setBar(scr_patternWidth, picture.Width() - pnl_pattern->width());
  setBar(scr_patternHeight, picture.Height() - pnl_pattern->height());
  // An empty picture clears the label and shrinks it to 0 × 0, so no earlier pixmap stays visible.
  if (picture.Empty()) {
    img_pattern->clear();
    img_pattern->resize(0, 0);
  } else {
    img_pattern->setPixmap(QPixmap::fromImage(ToQImage(picture)));
    img_pattern->resize(picture.Width(), picture.Height());
  }
}

// A bar value of 40 puts the label's left edge at -40, so the panel shows the picture from column
// 40 onward.
void PatternControls::scr_patternWidth_Change() { img_pattern->move(-scr_patternWidth->value(), img_pattern->y()); }

void PatternControls::scr_patternHeight_Change() { img_pattern->move(img_pattern->x(), -scr_patternHeight->value()); }

void PatternControls::edit_patternRate_Change() {
  int32_t v = 0;
  // Text that ParseEditNumber rejects sets rate_fallback, not the previous rate.
  if (!ParseEditNumber(edit_patternRate->text().toStdString(), v)) v = layout_.rate_fallback;
  updw_patternRate->SetPosition(v);
}

}  // namespace kavrin::ui
