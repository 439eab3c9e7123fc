// The numbered pictures of a resource folder (pen tips, textures, frames, marks, shapes) and how
// one of them is read.
//
// NumberedPictureList(folder, prefix) lists the file names (no folder) that exist, in this order:
//   for n = 0, 1, ... (four digits: prefix + "0007"), first name.jpg then name.bmp, each when it
//   exists (a number with both gives two items, the ".jpg" first);
//   the first block (0000 .. 0999) ends at its first number from 0001 on that has neither file
//   (a missing 0000 does not end it); the second block then runs from 1000 to its own first gap
//   (a missing 1000 ends the list); nothing above 1999 is tried.
//     folder with tex0000.jpg, tex0000.bmp, tex0001.bmp, tex0003.bmp
//       -> tex0000.jpg, tex0000.bmp, tex0001.bmp
//     folder with tex0000.bmp, tex1000.bmp, tex1001.jpg, tex1003.jpg
//       -> tex0000.bmp, tex1000.bmp, tex1001.jpg
// A missing or unreadable folder gives an empty list.
//
// ReadNumberedPicture(path) reads a resource picture by its extension in lower case: ".bmp" and
// ".dib" as Windows bitmaps, ".jpg" as a 24-bit JPEG; any other extension gives an empty picture.
// A missing or broken file throws ImageFileError (files/image_files.h) and returns nothing.
#pragma once

#include <string>
#include <vector>

#include "base/bitmap.h"

namespace kavrin {

std::vector<std::string> NumberedPictureList(const std::string& folder, const std::string& prefix);

Bitmap ReadNumberedPicture(const std::string& path);

}  // namespace kavrin
