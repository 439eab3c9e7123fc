#include "app/ui/main_commands.h"

#include <map>

#include "app/file_commands.h"
#include "files/plugin_host.h"
#include "app/ui/clipboard_menu.h"
#include "app/ui/color_controls.h"
#include "app/ui/doc_commands.h"
#include "app/ui/file_menu.h"
#include "app/unit_main.h"
#include "app/unit_move.h"
#include "app/unit_new.h"
#include "app/unit_option.h"
#include "app/unit_version.h"
#include "catalogue/unit_effLook.h"
#include "effects/unit_effArt.h"
#include "effects/unit_effCircle.h"
#include "effects/unit_effEdgePr.h"
#include "effects/unit_effMotion.h"
#include "effects/unit_effNoise.h"
#include "effects/unit_effPic.h"
#include "effects/unit_effRadial.h"
#include "correction/unit_revColor.h"
#include "correction/unit_revCurve.h"
#include "correction/unit_revHue.h"
#include "correction/unit_revImage.h"
#include "correction/unit_revMix.h"
#include "correction/unit_revPost.h"
#include "correction/unit_revThresh.h"
#include "correction/unit_revTone.h"
#include "correction/unit_viewHisto.h"
#include "effects/ui/load_texture.h"
#include "effects/unit_effMix.h"
#include "effects/unit_effEdgeCr.h"
#include "effects/unit_effMark.h"
#include "effects/unit_effModel.h"
#include "geometry/unit_imgExpand.h"
#include "geometry/unit_imgRoll.h"
#include "geometry/unit_imgScale.h"
#include "geometry/unit_imgVarietyH.h"
#include "geometry/unit_imgVarietyW.h"
#include "mask/ui/mask_tools.h"
#include "mask/unit_maskBlur.h"
#include "mask/unit_maskHole.h"
#include "mask/unit_maskSize.h"
#include "tools/ui/tool_buttons.h"
#include "tools/unit_clone.h"
#include "tools/unit_pen.h"
#include "tools/unit_pattern.h"
#include "tools/unit_string.h"

namespace kavrin::ui {

namespace {
std::map<std::string, MainCommand>& Commands() {
  static std::map<std::string, MainCommand> m;
  return m;
}
std::map<std::string, CanvasHandler>& Canvas() {
  static std::map<std::string, CanvasHandler> m;
  return m;
}
OpenImageFileHandler& OpenFile() {
  static OpenImageFileHandler h;
  return h;
}
}  // namespace

void RegisterMainCommand(const std::string& handler, MainCommand command) { Commands()[handler] = std::move(command); }

const MainCommand* FindMainCommand(const std::string& handler) {
  auto it = Commands().find(handler);
  return it == Commands().end() || !it->second ? nullptr : &it->second;
}

void RegisterCanvasHandler(const std::string& handler, CanvasHandler h) { Canvas()[handler] = std::move(h); }

const CanvasHandler* FindCanvasHandler(const std::string& handler) {
  auto it = Canvas().find(handler);
  return it == Canvas().end() || !it->second ? nullptr : &it->second;
}

void RegisterOpenImageFile(OpenImageFileHandler h) { OpenFile() = std::move(h); }

const OpenImageFileHandler* FindOpenImageFile() { return OpenFile() ? &OpenFile() : nullptr; }

void InstallMainCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterMainCommand("menu_effectLook_Click", [](Tfrm_main& m) { Tfrm_effLook dlg(&m); dlg.exec(); });
  RegisterMainCommand("menu_effectArt_Click", [](Tfrm_main& m) { Tfrm_effArt dlg(&m); dlg.exec(); });
  RegisterMainCommand("menu_effectEdgePr_Click", [](Tfrm_main& m) { Tfrm_effEdgePr dlg(&m); dlg.exec(); });
  RegisterMainCommand("menu_effectRadial_Click", [](Tfrm_main& m) { Tfrm_effRadial dlg(&m); dlg.exec(); });
  RegisterMainCommand("menu_effectMotion_Click", [](Tfrm_main& m) { Tfrm_effMotion dlg(&m); dlg.exec(); });
  RegisterMainCommand("menu_effectCircle_Click", [](Tfrm_main& m) { Tfrm_effCircle dlg(&m); dlg.exec(); });
  RegisterMainCommand("menu_effectPic_Click", [](Tfrm_main& m) { Tfrm_effPic dlg(&m); dlg.exec(); });
  RegisterMainCommand("menu_effectNoise_Click", [](Tfrm_main& m) { Tfrm_effNoise dlg(&m); dlg.exec(); });
  RegisterMainCommand("menu_reviseColor_Click", [](Tfrm_main& m) { Tfrm_revColor d(&m); d.exec(); });
  RegisterMainCommand("menu_reviseImage_Click", [](Tfrm_main& m) { Tfrm_revImage d(&m); d.exec(); });
  RegisterMainCommand("menu_reviseMix_Click", [](Tfrm_main& m) { Tfrm_revMix d(&m); d.exec(); });
  RegisterMainCommand("menu_revisePost_Click", [](Tfrm_main& m) { Tfrm_revPost d(&m); d.exec(); });
  RegisterMainCommand("menu_reviseThresh_Click", [](Tfrm_main& m) { Tfrm_revThresh d(&m); d.exec(); });
  RegisterMainCommand("menu_reviseHue_Click", [](Tfrm_main& m) { Tfrm_revHue d(&m); d.exec(); });
  RegisterMainCommand("menu_reviseCurve_Click", [](Tfrm_main& m) { Tfrm_revCurve d(&m); d.exec(); });
  RegisterMainCommand("menu_reviseTone_Click", [](Tfrm_main& m) { Tfrm_revTone d(&m); d.exec(); });
  RegisterMainCommand("menu_viewHisto_Click", [](Tfrm_main& m) { Tfrm_viewHisto d(&m); d.exec(); });
  RegisterMainCommand("menu_effectMix_Click", [](Tfrm_main& m) { Tfrm_effMix dlg(&m); dlg.exec(); });
  RegisterMainCommand("menu_effectEdgeCr_Click", [](Tfrm_main& m) { Tfrm_effEdgeCr dlg(&m); dlg.exec(); });
  RegisterMainCommand("menu_effectMark_Click", [](Tfrm_main& m) { Tfrm_effMark dlg(&m); dlg.exec(); });
  RegisterMainCommand("menu_effectModel_Click", [](Tfrm_main& m) { Tfrm_effModel dlg(&m); dlg.exec(); });
  // One line per window that takes over a command, e.g.
  //   RegisterMainCommand("menu_fileOption_Click", [](Tfrm_main& m) { Tfrm_option d(&m); d.exec(); });
  // Commands still waiting for their window:
  //   File:    menu_fileOpen_Click, menu_fileSave_Click, menu_fileSaveAs_Click, menu_filePrint_Click,
  //            menu_fileScan_Click, menu_fileOption_Click, OpenImageFile (RegisterOpenImageFile),
  //            and "Tfrm_new" to replace the built-in new-image dialog (it calls Tfrm_main::NewImage)
  //   Edit:    menu_editCut_Click, menu_editCopy_Click, menu_editPaste_Click, menu_editFile_Click
  //   View:    menu_viewHisto_Click, cmb_viewZoom_Click (the zoom box)
  //   Mask:    menu_maskDelete_Click, menu_maskLoad_Click, menu_maskSave_Click, menu_maskImage_Click,
  //            menu_maskTurn_Click, menu_maskBlur_Click, menu_maskSize_Click, menu_maskHole_Click,
  //            menu_maskTrim_Click, menu_maskSwitch_Click
  //   Correction: menu_reviseCurve_Click ... menu_reviseHue_Click
  //   Image:   menu_imageScale_Click, menu_imageExpand_Click, menu_imageRoll1_Click .. menu_imageRoll4_Click,
  //            menu_imageFrip1_Click .. menu_imageFrip3_Click, menu_imageVariety1_Click, menu_imageVariety2_Click
  //   Effect:  menu_effectLook_Click ... menu_effectModel_Click (the caller key is set before the hook runs)
  //   Help:    menu_helpVersion_Click
  //   Tools:   pop_mainChoiceNormal_Click (else ToolCode := 0), main_barLeft holds the tool buttons and swatches
  //   Side bar: img_sideMove_MouseDown (navigator), img_sideColor_MouseDown, ShowPaintTarget (swatch
  //            styles after a paint-target change), ApplicationDeactivate (closes an open navigator)
  //   Start-up: ResetToolSettings (every tool's defaults), ShowToolOptions, frm_Show (plug-ins, open filter)
  //   Canvas:  RegisterCanvasHandler("main_paint_MouseDown" / "MouseMove" / "MouseUp" / "MouseLeave")

  InstallToolCommands();  // tool buttons, option bar, tool settings, zoom box
  InstallFloatingCommands();  // Cut, Copy, Paste, Load picture, the floating selection and "変形"
  InstallPatternToolTexture();  // the pattern tools' texture and its preview on the option bar
  InstallPenTools();    // painting engines, the pen tip and its dialog
  InstallShapeTools();  // shapes, text stamp and tip, pickers
  InstallCloneTools();  // the clone-offset dialog
  InstallFillTools();   // the fills and the pattern dialog

  // Colour swatches, colour strip, navigator, options and version dialogs.
  RegisterMainCommand("set_colorPaintF_MouseDown", set_colorPaintF_MouseDown);
  RegisterMainCommand("set_colorPaintB_MouseDown", set_colorPaintB_MouseDown);
  RegisterMainCommand("set_colorMaskF_MouseDown", set_colorMaskF_MouseDown);
  RegisterMainCommand("set_colorMaskB_MouseDown", set_colorMaskB_MouseDown);
  RegisterMainCommand("set_colorPaintC_Click", set_colorPaintC_Click);
  RegisterMainCommand("set_colorMaskC_Click", set_colorMaskC_Click);
  RegisterMainCommand("ShowPaintTarget", ShowPaintTarget);
  RegisterCanvasHandler("img_sideColor_MouseDown", img_sideColor_MouseDown);
  RegisterCanvasHandler("img_sideColor_MouseMove", img_sideColor_MouseMove);
  RegisterCanvasHandler("img_sideColor_MouseLeave", img_sideColor_MouseLeave);
  RegisterMainCommand("img_sideMove_MouseDown", img_sideMove_MouseDown);
  RegisterMainCommand("ApplicationDeactivate", [](Tfrm_main&) {
    if (frm_move) frm_move->frm_Deactivate();
  });
  RegisterMainCommand("menu_fileOption_Click", [](Tfrm_main& m) {
    Tfrm_option d(&m);
    d.exec();
  });
  RegisterMainCommand("menu_helpVersion_Click", [](Tfrm_main& m) {
    Tfrm_version d(&m);
    d.exec();
  });

  // Document commands: mask menu, rotation and flips, print, scan, image plug-ins at start-up.
  RegisterMainCommand("menu_maskDelete_Click", MaskDelete);
  RegisterMainCommand("menu_maskLoad_Click", MaskLoad);
  RegisterMainCommand("menu_maskSave_Click", MaskSave);
  RegisterMainCommand("menu_maskImage_Click", MaskImage);
  RegisterMainCommand("menu_maskTurn_Click", MaskTurn);
  RegisterMainCommand("menu_maskTrim_Click", MaskTrim);
  RegisterMainCommand("menu_maskSwitch_Click", MaskSwitch);
  RegisterMainCommand("menu_maskBlur_Click", [](Tfrm_main& m) { Tfrm_maskBlur d(&m); d.exec(); });
  RegisterMainCommand("menu_maskHole_Click", [](Tfrm_main& m) { Tfrm_maskHole d(&m); d.exec(); });
  RegisterMainCommand("menu_maskSize_Click", [](Tfrm_main& m) { Tfrm_maskSize d(&m); d.exec(); });
  InstallMaskTools();  // the mask and trim services of the canvas
  RegisterMainCommand("menu_imageRoll1_Click", [](Tfrm_main& m) { TurnCommand(m, TurnKind::Clockwise90); });
  RegisterMainCommand("menu_imageRoll2_Click", [](Tfrm_main& m) { TurnCommand(m, TurnKind::Anticlockwise90); });
  RegisterMainCommand("menu_imageRoll3_Click", [](Tfrm_main& m) { TurnCommand(m, TurnKind::Rotate180); });
  RegisterMainCommand("menu_imageFrip1_Click", [](Tfrm_main& m) { TurnCommand(m, TurnKind::FlipHorizontal); });
  RegisterMainCommand("menu_imageFrip2_Click", [](Tfrm_main& m) { TurnCommand(m, TurnKind::FlipVertical); });
  RegisterMainCommand("menu_imageFrip3_Click", [](Tfrm_main& m) { TurnCommand(m, TurnKind::FlipDiagonal); });
  RegisterMainCommand("menu_filePrint_Click", FilePrint);
  RegisterMainCommand("menu_fileScan_Click", FileScan);
  RegisterMainCommand("frm_Show", RegisterImagePlugins);  // the open dialogs' filter: SusieOpenFilter
  // Open hands files without a built-in reader to the registered image plug-ins.
  SetPluginPictureReader([](const PathState& lists, const std::string& path) {
    SusieReadResult r = ReadWithSusiePlugin(lists, path);
    PluginReadResult out;
    out.ok = r.status == SusieReadStatus::Ok;
    out.image = std::move(r.picture);
    out.message = r.Message();  // empty (library not loadable): Open keeps its "unreadable" message
    out.plainBox = !out.ok && !out.message.empty() && !r.OwnerMessage();
    return out;
  });
  // File commands: open (also the recent-file items and dropped files), new, save, save as.
  RegisterOpenImageFile(OpenImageFile);
  RegisterMainCommand("menu_fileOpen_Click", menu_fileOpen_Click);
  RegisterMainCommand("menu_fileSave_Click", menu_fileSave_Click);
  RegisterMainCommand("menu_fileSaveAs_Click", menu_fileSaveAs_Click);
  RegisterMainCommand("Tfrm_new", [](Tfrm_main& m) {
    Tfrm_new d(&m);
    d.exec();
  });
  // Image geometry dialogs.
  RegisterMainCommand("menu_imageScale_Click", [](Tfrm_main& m) { Tfrm_imgScale d(&m); d.exec(); });
  RegisterMainCommand("menu_imageExpand_Click", [](Tfrm_main& m) { Tfrm_imgExpand d(&m); d.exec(); });
  RegisterMainCommand("menu_imageRoll4_Click", [](Tfrm_main& m) { Tfrm_imgRoll d(&m); d.exec(); });
  RegisterMainCommand("menu_imageVariety1_Click", [](Tfrm_main& m) { Tfrm_imgVarietyW d(&m); d.exec(); });
  RegisterMainCommand("menu_imageVariety2_Click", [](Tfrm_main& m) { Tfrm_imgVarietyH d(&m); d.exec(); });
}

}  // namespace kavrin::ui
