// The filter catalogue as data: 8 categories, 232 kinds and 1331 filters.
//
// The catalogue is a fixed three-level tree compiled into the program. Every filter name here is
// the exact text the catalogue dialog lists and the exact key by which the dispatcher runs the
// filter (dispatcher.h) and by which its sliders are found; names are compared as whole UTF-8
// strings (case, full-width and half-width forms and every blank count).
//
// API
//   Categories()                 the 8 categories in list order (TFilterCategory = index).
//   Kinds()                      the 232 kinds in catalogue order (TFilterKind = index); each knows
//                                its category, caption and the range of its filters in Filters().
//   CategoryKinds(cat)           the kinds of one category, in list order.
//   FindCategoryByCaption(text), FindKindByCaption(text)   the list handlers' look-ups (nullptr
//                                when nothing has that text).
//   Filters()                    the 1331 filter rows in catalogue order (category, kind, list order).
//   KindFilters(kind)            one kind's rows in list order (all of them).
//   KindFilterNames(kind, w, h)  the names the filter list shows for a document of w × h: for the
//                                kind "円" two or four names by the document's shape, else all.
//   FindFilter(name)             the row of a catalogue name, nullptr for any other text.
//   FilterSliders(row)           its slider definitions (empty for the 189 filters without one).
//   SliderLimit::Eval(w, h)      a slider limit for a document of w × h (some limits are
//                                ImageWidth / ImageHeight expressions).
//   ShowsHundredths(name, k)     whether the value label of slider k (1..18) shows hundredths.
//
// A FilterInfo row carries everything the dialog and the dispatcher need: the name, the name of
// its filter function (for reports), its kind, the number of parameter slots it reads, its slider
// set, the whole-image preview flag with the slots that a preview scales, and its hundredths flags.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_enums.h"

namespace kavrin {

inline constexpr int32_t CategoryCount = 8;
inline constexpr int32_t KindCount = 232;
inline constexpr int32_t FilterCount = 1331;
inline constexpr int32_t MaxSliders = 18;

// A slider minimum or maximum: constant + width × ImageWidth + height × ImageHeight.
struct SliderLimit {
  int32_t constant = 0;
  int8_t width = 0;
  int8_t height = 0;

  // The limit for a document of image_width × image_height (saturates at the int32 range).
  int32_t Eval(int32_t image_width, int32_t image_height) const;
  bool DependsOnImage() const { return width != 0 || height != 0; }
};

// One slider row of a definition.
struct SliderDef {
  std::string_view caption;  // shown in the row's caption label, exactly as listed
  SliderLimit min;
  SliderLimit max;
  int32_t def;  // the default position, and so the slot's value after a filter is chosen
  int32_t top;  // the row's top in the slider panel
};

// The slider set of one or more filters that agree in every value.
struct SliderSet {
  const SliderDef* sliders;
  int32_t count;          // 1 .. 18
  int32_t panel_height;   // height of the slider panel
  uint32_t group_starts;  // bit k-1 set: row k starts a new group (8 pixels further down)
};

struct FilterInfo {
  std::string_view name;      // the catalogue name
  std::string_view function;  // name of the filter function that runs it (for reports)
  TFilterKind kind;
  int32_t reads;              // the filter reads exactly P1 .. P(reads)
  const SliderSet* sliders;   // nullptr: the filter has no slider
  bool whole_image;           // a preview runs it on the thumbnail of the whole document
  uint8_t scale_width;        // bit k-1: a whole-image preview scales Pk by thumb width / ImageWidth
  uint8_t scale_height;       // bit k-1: ... by thumb height / ImageHeight
  uint8_t hundredths;         // bit k-1: the value label of slider k (k <= 6) shows hundredths

  int32_t SliderCount() const { return sliders ? sliders->count : 0; }
  bool HasScaledSlots() const { return (scale_width | scale_height) != 0; }
};

struct CategoryInfo {
  TFilterCategory id;
  std::string_view identifier;  // "fcScramble" ...
  std::string_view caption;     // the item text of the category list
  int32_t first_kind;
  int32_t kind_count;
};

struct KindInfo {
  TFilterKind id;
  std::string_view identifier;  // "fkRgbSwap" ...
  std::string_view caption;     // the item text of the kind list
  TFilterCategory category;
  int32_t first_filter;         // index into Filters()
  int32_t filter_count;
};

std::span<const CategoryInfo> Categories();
std::span<const KindInfo> Kinds();
std::span<const FilterInfo> Filters();

std::span<const KindInfo> CategoryKinds(TFilterCategory cat);
std::span<const FilterInfo> KindFilters(TFilterKind kind);
std::vector<std::string_view> KindFilterNames(TFilterKind kind, int32_t image_width,
                                              int32_t image_height);

const CategoryInfo* FindCategoryByCaption(std::string_view caption);
const KindInfo* FindKindByCaption(std::string_view caption);
const FilterInfo* FindFilter(std::string_view name);

std::span<const SliderDef> FilterSliders(const FilterInfo& info);
bool ShowsHundredths(std::string_view name, int32_t slider);

}  // namespace kavrin
