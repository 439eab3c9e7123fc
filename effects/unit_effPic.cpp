/*
 * Builds the painting-effect dialog on TEffectFrameDialog in three boxes. The outline box holds
 * the outline kind with up to three sliders; the flat part holds the pre-processing checks, a
 * category list, a filter list and the base's filter rows; the material box holds the texture, its
 * mix and its transparency. Choosing an outline kind sets OutlineKind and its sliders; choosing a
 * category fills the filter list and, like choosing a filter, sets frm_main->EffectName and lays
 * out the filter rows, whose changes are copied into frm_main->EffectParams. Settings gathers the
 * controls, PrepareTexture loads the texture or gives null, and each job runs RunPainting and then
 * BlendResult unless the run was cancelled.
 */
#include "effects/unit_effPic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QScrollBar>
#include <array>
#include <exception>

#include "files/ini_file.h"
#include "files/numbered_pictures.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/list_box.h"
#include "app/ui/name_bar.h"
#include "app/ui/owner_message.h"
#include "app/unit_main.h"
#include "catalogue/effect_apply.h"
#include "effects/art_edge.h"
#include "effects/ui/load_texture.h"
#include "effects/ui/pattern_controls.h"

Tfrm_effPic* frm_effPic = nullptr;

namespace {

// Uses data and size because a string_view need not end in a null character.
QString U(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

constexpr int kListItemHeight = 12;

// This dialog's copy of the pattern controls, inside pnl_draw.
constexpr kavrin::ui::PatternLayout kPicPatternLayout{
    0, 0, 280, 70,       // pnl_pattern
    298, 0, 100, 88,     // list_pattern
    32, 92,              // edit_patternRate
    63, 94,              // updw_patternRate
    128, 92,             // cmb_patternSpin
    196, 94, 244, 94,    // chk_patternFlipH, chk_patternFlipP
    10, 40, 20, 15,      // rate range, default, fallback (not the default)
    7,                   // the eighth texture when shown
    "水平", "垂直"};

// Sets the object name and geometry and returns the same pointer with its own type, so creating,
// naming and placing a control fit in one expression.
template <typename W>
W* Named(W* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(x, y, width, height);
  return w;
}

// Labels are always 14 pixels high; the alignment defaults to left and vertically centred.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = Named(new QLabel(text, parent), name, x, y, w, 14);
  l->setAlignment(align);
  return l;
}

QFrame* Panel(QWidget* parent, const char* name, int x, int y, int w, int h, QFrame::Shadow shadow) {
  auto* f = Named(new QFrame(parent), name, x, y, w, h);
  f->setFrameShape(QFrame::Panel);
  f->setFrameShadow(shadow);
  return f;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text, int x, int y, int w, bool on) {
  auto* c = Named(new QCheckBox(QString::fromUtf8(text), parent), name, x, y, w, 16);
  c->setChecked(on);
  return c;
}

QListWidget* List(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* l = Named(new QListWidget(parent), name, x, y, w, h);
  l->setUniformItemSizes(true);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  return l;
}

// Editable but with NoInsert, so typed text never becomes an item, and ShownItem can return -1 for
// it.
QComboBox* EditableCombo(QWidget* parent, const char* name, int x, int y, int w) {
  auto* c = Named(new QComboBox(parent), name, x, y, w, 20);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

// The item whose text the editable list shows; -1 for typed text that names none.
int ShownItem(const QComboBox* c) { return c->findText(c->currentText(), Qt::MatchExactly); }

}  // namespace

Tfrm_effPic::Tfrm_effPic(QWidget* owner)
    : TEffectFrameDialog(owner, "絵画効果",
                         EffectFrameLayout{PreviewStyle::Crop, QRect(212, 220, 400, 112), 6, "scr_setH"}) {
  frm_effPic = this;
  // This dialog has no "設定" frame: its boxes carry their own headings.
  lbl_set->hide();
  bvl_set->hide();
  bvl_line1->setGeometry(8, 480, 198, 2);

  // ---- Outline box ----
  lbl_line = Label(this, "lbl_line", U("輪郭部分"), 212, 8, 80);
  pnl_line = Panel(this, "pnl_line", 212, 24, 400, 77, QFrame::Raised);
  list_line = List(pnl_line, "list_line", 0, 0, 140, 76);
  {
    // The list shows the outline kinds by caption in OutlineKinds order; list_line_Click looks the
    // kind up again by that caption.
    std::vector<std::string_view> kinds;
    for (const kavrin::OutlineKindInfo& k : kavrin::OutlineKinds()) kinds.push_back(k.caption);
    kavrin::ui::FillList(list_line, kinds, kListItemHeight);
  }
  kavrin::ui::MakeNameBar(pnl_line, shp_lineName, lbl_lineName, "shp_lineName", "lbl_lineName", 148, 4, 242);
  for (int k = 0; k < 3; ++k) {
    // Rows are 16 pixels apart starting at 28, giving tops of 28, 44 and 60; each caption sits one
    // pixel higher than its bar.
    const int top = 28 + 16 * k;
    const std::string nn = "0" + std::to_string(k + 1);
    lbl_line1[k] = Label(pnl_line, ("lbl_line1_" + nn).c_str(), QString(), 148, top - 1, 56);
    scr_line[k] = Named(new QScrollBar(Qt::Horizontal, pnl_line), ("scr_line" + nn).c_str(), 204, top, 152, 12);
    scr_line[k]->setSingleStep(1);
    scr_line[k]->setPageStep(1);
    // The range stays empty until SetupLineSliders applies the chosen kind's range.
    scr_line[k]->setRange(0, 0);
    scr_line[k]->setFocusPolicy(Qt::NoFocus);
    lbl_line2[k] = Label(pnl_line, ("lbl_line2_" + nn).c_str(), QStringLiteral("0"), 358, top - 1, 38,
                         Qt::AlignRight | Qt::AlignVCenter);
    // scr_line_Change counts rows from 1, hence k + 1.
    connect(scr_line[k], &QScrollBar::valueChanged, this, [this, k] { scr_line_Change(k + 1); });
  }

  lbl_sort2 = Label(this, "lbl_sort2", U("輪郭部分と平坦部分の混合方法 :"), 332, 110, 176, Qt::AlignRight | Qt::AlignVCenter);
  cmb_mix1 = EditableCombo(this, "cmb_mix1", 512, 106, 100);

  // ---- Flat part: pre-processing, lists, filter sliders ----
  lbl_sort1 = Label(this, "lbl_sort1", U("平坦部分"), 212, 116, 80);
  bvl_flat = Panel(this, "bvl_flat", 212, 132, 400, 200, QFrame::Sunken);
  // Lowered so the pre-processing panel and the lists within its area draw above it.
  bvl_flat->lower();
  pnl_pre = Named(new QWidget(this), "pnl_pre", 213, 135, 398, 20);
  chk_preNoise = Check(pnl_pre, "chk_preNoise", "ノイズ除去を行う", 8, 2, 120, true);
  chk_preSmooth = Check(pnl_pre, "chk_preSmooth", "スムーズ化を行う", 136, 2, 120, false);
  chk_preSharp = Check(pnl_pre, "chk_preSharp", "鮮鋭化を行う", 268, 2, 120, false);
  list_sort = List(this, "list_sort", 212, 156, 140, 64);
  list_one = List(this, "list_one", 351, 156, 260, 64);
  kavrin::ui::FillList(list_sort, kavrin::PaintingKinds(), kListItemHeight);
  kavrin::ui::MakeNameBar(pnl_set1, shp_setName, lbl_setName, "shp_setName", "lbl_setName", 4, 4, 372);
  shp_setName->lower();

  // ---- Painting material: the texture, its mix and transparency ----
  lbl_draw1 = Label(this, "lbl_draw1", U("画材"), 212, 346, 60);
  bvl_draw = Panel(this, "bvl_draw", 212, 364, 400, 118, QFrame::Sunken);
  pnl_draw = Named(new QWidget(this), "pnl_draw", 213, 365, 398, 116);
  pattern = std::make_unique<kavrin::ui::PatternControls>(pnl_draw, kPicPatternLayout);
  pattern->cmb_patternSpin->resize(60, 20);
  pattern->chk_patternFlipH->resize(48, 16);
  pattern->chk_patternFlipP->resize(48, 16);
  chk_patternTurn = Check(pnl_draw, "chk_patternTurn", "反転", 292, 94, 48, false);
  chk_patternGray = Check(pnl_draw, "chk_patternGray", "グレー", 340, 94, 58, true);
  lbl_draw2 = Label(this, "lbl_draw2", U("画材の混合方法 :"), 312, 341, 96, Qt::AlignRight | Qt::AlignVCenter);
  cmb_mix2 = EditableCombo(this, "cmb_mix2", 412, 338, 96);
  lbl_draw3 = Label(this, "lbl_draw3", U("透明度 :"), 516, 341, 44, Qt::AlignRight | Qt::AlignVCenter);
  edt_mix2 = Named(new QLineEdit(QStringLiteral("95"), this), "edt_mix2", 564, 338, 48, 20);
  edt_mix2->setMaxLength(3);
  updw_mix2 = new kavrin::ui::UpDown(edt_mix2, kavrin::TextureTransparencyMin, kavrin::TextureTransparencyMax, this);
  Named(updw_mix2, "updw_mix2", 594, 340, 15, 16);
  updw_mix2->SetPosition(kavrin::TextureTransparencyDefault);
  edt_mix2->resize(30, 20);

  // A list's click handler runs when the user selects an item and when the selected item is
  // clicked again; a press that selects an item raises it once.
  const std::array<QListWidget*, 3> lists{list_line, list_sort, list_one};
  for (int i = 0; i < 3; ++i) {
    QListWidget* list = lists[static_cast<size_t>(i)];
    auto run = [this, i] {
      if (i == 0) list_line_Click();
      else if (i == 1) list_sort_Click();
      else list_one_Click();
    };
    // A selection change remembers the selected row for this list and runs the handler at once.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, i, list, run] {
      const QList<QListWidgetItem*> sel = list->selectedItems();
      if (sel.isEmpty()) return;
      changedRow_[i] = list->row(sel.front());
      run();
    });
    connect(list, &QListWidget::itemClicked, this, [this, i, list, run](QListWidgetItem* item) {
      // The click that made a selection arrives after it with the same row; it is swallowed once,
      // and the row is set to -2, which matches no row. Pressing unselected row 3 runs the handler
      // once, from the selection change; pressing row 3 again finds -2 rather than 3 and runs the
      // handler again.
      if (list->row(item) == changedRow_[i]) {
        changedRow_[i] = -2;
        return;
      }
      run();
    });
  }
  // Registers the current pattern settings under "effPic" for LoadTexture, for as long as the
  // dialog holds patternReg_.
  patternReg_ = std::make_unique<kavrin::ui::PatternControlsRegistration>(
      std::initializer_list<std::string>{"effPic"}, [this] { return pattern->Settings(); });
  // Every child built above, the pattern controls included, gets this dialog's event filter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

Tfrm_effPic::~Tfrm_effPic() {
  if (frm_effPic == this) frm_effPic = nullptr;
}

void Tfrm_effPic::done(int r) {
  // Every close, by accept or reject, clears EffectCallerKey before the base class finishes
  // closing.
  if (frm_main) frm_main->EffectCallerKey.clear();
  TEffectFrameDialog::done(r);
}

void Tfrm_effPic::OnShow() {
  Tfrm_main& m = *frm_main;
  {
    // The blockers keep the clearing, refilling and preselecting of the combos from firing their
    // change signals.
    const QSignalBlocker b1(cmb_mix1), b2(cmb_mix2);
    cmb_mix1->clear();
    for (std::string_view c : kavrin::OutlineMixCaptions()) cmb_mix1->addItem(U(c));
    // Each show starts on the second outline mix, and the texture mix on オーバーレイ, index 1.
    cmb_mix1->setCurrentIndex(1);
    cmb_mix2->clear();
    cmb_mix2->addItems({U("使用しない"), U("オーバーレイ"), U("ハードライト")});
    cmb_mix2->setCurrentIndex(1);
  }
  // Each show restarts on this outline kind, and SetupLineSliders then gives its sliders their
  // defaults.
  OutlineKind = "くっきりとした1本線";
  SetupLineSliders();
  pattern->Fill();
  updw_mix2->SetPosition(kavrin::TextureTransparencyDefault);
  pattern->cmb_patternSpin->setCurrentIndex(0);
  // The default filter name, kept until a list choice replaces it.
  m.EffectName = "ガッシュ";
  // No filter row shows until a filter is chosen; the bars keep their design positions.
  pnl_set1->move(0, pnl_set0->height() + 1);
  scr_setH->setEnabled(false);
  const auto design = kavrin::DialogDesignPositions(kavrin::ArtEdgeDialog::Art);
  // The positions are set with signals blocked, on a fixed 0..1000 range; the loop below then runs
  // scr_set_Change once per row so the labels and EffectParams match them.
  for (size_t i = 0; i < scr_set.size(); ++i) {
    const QSignalBlocker block(scr_set[i]);
    scr_set[i]->setRange(0, 1000);
    scr_set[i]->setValue(design[i]);
  }
  for (int k = 1; k <= static_cast<int>(scr_set.size()); ++k) scr_set_Change(k);
}

// ---- Outline kinds ----------------------------------------------------------------------------

void Tfrm_effPic::list_line_Click() {
  const QString text = kavrin::ui::SelectedText(list_line);
  // An empty selection leaves OutlineKind and its sliders unchanged.
  if (text.isEmpty()) return;
  OutlineKind = S(text);
  SetupLineSliders();
}

void Tfrm_effPic::scr_line_Change(int k) {
  // k counts rows from 1; other values are ignored.
  if (k < 1 || k > 3) return;
  lbl_line2[k - 1]->setText(QString::number(scr_line[k - 1]->value()));
}

void Tfrm_effPic::SetupLineSliders() {
  lbl_lineName->setText(U(OutlineKind));
  // Each bar goes to its old minimum before hiding, so a row the new kind leaves hidden keeps that
  // value, and Settings still passes all three values.
  for (QScrollBar* bar : scr_line) bar->setValue(bar->minimum());
  for (int k = 0; k < 3; ++k) {
    lbl_line1[k]->hide();
    scr_line[k]->hide();
    lbl_line2[k]->hide();
  }
  if (const kavrin::OutlineKindInfo* kind = kavrin::FindOutlineKind(OutlineKind)) {
    for (int k = 0; k < 3; ++k) {
      const kavrin::OutlineSliderRow& row = kind->rows[static_cast<size_t>(k)];
      // An empty caption marks a row that this kind does not use.
      if (row.caption.empty()) continue;
      lbl_line1[k]->show();
      scr_line[k]->show();
      lbl_line2[k]->show();
      // The range is set before the default so that the default is not clamped to the previous
      // kind's range.
      scr_line[k]->setRange(row.min, row.max);
      scr_line[k]->setValue(row.def);
      lbl_line1[k]->setText(U(row.caption));
    }
  }
  // Refreshes all three value labels, hidden rows included.
  for (int k = 1; k <= 3; ++k) scr_line_Change(k);
}

// ---- Filter lists and sliders -------------------------------------------------------------------

void Tfrm_effPic::list_sort_Click() {
  // The after view is cleared on any click, even one that selects nothing.
  ClearAfterView();
  const QString text = kavrin::ui::SelectedText(list_sort);
  if (text.isEmpty()) return;
  const std::vector<std::string_view> names = kavrin::PaintingFilterNames(S(text));
  kavrin::ui::FillList(list_one, names, kListItemHeight);
  // The filter list was refilled, so its remembered row no longer stands for a selection.
  changedRow_[2] = -2;
  // A category with no filters keeps the previous filter name and rows.
  if (names.empty()) return;
  // The category's first filter becomes the effect name, although this does not select any row of
  // list_one.
  frm_main->EffectName = std::string(names.front());
  SetupFilterSliders();
}

void Tfrm_effPic::list_one_Click() {
  ClearAfterView();
  const QString text = kavrin::ui::SelectedText(list_one);
  if (text.isEmpty()) return;
  frm_main->EffectName = S(text);
  SetupFilterSliders();
}

void Tfrm_effPic::scr_set_Change(int k) {
  TEffectFrameDialog::scr_set_Change(k);
  if (k < 1 || k > static_cast<int>(scr_set.size())) return;
  // k counts rows from 1, so row k is stored at EffectParams[k - 1].
  frm_main->EffectParams[static_cast<size_t>(k - 1)] = scr_set[static_cast<size_t>(k - 1)]->value();
}

void Tfrm_effPic::SetupFilterSliders() {
  const Tfrm_main& m = *frm_main;
  lbl_setName->setText(U(m.EffectName));
  // Scrolls the filter rows back to the top and moves pnl_set1 from its hidden place below
  // pnl_set0 into view. It then lays the rows out for this filter and the document size.
  scr_setH->setValue(scr_setH->minimum());
  pnl_set1->move(0, 0);
  ApplySliderLayout(kavrin::PaintingSliderLayout(m.EffectName, m.ImageWidth, m.ImageHeight));
}

// ---- Runs ---------------------------------------------------------------------------------------

kavrin::PaintingSettings Tfrm_effPic::Settings(bool apply) const {
  kavrin::PaintingSettings s;
  s.outline_kind = OutlineKind;
  s.outline = {scr_line[0]->value(), scr_line[1]->value(), scr_line[2]->value()};
  s.noise = chk_preNoise->isChecked();
  s.smooth = chk_preSmooth->isChecked();
  s.sharp = chk_preSharp->isChecked();
  s.apply = apply;
  // ShownItem gives -1 for typed text that matches no item, and that value is passed on as is.
  s.outline_mix = kavrin::OutlineMixMode(ShownItem(cmb_mix1));
  s.texture_mix = ShownItem(cmb_mix2);
  s.texture_transparency = kavrin::TextureTransparency(S(edt_mix2->text()));
  s.texture_gray = chk_patternGray->isChecked();
  return s;
}

const kavrin::Bitmap* Tfrm_effPic::PrepareTexture(kavrin::Bitmap& target, int texture_mix) {
  // The texture counts as readable only when the pattern list is not empty, a file is chosen, and
  // reading it from the texture folder gives a non-empty picture; any std::exception thrown while
  // checking counts as unreadable.
  bool readable = !pattern->Empty();
  if (readable) {
    try {
      const kavrin::PatternSettings ps = pattern->Settings();
      readable = !ps.file.empty() &&
                 !kavrin::ReadNumberedPicture(kavrin::JoinPath(kavrin::ui::TextureFolder(), ps.file)).Empty();
    } catch (const std::exception&) {
      readable = false;
    }
  }
  if (!readable) {
    // The note appears at most once per dialog object, and only for the overlay (1) or hard-light
    // (2) mix, when a texture was wanted; with 使用しない (0) the null return is silent.
    if ((texture_mix == 1 || texture_mix == 2) && !textureNoteShown_) {
      textureNoteShown_ = true;
      kavrin::ui::ShowOwnerMessage(this, U("画材のテクスチャを読み込めないため、画材を使わずに処理します。"),
                                   U("メッセージ"), QStringLiteral("mtInformation"));
    }
    return nullptr;
  }
  // The texture is loaded into target, which is previewPattern_ for a preview or the document's
  // PatternImage for the apply, and the job keeps a pointer to it.
  kavrin::ui::LoadTexture(target);
  return &target;
}

EffectJob Tfrm_effPic::PreparePreview(kavrin::EffectState& work) {
  CropInput(work);
  const kavrin::PaintingSettings s = Settings(false);
  const kavrin::Bitmap* pat = PrepareTexture(previewPattern_, s.texture_mix);
  const int mode = MixMode();
  const bool mask = UseMask();
  return [s, pat, mode, mask](kavrin::EffectState& st) {
    kavrin::RunPainting(st, s, pat);
    // A cancelled run skips the blend and leaves the painting result as it stands.
    if (st.Cancelled()) return;
    // A preview blends against the cropped source and mask held in the state; the apply blends
    // against the document and its mask.
    kavrin::BlendResult(st.EffectImage, st.EffectSource, st.EffectMask, mode, mask);
  };
}

EffectJob Tfrm_effPic::PrepareApply(kavrin::EffectState& work) {
  Tfrm_main& m = *frm_main;
  // The state's image starts as a copy of the document before the job runs.
  work.EffectImage = m.DocImage;
  const kavrin::PaintingSettings s = Settings(true);
  const kavrin::Bitmap* pat = PrepareTexture(m.PatternImage, s.texture_mix);
  const int mode = MixMode();
  const bool mask = UseMask();
  const kavrin::Bitmap* doc = &m.DocImage;
  const kavrin::Bitmap* docMask = &m.DocMask;
  return [s, pat, mode, mask, doc, docMask](kavrin::EffectState& st) {
    kavrin::RunPainting(st, s, pat);
    if (st.Cancelled()) return;
    kavrin::BlendResult(st.EffectImage, *doc, *docMask, mode, mask);
  };
}

void Tfrm_effPic::AfterRun() {
  // After each run, the filter rows' labels and EffectParams are refreshed from the bars.
  for (int k = 1; k <= static_cast<int>(scr_set.size()); ++k) scr_set_Change(k);
}
