/*
 * Holds each correction dialog's definition (caption, settings section, file extension and its
 * sliders' ranges, neutral values and read defaults), and builds on it neutral values, file-dialog
 * filters, and the reading and writing of a dialog's values in an INI settings file. Every public
 * function finds its dialog through CorrectionDialog, which clamps the id, so any id yields some
 * row. Reading clamps each value into its slider's range, while writing stores the values as
 * given. FormatCorrectionValue turns a slider value into its display text by the slider's format.
 */
#include "correction/correction_settings.h"

#include "files/ini_file.h"
#include "base/numeric.h"

namespace kavrin {
namespace {

using VF = ValueFormat;

// Rows: caption, key, min, max, neutral, default on reading, large step, format, top.
const std::array<CorrectionDialogDef, CorrectionDialogCount>& Dialogs() {
  static const std::array<CorrectionDialogDef, CorrectionDialogCount> defs{{
      {cdColor, "カラーバランス", "revColor", "k3rev_color", 478, false,
       {{"赤色 (RGB-R) :", "set1", -255, 255, 0, 0, 16, VF::Plain, 172},
        {"緑色 (RGB-G) :", "set2", -255, 255, 0, 0, 16, VF::Plain, 208},
        {"青色 (RGB-B) :", "set3", -255, 255, 0, 0, 16, VF::Plain, 244},
        {"色相 (HLS-H) :", "set4", -360, 360, 0, 0, 10, VF::Plain, 284},
        {"明度 (HLS-L) :", "set5", -100, 100, 0, 0, 10, VF::Plain, 320},
        {"彩度 (HLS-S) :", "set6", -100, 100, 0, 0, 10, VF::Plain, 356}}},
      {cdImage, "イメージバランス", "revImage", "k3rev_image", 366, false,
       {{"ガンマ :", "set1", 1, 400, 100, 100, 10, VF::Hundredths, 172},
        {"コントラスト :", "set2", -100, 100, 0, 0, 10, VF::Plain, 208},
        {"明度 :", "set3", -100, 100, 0, 0, 10, VF::Plain, 244}}},
      // A missing rate reads as 0 %, not as the neutral 100 %.
      {cdMix, "チャンネルミックス", "revMix", "k3rev_mix", 410, false,
       {{"赤色の比率 (RGB-R) :", "set1", 0, 200, 100, 0, 10, VF::Percent, 172},
        {"緑色の比率 (RGB-G) :", "set2", 0, 200, 100, 0, 10, VF::Percent, 208},
        {"青色の比率 (RGB-B) :", "set3", 0, 200, 100, 0, 10, VF::Percent, 244},
        {"全体の比率 :", "set4", 0, 400, 100, 0, 10, VF::Percent, 288}}},
      {cdHue, "色相調整", "revHue", "k3rev_hue", 472, false,
       {{"0度 :", "set1", 0, 360, 0, 0, 10, VF::Plain, 172},
        {"60度 :", "set2", 0, 360, 60, 60, 10, VF::Plain, 208},
        {"120度 :", "set3", 0, 360, 120, 120, 10, VF::Plain, 244},
        {"180度 :", "set4", 0, 360, 180, 180, 10, VF::Plain, 280},
        {"240度 :", "set5", 0, 360, 240, 240, 10, VF::Plain, 316},
        {"300度 :", "set6", 0, 360, 300, 300, 10, VF::Plain, 352}}},
      {cdPost, "ポスタリゼーション", "revPost", "k3rev_post", 292, true,
       {{"度合 :", "set1", 1, 64, 5, 5, 1, VF::Plain, 172}}},
      {cdThresh, "しきい値", "revThresh", "k3rev_thresh", 292, true,
       {{"度合 :", "set1", 0, 255, 128, 128, 16, VF::Plain, 172}}},
  }};
  return defs;
}

std::string Str(std::string_view s) { return std::string(s); }

}  // namespace

// The id picks its row by position, so the rows must stay in the order of the ids' values. An id
// below 0 gets the first row, and one past the end gets the last.
const CorrectionDialogDef& CorrectionDialog(TCorrectionDialog id) {
  return Dialogs()[static_cast<size_t>(ClampInt(id, 0, CorrectionDialogCount - 1))];
}

CorrectionValues NeutralCorrectionValues(TCorrectionDialog id) {
  CorrectionValues v;
  const CorrectionDialogDef& d = CorrectionDialog(id);
  // Only the dialog's sliders are set: cdPost sets set[0] to 5 and leaves the other entries as
  // CorrectionValues starts them.
  for (size_t i = 0; i < d.sliders.size(); ++i) v.set[i] = d.sliders[i].neutral;
  return v;
}

std::string SettingsFileFilter(std::string_view caption, std::string_view extension) {
  // The display text and the pattern, separated by '|', form a file dialog filter: extension
  // k3rev_post gives the pattern *.k3rev_post.
  return Str(caption) + " - 設定ファイル (*." + Str(extension) + ")|*." + Str(extension);
}

std::string CorrectionFileFilter(TCorrectionDialog id) {
  const CorrectionDialogDef& d = CorrectionDialog(id);
  return SettingsFileFilter(d.caption, d.extension);
}

std::string CorrectionSettingsFolder() { return JoinPath(ConfigDir(), "set"); }

CorrectionValues ReadCorrectionSettings(TCorrectionDialog id, const std::string& path) {
  const CorrectionDialogDef& d = CorrectionDialog(id);
  const IniFile ini(path);
  const std::string section = Str(d.section);
  CorrectionValues v;
  for (size_t i = 0; i < d.sliders.size(); ++i) {
    const CorrectionSlider& s = d.sliders[i];
    // A missing key gives the slider's read default, and then the clamp applies: a gamma of 500 in
    // the file reads as 400.
    v.set[i] = ClampInt(ini.ReadInteger(section, Str(s.key), s.read_default), s.min, s.max);
  }
  // An absent tone range reads as 0, and one outside 0..3 is clamped into it.
  v.tone_range = ClampInt(ini.ReadInteger(section, "setRange", 0), 0, 3);
  return v;
}

bool WriteCorrectionSettings(TCorrectionDialog id, const CorrectionValues& v, const std::string& path) {
  const CorrectionDialogDef& d = CorrectionDialog(id);
  IniFile ini(path);
  const std::string section = Str(d.section);
  for (size_t i = 0; i < d.sliders.size(); ++i) ini.WriteInteger(section, Str(d.sliders[i].key), v.set[i]);
  ini.WriteInteger(section, "setRange", v.tone_range);
  // The result is only Save's success; the values are written unclamped.
  return ini.Save();
}

std::string FormatCorrectionValue(ValueFormat f, int32_t v) {
  switch (f) {
    case ValueFormat::Hundredths: {
      // The two fraction digits come from the absolute value, padded with a leading zero: 150
      // gives "1.50", and 105 gives "1.05".
      const int32_t frac = (v < 0 ? -v : v) % 100;
      return std::to_string(v / 100) + "." + (frac < 10 ? "0" : "") + std::to_string(frac);
    }
    case ValueFormat::Percent:
      return std::to_string(v) + " %";
    case ValueFormat::Plain:
      break;
  }
  return std::to_string(v);
}

}  // namespace kavrin
