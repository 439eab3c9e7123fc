// Edit, Cut / Copy / Paste with the system clipboard, Edit, Load picture (a picture file as a
// floating piece, also a file dropped on a document), and the floating selection's window side:
// the tool hooks (lift, move state, composite), the canvas's move and transform steps and the
// numeric transform dialog's render. Long renders and composites run through RunLongOperation; the
// document is changed on the ui thread after the run, with one undo step.
//
//   InstallFloatingCommands();   // once, from InstallMainCommands
#pragma once

#include <string>

#include "base/bitmap.h"

class QImage;
class Tfrm_main;

namespace kavrin::ui {

void InstallFloatingCommands();

void menu_editCopy_Click(Tfrm_main& m);
void menu_editCut_Click(Tfrm_main& m);
void menu_editPaste_Click(Tfrm_main& m);
void menu_editFile_Click(Tfrm_main& m);
void LoadImageAsFloating(Tfrm_main& m, const std::string& path);

// RenderTransform, then CompositeFloating with its commit (the transform dialog's OK, Cut).
void RenderAndComposite(Tfrm_main& m);
// CompositeFloating with its commit (RefreshMaskState, one undo step, redraw).
void CompositeAndCommit(Tfrm_main& m);

// Pictures between the clipboard's image and the 24-bit Bitmap (alpha dropped).
Bitmap BitmapFromImage(const QImage& image);
QImage ImageFromBitmap(const Bitmap& b);

}  // namespace kavrin::ui
