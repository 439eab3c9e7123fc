#include "catalogue/unit_effLook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <limits>

#include "base/pixel.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/dialog_show.h"
#include "app/ui/list_box.h"
#include "app/ui/name_bar.h"
#include "app/ui/owner_message.h"
#include "app/unit_main.h"
#include "catalogue/catalogue_data.h"
#include "catalogue/effect_apply.h"
#include "catalogue/slider_layout.h"
#include "catalogue/thumbnail.h"

Tfrm_effLook* frm_effLook = nullptr;

namespace {
std::function<void(int)>& MixThumbnailRebuild() {
  static std::function<void(int)> f;
  return f;
}
}  // namespace

void SetMixThumbnailRebuild(std::function<void(int which)> rebuild) { MixThumbnailRebuild() = std::move(rebuild); }

namespace {

QString U(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// Form geometry.
constexpr int kFormWidth = 620;
constexpr int kFormHeight = 520;
constexpr int kBevelInset = 4;
constexpr int kViewBox = kavrin::ThumbnailBox;
constexpr int kListItemHeight = 14;  // a 12-pixel Japanese face needs 14 pixels of line
constexpr int kSliderLabelHeight = 14;

QImage ToQImage(const kavrin::Bitmap& b) {
  if (b.Empty()) return {};
  QImage img(b.Width(), b.Height(), QImage::Format_BGR888);
  for (int32_t y = 0; y < b.Height(); ++y) std::memcpy(img.scanLine(y), b.ScanLine(y), b.Stride());
  return img;
}

// The small arrows between the lists (right or down).
QPixmap ArrowPicture(bool down) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(64, 64, 64));
  QPolygon shape;
  if (down)
    shape << QPoint(5, 1) << QPoint(10, 1) << QPoint(10, 8) << QPoint(14, 8) << QPoint(7, 15) << QPoint(1, 8)
          << QPoint(5, 8);
  else
    shape << QPoint(1, 5) << QPoint(8, 5) << QPoint(8, 1) << QPoint(15, 7) << QPoint(8, 14) << QPoint(8, 10)
          << QPoint(1, 10);
  p.drawPolygon(shape);
  return pm;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = -1,
                  int h = 14) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  if (w < 0) w = l->sizeHint().width();
  l->setGeometry(x, y, w, h);
  return l;
}

QFrame* MakeBevel(QWidget* parent, const char* name, int x, int y, int w, int h, QFrame::Shape shape) {
  auto* f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  f->setFrameShape(shape);
  f->setFrameShadow(QFrame::Sunken);
  f->setGeometry(x, y, w, h);
  return f;
}

QListWidget* MakeList(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, h);
  l->setUniformItemSizes(true);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  return l;
}

}  // namespace

// =============================================================================================
// Construction

Tfrm_effLook::Tfrm_effLook(QWidget* owner) : QDialog(owner) {
  frm_effLook = this;
  setWindowTitle(U("フィルタ - 一覧"));
  // A caption bar without a close box; stays on top of the program.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setFixedSize(kFormWidth, kFormHeight);
  frm_Create();
  BuildControls();
}

Tfrm_effLook::~Tfrm_effLook() {
  if (frm_effLook == this) frm_effLook = nullptr;
}

void Tfrm_effLook::frm_Create() {
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
}

void Tfrm_effLook::BuildControls() {
  lbl_viewBefore = MakeLabel(this, "lbl_viewBefore", U("プレビュー : 処理前"), 8, 8, 120);
  bvl_viewBefore = MakeBevel(this, "bvl_viewBefore", 8, 24, 188, 188, QFrame::Panel);
  img_viewBefore = new QLabel(this);
  img_viewBefore->setObjectName(QStringLiteral("img_viewBefore"));
  img_viewBefore->setGeometry(12, 28, kViewBox, kViewBox);
  img_viewBefore->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  img_viewBefore->installEventFilter(this);
  lbl_viewAfter = MakeLabel(this, "lbl_viewAfter", U("プレビュー : 処理後"), 8, 224, 120);
  bvl_viewAfter = MakeBevel(this, "bvl_viewAfter", 8, 240, 188, 188, QFrame::Panel);
  img_viewAfter = new QLabel(this);
  img_viewAfter->setObjectName(QStringLiteral("img_viewAfter"));
  img_viewAfter->setGeometry(12, 244, kViewBox, kViewBox);
  img_viewAfter->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  btn_view = new QPushButton(U("プレビュー"), this);
  btn_view->setObjectName(QStringLiteral("btn_view"));
  btn_view->setGeometry(8, 440, 80, 24);
  btn_view->setAutoDefault(false);
  // The timing labels reach the rule right of the previews; a long number takes a smaller size.
  lbl_viewGet1 = MakeLabel(this, "lbl_viewGet1", QString(), 92, 438, 112);
  lbl_viewGet2 = MakeLabel(this, "lbl_viewGet2", QString(), 92, 454, 112);
  bvl_line1 = MakeBevel(this, "bvl_line1", 8, 480, 198, 2, QFrame::HLine);
  bvl_line2 = MakeBevel(this, "bvl_line2", 204, 8, 2, 472, QFrame::VLine);
  chk_mask = new QCheckBox(U("マスクを考慮する"), this);
  chk_mask->setObjectName(QStringLiteral("chk_mask"));
  chk_mask->setGeometry(8, 492, 120, 16);
  chk_mask->setChecked(true);

  lbl_part = MakeLabel(this, "lbl_part", U("部類"), 212, 8);
  list_part = MakeList(this, "list_part", 212, 24, 184, 100);
  img_arrow1 = new QLabel(this);
  img_arrow1->setGeometry(404, 66, 16, 16);
  img_arrow1->setPixmap(ArrowPicture(false));
  lbl_sort = MakeLabel(this, "lbl_sort", U("種類"), 426, 8);
  list_sort = MakeList(this, "list_sort", 428, 24, 184, 100);
  img_arrow2 = new QLabel(this);
  img_arrow2->setGeometry(512, 132, 16, 16);
  img_arrow2->setPixmap(ArrowPicture(true));
  lbl_one = MakeLabel(this, "lbl_one", U("個別"), 212, 140);
  list_one = MakeList(this, "list_one", 212, 156, 400, 100);
  img_arrow3 = new QLabel(this);
  img_arrow3->setGeometry(512, 264, 16, 16);
  img_arrow3->setPixmap(ArrowPicture(true));
  lbl_set = MakeLabel(this, "lbl_set", U("設定"), 212, 272);
  bvl_set = MakeBevel(this, "bvl_set", 212, 288, 400, 194, QFrame::Panel);

  // The eight categories, none selected.
  {
    std::vector<std::string_view> cats;
    for (const kavrin::CategoryInfo& c : kavrin::Categories()) cats.push_back(c.caption);
    kavrin::ui::FillList(list_part, cats, kListItemHeight);
  }

  // The slider panel: a fixed frame (pnl_set0) that clips the scrolled rows (pnl_set1).
  pnl_set0 = new QWidget(this);
  pnl_set0->setObjectName(QStringLiteral("pnl_set0"));
  pnl_set0->setGeometry(214, 290, 396, kavrin::SliderViewportHeight);
  pnl_set1 = new QWidget(pnl_set0);
  pnl_set1->setObjectName(QStringLiteral("pnl_set1"));
  pnl_set1->setGeometry(0, 0, 380, 136);
  pnl_set1->installEventFilter(this);
  // The name's label covers the grey bar so that the 12-pixel face is not cut at 12 pixels.
  kavrin::ui::MakeNameBar(pnl_set1, shp_setName, lbl_setName, "shp_setName", "lbl_setName", 4, 4, 372);
  {
    QFont f = font();
    f.setPixelSize(12);
    lbl_setName->setFont(f);
  }
  for (int k = 0; k < kavrin::MaxSliders; ++k) {
    const QString nn = QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0'));
    auto* cap = new QLabel(pnl_set1);
    cap->setObjectName(QStringLiteral("lbl_set1_") + nn);
    cap->setGeometry(kavrin::SliderCaptionLeft, kavrin::SliderSpareTop, kavrin::SliderLabelWidth,
                     kSliderLabelHeight);
    auto* val = new QLabel(pnl_set1);
    val->setObjectName(QStringLiteral("lbl_set2_") + nn);
    val->setGeometry(kavrin::SliderValueLeft, kavrin::SliderSpareTop, kavrin::SliderLabelWidth,
                     kSliderLabelHeight);
    val->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* bar = new QScrollBar(Qt::Horizontal, pnl_set1);
    bar->setObjectName(QStringLiteral("scr_set") + nn);
    bar->setGeometry(kavrin::SliderCaptionLeft, kavrin::SliderSpareTop + kavrin::SliderBarOffset, 100,
                     kavrin::SliderControlHeight);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->installEventFilter(this);
    lbl_set1[static_cast<size_t>(k)] = cap;
    lbl_set2[static_cast<size_t>(k)] = val;
    scr_set[static_cast<size_t>(k)] = bar;
    connect(bar, &QScrollBar::valueChanged, this, [this, k] { scr_set_Change(k + 1); });
  }
  scr_setH = new QScrollBar(Qt::Vertical, pnl_set0);
  scr_setH->setObjectName(QStringLiteral("scr_setH"));
  scr_setH->setGeometry(380, 0, 16, kavrin::SliderViewportHeight);
  scr_setH->setSingleStep(1);
  scr_setH->setPageStep(1);
  scr_setH->setFocusPolicy(Qt::ClickFocus);
  scr_setH->installEventFilter(this);
  connect(scr_setH, &QScrollBar::valueChanged, this, [this] { scr_setH_Change(); });

  lbl_mixup = MakeLabel(this, "lbl_mixup", U("混合方法 :"), 280, 494, 58);
  cmb_mixup = new QComboBox(this);
  cmb_mixup->setObjectName(QStringLiteral("cmb_mixup"));
  cmb_mixup->setGeometry(340, 490, 100, 20);
  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(448, 488, 80, 24);
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(532, 488, 80, 24);
  btn_cancel->setAutoDefault(false);

  connect(btn_view, &QPushButton::clicked, this, [this] { btn_view_Click(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });

  // A list's click handler runs when the user selects an item (mouse or keyboard) and when the
  // current item is clicked again; a press that selects an item raises it once.
  const std::array<QListWidget*, 3> lists{list_part, list_sort, list_one};
  for (int i = 0; i < 3; ++i) {
    QListWidget* list = lists[static_cast<size_t>(i)];
    auto run = [this, i] {
      if (i == 0)
        list_part_Click();
      else if (i == 1)
        list_sort_Click();
      else
        list_one_Click();
    };
    // A press selects the item only after making it current, so the selection, not the
    // current row, tells that the user chose an item.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, i, list, run] {
      const QList<QListWidgetItem*> sel = list->selectedItems();
      if (sel.isEmpty()) return;
      changedRow_[i] = list->row(sel.front());
      run();
    });
    connect(list, &QListWidget::itemClicked, this, [this, i, list, run](QListWidgetItem* item) {
      const int row = list->row(item);
      if (row == changedRow_[i]) {
        changedRow_[i] = -2;
        return;
      }
      run();
    });
  }

  // The wheel scrolls the slider panel only while scr_setH has the focus; the sliders
  // themselves do not take the wheel.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// =============================================================================================
// Show, close, events

void Tfrm_effLook::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (kavrin::ui::CentreOnFirstShow(this, shown_)) frm_Show();
}

void Tfrm_effLook::frm_Show() {
  Tfrm_main& m = *frm_main;
  // 1. The 37 mix methods, "標準" chosen.
  kavrin::ui::FillMixupCombo(cmb_mixup);
  // 2-3. The thumbnails of the document and its mask.
  kavrin::FitThumbnail(m.DocImage, m.DocMask, ThumbImage, ThumbMask, kViewBox);
  // 4. The before view, centred in its bevel.
  const int tw = ThumbImage.Width(), th = ThumbImage.Height();
  img_viewBefore->setGeometry(kavrin::CentreInBox(bvl_viewBefore->x() + kBevelInset, tw),
                              kavrin::CentreInBox(bvl_viewBefore->y() + kBevelInset, th), tw, th);
  // 5. The preview point at the top-left corner.
  PreviewPointX = 0;
  PreviewPointY = 0;
  DrawPreviewFrame();
  // 6. The first filter of the catalogue is current, though no list item is selected.
  m.EffectName = "RGB入れ替え";
  // 7. The slider panel out of sight.
  pnl_set1->move(0, pnl_set0->height() + 1);
  scr_setH->setEnabled(false);
  // 8. P1..P18 from the sliders as they stand.
  for (int k = 1; k <= kavrin::MaxSliders; ++k) scr_set_Change(k);
}

void Tfrm_effLook::closeEvent(QCloseEvent* e) {
  // Closing by the system menu or the keyboard is a Cancel; during a run it waits for the end.
  if (running_) {
    btn_cancel_Click();
    e->ignore();
    return;
  }
  if (result() == 0 && frm_main) frm_main->EffectCancel = 1;
  QDialog::closeEvent(e);
}

void Tfrm_effLook::reject() { btn_cancel_Click(); }

bool Tfrm_effLook::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Wheel) {
    if (scr_setH->hasFocus()) {
      const auto* we = static_cast<QWheelEvent*>(e);
      frm_MouseWheel(we->angleDelta().y());
      return true;
    }
    // A slider or the panel's scroll bar without the focus ignores the wheel.
    if (qobject_cast<QScrollBar*>(watched)) return true;
    return false;
  }
  if (e->type() == QEvent::MouseButtonPress) {
    if (watched == img_viewBefore) {
      const auto* me = static_cast<QMouseEvent*>(e);
      img_viewBefore_MouseDown(static_cast<int>(me->position().x()), static_cast<int>(me->position().y()));
      return true;
    }
    if (watched == pnl_set1) pnl_set1_MouseDown();
  }
  return QDialog::eventFilter(watched, e);
}

void Tfrm_effLook::frm_MouseWheel(int wheelDelta) {
  if (!scr_setH->hasFocus()) return;
  scr_setH->setValue(scr_setH->value() - wheelDelta / 20);
}

void Tfrm_effLook::pnl_set1_MouseDown() {
  if (scr_setH->isEnabled() && scr_setH->isVisible()) scr_setH->setFocus(Qt::MouseFocusReason);
}

void Tfrm_effLook::scr_setH_Change() {
  if (pnl_set1->height() > pnl_set0->height()) pnl_set1->move(0, -scr_setH->value());
}

void Tfrm_effLook::img_viewBefore_MouseDown(int x, int y) {
  PreviewPointX = x;
  PreviewPointY = y;
  DrawPreviewFrame();
}

void Tfrm_effLook::DrawPreviewFrame() {
  if (ThumbImage.Empty()) {
    img_viewBefore->clear();
    return;
  }
  const Tfrm_main& m = *frm_main;
  kavrin::Bitmap view = ThumbImage;
  const kavrin::Span h = kavrin::PreviewFrameSpan(PreviewPointX, m.ImageWidth, view.Width());
  const kavrin::Span v = kavrin::PreviewFrameSpan(PreviewPointY, m.ImageHeight, view.Height());
  kavrin::InvertFrame(view, h.first, v.first, h.second, v.second);
  img_viewBefore->setPixmap(QPixmap::fromImage(ToQImage(view)));
}

// =============================================================================================
// Lists and sliders

void Tfrm_effLook::ClearAfterView() {
  img_viewAfter->clear();
  lbl_viewGet1->setText(QString());
  lbl_viewGet2->setText(QString());
}

void Tfrm_effLook::list_part_Click() {
  ClearAfterView();
  const QString text = kavrin::ui::SelectedText(list_part);
  if (text.isEmpty()) return;
  const kavrin::CategoryInfo* cat = kavrin::FindCategoryByCaption(S(text));
  if (!cat) return;
  std::vector<std::string_view> kinds;
  for (const kavrin::KindInfo& k : kavrin::CategoryKinds(cat->id)) kinds.push_back(k.caption);
  kavrin::ui::FillList(list_sort, kinds, kListItemHeight);
  changedRow_[1] = -2;
}

void Tfrm_effLook::list_sort_Click() {
  ClearAfterView();
  const QString text = kavrin::ui::SelectedText(list_sort);
  if (text.isEmpty()) return;
  const kavrin::KindInfo* kind = kavrin::FindKindByCaption(S(text));
  if (!kind) return;
  Tfrm_main& m = *frm_main;
  const std::vector<std::string_view> names = kavrin::KindFilterNames(kind->id, m.ImageWidth, m.ImageHeight);
  kavrin::ui::FillList(list_one, names, kListItemHeight);
  changedRow_[2] = -2;
  if (names.empty()) return;
  m.EffectName = std::string(names.front());
  SetupFilterSliders();
  for (int k = 1; k <= kavrin::MaxSliders; ++k) scr_set_Change(k);
}

void Tfrm_effLook::list_one_Click() {
  ClearAfterView();
  const QString text = kavrin::ui::SelectedText(list_one);
  if (text.isEmpty()) return;
  frm_main->EffectName = S(text);
  SetupFilterSliders();
  for (int k = 1; k <= kavrin::MaxSliders; ++k) scr_set_Change(k);
}

void Tfrm_effLook::scr_set_Change(int k) {
  if (k < 1 || k > kavrin::MaxSliders) return;
  const size_t i = static_cast<size_t>(k - 1);
  const int32_t p = scr_set[i]->value();
  frm_main->EffectParams[i] = p;
  lbl_set2[i]->setText(U(kavrin::SliderValueText(frm_main->EffectName, k, p)));
}

void Tfrm_effLook::SetupFilterSliders() {
  const Tfrm_main& m = *frm_main;
  const kavrin::SliderPanelLayout panel =
      kavrin::LayoutFilterSliders(m.EffectName, m.ImageWidth, m.ImageHeight, pnl_set0->height());
  lbl_setName->setText(U(m.EffectName));
  scr_setH->setValue(0);
  for (size_t i = 0; i < panel.rows.size(); ++i) {
    const kavrin::SliderRowLayout& row = panel.rows[i];
    lbl_set1[i]->move(kavrin::SliderCaptionLeft, row.top);
    lbl_set2[i]->move(kavrin::SliderValueLeft, row.top);
    scr_set[i]->setGeometry(kavrin::SliderCaptionLeft, row.top + kavrin::SliderBarOffset,
                            kavrin::SliderBarWidth, kavrin::SliderControlHeight);
  }
  pnl_set1->setGeometry(0, 0, 380, panel.panel_height);
  for (size_t i = 0; i < panel.rows.size(); ++i) {
    const kavrin::SliderRowLayout& row = panel.rows[i];
    scr_set[i]->setRange(row.min, row.max);
    scr_set[i]->setValue(row.position);
    lbl_set1[i]->setText(U(row.caption));
  }
  if (panel.scroll_enabled) {
    scr_setH->setRange(0, panel.scroll_max);
    scr_setH->setEnabled(true);
  } else {
    scr_setH->setEnabled(false);
  }
}

// =============================================================================================
// Runs

bool Tfrm_effLook::UseMask() const {
  return chk_mask->isChecked() && frm_main->MaskState != kavrin::mdNoMask;
}

void Tfrm_effLook::ShowAfterPicture(const kavrin::Bitmap& picture) {
  img_viewAfter->setPixmap(QPixmap::fromImage(ToQImage(picture)));
}

void Tfrm_effLook::WarnError() {
  kavrin::ui::ShowOwnerMessage(this, U("エラーが発生しました !"), U("メッセージ"),
                               QStringLiteral("mtWarning"));
}

kavrin::FilterRunStatus Tfrm_effLook::RunFilter(const WholeDocumentRun* whole_document) {
  Tfrm_main& m = *frm_main;
  m.EffectCancel = 0;
  const kavrin::FilterInfo* info = kavrin::FindFilter(m.EffectName);
  if (!info) return kavrin::FilterRunStatus::UnknownName;
  if (!kavrin::FindFilterFunction(info->name)) return kavrin::FilterRunStatus::NotBuilt;

  // The run works on its own effect state: the sliders and lists stay live meanwhile and write
  // the main window's EffectParams and EffectName, which the filter must not see change.
  kavrin::EffectState work;
  work.EffectImage = std::move(m.EffectImage);
  work.EffectSource = std::move(m.EffectSource);
  work.EffectMask = std::move(m.EffectMask);
  work.EffectParams = m.EffectParams;
  work.EffectName = m.EffectName;
  work.Progress = m.Progress;
  work.ToneWeights = m.ToneWeights;
  const kavrin::FilterRunContext ctx{PreviewRun, &ThumbImage, &ThumbMask, m.ImageWidth, m.ImageHeight};

  // Whatever happens, the pictures come back and the parameters follow the sliders again.
  struct Restore {
    Tfrm_effLook& dlg;
    Tfrm_main& m;
    kavrin::EffectState& work;
    ~Restore() {
      dlg.running_ = nullptr;
      m.EffectImage = std::move(work.EffectImage);
      m.EffectSource = std::move(work.EffectSource);
      m.EffectMask = std::move(work.EffectMask);
      if (work.EffectCancel.load() == 1) m.EffectCancel = 1;
      for (int k = 1; k <= kavrin::MaxSliders; ++k) dlg.scr_set_Change(k);
    }
  } restore{*this, m, work};

  kavrin::FilterRunStatus status = kavrin::FilterRunStatus::Ran;
  running_ = &work;
  // A preview is timed as the apply will run it: its row bands' work shared by the apply's threads
  // (catalogue/thumbnail.h, TimePreview).
  std::chrono::microseconds took{0};
  const bool started = m.RunLongOperation(
      [&work, &ctx, &status, &m, whole_document, &took] {
        if (whole_document) {
          // The document does not change while the run holds the runner: the worker may read it.
          // Each copy is a whole picture: a Cancel given meanwhile stops it and skips the copies
          // still to come and the filter, and the run ends as a cancelled one.
          if (!kavrin::CopyUnlessCancelled(work.EffectImage, m.DocImage, work) ||
              !kavrin::CopyUnlessCancelled(work.EffectSource, m.DocImage, work) ||
              !kavrin::CopyUnlessCancelled(work.EffectMask, m.DocMask, work)) {
            work.EffectCancel = 1;
            return;
          }
          status = kavrin::RunFilter(work, ctx);  // keeps a Cancel given before it cleared the flag
          // The result over the unprocessed document; a cancelled result is thrown away unblended.
          if (!work.Cancelled())
            kavrin::BlendResult(work.EffectImage, m.DocImage, m.DocMask, whole_document->mode,
                                whole_document->use_mask);
        } else {
          took = kavrin::TimePreview(work, [&](kavrin::EffectState& st) {
            const kavrin::FilterRunStatus s = kavrin::RunFilter(st, ctx);
            if (&st == &work) status = s;
          });
        }
      },
      this);
  if (!whole_document) EngineTime = took;
  if (!started) return kavrin::FilterRunStatus::UnknownName;  // another operation holds the runner
  return status;
}

void Tfrm_effLook::FinishPending() {
  if (pendingResult_ == 0) return;
  const int r = pendingResult_;
  pendingResult_ = 0;
  done(r);
}

void Tfrm_effLook::btn_view_Click() {
  if (running_) return;
  Tfrm_main& m = *frm_main;
  btn_view->setEnabled(false);
  btn_ok->setEnabled(false);
  m.EffectCancel = 0;
  try {
    if (m.DocImage.Empty()) throw std::runtime_error("no document");
    // 2-3. The window around the preview point.
    const kavrin::PreviewWindow win = kavrin::PreviewWindowFor(
        PreviewPointX, PreviewPointY, m.ImageWidth, m.ImageHeight, ThumbImage.Width(), ThumbImage.Height());
    kavrin::CropPreviewInput(m.DocImage, m.DocMask, win, m);
    // 4. The run.
    PreviewRun = 1;
    RunFilter();
    // 5. The after-box centred in its bevel.
    const int w = m.EffectImage.Width(), h = m.EffectImage.Height();
    const int bl = bvl_viewAfter->x() + kBevelInset, bt = bvl_viewAfter->y() + kBevelInset;
    img_viewAfter->setGeometry(w >= kViewBox ? bl : kavrin::CentreInBox(bl, w),
                               h >= kViewBox ? bt : kavrin::CentreInBox(bt, h), std::min(w, kViewBox),
                               std::min(h, kViewBox));
    // 6-7. The result over the unprocessed window, shown unless the run was cancelled.
    // The blend is part of the work an apply does on the whole picture: it is timed with the filter.
    const auto blendStart = std::chrono::steady_clock::now();
    kavrin::Bitmap p = m.EffectImage;
    kavrin::BlendResult(p, m.EffectSource, m.EffectMask, cmb_mixup->currentIndex(), UseMask());
    const std::chrono::microseconds engine =
        EngineTime +
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - blendStart);
    if (m.EffectCancel == 0) ShowAfterPicture(p);
    // 9. The time and the whole-image estimate.
    ElapsedMs = kavrin::PreviewMilliseconds(engine);
    kavrin::ui::SetFittedText(lbl_viewGet1, U("処理時間 ") + QString::number(ElapsedMs) + U("m/s"));
    const int aw = img_viewAfter->width(), ah = img_viewAfter->height();
    // After a cancelled first preview there is no picture to scale from: no estimate.
    if (aw > 0 && ah > 0 && !img_viewAfter->pixmap().isNull()) {
      const int64_t est = kavrin::WholeImageEstimateMs(ElapsedMs, m.ImageWidth, m.ImageHeight, aw, ah);
      ElapsedMs = static_cast<int32_t>(std::clamp<int64_t>(est, 0, std::numeric_limits<int32_t>::max()));
      kavrin::ui::SetFittedText(lbl_viewGet2, U("全体で約 ") + QString::number(ElapsedMs) + U("m/s"));
    } else {
      lbl_viewGet2->setText(QString());
    }
  } catch (const std::exception&) {
    if (!m.DocImage.Empty()) WarnError();
  }
  // 10.
  m.ReportProgress(0, 0);
  btn_view->setEnabled(true);
  btn_ok->setEnabled(true);
  FinishPending();
}

void Tfrm_effLook::btn_ok_Click() {
  if (running_) return;
  Tfrm_main& m = *frm_main;
  btn_view->setEnabled(false);
  btn_ok->setEnabled(false);
  m.EffectCancel = 0;
  if (m.DocImage.Empty()) {
    done(1);
    return;
  }
  try {
    // 2-4. The whole document copied, the run, and the result blended over the unprocessed
    //      document (a cancelled result is thrown away unblended): all on the worker.
    PreviewRun = 0;
    const WholeDocumentRun whole{cmb_mixup->currentIndex(), UseMask()};
    if (RunFilter(&whole) != kavrin::FilterRunStatus::Ran) {
      // Nothing ran (another operation held the runner): the document stays as it is.
      m.ReportProgress(0, 0);
      btn_view->setEnabled(true);
      btn_ok->setEnabled(true);
      FinishPending();
      return;
    }
    // 5. The result goes to the caller's picture.
    if (m.EffectCancel == 0) {
      if (m.EffectCallerKey == "effLook") {
        m.DocImage = m.EffectImage;
        // A filter that returns another size (the circle deformations) resizes the document:
        // its mask follows so that both keep one size.
        kavrin::FitMaskToImage(m.DocMask, m.DocImage.Width(), m.DocImage.Height());
      } else if (m.EffectCallerKey == "effMix0") {
        m.MixBaseImage = m.EffectImage;
      } else if (m.EffectCallerKey == "effMix1") {
        m.MixTopImage = m.EffectImage;
      }
    }
  } catch (const std::exception&) {
    // A failed run (memory) changes nothing: the document stays and the dialog stays open.
    WarnError();
    m.ReportProgress(0, 0);
    btn_view->setEnabled(true);
    btn_ok->setEnabled(true);
    FinishPending();
    return;
  }
  // 6. One undo step for the catalogue's own road, also after a cancel.
  if (m.EffectCallerKey == "effLook") {
    m.UpdateImageSize(1, 0, 0);
    m.RefreshMaskState();
    m.RedrawKind = kavrin::rkLayout;
    m.UndoRequest = kavrin::urPush;
    m.CommitAndRedraw();
    m.EffectCallerKey = "";
  } else if ((m.EffectCallerKey == "effMix0" || m.EffectCallerKey == "effMix1") && MixThumbnailRebuild()) {
    MixThumbnailRebuild()(m.EffectCallerKey == "effMix0" ? 0 : 1);
  }
  // 7.
  m.ReportProgress(0, 0);
  pendingResult_ = 0;
  done(1);
}

void Tfrm_effLook::btn_cancel_Click() {
  if (frm_main) frm_main->EffectCancel = 1;
  if (running_) {
    running_->RequestCancel();  // also stops a run whose filter has not started yet
    pendingResult_ = 2;  // the running handler closes once the filter has stopped
    return;
  }
  done(2);
}
