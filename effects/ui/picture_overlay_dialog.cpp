/*
 * Builds and runs the picture-overlay dialogs: a list of numbered pictures from a data folder with
 * a fitted preview of the chosen one, fill controls (colour swatch or pattern), a transparency
 * row, and size and offset rows for the dialogs that want them. The constructor builds every
 * control and then registers the pattern controls under the layout's caller key. OnShow refills
 * the list, loads row 0 and only then calls the subclass hook OnPictureShow. Every change of
 * picture goes through list_frame_Click, which keeps the previous picture when a read fails and
 * allows runs only while a picture is loaded. Previews build a thumbnail-sized pattern and time it
 * into PatternMs, which ShowTiming adds to the run time; applies use the main form's PatternImage.
 */
#include "effects/ui/picture_overlay_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <chrono>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "app/color_dialog.h"
#include "files/ini_file.h"
#include "files/numbered_pictures.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/owner_message.h"
#include "app/unit_color.h"
#include "app/unit_main.h"
#include "effects/ui/load_texture.h"
#include "geometry/bilinear.h"

namespace {

// Captions are UTF-8 source literals, so they go through this; object names are ASCII and use
// Latin-1 instead.
QString U(const char* s) { return QString::fromUtf8(s); }

// Names and places a fresh widget and hands it back, so creating, naming and positioning fit in
// one expression.
template <typename W>
W* Named(W* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(x, y, width, height);
  return w;
}

// A label 14 pixels high at (x, y), 100 wide unless w says otherwise.
QLabel* Label(QWidget* parent, const char* name, const char* caption, int x, int y, int w = 100) {
  return Named(new QLabel(U(caption), parent), name, x, y, w, 14);
}

// For example, folder "edge" gives DataDir()/bmp/edge.
std::string FolderOf(const char* folder) {
  return (std::filesystem::path(kavrin::DataDir()) / "bmp" / folder).string();
}

}  // namespace

// Everything is laid out from the up-down's top-left corner. For updw (387, 426): the caption is
// at x 294 (46 wide, right-aligned), the edit at x 344 (60 wide), the up-down at 387 (15 wide) and
// the unit at 408. The four object names are lbl_<name>1, edit_<name>, updw_<name> and
// lbl_<name>2.
SpinRow MakeSpinRow(QWidget* parent, const char* name, const char* caption, const char* unit, QPoint updw, int min,
                    int max, int position) {
  SpinRow r;
  const std::string n(name);
  // The edit starts 43 pixels left of the up-down, so its 60-pixel width ends 17 pixels past
  // updw.x, which is beneath the up-down created after it.
  const int editX = updw.x() + 17 - 60;
  r.caption = Label(parent, ("lbl_" + n + "1").c_str(), caption, editX - 50, updw.y() + 3, 46);
  r.caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  r.edit = Named(new QLineEdit(parent), ("edit_" + n).c_str(), editX, updw.y() - 2, 60, 20);
  r.edit->setMaxLength(5);
  // The up-down is built with the edit and the min..max range; its own name and geometry are set
  // on the next line, and its start position after that.
  r.updw = new kavrin::ui::UpDown(r.edit, min, max, parent);
  Named(r.updw, ("updw_" + n).c_str(), updw.x(), updw.y(), 15, 16);
  r.updw->SetPosition(position);
  r.unit = Label(parent, ("lbl_" + n + "2").c_str(), unit, updw.x() + 21, updw.y() + 3, 48);
  return r;
}

void SetRowEnabled(const SpinRow& r, bool on) {
  for (QWidget* w : {static_cast<QWidget*>(r.caption), static_cast<QWidget*>(r.edit), static_cast<QWidget*>(r.updw),
                     static_cast<QWidget*>(r.unit)})
    w->setEnabled(on);
}

int32_t EditValue(const QLineEdit* e, int32_t fallback) {
  int32_t v = 0;
  return kavrin::ParseEditNumber(e->text().toStdString(), v) ? v : fallback;
}

// The check boxes sit at y 428 and 452, with their two rows beside each. The rows are created
// enabled, disabled together once all four exist, and wired up last.
void TSizeOffsetOverlayDialog::BuildSizeOffsetRows(QSize sizeMax, QSize size) {
  const Tfrm_main& m = *frm_main;
  const int w = m.ImageWidth, h = m.ImageHeight;
  chk_setSize = new QCheckBox(QString::fromUtf8("サイズの修正"), this);
  chk_setSize->setObjectName(QStringLiteral("chk_setSize"));
  chk_setSize->setGeometry(220, 428, 100, 16);
  setSizeWidth = MakeSpinRow(this, "setSizeWidth", "幅", "ピクセル", QPoint(387, 426), 1, sizeMax.width(), size.width());
  setSizeHeight =
      MakeSpinRow(this, "setSizeHeight", "高さ", "ピクセル", QPoint(539, 426), 1, sizeMax.height(), size.height());
  chk_setOffset = new QCheckBox(QString::fromUtf8("オフセット"), this);
  chk_setOffset->setObjectName(QStringLiteral("chk_setOffset"));
  chk_setOffset->setGeometry(220, 452, 100, 16);
  // For example, a 640-pixel-wide document gives X a range of −639..639, starting at 0.
  setOffsetX = MakeSpinRow(this, "setOffsetX", "X", "ピクセル", QPoint(387, 450), 1 - w, w - 1, 0);
  setOffsetY = MakeSpinRow(this, "setOffsetY", "Y", "ピクセル", QPoint(539, 450), 1 - h, h - 1, 0);
  for (const SpinRow* r : {&setSizeWidth, &setSizeHeight, &setOffsetX, &setOffsetY}) SetRowEnabled(*r, false);
  // These use clicked, so a setChecked from code does not run the handlers; only a user toggle
  // does.
  connect(chk_setSize, &QCheckBox::clicked, this, [this] { chk_setSize_Click(); });
  connect(chk_setOffset, &QCheckBox::clicked, this, [this] { chk_setOffset_Click(); });
  // textChanged fires for typed text and for text set from code alike, and each edit passes its
  // parsed value (or its fallback) to its own up-down.
  connect(setSizeWidth.edit, &QLineEdit::textChanged, this, [this] { edit_setSizeWidth_Change(); });
  connect(setSizeHeight.edit, &QLineEdit::textChanged, this, [this] { edit_setSizeHeight_Change(); });
  connect(setOffsetX.edit, &QLineEdit::textChanged, this, [this] { edit_setOffsetX_Change(); });
  connect(setOffsetY.edit, &QLineEdit::textChanged, this, [this] { edit_setOffsetY_Change(); });
}

// Ticking only enables the two size rows. Unticking also moves both up-downs back to the
// subclass's SizeReset, so a size typed earlier does not survive.
void TSizeOffsetOverlayDialog::chk_setSize_Click() {
  const bool on = chk_setSize->isChecked();
  SetRowEnabled(setSizeWidth, on);
  SetRowEnabled(setSizeHeight, on);
  if (!on) {
    const QSize reset = SizeReset();
    setSizeWidth.updw->SetPosition(reset.width());
    setSizeHeight.updw->SetPosition(reset.height());
  }
}

// Unlike the size rows, unticking keeps whatever offset was last set.
void TSizeOffsetOverlayDialog::chk_setOffset_Click() {
  const bool on = chk_setOffset->isChecked();
  SetRowEnabled(setOffsetX, on);
  SetRowEnabled(setOffsetY, on);
}

void TSizeOffsetOverlayDialog::edit_setSizeWidth_Change() {
  setSizeWidth.updw->SetPosition(EditValue(setSizeWidth.edit, frm_main->ImageWidth));
}
void TSizeOffsetOverlayDialog::edit_setSizeHeight_Change() {
  setSizeHeight.updw->SetPosition(EditValue(setSizeHeight.edit, frm_main->ImageHeight));
}
void TSizeOffsetOverlayDialog::edit_setOffsetX_Change() {
  setOffsetX.updw->SetPosition(EditValue(setOffsetX.edit, 0));
}
void TSizeOffsetOverlayDialog::edit_setOffsetY_Change() {
  setOffsetY.updw->SetPosition(EditValue(setOffsetY.edit, 0));
}

// The frame dialog is given a thumbnail preview and the layout's settings rectangle.
TPictureOverlayDialog::TPictureOverlayDialog(QWidget* owner, const char* caption, const OverlayLayout& layout)
    : TEffectFrameDialog(owner, caption, EffectFrameLayout{PreviewStyle::Thumbnail, layout.settings, 0, "scr_set"}),
      overlay_(layout) {
  BuildOverlayControls();
  // This follows BuildOverlayControls so that `pattern` already exists by the time the callback
  // can read its settings. patternReg_ owns the registration for the dialog's lifetime.
  patternReg_ = std::make_unique<kavrin::ui::PatternControlsRegistration>(
      std::initializer_list<std::string>{overlay_.caller_key}, [this] { return pattern->Settings(); });
}

TPictureOverlayDialog::~TPictureOverlayDialog() = default;

// With auto-default off, a button that takes focus does not become the dialog's default button for
// Enter.
QPushButton* TPictureOverlayDialog::MakeButton(const char* name, const QString& caption, int x, int y, int w, int h) {
  auto* b = Named(new QPushButton(caption, this), name, x, y, w, h);
  b->setAutoDefault(false);
  return b;
}

// Each position comes from the OverlayLayout. The frame group is built first, then the display
// group with the fill and pattern controls, then the transparency row; the signal connections come
// last, once every widget they name exists.
void TPictureOverlayDialog::BuildOverlayControls() {
  const OverlayLayout& l = overlay_;
  // The settings group takes the frame's settings bevel; these dialogs have no slider panel.
  lbl_set->setText(U("各種設定"));
  lbl_set->resize(100, lbl_set->height());
  pnl_set0->hide();

  const QRect& fp = l.frame_panel;
  lbl_frame = Label(this, "lbl_frame", l.frame_caption, 212, 8);
  // The bevel ends 8 pixels above lbl_disp; with disp_top 200 it is 168 high and ends at y 192.
  bvl_frame = Named(new QFrame(this), "bvl_frame", 212, 24, 400, l.disp_top - 32);
  bvl_frame->setFrameShape(QFrame::Panel);
  bvl_frame->setFrameShadow(QFrame::Sunken);
  pnl_frame = Named(new QWidget(this), "pnl_frame", fp.x(), fp.y(), fp.width(), fp.height());
  // Zero-sized until ShowPicturePreview gives it the fitted picture's rectangle.
  img_frame = Named(new QLabel(pnl_frame), "img_frame", 0, 0, 0, 0);
  img_frame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  list_frame = Named(new QListWidget(this), "list_frame", l.frame_list.x(), l.frame_list.y(), l.frame_list.width(),
                     l.frame_list.height());
  list_frame->setSelectionMode(QAbstractItemView::SingleSelection);

  lbl_disp = Label(this, "lbl_disp", l.disp_caption, 212, l.disp_top);
  // The bevel runs from disp_top + 16 to 24 pixels above the settings group; with disp_top 200 and
  // settings.y 400 it spans y 216..376.
  bvl_disp = Named(new QFrame(this), "bvl_disp", 212, l.disp_top + 16, 400, l.settings.y() - l.disp_top - 40);
  bvl_disp->setFrameShape(QFrame::Panel);
  bvl_disp->setFrameShadow(QFrame::Sunken);
  pnl_fill = Named(new QWidget(this), "pnl_fill", 220, l.fill_top, 240, 20);
  rdo_color = Named(new QRadioButton(U("べた塗り"), pnl_fill), "rdo_color", 0, 2, 76, 16);
  rdo_pattern = Named(new QRadioButton(U("模様"), pnl_fill), "rdo_pattern", 80, 2, 56, 16);
  // Solid colour is the starting choice; OnShow's UpdateFillControls then enables the matching
  // controls.
  rdo_color->setChecked(true);
  lbl_color = Label(this, "lbl_color", "指定色", 468, l.fill_top + 3, 40);
  shp_color = Named(new kavrin::ui::ColorSwatch(this), "shp_color", 512, l.fill_top, 48, 20);
  btn_color = MakeButton("btn_color", U("..."), 564, l.fill_top - 1, 40, 22);
  btn_color->setToolTip(U("色設定"));
  pattern = std::make_unique<kavrin::ui::PatternControls>(this, l.pattern);
  chk_patternTurn = Named(new QCheckBox(U("反転"), this), "chk_patternTurn", l.turn.x(), l.turn.y(), 80, 16);
  for (QCheckBox* c : {pattern->chk_patternFlipH, pattern->chk_patternFlipP}) c->resize(104, 16);

  // A 0..100 % row starting at 0; its four widgets are copied into members so the handlers and the
  // subclasses can reach them.
  const SpinRow trans = MakeSpinRow(this, "setTrans", "透明度", "%", l.trans, 0, 100, 0);
  lbl_setTrans1 = trans.caption;
  edit_setTrans = trans.edit;
  updw_setTrans = trans.updw;
  lbl_setTrans2 = trans.unit;

  // A press that makes an item current runs the handler once; a click on the current item again.
  connect(list_frame, &QListWidget::currentRowChanged, this, [this](int row) {
    // -1 comes when the list is cleared or emptied, and there is nothing to load then.
    if (row < 0) return;
    changedRow_ = row;
    list_frame_Click();
  });
  connect(list_frame, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // Trace: pressing row 3 while row 1 is current fires currentRowChanged(3), which sets
    // changedRow_ to 3 and loads the picture. The itemClicked from the same press matches row 3,
    // resets changedRow_ to -1 and returns. A later click on row 3 finds -1 and loads the picture
    // again.
    if (list_frame->row(item) == changedRow_) {
      changedRow_ = -1;
      return;
    }
    list_frame_Click();
  });
  connect(rdo_color, &QRadioButton::clicked, this, [this] { rdo_color_Click(); });
  connect(rdo_pattern, &QRadioButton::clicked, this, [this] { rdo_pattern_Click(); });
  connect(btn_color, &QPushButton::clicked, this, [this] { btn_color_Click(); });
  // Clicks on the swatch are caught in eventFilter rather than through a signal.
  shp_color->installEventFilter(this);
  connect(edit_setTrans, &QLineEdit::textChanged, this, [this] { edit_setTrans_Change(); });
}

// A mouse release on the swatch is consumed and goes to btn_color_Click, which does nothing while
// the colour fill is off. Every other event goes on to the frame dialog's filter.
bool TPictureOverlayDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == shp_color && e->type() == QEvent::MouseButtonRelease) {
    shp_color_MouseUp();
    return true;
  }
  return TEffectFrameDialog::eventFilter(watched, e);
}

// List signals are blocked while the list is refilled and row 0 is selected, so list_frame_Click
// runs exactly once, explicitly, after the old picture is dropped. The pattern list, the subclass
// hook, the swatch, the fill controls and the buttons follow, in that order.
void TPictureOverlayDialog::OnShow() {
  // The picture list, item 0 chosen and loaded.
  {
    const QSignalBlocker block(list_frame);
    list_frame->clear();
    // Lines 12 pixels high, as in the filter lists: the marks dialog's short list holds eight names.
    for (const std::string& name : kavrin::NumberedPictureList(FolderOf(overlay_.folder), overlay_.prefix))
      (new QListWidgetItem(QString::fromStdString(name), list_frame))->setSizeHint(QSize(0, 12));
  }
  // With the picture cleared and loadedRow_ at -1, a failed first read leaves nothing from an
  // earlier showing and no row to fall back to, which lets SetRunButtons warn.
  Picture.Clear();
  loadedRow_ = -1;
  if (list_frame->count() > 0) {
    const QSignalBlocker block(list_frame);
    list_frame->setCurrentRow(0);
  }
  // This runs even for an empty list; currentRow is then -1 and the picture stays cleared.
  list_frame_Click();
  // The textures.
  pattern->Fill();
  pattern->cmb_patternSpin->setCurrentIndex(0);
  OnPictureShow();
  ShowSwatch();
  UpdateFillControls();
  SetRunButtons();
}

void TPictureOverlayDialog::list_frame_Click() {
  img_frame->move(0, 0);
  const int row = list_frame->currentRow();
  // With no current row or an empty list, both the picture and its path are cleared.
  if (row < 0 || list_frame->count() == 0) {
    Picture.Clear();
    PicturePath.clear();
  } else {
    const std::string path =
        (std::filesystem::path(FolderOf(overlay_.folder)) / list_frame->item(row)->text().toStdString()).string();
    try {
      kavrin::Bitmap read = kavrin::ReadNumberedPicture(path);
      // An empty bitmap counts as a failed read and takes the same path as an exception.
      if (read.Empty()) throw std::runtime_error("empty picture");
      // Picture, PicturePath and loadedRow_ change only after a good read, so on failure all three
      // still describe the earlier picture.
      Picture = std::move(read);
      PicturePath = path;
      loadedRow_ = row;
    } catch (const std::exception&) {
      // The picture loaded before stays; the list shows it again.
      kavrin::ui::ShowOwnerMessage(this, U("エラーが発生しました !"), U("メッセージ"), QStringLiteral("mtWarning"));
      // The earlier row is reselected with signals blocked, so this does not re-enter the handler.
      // With loadedRow_ at -1 the failed row stays selected and Picture stays empty.
      if (loadedRow_ >= 0 && loadedRow_ < list_frame->count()) {
        const QSignalBlocker block(list_frame);
        list_frame->setCurrentRow(loadedRow_);
      }
    }
  }
  // The preview and buttons refresh on every path. OnPictureLoaded also runs after a failure that
  // kept the earlier picture, since PictureUsable is then still true.
  ShowPicturePreview();
  if (PictureUsable()) OnPictureLoaded();
  SetRunButtons();
}

// FitKeepingProportions supplies the size and offset inside pnl_frame. The picture is resampled to
// exactly that size and img_frame takes that rectangle, so the label shows the pixmap one to one.
void TPictureOverlayDialog::ShowPicturePreview() {
  if (Picture.Empty()) {
    img_frame->clear();
    img_frame->resize(0, 0);
    return;
  }
  const kavrin::FittedSize f =
      kavrin::FitKeepingProportions(Picture.Width(), Picture.Height(), pnl_frame->width(), pnl_frame->height());
  const kavrin::Bitmap fitted = kavrin::ResampleBilinear(Picture, f.w, f.h);
  img_frame->setGeometry(f.left, f.top, f.w, f.h);
  img_frame->setPixmap(QPixmap::fromImage(kavrin::ui::ToQImage(fitted)));
}

// 実行 and プレビュー need a picture and no run in progress. The no-picture warning appears at most once
// per dialog object, only while the dialog is visible, and only if no row has ever loaded. After a
// row has loaded, read failures are reported by list_frame_Click instead.
void TPictureOverlayDialog::SetRunButtons() {
  const bool ok = PictureUsable() && !Running();
  btn_view->setEnabled(ok);
  btn_ok->setEnabled(ok);
  if (!PictureUsable() && isVisible() && !warnedEmpty_ && loadedRow_ < 0) {
    warnedEmpty_ = true;
    kavrin::ui::ShowOwnerMessage(this, U("使用できる画像がありません。"), U("メッセージ"), QStringLiteral("mtWarning"));
  }
}

void TPictureOverlayDialog::AfterRun() { SetRunButtons(); }

void TPictureOverlayDialog::ShowTiming(std::chrono::microseconds engine) {
  const int aw = img_viewAfter->width(), ah = img_viewAfter->height();
  // Nothing is shown after a cancelled run or when the after view has no pixmap or no area to
  // scale by.
  if (frm_main->EffectCancel != 0 || img_viewAfter->pixmap().isNull() || aw < 1 || ah < 1) return;
  const int32_t ms = kavrin::PreviewMilliseconds(engine);
  // ElapsedMs keeps the engine time alone; the displayed time and the estimate both add PatternMs.
  ElapsedMs = ms;
  const int64_t estimate =
      kavrin::WholeImageEstimateMs(ms, frm_main->ImageWidth, frm_main->ImageHeight, aw, ah, PatternMs);
  const auto texts = kavrin::TimingTexts(ms + PatternMs, estimate);
  kavrin::ui::SetFittedText(lbl_viewGet1, QString::fromStdString(texts.first));
  kavrin::ui::SetFittedText(lbl_viewGet2, QString::fromStdString(texts.second));
}

void TPictureOverlayDialog::RequirePicture() const {
  if (!PictureUsable()) throw std::runtime_error("no picture");
}

// frm_main is tested first, so the close still reaches the base when there is no main form.
void TPictureOverlayDialog::done(int r) {
  if (frm_main) frm_main->EffectCallerKey = "";
  TEffectFrameDialog::done(r);
}

// The two radios are read separately, so when a third fill choice is checked instead, both the
// colour group and the pattern group here are disabled.
void TPictureOverlayDialog::UpdateFillControls() {
  const bool colour = rdo_color->isChecked();
  const bool pat = rdo_pattern->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lbl_color), static_cast<QWidget*>(shp_color),
                     static_cast<QWidget*>(btn_color)})
    w->setEnabled(colour);
  const kavrin::ui::PatternControls& p = *pattern;
  for (QWidget* w : {static_cast<QWidget*>(p.lbl_patternRate1), static_cast<QWidget*>(p.lbl_patternRate2),
                     static_cast<QWidget*>(p.lbl_patternSpin1), p.pnl_pattern, static_cast<QWidget*>(p.img_pattern),
                     static_cast<QWidget*>(p.scr_patternHeight), static_cast<QWidget*>(p.scr_patternWidth),
                     static_cast<QWidget*>(p.list_pattern), static_cast<QWidget*>(p.edit_patternRate),
                     static_cast<QWidget*>(p.updw_patternRate), static_cast<QWidget*>(p.cmb_patternSpin),
                     static_cast<QWidget*>(p.chk_patternFlipH), static_cast<QWidget*>(p.chk_patternFlipP),
                     static_cast<QWidget*>(chk_patternTurn)})
    w->setEnabled(pat);
}

void TPictureOverlayDialog::ShowSwatch() {
  const kavrin::TColorSlot& c = ColorSlot();
  // Only the low byte of each channel is used; for example, R 300 shows as 44.
  shp_color->SetColor(QColor(c.R & 255, c.G & 255, c.B & 255));
}

void TPictureOverlayDialog::btn_color_Click() {
  // Returning while the colour fill is off also makes the swatch inert, since the swatch comes
  // through here.
  if (!btn_color->isEnabled()) return;
  // Tells Tfrm_color which dialog's colour slot to edit; the colour dialog runs modally on the
  // stack and is destroyed on return.
  frm_main->ColorTargetKey = overlay_.caller_key;
  Tfrm_color d(this);
  d.exec();
}

void TPictureOverlayDialog::edit_setTrans_Change() {
  const QString text = edit_setTrans->text();
  // An empty edit is left alone, so clearing the box to retype does not snap it to 0; any other
  // non-number sets 0.
  if (text.isEmpty()) return;
  int32_t v = 0;
  if (!kavrin::ParseEditNumber(text.toStdString(), v)) v = 0;
  updw_setTrans->SetPosition(v);
}

kavrin::PictureFill TPictureOverlayDialog::FillFromControls() {
  kavrin::PictureFill f;
  f.mode = MixMode();
  f.trans = updw_setTrans->Position();
  // pattern is true only for rdo_pattern, so any other checked choice counts as no pattern.
  f.pattern = rdo_pattern->isChecked();
  f.turn = chk_patternTurn->isChecked();
  f.use_mask = UseMask();
  const kavrin::TColorSlot& c = ColorSlot();
  // The colour is cut to one byte per channel, as in ShowSwatch.
  f.color[0] = static_cast<uint8_t>(c.R & 255);
  f.color[1] = static_cast<uint8_t>(c.G & 255);
  f.color[2] = static_cast<uint8_t>(c.B & 255);
  return f;
}

// Times LoadTexture and the scaling together with steady_clock. The pattern is built into
// previewPattern_, leaving the main form's PatternImage untouched, then fitted into ThumbImage's
// size. The result is returned as a shared const copy that a job can keep alive.
std::shared_ptr<const kavrin::Bitmap> TPictureOverlayDialog::PreviewPattern() {
  const auto start = std::chrono::steady_clock::now();
  kavrin::ui::LoadTexture(previewPattern_);
  const kavrin::FittedSize f = kavrin::FitKeepingProportions(previewPattern_.Width(), previewPattern_.Height(),
                                                             ThumbImage.Width(), ThumbImage.Height());
  auto scaled = std::make_shared<const kavrin::Bitmap>(kavrin::ResampleBilinear(previewPattern_, f.w, f.h));
  // Truncated to whole milliseconds; for example, 2.9 ms is stored as 2.
  PatternMs = static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  return scaled;
}

// After LoadTexture() the main form's PatternImage is returned by reference and unscaled.
const kavrin::Bitmap& TPictureOverlayDialog::DocumentPattern() {
  kavrin::ui::LoadTexture();
  return frm_main->PatternImage;
}
