// The pictures the program ships: pen tips, textures, border frames, marks and shapes, drawn by
// our own procedural code with fixed seeds, so every run makes the same bytes.
//
//   for (const ResourcePicture& p : BuildResourcePictures()) ...   // in memory
//   WriteResourcePictures(DataDir());                               // the build's data folder
//
// Folders below the data folder and what each picture guarantees:
//   bmp/pen/penNNNN.bmp       pen tips: grey ink on a background of exactly 255 (every border
//                             pixel 255), the ink kept off the border.
//   bmp/texture/texNNNN.*     seamless textures (every one tiles without a seam: its periods
//                             divide its size); tex0000.bmp is the first, tex0007.bmp a grey paper
//                             grain whose mean is 128 ± 2.
//   bmp/edge/edgeNNNN.bmp     border frames: white centre, dark border.
//   bmp/mark/markNNNN.bmp     marks: the whole border, and all the background, is exactly the
//                             colour of pixel (0, 0) (the key colour), never touched by the mark's
//                             own anti-aliased edge.
//   bmp/model/modlNNNN.bmp    deformation shapes: black (0) on white (255), nothing else.
// Numbers run from 0000 without a gap, so NumberedPictureList lists every picture.
// A name ending in ".jpg" is written as a JPEG (quality 92), every other one as a 24-bit BMP, both
// through the program's own writers (files/image_files.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/bitmap.h"

namespace kavrin {

struct ResourcePicture {
  std::string folder;  // "bmp/pen", "bmp/texture", "bmp/edge", "bmp/mark", "bmp/model"
  std::string name;    // file name, e.g. "tex0007.bmp"
  Bitmap picture;
};

std::vector<ResourcePicture> BuildResourcePictures();

// The file bytes of one picture (BMP or JPEG by its name's extension).
std::vector<uint8_t> EncodeResourcePicture(const ResourcePicture& p);

// Writes every picture below data_dir (folders created as needed; each file replaced through a
// temporary file). Returns the number of files written; throws ImageFileError when one cannot be.
int32_t WriteResourcePictures(const std::string& data_dir);

}  // namespace kavrin
