// The six value dialogs of colour correction as data: caption, settings-file section and
// extension, and one row per value slider (caption label, key, range, neutral value, default on
// reading, large step, label format, row top). The forms are built from these rows and the
// settings files are read and written through them.
//
// Settings file: an INI file with one section named after the dialog; one decimal key per slider
// ("set1", "set2", ...) in the table's order, then "setRange" (the tone range 0..3). Reading takes
// the row's default for a missing or non-numeric key (a file of another dialog, or none at all,
// gives every default) and clamps every value into its slider's range (and the tone range into
// 0..3), so a hand-edited file can never divide by zero or skip work. Writing keeps the other
// sections and keys of an existing file and never half-writes it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin {

enum TCorrectionDialog : int32_t { cdColor = 0, cdImage, cdMix, cdHue, cdPost, cdThresh };
inline constexpr int32_t CorrectionDialogCount = 6;

// How a value label shows a position.
enum class ValueFormat { Plain, Hundredths, Percent };  // "%i", "1.00", "100 %"

struct CorrectionSlider {
  std::string_view caption;  // lbl_setN_1
  std::string_view key;      // "setN"
  int32_t min;
  int32_t max;
  int32_t neutral;       // at opening and after Reset
  int32_t read_default;  // a missing key
  int32_t large_step;
  ValueFormat format;
  int32_t top;  // client y of the caption row; the scroll bar lies 16 below
};

struct CorrectionDialogDef {
  TCorrectionDialog id;
  std::string_view caption;    // window caption, also the filter's start
  std::string_view section;    // "revColor"
  std::string_view extension;  // "k3rev_color"
  int32_t client_height;       // the width is 332 for all
  bool preview_at_open;        // posterization and threshold change the picture at their neutral values
  std::vector<CorrectionSlider> sliders;
};

const CorrectionDialogDef& CorrectionDialog(TCorrectionDialog id);

// The values of one dialog: set[i] belongs to slider i (unused slots 0), and the tone range.
struct CorrectionValues {
  std::array<int32_t, 6> set{};
  int32_t tone_range = 0;
};

CorrectionValues NeutralCorrectionValues(TCorrectionDialog id);

// "<caption> - 設定ファイル (*.<ext>)|*.<ext>".
std::string CorrectionFileFilter(TCorrectionDialog id);
std::string SettingsFileFilter(std::string_view caption, std::string_view extension);
// The folder the file dialogs start in: ConfigDir()/set (created by the first save).
std::string CorrectionSettingsFolder();

// Reads the dialog's section of `path` (a missing file gives every default), clamped.
CorrectionValues ReadCorrectionSettings(TCorrectionDialog id, const std::string& path);
// Writes the values in table order, then "setRange"; false when the file cannot be written.
bool WriteCorrectionSettings(TCorrectionDialog id, const CorrectionValues& v, const std::string& path);

// A value label's text: Plain "-120", Hundredths "2.50" / "0.05", Percent "100 %".
std::string FormatCorrectionValue(ValueFormat f, int32_t v);

}  // namespace kavrin
