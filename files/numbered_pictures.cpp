/*
 * Lists a resource folder's numbered pictures by testing prefix plus a four-digit number for a
 * .jpg and then a .bmp file, and reads one picture by handing it to the JPEG or bitmap decoder
 * according to its extension.
 */
#include "files/numbered_pictures.h"

#include <cstdio>
#include <filesystem>

#include "files/image_files.h"
#include "files/ini_file.h"

namespace kavrin {

std::vector<std::string> NumberedPictureList(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> items;
  int32_t last0 = 0, last1 = 0;  // last number found in the first and in the second block
  auto exists = [&](const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(JoinPath(folder, name), ec);
  };
  for (int32_t n = 0; n < 2000;) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", n);
    const std::string name = prefix + digits;
    for (const char* ext : {".jpg", ".bmp"}) {
      if (!exists(name + ext)) continue;
      items.push_back(name + ext);
      (n < 1000 ? last0 : last1) = n;
    }
    // If a number has neither file, it leaves last0 or last1 behind n. In the first block that
    // jumps n to 1000; in the second block it ends the list. last0 starts at 0, so a missing 0000
    // still steps on to 0001.
    if (n < 1000 && n != last0)
      n = 1000;
    else if (n >= 1000 && n != last1)
      break;
    else
      ++n;
  }
  return items;
}

Bitmap ReadNumberedPicture(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext != ".bmp" && ext != ".dib" && ext != ".jpg") return Bitmap();
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return ext == ".jpg" ? DecodeJpeg(bytes.data(), bytes.size()) : DecodeBmp(bytes.data(), bytes.size());
}

}  // namespace kavrin
