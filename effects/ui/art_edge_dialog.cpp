/*
 * Builds the art-effect and edge-effect dialog on top of the effect frame: a pre-processing panel
 * of three check boxes and three bars with live value labels, a kind list that fills a filter
 * list, and a name bar above the slider rows. Choosing a kind or a filter writes the main window's
 * EffectName and lays out the slider rows for it, and each slider change is mirrored into
 * EffectParams. PreparePreview and PrepareApply capture the pre-processing settings, mix mode and
 * mask flag into a job that runs the effect and then blends. After every run AfterRun reads all
 * sliders back into EffectParams.
 */
#include "effects/ui/art_edge_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QScrollBar>
#include <array>

#include "app/ui/list_box.h"
#include "app/ui/name_bar.h"
#include "app/unit_main.h"
#include "catalogue/effect_apply.h"

namespace {

// The size is passed explicitly, so the view needs no terminating null; S converts back to UTF-8
// bytes.
QString U(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// Row height handed to FillList for both the kind list and the filter list.
constexpr int kListItemHeight = 14;

// Every label made here is 14 pixels high; only the width varies.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, 14);
  return l;
}

// All three check boxes sit on the panel's first row (y 8, 120 wide); only x differs.
QCheckBox* Check(QWidget* parent, const char* name, const char* text, int x, bool on) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setGeometry(x, 8, 120, 16);
  c->setChecked(on);
  return c;
}

// Every pre-processing bar spans x 80 to 360, just left of its value label at 364. Single and page
// step are 1, so each click moves one unit. With NoFocus the bar never takes keyboard focus, and
// the frame's event filter swallows wheel turns on scroll bars.
QScrollBar* PreBar(QWidget* parent, const char* name, int top, int min, int max, int pos) {
  auto* b = new QScrollBar(Qt::Horizontal, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(80, top, 280, 12);
  b->setRange(min, max);
  b->setValue(pos);
  b->setSingleStep(1);
  b->setPageStep(1);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// Single selection means selectedItems() holds at most one item, which the selection handler
// relies on.
QListWidget* List(QWidget* parent, const char* name, int x, int w) {
  auto* l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, 140, w, 100);
  l->setUniformItemSizes(true);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  return l;
}

}  // namespace

// The caption follows `which`. The base constructor builds the frame's controls, slider rows and
// pnl_set1 before this body runs, so MakeNameBar can place the name bar on pnl_set1.
TArtEdgeDialog::TArtEdgeDialog(QWidget* owner, kavrin::ArtEdgeDialog which)
    : TEffectFrameDialog(owner, which == kavrin::ArtEdgeDialog::Art ? "芸術効果" : "エッジ効果",
                         EffectFrameLayout{PreviewStyle::Crop, QRect(212, 272, 400, 210),
                                           kavrin::DialogSliderRows(which), "scr_setH"}),
      which_(which) {
  // The pre-processing panel.
  lbl_pre = Label(this, "lbl_pre", U("下準備"), 212, 8, 60);
  // The panel is created as a QFrame but stored as a QWidget, hence the casts that follow.
  pnl_pre = new QFrame(this);
  pnl_pre->setObjectName(QStringLiteral("pnl_pre"));
  static_cast<QFrame*>(pnl_pre)->setFrameShape(QFrame::Panel);
  static_cast<QFrame*>(pnl_pre)->setFrameShadow(QFrame::Sunken);
  pnl_pre->setGeometry(212, 24, 400, 84);
  chk_preNoise = Check(pnl_pre, "chk_preNoise", "ノイズ除去を行う", 8, true);
  chk_preSmooth = Check(pnl_pre, "chk_preSmooth", "スムーズ化を行う", 140, false);
  chk_preSharp = Check(pnl_pre, "chk_preSharp", "鮮鋭化を行う", 272, false);
  lbl_preGamma1 = Label(pnl_pre, "lbl_preGamma1", U("ガンマ補正 :"), 8, 31, 70);
  // Gamma runs 1..500 from 100 and is shown in hundredths, so 100 reads "1.00", matching the
  // label's initial text; brightness and contrast run −255..255 from 0.
  scr_preGamma = PreBar(pnl_pre, "scr_preGamma", 32, 1, 500, 100);
  lbl_preGamma2 = Label(pnl_pre, "lbl_preGamma2", U("1.00"), 364, 31, 30);
  lbl_preBright1 = Label(pnl_pre, "lbl_preBright1", U("明度変更 :"), 8, 47, 70);
  scr_preBright = PreBar(pnl_pre, "scr_preBright", 48, -255, 255, 0);
  lbl_preBright2 = Label(pnl_pre, "lbl_preBright2", U("0"), 364, 47, 30);
  lbl_preContrast1 = Label(pnl_pre, "lbl_preContrast1", U("コントラスト :"), 8, 63, 70);
  scr_preContrast = PreBar(pnl_pre, "scr_preContrast", 64, -255, 255, 0);
  lbl_preContrast2 = Label(pnl_pre, "lbl_preContrast2", U("0"), 364, 63, 30);
  for (QLabel* l : {lbl_preGamma2, lbl_preBright2, lbl_preContrast2}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The labels are connected after the bars are preset, so their initial texts are set by hand to
  // match.
  connect(scr_preGamma, &QScrollBar::valueChanged, this, [this] { scr_preGamma_Change(); });
  connect(scr_preBright, &QScrollBar::valueChanged, this, [this] { scr_preBright_Change(); });
  connect(scr_preContrast, &QScrollBar::valueChanged, this, [this] { scr_preContrast_Change(); });

  // The two lists.
  lbl_sort = Label(this, "lbl_sort", U("種類"), 212, 124, 60);
  // The kind list is 160 wide at x 212; the filter list, 208 wide at x 404, fills the rest of the
  // row.
  list_sort = List(this, "list_sort", 212, 160);
  lbl_one = Label(this, "lbl_one", U("個別"), 404, 124, 60);
  list_one = List(this, "list_one", 404, 208);
  // The kind list is filled once here; the filter list is filled only when a kind is chosen.
  kavrin::ui::FillList(list_sort, kavrin::DialogKinds(which_), kListItemHeight);

  // The filter's name on a grey bar at the top of the slider panel.
  kavrin::ui::MakeNameBar(pnl_set1, shp_setName, lbl_setName, "shp_setName", "lbl_setName", 4, 4, 372);

  // A list's click handler runs when the user selects an item and when the selected item is
  // clicked again; a press that selects an item raises it once.
  const std::array<QListWidget*, 2> lists{list_sort, list_one};
  // A press that selects a new row raises itemSelectionChanged (which records the row and runs the
  // handler), then itemClicked for the same row, which sees the match, resets the record to −2 and
  // skips. For example, pressing row 3 runs once. Pressing row 3 again changes no selection, and 3
  // ≠ −2, so itemClicked runs it.
  for (int i = 0; i < 2; ++i) {
    QListWidget* list = lists[static_cast<size_t>(i)];
    // The handler is chosen by the captured index: 0 is the kind list, 1 the filter list.
    auto run = [this, i] { i == 0 ? list_sort_Click() : list_one_Click(); };
    connect(list, &QListWidget::itemSelectionChanged, this, [this, i, list, run] {
      const QList<QListWidgetItem*> sel = list->selectedItems();
      // A selection that becomes empty, for instance while a list is refilled, runs nothing.
      if (sel.isEmpty()) return;
      changedRow_[i] = list->row(sel.front());
      run();
    });
    connect(list, &QListWidget::itemClicked, this, [this, i, list, run](QListWidgetItem* item) {
      if (list->row(item) == changedRow_[i]) {
        changedRow_[i] = -2;
        return;
      }
      run();
    });
  }
  // Installed again over every child so the frame's wheel and press handling also reaches the
  // lists and pre-processing widgets added after the base constructor.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TArtEdgeDialog::OnShow() {
  Tfrm_main& m = *frm_main;
  m.EffectName = std::string(kavrin::DialogInitialName(which_));
  // No row shows until a filter is chosen; the bars keep their design positions.
  pnl_set1->move(0, pnl_set0->height() + 1);
  scr_setH->setEnabled(false);
  const auto design = kavrin::DialogDesignPositions(which_);
  for (size_t i = 0; i < scr_set.size(); ++i) {
    // Signals are blocked while range and value change, so no row handler sees a half-set bar. The
    // range 0..1000 holds any design position; the loop below then updates each label and
    // EffectParams once.
    const QSignalBlocker block(scr_set[i]);
    scr_set[i]->setRange(0, 1000);
    scr_set[i]->setValue(design[i]);
  }
  for (int k = 1; k <= static_cast<int>(scr_set.size()); ++k) scr_set_Change(k);
}

// The base class updates the value label and ignores an out-of-range k; this override also copies
// the value into EffectParams[k − 1].
void TArtEdgeDialog::scr_set_Change(int k) {
  TEffectFrameDialog::scr_set_Change(k);
  if (k < 1 || k > static_cast<int>(scr_set.size())) return;
  frm_main->EffectParams[static_cast<size_t>(k - 1)] = scr_set[static_cast<size_t>(k - 1)]->value();
}

void TArtEdgeDialog::scr_preGamma_Change() {
  lbl_preGamma2->setText(U(kavrin::FormatHundredths(scr_preGamma->value())));
}
void TArtEdgeDialog::scr_preBright_Change() { lbl_preBright2->setText(QString::number(scr_preBright->value())); }
void TArtEdgeDialog::scr_preContrast_Change() {
  lbl_preContrast2->setText(QString::number(scr_preContrast->value()));
}

// A new kind makes the after view stale. Refilling the filter list can disturb its selection, so
// its pending-press record is reset. The first filter becomes the current name without a click.
void TArtEdgeDialog::list_sort_Click() {
  ClearAfterView();
  const QString text = kavrin::ui::SelectedText(list_sort);
  if (text.isEmpty()) return;
  const std::vector<std::string_view> names = kavrin::DialogFilterNames(which_, S(text));
  kavrin::ui::FillList(list_one, names, kListItemHeight);
  changedRow_[1] = -2;
  // A kind with no filters leaves EffectName and the sliders as they were.
  if (names.empty()) return;
  frm_main->EffectName = std::string(names.front());
  SetupFilterSliders();
}

void TArtEdgeDialog::list_one_Click() {
  ClearAfterView();
  const QString text = kavrin::ui::SelectedText(list_one);
  if (text.isEmpty()) return;
  frm_main->EffectName = S(text);
  SetupFilterSliders();
}

// The name bar shows the current filter; the table lays out its rows from the name, the image size
// and the visible panel height.
void TArtEdgeDialog::SetupFilterSliders() {
  const Tfrm_main& m = *frm_main;
  lbl_setName->setText(U(m.EffectName));
  ApplySliderLayout(kavrin::DialogSliderLayout(which_, m.EffectName, m.ImageWidth, m.ImageHeight,
                                               pnl_set0->height()));
}

// Read when a run is prepared, so the job holds plain values rather than widgets.
kavrin::PreprocessSettings TArtEdgeDialog::PreSettings() const {
  return {chk_preNoise->isChecked(), chk_preSmooth->isChecked(), chk_preSharp->isChecked(),
          scr_preGamma->value(),     scr_preBright->value(),      scr_preContrast->value()};
}

// The preview works on the cropped window. Settings are captured by value, so controls changed
// during the run affect only the next run. The blend uses the cropped source and mask held in the
// state.
EffectJob TArtEdgeDialog::PreparePreview(kavrin::EffectState& work) {
  CropInput(work);
  const kavrin::PreprocessSettings pre = PreSettings();
  const int mode = MixMode();
  const bool mask = UseMask();
  const kavrin::ArtEdgeDialog d = which_;
  return [d, pre, mode, mask](kavrin::EffectState& st) {
    kavrin::RunArtEdgeEffect(d, st, pre);
    kavrin::BlendResult(st.EffectImage, st.EffectSource, st.EffectMask, mode, mask);
  };
}

// The apply works on a full copy of the document. The blend reads the document and its mask
// through pointers, which stay valid because btn_ok_Click replaces DocImage only after RunJob
// returns.
EffectJob TArtEdgeDialog::PrepareApply(kavrin::EffectState& work) {
  const Tfrm_main& m = *frm_main;
  work.EffectImage = m.DocImage;
  const kavrin::PreprocessSettings pre = PreSettings();
  const int mode = MixMode();
  const bool mask = UseMask();
  const kavrin::ArtEdgeDialog d = which_;
  const kavrin::Bitmap* doc = &m.DocImage;
  const kavrin::Bitmap* docMask = &m.DocMask;
  return [d, pre, mode, mask, doc, docMask](kavrin::EffectState& st) {
    kavrin::RunArtEdgeEffect(d, st, pre);
    kavrin::BlendResult(st.EffectImage, *doc, *docMask, mode, mask);
  };
}

// Re-mirrors every slider into EffectParams after a run.
void TArtEdgeDialog::AfterRun() {
  for (int k = 1; k <= static_cast<int>(scr_set.size()); ++k) scr_set_Change(k);
}
