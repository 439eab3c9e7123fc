// The painting-effect dialog: opening, the outline kinds, the filter lists and sliders, the mix
// lists, preview and apply, cancel, and the texture when there are fewer than eight or none.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>
#include <new>

#include "files/image_files.h"
#include "catalogue/dispatcher.h"
#include "effects/ui/load_texture.h"
#include "effects/ui/pattern_controls.h"
#include "effects/unit_effPic.h"
#include "ui/effects/effects_fixture.h"

namespace {

using kavrin::Bitmap;
using kavrin::ScopedFilterOverride;

// Records the parameters a filter ran with; paints the picture a fixed colour.
struct Recorder {
  // Filled by Run with the first six of the state's EffectParams. It is static so a test can read
  // it after the dialog has run the filter. Tests reset runs to 0 before opening the dialog
  // because static values carry over from test to test.
  static inline std::vector<int32_t> params;
  static inline int runs = 0;
  static void Run(kavrin::EffectState& st) {
    // Copies exactly six values, so EffectParams must hold at least six.
    params.assign(st.EffectParams.begin(), st.EffectParams.begin() + 6);
    ++runs;
    // The fixed colour makes the filter's output recognisable in the document; the no-texture test
    // looks for 30, 20, 10 in channels 0 to 2.
    st.EffectImage.Fill(30, 20, 10);
  }
};

// Adds two things to EffectDialogTest: opening the main window the way the painting-effect menu
// does, and a texture folder owned by the test.
class EffPicTest : public EffectDialogTest {
 protected:
  Tfrm_main& Open(int32_t w, int32_t h) {
    Tfrm_main& m = Main(w, h);
    // The tests then expect the dialog to clear this key to "" on OK, on cancel and after a
    // cancelled run.
    m.EffectCallerKey = "effPic";  // as the menu command sets it
    return m;
  }
  // A resources folder of the test's own (replaces the shipped textures).
  std::filesystem::path TextureDir() {
    // Lives under home_, so textures written here take the place of the shipped ones.
    // create_directories does not fail on an existing folder, so repeated calls are harmless.
    const std::filesystem::path d = home_ / "resources" / "bmp" / "texture";
    std::filesystem::create_directories(d);
    return d;
  }
};

TEST_F(EffPicTest, OpensWithTheDefaults) {
  Tfrm_main& m = Open(1000, 700);
  // Filling every parameter with 9 first lets the check below show that the dialog rewrote only
  // the first six, leaving the seventh at 9.
  m.EffectParams.fill(9);
  Tfrm_effPic& d = Dialog<Tfrm_effPic>();
  Snap(&d, "effPic_open.png");
  EXPECT_EQ(d.windowTitle().toStdString(), "絵画効果");
  EXPECT_EQ(frm_effPic, &d);
  EXPECT_EQ(m.EffectName, "ガッシュ");
  EXPECT_EQ(Params(m, 7), (std::vector<int32_t>{8, 100, 0, 20, 4, 0, 9}));
  EXPECT_EQ(d.OutlineKind, "くっきりとした1本線");
  EXPECT_EQ(Text(d.lbl_lineName), "くっきりとした1本線");
  EXPECT_TRUE(d.list_line->selectedItems().isEmpty());
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(d.scr_line[k]->isHidden()) << k;
  EXPECT_EQ(d.scr_line[0]->value(), 1000);
  EXPECT_EQ(Text(d.lbl_line2[1]), "50");
  EXPECT_EQ(Text(d.lbl_line1[2]), "しきい値 :");
  EXPECT_EQ(d.cmb_mix1->count(), 28);
  EXPECT_EQ(d.cmb_mix1->currentText().toStdString(), "減色混合");
  EXPECT_EQ(d.cmb_mix2->count(), 3);
  EXPECT_EQ(d.cmb_mix2->currentText().toStdString(), "オーバーレイ");
  EXPECT_EQ(d.edt_mix2->text().toStdString(), "95");
  EXPECT_TRUE(d.chk_preNoise->isChecked());
  EXPECT_FALSE(d.chk_preSmooth->isChecked());
  EXPECT_TRUE(d.chk_patternGray->isChecked());
  EXPECT_EQ(d.list_sort->count(), 19);
  EXPECT_EQ(d.list_one->count(), 0);
  EXPECT_EQ(d.pnl_set0->geometry(), QRect(214, 222, 396, 108));
  EXPECT_EQ(d.pnl_set1->y(), 109);
  EXPECT_FALSE(d.scr_setH->isEnabled());
  // The eighth shipped texture, and LoadTexture reads this dialog's controls under its key.
  ASSERT_GE(d.pattern->list_pattern->count(), 8);
  // Row 7 is the eighth texture; with only three textures, FewerThanEightTexturesSelectTheLast
  // shows row 2 being chosen instead.
  EXPECT_EQ(d.pattern->list_pattern->currentRow(), 7);
  // Because EffectCallerKey is "effPic", the settings come from this dialog's pattern controls.
  // The rate 20 equals the fourth default parameter.
  const auto s = kavrin::ui::CurrentPatternSettings();
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->file, d.pattern->list_pattern->item(7)->text().toStdString());
  EXPECT_EQ(s->rate, 20);
}

TEST_F(EffPicTest, OutlineKindsSetTheirSliders) {
  Open(200, 150);
  Tfrm_effPic& d = Dialog<Tfrm_effPic>();
  Pick(d.list_line, "ぼやけた太線");
  EXPECT_EQ(d.OutlineKind, "ぼやけた太線");
  EXPECT_EQ(Text(d.lbl_lineName), "ぼやけた太線");
  EXPECT_FALSE(d.scr_line[1]->isHidden());
  EXPECT_TRUE(d.scr_line[2]->isHidden());
  EXPECT_EQ(d.scr_line[0]->value(), 0);
  EXPECT_EQ(d.scr_line[1]->value(), 192);
  EXPECT_EQ(Text(d.lbl_line2[1]), "192");
  EXPECT_EQ(Text(d.lbl_line1[0]), "最小値 :");
  d.scr_line[1]->setValue(100);
  EXPECT_EQ(Text(d.lbl_line2[1]), "100");
  Pick(d.list_line, "エッジ部分全体");
  EXPECT_TRUE(d.scr_line[1]->isHidden());
  EXPECT_EQ(d.scr_line[0]->maximum(), 2000);
  EXPECT_EQ(d.scr_line[0]->value(), 1000);
  const kavrin::PaintingSettings s = d.Settings(false);
  EXPECT_EQ(s.outline_kind, "エッジ部分全体");
  EXPECT_EQ(s.outline.v1, 1000);
  // Clicking the selected kind again resets its sliders.
  d.scr_line[0]->setValue(5);
  // Emitting itemClicked for the already selected kind resets its sliders to that kind's defaults:
  // the value 5 goes back to 1000.
  d.list_line->itemClicked(d.list_line->selectedItems().front());
  EXPECT_EQ(d.scr_line[0]->value(), 1000);
}

TEST_F(EffPicTest, FilterListsAndSlidersInTheShortPanel) {
  Tfrm_main& m = Open(640, 480);
  Tfrm_effPic& d = Dialog<Tfrm_effPic>();
  Pick(d.list_sort, "木炭画 1");
  EXPECT_EQ(d.list_one->count(), 32);
  EXPECT_EQ(d.list_one->item(0)->text().toStdString(), "木炭画 1 (細線 右下-左上)");
  EXPECT_EQ(m.EffectName, "木炭画 1 (細線 右下-左上)");
  EXPECT_TRUE(d.list_one->selectedItems().isEmpty());
  EXPECT_EQ(Params(m, 6), (std::vector<int32_t>{500, 10, 12, 0, 0, 0}));
  EXPECT_EQ(d.pnl_set1->y(), 0);
  // The vertical bar's maximum follows the chosen filter's sliders: 24, then 66 for the pastel,
  // then 126. It is disabled when they all fit.
  EXPECT_EQ(d.scr_setH->maximum(), 24);

  Pick(d.list_sort, "パステル画");
  Pick(d.list_one, "パステル画");
  EXPECT_EQ(Text(d.lbl_setName), "パステル画");
  EXPECT_EQ(d.lbl_set1[3]->y(), 140);
  EXPECT_EQ(d.scr_set[3]->y(), 156);
  EXPECT_EQ(d.pnl_set1->height(), 174);
  EXPECT_TRUE(d.scr_setH->isEnabled());
  EXPECT_EQ(d.scr_setH->maximum(), 66);

  Pick(d.list_sort, "油絵画 2");
  Pick(d.list_one, "油絵画 2 (四角形 色変化)");
  EXPECT_EQ(d.scr_setH->maximum(), 126);
  EXPECT_EQ(Params(m, 6), (std::vector<int32_t>{4, 4, 16, 16, 16, 4}));
  d.pnl_set1_MouseDown();
  // Thirty wheel notches down would pass the end, but the panel stops at -126, the scroll bar's
  // maximum.
  d.frm_MouseWheel(-120 * 30);
  EXPECT_EQ(d.pnl_set1->y(), -126);

  Pick(d.list_sort, "ペン画 2");
  Pick(d.list_one, "ペン画 2 (白黒)");
  // The pen filter's first slider runs from 128 to 192, and its value 192 becomes the first
  // parameter.
  EXPECT_EQ(d.scr_set[0]->minimum(), 128);
  EXPECT_EQ(d.scr_set[0]->maximum(), 192);
  EXPECT_EQ(d.pnl_set1->y(), 0);
  EXPECT_FALSE(d.scr_setH->isEnabled());
  EXPECT_EQ(Params(m, 6), (std::vector<int32_t>{192, 0, 0, 0, 0, 0}));
}

TEST_F(EffPicTest, MixListsAndTypedText) {
  Open(64, 48);
  Tfrm_effPic& d = Dialog<Tfrm_effPic>();
  // Combo rows do not map one to one onto mix modes: row 0 gives 1, 11 gives 19, 23 gives 32 and
  // 27 gives 36. Typed text matching no row gives -1.
  for (auto [item, mode] : {std::pair{0, 1}, std::pair{11, 19}, std::pair{23, 32}, std::pair{27, 36}}) {
    d.cmb_mix1->setCurrentIndex(item);
    EXPECT_EQ(d.Settings(false).outline_mix, mode) << item;
  }
  d.cmb_mix1->setEditText(QStringLiteral("xyz"));
  EXPECT_EQ(d.Settings(false).outline_mix, -1);
  d.cmb_mix2->setCurrentIndex(2);
  EXPECT_EQ(d.Settings(false).texture_mix, 2);
  d.cmb_mix2->setEditText(QStringLiteral("ハード"));
  EXPECT_EQ(d.Settings(false).texture_mix, -1);
  // Typed transparency is held between 75 and 99: 50 becomes 75 and 120 becomes 99. Non-numeric
  // text falls back to the default 95.
  for (auto [text, value] : {std::pair{"80", 80}, std::pair{"50", 75}, std::pair{"120", 99}, std::pair{"ab", 95}}) {
    d.edt_mix2->setText(QString::fromLatin1(text));
    EXPECT_EQ(d.Settings(true).texture_transparency, value) << text;
  }
}

TEST_F(EffPicTest, PreviewBeforeAnyClickRunsGouacheWithTheDesignPositions) {
  Tfrm_main& m = Open(400, 300);
  ScopedFilterOverride gouache("ガッシュ", Recorder::Run);
  Recorder::runs = 0;
  Tfrm_effPic& d = Dialog<Tfrm_effPic>();
  const Bitmap pattern = m.PatternImage;
  d.btn_view_Click();
  // A short preview runs once more for its time (catalogue/thumbnail.h, TimePreview).
  ASSERT_GE(Recorder::runs, 1);
  ASSERT_LE(Recorder::runs, 2);
  // Before any list click the filter gets the same six defaults the dialog wrote when it opened.
  EXPECT_EQ(Recorder::params, (std::vector<int32_t>{8, 100, 0, 20, 4, 0}));
  ASSERT_FALSE(d.img_viewAfter->pixmap().isNull());
  EXPECT_EQ(d.img_viewAfter->geometry(), QRect(12, 244, 180, 180));
  // rfind with position 0 returns 0 only when the label begins with the timing prefix.
  EXPECT_EQ(Text(d.lbl_viewGet1).rfind("処理時間 ", 0), 0u);
  EXPECT_EQ(m.PatternImage, pattern);  // the preview builds a pattern of its own
  EXPECT_TRUE(d.btn_view->isEnabled());
  EXPECT_TRUE(d.btn_ok->isEnabled());
  Snap(&d, "effPic_preview.png");
  // A kind click clears the after view and the timing labels.
  Pick(d.list_sort, "銅版画");
  EXPECT_TRUE(d.img_viewAfter->pixmap().isNull());
  EXPECT_EQ(Text(d.lbl_viewGet1), "");
}

TEST_F(EffPicTest, OkAppliesTheDefaultsWithOneUndoStep) {
  Tfrm_main& m = Open(120, 90);
  // Records the starting picture as an undo step before counting, so the count below measures only
  // the apply's own step.
  m.UndoRequest = kavrin::urPush;
  m.CommitAndRedraw();
  const Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  Tfrm_effPic& d = Dialog<Tfrm_effPic>();
  d.chk_preSharp->setChecked(true);
  d.btn_ok_Click();
  EXPECT_EQ(d.result(), 1);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_NE(m.DocImage, original);
  EXPECT_EQ(m.DocImage.Width(), 120);
  // The sharpening step changes P1 while it runs; after the apply it is back to the gouache
  // default 8.
  EXPECT_EQ(m.P(1), 8);  // P1 is back after the sharpening step
  EXPECT_EQ(m.EffectCallerKey, "");
  EXPECT_EQ(m.PatternImage.Width(), 120);  // the apply's texture is the main window's pattern
  m.menu_editUndo_Click();
  EXPECT_EQ(m.DocImage, original);
}

TEST_F(EffPicTest, CancelBeforeTheFilterLeavesTheDocument) {
  Tfrm_main& m = Open(64, 48);
  const Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  // The noise-removal step is on by default. Slowing it gives DuringSlowStep a moment while the
  // chain runs, when both buttons are disabled.
  ScopedFilterOverride slowNoise("ノイズ除去 (メディアン 8近傍)", SlowStep::Run);
  ScopedFilterOverride gouache("ガッシュ", Recorder::Run);
  Recorder::runs = 0;
  Tfrm_effPic& d = Dialog<Tfrm_effPic>();
  DuringSlowStep([&] {
    EXPECT_FALSE(d.btn_ok->isEnabled());
    EXPECT_FALSE(d.btn_view->isEnabled());
    d.btn_cancel->click();
  });
  // The cancel pressed during the slow noise step is still set, so the run stops before gouache.
  // Even so, the undo count rises by one while the document stays unchanged.
  d.btn_ok_Click();
  EXPECT_EQ(Recorder::runs, 0);  // the cancel stays in force: the filter never starts
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps + 1);
  // EffectCancel is an atomic flag and stays at 1 after the stopped run.
  EXPECT_EQ(m.EffectCancel.load(), 1);
  EXPECT_EQ(m.EffectCallerKey, "");
  EXPECT_FALSE(d.isVisible());
}

TEST_F(EffPicTest, IdleCancelClearsTheKeyAndCommitsNothing) {
  Tfrm_main& m = Open(16, 16);
  const Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  Tfrm_effPic& d = Dialog<Tfrm_effPic>();
  d.btn_cancel_Click();
  EXPECT_EQ(d.result(), 2);
  EXPECT_EQ(m.EffectCallerKey, "");
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps);
}

// Throwing bad_alloc from inside the filter drives the error path: one message box, the document
// and undo count unchanged, and the dialog left open.
void Throws(kavrin::EffectState&) { throw std::bad_alloc(); }

TEST_F(EffPicTest, AnErrorReenablesTheButtonsAndKeepsTheDocument) {
  Tfrm_main& m = Open(32, 32);
  const Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  ScopedFilterOverride bad("ガッシュ", Throws);
  Tfrm_effPic& d = Dialog<Tfrm_effPic>();
  const std::vector<QString> seen = Answering([&] { d.btn_ok_Click(); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].toStdString(), "エラーが発生しました !");
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps);
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.btn_ok->isEnabled());
  EXPECT_TRUE(d.btn_view->isEnabled());
  // P1 is restored to 8 even when the filter fails.
  EXPECT_EQ(m.P(1), 8);
}

TEST_F(EffPicTest, FewerThanEightTexturesSelectTheLast) {
  Bitmap tex(2, 2);
  tex.Fill(0, 0, 0);
  // Three black 2 × 2 textures, so fewer than the eight the default selection expects.
  for (const char* name : {"tex0000.bmp", "tex0001.bmp", "tex0002.bmp"})
    kavrin::WriteBmpFile((TextureDir() / name).string(), tex);
  Tfrm_main& m = Open(30, 20);
  Tfrm_effPic& d = Dialog<Tfrm_effPic>();
  ASSERT_EQ(d.pattern->list_pattern->count(), 3);
  EXPECT_EQ(d.pattern->list_pattern->currentRow(), 2);
  // With textures present the apply shows no message, and the pattern is built at the document's
  // 30-pixel width.
  const std::vector<QString> seen = Answering([&] { d.btn_ok_Click(); });
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(m.PatternImage.Width(), 30);
}

TEST_F(EffPicTest, NoTextureSkipsTheTextureMixAndSaysSoOnce) {
  TextureDir();  // an empty texture folder
  Tfrm_main& m = Open(40, 30);
  ScopedFilterOverride gouache("ガッシュ", Recorder::Run);
  Tfrm_effPic& d = Dialog<Tfrm_effPic>();
  EXPECT_EQ(d.pattern->list_pattern->count(), 0);
  // The missing texture is reported once, on the preview; the later apply shows nothing.
  const std::vector<QString> first = Answering([&] { d.btn_view_Click(); });
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FALSE(d.img_viewAfter->pixmap().isNull());
  // No outline mix (typed text) and no texture: the document becomes the painted picture.
  d.cmb_mix1->setEditText(QStringLiteral("x"));
  const std::vector<QString> second = Answering([&] { d.btn_ok_Click(); });
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(d.result(), 1);
  // Two corners and the middle of the 40 × 30 document.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{20, 15}, std::pair{39, 29}}) {
    EXPECT_EQ(m.DocImage.Pixel(x, y)[0], 30);
    EXPECT_EQ(m.DocImage.Pixel(x, y)[1], 20);
    EXPECT_EQ(m.DocImage.Pixel(x, y)[2], 10);
  }
}

}  // namespace
