/*
 * Keeps three process-wide hooks in function-local statics (the per-key control readers, the
 * tool-record reader and the option bar's view) plus one TextureLoader, and sends LoadTexture
 * through them. CurrentPatternSettings prefers a reader registered under the main window's
 * EffectCallerKey and falls back to the tool reader. LoadTexture hands the result, or null, to the
 * loader with the document's size. It then passes the thumbnail and label to the view and warns
 * when the load failed. Until InstallPatternToolTexture sets the tool reader and the view, both
 * are empty and skipped.
 */
#include "effects/ui/load_texture.h"

#include <QString>
#include <map>

#include "files/ini_file.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"
#include "tools/tool_hooks.h"
#include "tools/ui/option_bar.h"
#include <QLabel>
#include <QPixmap>

namespace kavrin::ui {
namespace {

// Function-local statics are built on first use, so registrations made during other files' static
// initialisation still find the map ready.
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
  // A later registration under the same key replaces the earlier reader, and each destructor
  // erases its keys outright, whichever reader they hold by then.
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
  // A key registered with an empty reader falls through to the tool reader, as an unknown key
  // does.
  if (it != Controls().end() && it->second) return it->second();
  if (ToolReader()) return ToolReader()(*frm_main);
  return std::nullopt;
}

void LoadTexture(Bitmap& target) {
  if (!frm_main) return;
  Tfrm_main& m = *frm_main;
  const std::optional<PatternSettings> s = CurrentPatternSettings();
  // With neither source giving settings the loader gets a null pointer; s outlives the call, so
  // the pointer stays valid during it.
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

// The pattern brush (1407) and the pattern fill (1703) read their texture settings from their own
// records when no dialog's pattern controls are open; the option bar shows the 20 × 20 result.
void InstallPatternToolTexture() {
  SetPatternToolReader([](const MainState& m) -> std::optional<PatternSettings> {
    // The records store the flips as integers, and only the value 1 counts as flipped.
    if (m.ToolCode == 1407) {
      const auto& r = m.ToolPaintPattern;
      return PatternSettings{r.File, r.Rate, r.Spin, r.FlipH == 1, r.FlipP == 1};
    }
    if (m.ToolCode == 1703) {
      const auto& r = m.ToolCrushPattern;
      return PatternSettings{r.File, r.Rate, r.Spin, r.FlipH == 1, r.FlipP == 1};
    }
    return std::nullopt;
  });
  SetPatternInfoView([](const Bitmap& thumbnail, const std::string& label) {
    if (!frm_main) return;
    OptionBar& bar = OptionBarOf(*frm_main);
    if (bar.img_infoPattern) bar.img_infoPattern->setPixmap(QPixmap::fromImage(ToQImage(thumbnail)));
    if (bar.lbl_infoPattern && !label.empty()) bar.lbl_infoPattern->setText(QString::fromStdString(label));
  });
  RegisterToolHook(ToolHook::LoadTexture, [](MainState&) { LoadTexture(); });
}

}  // namespace kavrin::ui
