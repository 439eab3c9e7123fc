// Commands on the whole document: the Mask menu, rotation and flips, printing, scanning, and the
// start-up registration of the image plug-ins. Registered by name in main_commands.cpp.
#pragma once

#include <string>

#include "base/bitmap.h"
#include "app/geometry_commands.h"

class QPrinter;
class Tfrm_main;

namespace kavrin::ui {

// ---- Mask menu
void MaskDelete(Tfrm_main& m);
void MaskImage(Tfrm_main& m);
void MaskTurn(Tfrm_main& m);
void MaskTrim(Tfrm_main& m);
void MaskSwitch(Tfrm_main& m);
// Load and Save show their file dialogs (filter "マスク ファイル (*.msk)", default extension
// "msk", starting in the folder of the remembered path), remember the chosen name and go on with
// the steps below.
void MaskLoad(Tfrm_main& m);
void MaskSave(Tfrm_main& m);
// Load's work after the dialog: nothing when the file does not exist; else MaskLoadPath := path
// and the mask-load window (mask/unit_maskLoad.h), which reads the file, places it on OK and warns
// when it cannot be read.
void MaskLoadFile(Tfrm_main& m, const std::string& path);
// Save's work after the dialog: DocMask as a 24-bit bitmap file; a warning when it cannot be written.
void MaskSaveFile(Tfrm_main& m, const std::string& path);

// ---- Image, rotation and flips: one undo step each.
void TurnCommand(Tfrm_main& m, TurnKind kind);

// ---- File, Print: the print dialog, then PrintPicture. Nothing happens without a document.
void FilePrint(Tfrm_main& m);
// The picture fitted to the printable area of `printer` (its top-left corner, proportions kept),
// one page. False when a step failed (the job is then aborted); the caller warns.
bool PrintPicture(Tfrm_main& m, QPrinter& printer);

// ---- File, scan: one picture from a scanner becomes the document.
void FileScan(Tfrm_main& m);
// The steps after a successful scan: the picture becomes a new, unnamed document with no mask.
void TakeScannedPicture(Tfrm_main& m, Bitmap picture);

// ---- Start-up (frm_Show): the image plug-ins of readSusieFolder when readSusieCheck is 1.
void RegisterImagePlugins(Tfrm_main& m);

}  // namespace kavrin::ui
