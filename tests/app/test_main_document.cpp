/*
 * Checks the document functions on DocumentState and MainState: the new-image size estimate,
 * creating a document filled with a background colour, and closing it. It also covers deciding
 * whether a mask exists and how it is shown, filling the side panel, and the defaults of a new
 * MainState. CloseDocument also empties the EffectState's picture, so both states are passed in.
 */
#include <gtest/gtest.h>

#include "app/document.h"

using namespace kavrin;

namespace {
// Builds a w × h bitmap filled with one colour, given in stored byte order: blue, green, red.
Bitmap Filled(int w, int h, int b, int g, int r) {
  Bitmap bmp;
  bmp.SetSize(w, h, static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r));
  return bmp;
}
}  // namespace

TEST(MainDocument, NewSizeEstimate) {
  // These are the same KByte figures that NewSizeText formats, returned as numbers.
  EXPECT_EQ(NewSizeEstimate(100, 100), 29);
  EXPECT_EQ(NewSizeEstimate(1, 1), 0);
  EXPECT_EQ(NewSizeEstimate(32000, 32000), 3000000);
  EXPECT_EQ(NewSizeEstimate(341, 1), 0);
  EXPECT_EQ(NewSizeEstimate(342, 1), 1);
  EXPECT_EQ(NewSizeEstimate(1000, 1000), 2929);
}

TEST(MainDocument, NewFillsTheBackgroundWithoutMask) {
  DocumentState doc;
  ASSERT_TRUE(NewDocument(doc, 3, 2, TColorSlot{10, 20, 30}));
  EXPECT_EQ(doc.DocImage, Filled(3, 2, 30, 20, 10));  // stored B, G, R
  EXPECT_EQ(doc.DocMask, Filled(3, 2, 255, 255, 255));
  EXPECT_EQ(doc.BackupImage.Width(), 3);
  // An all-white mask counts as no mask.
  EXPECT_FALSE(HasMask(doc.DocMask));
}

TEST(MainDocument, NewThatCannotBeAllocatedKeepsTheDocument) {
  DocumentState doc;
  ASSERT_TRUE(NewDocument(doc, 4, 4, TColorSlot{1, 2, 3}));
  doc.DocMask.Pixel(1, 1)[0] = 0;
  const Bitmap image = doc.DocImage, mask = doc.DocMask;
  // The 32000 × 32000 request must return false and leave the earlier image and its edited mask as
  // they were.
  EXPECT_FALSE(NewDocument(doc, 32000, 32000, TColorSlot{}));
  EXPECT_EQ(doc.DocImage, image);
  EXPECT_EQ(doc.DocMask, mask);
}

TEST(MainDocument, CloseEmptiesEveryWorkingPicture) {
  DocumentState doc;
  EffectState effect;
  NewDocument(doc, 5, 5, TColorSlot{});
  doc.ClipImage.SetSize(2, 2);
  doc.MixTopImage.SetSize(2, 2);
  effect.EffectImage.SetSize(3, 3);
  CloseDocument(doc, effect);
  EXPECT_TRUE(doc.DocImage.Empty());
  EXPECT_TRUE(doc.DocMask.Empty());
  EXPECT_TRUE(doc.ClipImage.Empty());
  EXPECT_TRUE(doc.MixTopImage.Empty());
  EXPECT_TRUE(effect.EffectImage.Empty());
}

TEST(MainDocument, MaskStateFollowsTheMaskAndTheDisplayChoice) {
  Bitmap mask = Filled(3, 3, 255, 255, 255);
  EXPECT_FALSE(HasMask(mask));
  EXPECT_EQ(MaskStateFor(HasMask(mask), dcOver), mdNoMask);
  // A blue byte of 254 is already enough to count as a mask.
  mask.Pixel(2, 2)[0] = 254;
  EXPECT_TRUE(HasMask(mask));
  mask.Pixel(2, 2)[0] = 255;
  mask.Pixel(2, 2)[1] = 0;  // only the blue byte counts
  EXPECT_FALSE(HasMask(mask));
  // When a mask exists, the display choice picks the state; without one the state is mdNoMask
  // whatever the choice.
  EXPECT_EQ(MaskStateFor(true, dcImage), mdImageOnly);
  EXPECT_EQ(MaskStateFor(true, dcLine), mdOutline);
  EXPECT_EQ(MaskStateFor(true, dcOver), mdOverlay);
  EXPECT_EQ(MaskStateFor(true, dcMask), mdMaskOnly);
}

TEST(MainDocument, SideInfoCaptionsAndDashes) {
  SideInfo info;
  // Mode 1 with sub-mode 2 gives the x1/y1/x2/y2 captions and copies the eight values in order.
  EXPECT_TRUE(ApplySideInfo(info, 1, 2, {"1", "2", "30", "40", "5", "6", "7", "8"}));
  EXPECT_EQ(info.Captions, (std::array<std::string, 4>{"x1 :", "y1 :", "x2 :", "y2 :"}));
  EXPECT_EQ(info.Values[2], "30");
  EXPECT_TRUE(ApplySideInfo(info, 1, 9, SideValuesNone));  // unknown mode keeps the captions
  EXPECT_EQ(info.Captions[0], "x1 :");
  // SideValuesNone blanks seven values and puts a dash in the last one.
  EXPECT_EQ(info.Values, (std::array<std::string, 8>{"", "", "", "", "", "", "", " - "}));
  EXPECT_TRUE(ApplySideInfo(info, 1, 1, {"3", "4", "-", "-", "1", "2", "3", ""}));
  EXPECT_EQ(info.Captions[0], "X :");
  EXPECT_EQ(info.Values[7], "");
  SideInfo hidden;
  // Mode 0 returns false and leaves both the captions and the values at their defaults.
  EXPECT_FALSE(ApplySideInfo(hidden, 0, 2, {"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(hidden.Captions[0], "X :");
  EXPECT_EQ(hidden.Values[0], "");
}

TEST(MainDocument, StateStartsWithTheWindowDefaults) {
  MainState s;
  EXPECT_EQ(s.EffectName, "RGB入れ替え");
  EXPECT_EQ(s.ColorPaintF, (TColorSlot{0, 0, 0}));
  EXPECT_EQ(s.ColorPaintB, (TColorSlot{255, 255, 255}));
  EXPECT_EQ(s.ColorNew, (TColorSlot{255, 255, 255}));
  EXPECT_EQ(s.ColorMaskF, 0);
  EXPECT_EQ(s.ColorMaskB, 255);
  EXPECT_EQ(s.MaskLoadChoice, 1);
  EXPECT_EQ(s.ImgScaleChoice, 2);
  EXPECT_EQ(s.ImgRollQuality, 1);
  EXPECT_EQ(s.Zoom, 100);
  EXPECT_EQ(s.RedrawKind, rkLayout);
  EXPECT_EQ(s.LastHistoryAction, haPush);
  EXPECT_EQ(s.PenOutline[1], (TPoint{-1, -1}));
  EXPECT_EQ(s.ToneSplitHigh, 170);
  // filters read the window's own tone tables, rebuilt when the boundaries move
  ASSERT_EQ(s.ToneWeights, &s.ToneRangeWeights);
  // The weight at level 120 must change after ToneSplitHigh moves to 100, which shows that
  // ToneWeights reads the state's own table and not a separate one.
  const double before = s.ToneRangeWeights[0][120];
  s.ToneSplitHigh = 100;
  BuildToneRangeWeights(s.ToneSplitLow, s.ToneSplitHigh, s.ToneRangeWeights);
  EXPECT_NE((*s.ToneWeights)[0][120], before);
}
