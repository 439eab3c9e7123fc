// Tool settings files: the settings of one tool code in section "main" of an INI file, one key per
// field (the record's stem followed by the field name, `paintBrushSpace`), in the order of
// ToolCodeKeys. The text tool keeps its text in a companion file, the settings file's full name
// followed by ".text": UTF-8, each line ended by CR LF (read as UTF-8, else as CP932).
//
// Loading reads every key of the code with its default: a missing key or a value that is not a
// whole number gives the default, a flag reads non-zero as 1, a text only falls back when its key
// is missing. Values that would overrun a tip buffer, a list or a divisor are clamped to their
// range (ToolField::clamped); every other value is stored as read. Saving writes over the keys of
// the code and keeps every other key and section of an existing file; the file is replaced in one
// step (temporary file, then rename), so a failed save leaves the old file whole.
//
//   ToolFileResult r = LoadToolSettings(m, m.ToolCode, path);
//   if (!r.ok) warn(r.message);            // record unchanged
//   else RunToolPreparations(m, r.steps);  // tip, clone source, texture, text tip
#pragma once

#include <cstdint>
#include <string>

#include "tools/tool_settings.h"

namespace kavrin {

struct ToolFileResult {
  bool ok = false;
  uint8_t steps = prepNone;  // after a load: the preparations to run (ToolPreparation bits)
  std::string message;       // when !ok: what to tell the user
};

// Under 1801 a missing or unreadable companion file fails before any key is read (the record
// keeps every value). Codes without settings read nothing and succeed with no steps.
ToolFileResult LoadToolSettings(ToolSettings& t, int32_t code, const std::string& path);
// Under 1801 the companion file is written first; when it cannot be written no key is.
ToolFileResult SaveToolSettings(const ToolSettings& t, int32_t code, const std::string& path);

// The companion file's name.
inline std::string CompanionPath(const std::string& path) { return path + ".text"; }
// The text as the companion file holds it: each line followed by CR LF ("" for an empty text).
std::string CompanionFileText(const std::string& text);
// The text a companion file's bytes give: its lines (CR LF, LF or CR ended), each followed by
// CR LF. Bytes that are not UTF-8 are read as CP932.
std::string CompanionText(const std::string& bytes);

}  // namespace kavrin
