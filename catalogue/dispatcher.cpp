/*
 * Turns a catalogue filter name into a call of its filter function. FindFilterFunction first
 * checks the test overrides under a mutex, then falls back to a name → function map that is built
 * once from all family tables. RunFilter checks the name against the catalogue before calling. For
 * a whole-image filter during a preview, it swaps in the thumbnails and rescales the flagged
 * slots, and SlotRestore puts those slots back afterwards. CheckFilterTables compares the family
 * tables with the catalogue in both directions. ScopedFilterOverride holds an entry in the shared
 * override map for its lifetime.
 */
#include "catalogue/dispatcher.h"

#include <array>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "base/numeric.h"

namespace kavrin {

namespace {

// The family tables joined once: name → function (the first family that lists a name wins;
// CheckFilterTables reports any second one).
const std::unordered_map<std::string_view, FilterFunc>& FamilyFunctions() {
  // A function-local static, so the map is built on the first lookup and never changes afterwards.
  // Entries with a null function are left out, so such a name yields nullptr and RunFilter reports
  // NotBuilt.
  static const std::unordered_map<std::string_view, FilterFunc> table = [] {
    std::unordered_map<std::string_view, FilterFunc> m;
    for (std::span<const FilterEntry> family : AllFilterTables())
      for (const FilterEntry& e : family)
        if (e.func) m.emplace(e.name, e.func);
    return m;
  }();
  return table;
}

// The mutex and the override map are function-local statics, constructed on first use, so they do
// not depend on the static initialisation order across files.
std::mutex& OverrideMutex() {
  static std::mutex m;
  return m;
}

std::unordered_map<std::string, FilterFunc>& Overrides() {
  static std::unordered_map<std::string, FilterFunc> m;
  return m;
}

// Puts the remembered slot values back when the run ends, however it ends.
class SlotRestore {
 public:
  // Every slot is saved at construction, but the destructor writes back only those whose bit was
  // tracked; all other slots keep what the filter left.
  explicit SlotRestore(EffectState& st) : st_(st), saved_(st.EffectParams) {}
  ~SlotRestore() {
    for (int32_t k = 0; k < EffectParamCount; ++k)
      if (mask_ >> k & 1) st_.EffectParams[static_cast<size_t>(k)] = saved_[static_cast<size_t>(k)];
  }
  // Masks accumulate by OR, and bit k stands for EffectParams[k].
  void Track(uint32_t mask) { mask_ |= mask; }
  SlotRestore(const SlotRestore&) = delete;
  SlotRestore& operator=(const SlotRestore&) = delete;

 private:
  EffectState& st_;
  std::array<int32_t, EffectParamCount> saved_;
  uint32_t mask_ = 0;
};

}  // namespace

int32_t ScaleSlot(int32_t slot, int32_t thumb_size, int32_t image_size) {
  // The product is taken in 64 bits: a large slot on a wide document would overflow 32 bits.
  // Where 32 bits suffice the result is the same truncated quotient.
  const int64_t v = int64_t{thumb_size} * slot / AtLeast1(image_size);
  // Example: slot 400, thumb 180, image 1800 gives 72000 / 1800 = 40. A result outside the int32
  // range is clamped instead of wrapping.
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Overrides take precedence over the family tables. The lock covers only the override lookup,
// because the family map is read-only once it is built.
FilterFunc FindFilterFunction(std::string_view name) {
  {
    std::lock_guard<std::mutex> lock(OverrideMutex());
    const auto& o = Overrides();
    if (!o.empty()) {
      // The override map is keyed by std::string, so the view is copied for the lookup; an empty
      // map skips that copy.
      auto it = o.find(std::string(name));
      if (it != o.end()) return it->second;
    }
  }
  const auto& table = FamilyFunctions();
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second;
}

FilterRunStatus RunFilter(EffectState& st, const FilterRunContext& ctx) {
  // Done before any lookup, so the flag is reset even when the function returns UnknownName or
  // NotBuilt.
  st.ClearCancel();
  const FilterInfo* info = FindFilter(st.EffectName);
  if (!info) return FilterRunStatus::UnknownName;
  const FilterFunc func = FindFilterFunction(info->name);
  if (!func) return FilterRunStatus::NotBuilt;

  const bool whole_preview =
      info->whole_image && ctx.PreviewRun == 1 && ctx.ThumbImage && ctx.ThumbMask;
  if (!whole_preview) {
    func(st);
    return FilterRunStatus::Ran;
  }

  st.EffectImage = *ctx.ThumbImage;
  st.EffectSource = st.EffectImage;
  st.EffectMask = *ctx.ThumbMask;

  // Constructed before any slot is scaled, so it holds the caller's unscaled values and restores
  // them whether func returns or throws.
  SlotRestore restore(st);
  // A slot flagged in both masks is scaled by width. Example: scale_width 0x01 and scale_height
  // 0x02 scale slot 0 by width and slot 1 by height.
  const uint32_t scaled = uint32_t{info->scale_width} | uint32_t{info->scale_height};
  restore.Track(scaled);
  for (int32_t k = 0; k < 8; ++k) {
    if (!(scaled >> k & 1)) continue;
    int32_t& slot = st.EffectParams[static_cast<size_t>(k)];
    if (info->scale_width >> k & 1)
      slot = ScaleSlot(slot, ctx.ThumbImage->Width(), ctx.ImageWidth);
    else
      slot = ScaleSlot(slot, ctx.ThumbImage->Height(), ctx.ImageHeight);
  }
  func(st);
  return FilterRunStatus::Ran;
}

FilterTableReport CheckFilterTables() {
  FilterTableReport report;
  std::unordered_set<std::string_view> seen;
  for (std::span<const FilterEntry> family : AllFilterTables()) {
    for (const FilterEntry& e : family) {
      // A name listed n times, within one family or across several, appears n − 1 times in
      // duplicate.
      if (!seen.insert(e.name).second) report.duplicate.emplace_back(e.name);
      if (!FindFilter(e.name)) report.unknown.emplace_back(e.name);
    }
  }
  // Missing is judged against FamilyFunctions, which drops null functions, so a catalogue name
  // listed only with a null function counts as missing.
  const auto& table = FamilyFunctions();
  for (const FilterInfo& f : Filters())
    if (table.find(f.name) == table.end()) report.missing.emplace_back(f.name);
  return report;
}

// The displaced override is remembered, so nested overrides of one name unwind correctly when they
// are destroyed in reverse order.
ScopedFilterOverride::ScopedFilterOverride(std::string_view name, FilterFunc func) : name_(name) {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  auto& o = Overrides();
  auto it = o.find(name_);
  had_previous_ = it != o.end();
  if (had_previous_) previous_ = it->second;
  o[name_] = func;
}

// With nothing displaced, the name is erased and lookups fall through to the family tables again.
ScopedFilterOverride::~ScopedFilterOverride() {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  auto& o = Overrides();
  if (had_previous_)
    o[name_] = previous_;
  else
    o.erase(name_);
}

}  // namespace kavrin
