/*
 * Exercises the colour chooser (Tfrm_color) and the grey picker (Tfrm_mono), both directly and
 * through the main window's swatches and colour strip. Each test takes the fixture's main window,
 * sets ColorTargetKey to name the slot a dialog edits, builds the dialog on that window or on
 * another dialog, then drives its track bars, fields and mouse handlers and checks that every view
 * of the colour agrees. OK writes the named slot and repaints its swatch, while Cancel and keys
 * the dialog does not know leave the slots alone. Swatch presses open their dialog modally, so
 * those tests queue their answer with OnNextModal before pressing.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "app/ui/color_controls.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_color.h"
#include "dialogs_fixture.h"
#include "mask/unit_mono.h"

using namespace kavrin;
using kavrin::ui::ColorSwatch;

namespace {
// Literals are UTF-8, so the Japanese titles and tooltips must be converted this way before they
// are compared as QString.
QString U(const char* s) { return QString::fromUtf8(s); }
// One expected chooser state: the three channels as numbers, and the hex, hue, lightness and
// saturation fields as the exact text they should show.
struct ChooserState {
  int r, g, b;
  const char* hex;
  const char* h;
  const char* l;
  const char* s;
};
// Checks every view of the colour against one state: the Red/Green/Blue members, the three channel
// fields, the three track bars, the hex and HLS fields and the preview swatch. One call therefore
// catches any view that failed to follow a change made through another.
void ExpectShows(const Tfrm_color& d, const ChooserState& want) {
  EXPECT_EQ(d.Red, want.r);
  EXPECT_EQ(d.Green, want.g);
  EXPECT_EQ(d.Blue, want.b);
  EXPECT_EQ(d.edit_r->text(), QString::number(want.r));
  EXPECT_EQ(d.edit_g->text(), QString::number(want.g));
  EXPECT_EQ(d.edit_b->text(), QString::number(want.b));
  EXPECT_EQ(d.trk_r->value(), want.r);
  EXPECT_EQ(d.trk_g->value(), want.g);
  EXPECT_EQ(d.trk_b->value(), want.b);
  EXPECT_EQ(d.edit_hex->text(), QString::fromLatin1(want.hex));
  EXPECT_EQ(d.edit_h->text(), QString::fromLatin1(want.h));
  EXPECT_EQ(d.edit_l->text(), QString::fromLatin1(want.l));
  EXPECT_EQ(d.edit_s->text(), QString::fromLatin1(want.s));
  EXPECT_EQ(d.shp_view->Color(), QColor(want.r, want.g, want.b));
}
}  // namespace

// ---- Colour chooser ---------------------------------------------------------------------------

TEST_F(DialogTest, ChooserOpensOnTheSlotAndFollowsTheRedTrack) {
  Tfrm_main& m = Main();
  // paintF has not been set in this test, so the chooser opens on that slot's starting colour,
  // black.
  m.ColorTargetKey = "paintF";
  Tfrm_color d(&m);
  d.show();
  ExpectShows(d, {0, 0, 0, "#000000", "0", "0", "0"});
  EXPECT_EQ(d.shp_original->Color(), QColor(0, 0, 0));
  EXPECT_EQ(d.windowTitle(), U("色設定"));
  d.trk_r->setValue(255);
  // Moving only the red track recomputes everything else: pure red gives hue 0, lightness 50 and
  // saturation 100.
  ExpectShows(d, {255, 0, 0, "#FF0000", "0", "50", "100"});
  // The green bar is painted at the current red, and column 179 is its full-green end, so red 255
  // plus green 255 shows yellow.
  EXPECT_EQ(PixelOf(d.img_g, 179, 0), QColor(255, 255, 0));  // the green bar runs at red 255
  // The grey bar's last column sets all three channels at once, to white.
  d.img_mono_MouseDown(179);
  ExpectShows(d, {255, 255, 255, "#FFFFFF", "0", "100", "0"});
  // Column 90 of the blue bar gives 128, the same mapping the grey picker's bar shows further
  // down: #FFFF80, hue 60, lightness 75, saturation 100.
  d.img_b_MouseDown(90);
  ExpectShows(d, {255, 255, 128, "#FFFF80", "60", "75", "100"});
  // Clicking the original swatch brings back the colour the dialog opened with, black.
  d.shp_original_MouseDown();
  ExpectShows(d, {0, 0, 0, "#000000", "0", "0", "0"});
}

TEST_F(DialogTest, ChooserChannelFieldsKeepTheirRange) {
  Tfrm_main& m = Main();
  m.ColorTargetKey = "paintB";  // white
  Tfrm_color d(&m);
  d.show();
  ExpectShows(d, {255, 255, 255, "#FFFFFF", "0", "100", "0"});
  // Text that is not a number reads as 0, and the field is rewritten to show it.
  d.edit_r->setText(QStringLiteral("x"));
  EXPECT_EQ(d.Red, 0);
  EXPECT_EQ(d.edit_r->text(), QStringLiteral("0"));
  // 300 is over the top of the range, so it is clamped to 255 and written back into the field.
  d.edit_g->setText(QStringLiteral("300"));
  EXPECT_EQ(d.Green, 255);
  EXPECT_EQ(d.edit_g->text(), QStringLiteral("255"));
  d.edit_b->setText(QStringLiteral("40"));
  // Worked hue for (0, 255, 40): green is the maximum, so 120 + 60 * 40 / 255 = 129.4, shown as
  // 129; lightness (255 + 0) / 2 is half of 255, shown as 50.
  ExpectShows(d, {0, 255, 40, "#00FF28", "129", "50", "100"});
  d.edit_b->setText(QString());  // an empty field changes nothing
  EXPECT_EQ(d.Blue, 40);
  EXPECT_EQ(d.trk_b->value(), 40);
  // The up button of the red up-down raises red by one step, from 0 to 1, and the field follows.
  d.updw_r->UpButton()->click();
  EXPECT_EQ(d.Red, 1);
  EXPECT_EQ(d.edit_r->text(), QStringLiteral("1"));
}

TEST_F(DialogTest, ChooserFactorFieldAndStrip) {
  Tfrm_main& m = Main();
  m.ColorPaintF = {128, 128, 128};  // lightness 50.2
  m.ColorTargetKey = "paintF";
  // Factor 1 is the lightness factor, as the combo box text checked below shows.
  m.ColorFactor = 1;
  Tfrm_color d(&m);
  d.show();
  EXPECT_EQ(d.cmb_factor->currentText(), U("明度"));
  // The strip's 180 columns reach 359 on this track, so lightness 50.2 out of 100 sits near the
  // middle, at 180.
  EXPECT_EQ(d.trk_view->value(), 180);
  EXPECT_EQ(d.Lightness, 50);  // the track bar's change set it from the position
  // The bottom-right corner of the field: hue 360, saturation 100 at lightness 50.
  d.img_view1_MouseDown(179, 99);
  ExpectShows(d, {255, 0, 0, "#FF0000", "0", "50", "100"});
  EXPECT_EQ(d.Lightness, 50);
  // Moving the factor's track bar changes the field, not the colour.
  d.img_view2_MouseDown(179);
  // The strip's 180 columns are spread over the track's 0 to 359 range, so column 179 gives 359
  // and column 178 gives 356.
  EXPECT_EQ(d.trk_view->value(), 359);
  EXPECT_EQ(d.Lightness, 100);
  EXPECT_EQ(d.edit_l->text(), QStringLiteral("100"));
  // Only the lightness factor moved; the chosen colour and its channels are still pure red.
  EXPECT_EQ(d.shp_view->Color(), QColor(255, 0, 0));
  EXPECT_EQ(d.Red, 255);
  EXPECT_EQ(PixelOf(d.img_view1, 0, 50), QColor(255, 255, 255));  // the field at lightness 100
  d.img_view2_MouseDown(178);
  EXPECT_EQ(d.trk_view->value(), 356);
  // The hue factor: a click in the top row is black whatever the column.
  d.cmb_factor->setCurrentIndex(0);
  // Setting the index alone is not enough: the click handler is what copies the factor into the
  // main window's ColorFactor.
  d.cmb_factor_Click();
  EXPECT_EQ(m.ColorFactor, 0);
  for (int x : {0, 120, 179}) {
    d.img_view1_MouseDown(x, 0);
    EXPECT_EQ(d.shp_view->Color(), QColor(0, 0, 0)) << x;
  }
  // Index 2 is stored in the same way, so the main window keeps the last factor chosen.
  d.cmb_factor->setCurrentIndex(2);
  d.cmb_factor_Click();
  EXPECT_EQ(m.ColorFactor, 2);
}

TEST_F(DialogTest, ChooserOkWritesTheSlotAndTheSwatch) {
  Tfrm_main& m = Main();
  {
    m.ColorTargetKey = "paintF";
    Tfrm_color d(&m);
    d.show();
    d.edit_r->setText(QStringLiteral("12"));
    d.edit_g->setText(QStringLiteral("34"));
    d.edit_b->setText(QStringLiteral("56"));
    d.btn_ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(m.ColorPaintF, (TColorSlot{12, 34, 56}));
  EXPECT_EQ(m.set_colorPaintF->Color(), QColor(12, 34, 56));
  // The tooltip is rebuilt from the new channels, and the background swatch's tooltip stays white.
  EXPECT_EQ(m.set_colorPaintF->toolTip(), U("ペイント RGB (12, 34, 56)"));
  EXPECT_EQ(m.set_colorPaintB->toolTip(), U("ペイント RGB (255, 255, 255)"));
  {
    m.ColorTargetKey = "paintB";
    Tfrm_color d(&m);
    d.show();
    // Changing the grey bar moves all channels, but Cancel must throw that change away.
    d.trk_mono->setValue(7);
    d.btn_cancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  EXPECT_EQ(m.ColorPaintB, (TColorSlot{255, 255, 255}));
  EXPECT_EQ(m.set_colorPaintB->Color(), QColor(255, 255, 255));
  // Another dialog's slot: its own swatch follows.
  QDialog owner(&m);
  // Named shp_color and parented to the owner dialog, this swatch is the one expected to follow
  // the "new" slot once OK is pressed.
  auto* swatch = new ColorSwatch(&owner);
  swatch->setObjectName(QStringLiteral("shp_color"));
  m.ColorNew = {1, 2, 3};
  // Key "new" aims the chooser at ColorNew, which starts here as (1, 2, 3).
  m.ColorTargetKey = "new";
  {
    Tfrm_color d(&owner);
    d.show();
    EXPECT_EQ(d.edit_hex->text(), QStringLiteral("#010203"));
    d.trk_g->setValue(200);
    d.btn_ok->click();
  }
  EXPECT_EQ(m.ColorNew, (TColorSlot{1, 200, 3}));
  EXPECT_EQ(swatch->Color(), QColor(1, 200, 3));
  // A key outside the table: the chooser starts black and writes nothing.
  m.ColorTargetKey = "maskF";
  {
    Tfrm_color d(&m);
    d.show();
    EXPECT_EQ(d.edit_hex->text(), QStringLiteral("#000000"));
    d.trk_r->setValue(99);
    d.btn_ok->click();
  }
  EXPECT_EQ(m.ColorPaintF, (TColorSlot{12, 34, 56}));
  // maskF is a grey picker key, so the chooser leaves ColorMaskF at 0 as well.
  EXPECT_EQ(m.ColorMaskF, 0);
}

// ---- Swatches and the colour strip ------------------------------------------------------------

TEST_F(DialogTest, SwatchesStartWithTheDefaultsAndSwap) {
  Tfrm_main& m = Main();
  // With no changes made, the tooltips show the default slots: paint black over white, mask 0 over
  // 255.
  EXPECT_EQ(m.set_colorPaintF->toolTip(), U("ペイント RGB (0, 0, 0)"));
  EXPECT_EQ(m.set_colorPaintB->toolTip(), U("ペイント RGB (255, 255, 255)"));
  EXPECT_EQ(m.set_colorMaskF->toolTip(), U("マスク (0)"));
  EXPECT_EQ(m.set_colorMaskB->toolTip(), U("マスク (255)"));
  EXPECT_EQ(m.set_colorPaintC->toolTip(), U("ペイント 入れ替え"));
  EXPECT_EQ(m.set_colorMaskC->toolTip(), U("マスク 入れ替え"));
  // At start the mask swatches are drawn crossed and the paint swatch is not; the next test ties
  // this to the paint target.
  EXPECT_FALSE(m.set_colorPaintF->Cross());
  EXPECT_TRUE(m.set_colorMaskF->Cross());
  EXPECT_TRUE(m.set_colorMaskB->Cross());

  m.ColorPaintF = {10, 20, 30};
  // The slot was assigned directly, so the test repaints its swatch before the swap.
  kavrin::ui::ShowPaintSwatch(m.set_colorPaintF, m.ColorPaintF);
  // The swap button exchanges the foreground and background slots and repaints both; a second
  // click brings the first order back.
  m.set_colorPaintC->click();
  EXPECT_EQ(m.ColorPaintF, (TColorSlot{255, 255, 255}));
  EXPECT_EQ(m.ColorPaintB, (TColorSlot{10, 20, 30}));
  EXPECT_EQ(m.set_colorPaintB->toolTip(), U("ペイント RGB (10, 20, 30)"));
  EXPECT_EQ(m.set_colorPaintF->Color(), QColor(255, 255, 255));
  m.set_colorPaintC->click();
  EXPECT_EQ(m.ColorPaintF, (TColorSlot{10, 20, 30}));
  EXPECT_EQ(m.set_colorPaintF->toolTip(), U("ペイント RGB (10, 20, 30)"));
  EXPECT_EQ(m.set_colorPaintB->toolTip(), U("ペイント RGB (255, 255, 255)"));

  // The mask swap does the same for the two grey levels, 0 and 255.
  m.set_colorMaskC->click();
  EXPECT_EQ(m.ColorMaskF, 255);
  EXPECT_EQ(m.ColorMaskB, 0);
  EXPECT_EQ(m.set_colorMaskF->Color(), QColor(255, 255, 255));
  EXPECT_EQ(m.set_colorMaskF->toolTip(), U("マスク (255)"));
  EXPECT_EQ(m.set_colorMaskB->Color(), QColor(0, 0, 0));
  EXPECT_EQ(m.set_colorMaskB->toolTip(), U("マスク (0)"));
}

TEST_F(DialogTest, SwatchStylesFollowThePaintTarget) {
  Tfrm_main& m = Main();
  ASSERT_TRUE(m.NewImage(40, 30));
  struct Case {
    const char* action;
    bool paintCross, maskCross;
  };
  // Pmo crosses the paint swatches, Pio crosses the mask swatches, and Pim crosses neither.
  for (const Case c : {Case{"menu_selectPmo", true, false}, Case{"menu_selectPim", false, false},
                       Case{"menu_selectPio", false, true}}) {
    m.Action(QString::fromLatin1(c.action))->trigger();
    EXPECT_EQ(m.set_colorPaintF->Cross(), c.paintCross) << c.action;
    EXPECT_EQ(m.set_colorPaintB->Cross(), c.paintCross) << c.action;
    EXPECT_EQ(m.set_colorMaskF->Cross(), c.maskCross) << c.action;
    EXPECT_EQ(m.set_colorMaskB->Cross(), c.maskCross) << c.action;
  }
}

TEST_F(DialogTest, ColourStripPicksAndShowsColours) {
  Tfrm_main& m = Main();
  QLabel* strip = m.img_sideColor;
  struct Case {
    int x, y;
    QColor want;
  };
  // Each case clicks one point and expects the slot, the swatch, its tooltip and the strip's own
  // pixel there to agree.
  for (const Case& c : {Case{30, 0, QColor(255, 255, 255)}, Case{0, 100, QColor(0, 0, 0)},
                        Case{15, 0, QColor(255, 0, 0)}, Case{35, 179, QColor(255, 255, 255)},
                        Case{35, 0, QColor(0, 0, 0)}}) {
    Mouse(strip, QEvent::MouseButtonPress, c.x, c.y);
    // TColorSlot holds int16_t channels, so the QColor parts are narrowed to build the expected
    // slot.
    const TColorSlot want{static_cast<int16_t>(c.want.red()), static_cast<int16_t>(c.want.green()),
                          static_cast<int16_t>(c.want.blue())};
    EXPECT_EQ(m.ColorPaintF, want) << c.x << "," << c.y;
    EXPECT_EQ(m.set_colorPaintF->Color(), c.want);
    EXPECT_EQ(m.set_colorPaintF->toolTip(), U("ペイント RGB (") + QString::number(c.want.red()) + U(", ") +
                                                QString::number(c.want.green()) + U(", ") +
                                                QString::number(c.want.blue()) + U(")"));
    EXPECT_EQ(PixelOf(strip, c.x, c.y), c.want);  // the strip shows what a click picks
  }
  // Moving shows the colour under the pointer and keeps the paint colour.
  Mouse(strip, QEvent::MouseMove, 15, 60);
  // At (15, 60) the strip is pure green: entries 4 to 6 show its channels, entry 0 stays empty,
  // and ColorPaintF keeps the black from the last click.
  EXPECT_EQ(m.lbl_sideValue[4]->text(), QStringLiteral("0"));
  EXPECT_EQ(m.lbl_sideValue[5]->text(), QStringLiteral("255"));
  EXPECT_EQ(m.lbl_sideValue[6]->text(), QStringLiteral("0"));
  EXPECT_EQ(m.lbl_sideValue[0]->text(), QString());
  EXPECT_EQ(m.ColorPaintF, (TColorSlot{0, 0, 0}));
  // Leaving clears the readout and restores the captions.
  m.ShowSideInfo(2, "1", "2", "3", "4", "5", "6", "7", "8");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(strip, &leave);
  EXPECT_EQ(m.lbl_sideCaption[0]->text(), QStringLiteral("X :"));
  EXPECT_EQ(m.lbl_sideCaption[3]->text(), QStringLiteral("H :"));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(m.lbl_sideValue[static_cast<size_t>(i)]->text(), QString()) << i;
  // Entry 7 is not emptied but shows " - ".
  EXPECT_EQ(m.lbl_sideValue[7]->text(), QStringLiteral(" - "));
}

TEST_F(DialogTest, SwatchPressesOpenTheirDialogs) {
  Tfrm_main& m = Main();
  // Queued before the press, because the press opens the chooser modally and returns only when it
  // closes.
  OnNextModal([](QWidget* w) {
    auto* d = qobject_cast<Tfrm_color*>(w);
    ASSERT_NE(d, nullptr);
    d->trk_b->setValue(77);
    d->btn_ok->click();
  });
  Mouse(m.set_colorPaintB, QEvent::MouseButtonPress, 3, 3);
  EXPECT_EQ(m.ColorTargetKey, "paintB");
  EXPECT_EQ(m.ColorPaintB, (TColorSlot{255, 255, 77}));
  EXPECT_EQ(m.set_colorPaintB->toolTip(), U("ペイント RGB (255, 255, 77)"));
  // A mask swatch opens the grey picker instead, starting from maskB's 255.
  OnNextModal([](QWidget* w) {
    auto* d = qobject_cast<Tfrm_mono*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edit_hex->text(), QStringLiteral("#FFFFFF"));
    d->trk_mono->setValue(200);
    d->btn_ok->click();
  });
  Mouse(m.set_colorMaskB, QEvent::MouseButtonPress, 3, 3);
  EXPECT_EQ(m.ColorTargetKey, "maskB");
  EXPECT_EQ(m.ColorMaskB, 200);
  EXPECT_EQ(m.set_colorMaskB->Color(), QColor(200, 200, 200));
  EXPECT_EQ(m.set_colorMaskB->toolTip(), U("マスク (200)"));
  EXPECT_EQ(m.ColorMaskF, 0);
}

// ---- Grey picker ------------------------------------------------------------------------------

TEST_F(DialogTest, GreyPickerEditsOneLevel) {
  Tfrm_main& m = Main();
  m.ColorTargetKey = "maskF";
  Tfrm_mono d(&m);
  d.show();
  EXPECT_EQ(d.windowTitle(), U("色設定"));
  EXPECT_EQ(d.edit_hex->text(), QStringLiteral("#000000"));
  EXPECT_EQ(d.trk_mono->value(), 0);
  EXPECT_EQ(d.shp_view->Color(), QColor(0, 0, 0));
  EXPECT_EQ(d.shp_original->Color(), QColor(0, 0, 0));
  // The grey bar runs from black at column 0, through 128 at column 90, to 255 at column 179.
  for (int x : {0, 90, 179}) {
    const int g = x == 0 ? 0 : (x == 90 ? 128 : 255);
    EXPECT_EQ(PixelOf(d.img_mono, x, 0), QColor(g, g, g)) << x;
  }
  d.trk_mono->setValue(128);
  EXPECT_EQ(d.edit_hex->text(), QStringLiteral("#808080"));
  EXPECT_EQ(d.edit_mono->text(), QStringLiteral("128"));
  EXPECT_EQ(d.Mono, 128);
  // Non-numbers read as 0 and the track follows; 999 is clamped to 255, and an empty field keeps
  // 255.
  d.edit_mono->setText(QStringLiteral("abc"));
  EXPECT_EQ(d.Mono, 0);
  EXPECT_EQ(d.trk_mono->value(), 0);
  d.edit_mono->setText(QStringLiteral("999"));
  EXPECT_EQ(d.Mono, 255);
  EXPECT_EQ(d.edit_mono->text(), QStringLiteral("255"));
  EXPECT_EQ(d.edit_hex->text(), QStringLiteral("#FFFFFF"));
  d.edit_mono->setText(QString());
  EXPECT_EQ(d.Mono, 255);
  d.shp_original_MouseDown();
  EXPECT_EQ(d.Mono, 0);
  EXPECT_EQ(d.trk_mono->value(), 0);
  EXPECT_EQ(d.edit_mono->text(), QStringLiteral("0"));
  d.trk_mono->setValue(60);
  // Cancel leaves both the slot and its swatch at 0, although 60 was chosen.
  d.btn_cancel->click();
  EXPECT_EQ(m.ColorMaskF, 0);
  EXPECT_EQ(m.set_colorMaskF->Color(), QColor(0, 0, 0));
  EXPECT_EQ(m.set_colorMaskF->toolTip(), U("マスク (0)"));
}

TEST_F(DialogTest, GreyPickerOkWritesTheNamedLevelOnly) {
  Tfrm_main& m = Main();
  m.ColorTargetKey = "maskB";
  {
    Tfrm_mono d(&m);
    d.show();
    EXPECT_EQ(d.edit_mono->text(), QStringLiteral("255"));
    d.edit_mono->setText(QStringLiteral("200"));
    d.btn_ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(m.ColorMaskB, 200);
  EXPECT_EQ(m.set_colorMaskB->toolTip(), U("マスク (200)"));
  EXPECT_EQ(m.ColorMaskF, 0);
  m.ColorTargetKey = "paintF";  // not a mask key: nothing is written
  {
    Tfrm_mono d(&m);
    d.show();
    // With a paint key, OK on the grey picker writes neither mask slot nor the paint slot.
    d.trk_mono->setValue(9);
    d.btn_ok->click();
  }
  EXPECT_EQ(m.ColorMaskF, 0);
  EXPECT_EQ(m.ColorMaskB, 200);
  EXPECT_EQ(m.ColorPaintF, (TColorSlot{0, 0, 0}));
}
