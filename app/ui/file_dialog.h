// Qt's own file dialog made ready for a folder of pictures. Every file dialog of the program (open,
// save, mask and settings files, the plug-in folder) goes through FitFileDialog before it is shown:
//
//   QFileDialog dlg(&m);
//   FitFileDialog(dlg);
//   dlg.exec();
//
// - The type column names folders with Qt's Japanese word and files by their type's name in the
//   default locale (Japanese once InstallQtJapanese has run: "PNG 画像").
// - The dialog opens at a size where a photo folder's detail columns show whole: each column is at
//   least as wide as a typical entry of its own ("IMG_20261213_003651.jpeg", "1023.99 KiB",
//   "JPEG 画像", the date of 31 December 23:59:59 in the system's short format), measured in the
//   dialog's font, so the size follows the font and the screen's scale.
// - Whenever the folder on show gets wider texts (a long name, another folder), a column too
//   narrow for them widens to them, never narrows (a width the user chose stays), and the dialog
//   widens by what the columns then lack, as far as its screen allows.
#pragma once

class QFileDialog;

namespace kavrin::ui {

void FitFileDialog(QFileDialog& dialog);

}  // namespace kavrin::ui
