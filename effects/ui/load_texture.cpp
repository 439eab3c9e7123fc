#include "effects/ui/load_texture.h"

#include <QString>
#include <map>

#include "app/ini_file.h"
#include "app/unit_main.h"

namespace kavrin::ui {
namespace {

std::map<std::string, PatternControlsReader>& Controls() {
  static std::map<std::string, PatternControlsReader> m;
  return m;
}
PatternToolReader& ToolReader() {
  static PatternToolReader r;
  return r;
}
PatternInfoView& InfoView() {
  static PatternInfoView v;
  return v;
}
TextureLoader& Loader() {
  static TextureLoader l;
  return l;
}

}  // namespace

PatternControlsRegistration::PatternControlsRegistration(std::initializer_list<std::string> keys,
                                                         PatternControlsReader reader)
    : keys_(keys) {
  for (const std::string& k : keys_) Controls()[k] = reader;
}

PatternControlsRegistration::~PatternControlsRegistration() {
  for (const std::string& k : keys_) Controls().erase(k);
}

void SetPatternToolReader(PatternToolReader reader) { ToolReader() = std::move(reader); }
void SetPatternInfoView(PatternInfoView view) { InfoView() = std::move(view); }

std::string TextureFolder() { return JoinPath(DataDir(), "bmp/texture"); }

std::optional<PatternSettings> CurrentPatternSettings() {
  if (!frm_main) return std::nullopt;
  auto it = Controls().find(frm_main->EffectCallerKey);
  if (it != Controls().end() && it->second) return it->second();
  if (ToolReader()) return ToolReader()(*frm_main);
  return std::nullopt;
}

void LoadTexture(Bitmap& target) {
  if (!frm_main) return;
  Tfrm_main& m = *frm_main;
  const std::optional<PatternSettings> s = CurrentPatternSettings();
  const TextureLoadResult r =
      Loader().Load(target, s ? &*s : nullptr, TextureFolder(), m.ImageWidth, m.ImageHeight, m.ProgressOut());
  if (InfoView()) InfoView()(r.thumbnail, r.label);
  if (r.failed)
    m.ShowOwnerMessage(QString::fromUtf8("エラーが発生しました !"), QString::fromUtf8("メッセージ"),
                       QStringLiteral("mtWarning"));
}

void LoadTexture() {
  if (frm_main) LoadTexture(frm_main->PatternImage);
}

}  // namespace kavrin::ui
