// LoadTexture: the pattern picture of the pattern tools and of the effect dialogs, built from the
// settings of whoever EffectCallerKey names (core: TextureLoader, effects/pattern.h).
//
// Where the five settings (file, rate, spin, flips) come from:
//   - an open dialog registers its pattern controls under its caller keys while it is open
//     (the filter mix under "effMix0" and "effMix1"; the painting effect, border, marks and
//     shape dialogs under theirs):
//         PatternControlsRegistration reg({"effMix0", "effMix1"}, [this] { return Settings(); });
//   - any other key (empty, or "effLook" left behind by a cancelled catalogue) reads the current
//     pattern tool's record through the reader the tool model installs:
//         SetPatternToolReader([](const kavrin::MainState& m) -> std::optional<PatternSettings> {...});
//     it gives nullopt when the current tool has no pattern record; then nothing is read and the
//     pattern is only kept (brought to the document's size).
// The option bar shows the result through the view the tool model installs
// (SetPatternInfoView: the 20 × 20 thumbnail for img_infoPattern, the label for lbl_infoPattern;
// the label is passed only when a file was read, else "" and the bar keeps its text).
//
// LoadTexture() writes frm_main->PatternImage (the tools and the dialogs' applies). Previews pass
// a picture of their own (LoadTexture(target)), so PatternImage always holds the document-sized
// pattern the tools paint from. A texture that exists but cannot be read shows the warning
// "エラーが発生しました !" ("メッセージ") once, centred on the main window, and keeps the old
// pattern. Progress goes to the main window's bar (20, 40, 60, 80, 99, then 0, 0). Ui thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "effects/pattern.h"

namespace kavrin {
struct MainState;
}

namespace kavrin::ui {

using PatternControlsReader = std::function<PatternSettings()>;
using PatternToolReader = std::function<std::optional<PatternSettings>(const MainState&)>;
using PatternInfoView = std::function<void(const Bitmap& thumbnail, const std::string& label)>;

// Registers `reader` under each key until the registration is destroyed.
class PatternControlsRegistration {
 public:
  PatternControlsRegistration(std::initializer_list<std::string> keys, PatternControlsReader reader);
  ~PatternControlsRegistration();
  PatternControlsRegistration(const PatternControlsRegistration&) = delete;
  PatternControlsRegistration& operator=(const PatternControlsRegistration&) = delete;

 private:
  std::vector<std::string> keys_;
};

void SetPatternToolReader(PatternToolReader reader);
void SetPatternInfoView(PatternInfoView view);

// The settings LoadTexture would use now (nullopt: no source).
std::optional<PatternSettings> CurrentPatternSettings();

// The folder of the texture pictures: DataDir()/bmp/texture.
std::string TextureFolder();

// Wires the pattern tools to LoadTexture: the reader of the pattern brush's (1407) and the pattern
// fill's (1703) records, the option bar's texture preview, and the LoadTexture preparation.
void InstallPatternToolTexture();

void LoadTexture();
void LoadTexture(Bitmap& target);

}  // namespace kavrin::ui
