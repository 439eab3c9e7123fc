/*
 * Builds the look-ups over the fixed catalogue tables. The eight per-category filter arrays are
 * joined once, in catalogue order, into the single array that the kinds' first_filter ranges and
 * Filters() index. A name-to-index hash map over that array serves FindFilter and ShowsHundredths.
 * Both are function-local statics built on first use, so their string_view keys stay valid for the
 * program's life. Kinds and categories are sliced from their tables by stored offsets, and caption
 * searches scan linearly.
 */
#include "catalogue/catalogue_data.h"

#include <limits>
#include <string>
#include <unordered_map>

#include "catalogue/catalogue_tables.h"

namespace kavrin {

namespace {

using namespace catalogue_tables;

// The eight per-category arrays, joined once into one array in catalogue order.
const std::vector<FilterInfo>& JoinedFilters() {
  static const std::vector<FilterInfo> all = [] {
    std::vector<FilterInfo> v;
    // FilterCount only sizes the reservation; the joined size is whatever the arrays hold.
    v.reserve(FilterCount);
    for (std::span<const FilterInfo> part :
         {std::span<const FilterInfo>(kFiltersScramble), std::span<const FilterInfo>(kFiltersUndercoat),
          std::span<const FilterInfo>(kFiltersArt), std::span<const FilterInfo>(kFiltersPhoto),
          std::span<const FilterInfo>(kFiltersColorAdjust),
          std::span<const FilterInfo>(kFiltersSpecialEffect),
          std::span<const FilterInfo>(kFiltersSpecialDeform), std::span<const FilterInfo>(kFiltersDeform)})
      v.insert(v.end(), part.begin(), part.end());
    return v;
  }();
  return all;
}

const std::unordered_map<std::string_view, int32_t>& NameIndex() {
  static const std::unordered_map<std::string_view, int32_t> index = [] {
    std::unordered_map<std::string_view, int32_t> m;
    const auto& all = JoinedFilters();
    m.reserve(all.size());
    // If a name appeared twice, emplace would keep the first index, so FindFilter would return the
    // earlier row.
    for (size_t i = 0; i < all.size(); ++i) m.emplace(all[i].name, static_cast<int32_t>(i));
    return m;
  }();
  return index;
}

int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

int32_t SliderLimit::Eval(int32_t image_width, int32_t image_height) const {
  // Widening to int64 keeps the products and sum from overflowing before saturation; for example
  // constant 10, width 1 and a 640-pixel-wide image give 650.
  return Saturate(int64_t{constant} + int64_t{width} * image_width + int64_t{height} * image_height);
}

std::span<const CategoryInfo> Categories() { return kCategories; }
std::span<const KindInfo> Kinds() { return kKinds; }
std::span<const FilterInfo> Filters() { return JoinedFilters(); }

std::span<const KindInfo> CategoryKinds(TFilterCategory cat) {
  // An id outside 0 .. CategoryCount-1 yields an empty span instead of reading past kCategories.
  if (cat < 0 || cat >= CategoryCount) return {};
  const CategoryInfo& c = kCategories[cat];
  return std::span<const KindInfo>(kKinds).subspan(static_cast<size_t>(c.first_kind),
                                                   static_cast<size_t>(c.kind_count));
}

std::span<const FilterInfo> KindFilters(TFilterKind kind) {
  if (kind < 0 || kind >= KindCount) return {};
  const KindInfo& k = kKinds[kind];
  return Filters().subspan(static_cast<size_t>(k.first_filter), static_cast<size_t>(k.filter_count));
}

std::vector<std::string_view> KindFilterNames(TFilterKind kind, int32_t image_width,
                                              int32_t image_height) {
  std::vector<std::string_view> names;
  for (const FilterInfo& f : KindFilters(kind)) {
    // A square document, or any other kind, keeps every name.
    if (kind == fkCircle && image_width != image_height) {
      // A wide document lists only the horizontal circles, a tall one only the vertical ones.
      const bool horizontal = f.name.find("横方向") != std::string_view::npos;
      // For an 800 × 600 document only names containing the horizontal marker survive; for 600 ×
      // 800 only those without it.
      if (horizontal != (image_width > image_height)) continue;
    }
    names.push_back(f.name);
  }
  return names;
}

const CategoryInfo* FindCategoryByCaption(std::string_view caption) {
  for (const CategoryInfo& c : kCategories)
    if (c.caption == caption) return &c;
  return nullptr;
}

const KindInfo* FindKindByCaption(std::string_view caption) {
  for (const KindInfo& k : kKinds)
    if (k.caption == caption) return &k;
  return nullptr;
}

const FilterInfo* FindFilter(std::string_view name) {
  const auto& index = NameIndex();
  auto it = index.find(name);
  return it == index.end() ? nullptr : &JoinedFilters()[static_cast<size_t>(it->second)];
}

std::span<const SliderDef> FilterSliders(const FilterInfo& info) {
  if (!info.sliders) return {};
  // The span covers exactly count rows of the set's definition array.
  return {info.sliders->sliders, static_cast<size_t>(info.sliders->count)};
}

bool ShowsHundredths(std::string_view name, int32_t slider) {
  // Only sliders 1 .. 6 have hundredths bits; for slider 3 the test reads bit 2.
  if (slider < 1 || slider > 6) return false;
  const FilterInfo* f = FindFilter(name);
  return f && (f->hundredths >> (slider - 1) & 1) != 0;
}

}  // namespace kavrin
