/*
 * Moves one tool code's settings between a ToolSettings record and an INI file, walking the fields
 * ToolCodeKeys gives and reaching each through FieldText, FieldValue and SetFieldValue. The text
 * tool's text travels in a separate companion file, which is read before the INI file on load and
 * written before it on save. SplitLines and the companion helpers turn any mix of line endings
 * into CR LF ended lines.
 */
#include "tools/tool_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "files/image_files.h"
#include "files/ini_file.h"
#include "base/numeric.h"

namespace kavrin {

namespace {

const char* const kSection = "main";

// Breaks at CR, LF or a CR LF pair, and keeps a last piece without an ending only when it is
// non-empty. So "a\r\nb" and "a\r\nb\r\n" both give {"a", "b"}, and "\n\n" gives two empty lines.
std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      // Consumes the LF of a CR LF pair so the pair does not add an empty line.
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// Writes a whole file through the program's one safe replacement (WriteFileAtomic).
bool WriteWhole(const std::string& path, const std::string& bytes) {
  // Turns any std::exception from the write into false, so the caller reports a message instead of
  // unwinding.
  try {
    WriteFileAtomic(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

// A text without line breaks still gets one: "abc" becomes "abc\r\n".
std::string CompanionFileText(const std::string& text) {
  std::string out;
  for (const std::string& line : SplitLines(text)) out += line + "\r\n";
  return out;
}

std::string CompanionText(const std::string& bytes) {
  std::string text = bytes;
  // Drops a leading UTF-8 byte-order mark so it does not become part of the first line.
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return CompanionFileText(SettingsTextToUtf8(text));
}

ToolFileResult LoadToolSettings(ToolSettings& t, int32_t code, const std::string& path) {
  ToolFileResult r;
  const std::vector<const ToolField*> keys = ToolCodeKeys(code);
  if (keys.empty()) {
    r.ok = true;
    return r;
  }
  std::string text;
  if (code == tcFontBrush) {
    std::ifstream f(CompanionPath(path), std::ios::binary);
    if (!f) {
      r.message = "文字のファイル \"" + CompanionPath(path) + "\" を読み込めませんでした。";
      return r;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    text = CompanionText(ss.str());
  }
  const IniFile ini(path);
  // Text is set only after the companion file was fully read, and ToolCodeKeys leaves it out of
  // the loop below, so the loop cannot overwrite it.
  if (code == tcFontBrush) t.ToolFontBrush.Text = text;
  for (const ToolField* f : keys) {
    // FindToolCode cannot return null here, because ToolCodeKeys only gives a non-empty list when
    // the code has a row.
    const std::string key = std::string(FindToolCode(code)->stem) + f->suffix;
    if (f->kind == FieldKind::Text) {
      FieldText(t, *f) = ini.ReadString(kSection, key, f->textDef);
      continue;
    }
    int32_t v = ini.ReadInteger(kSection, key, f->def);
    if (f->clamped) v = ClampInt(v, f->lo, f->hi);
    SetFieldValue(t, *f, v);  // a flag stores non-zero as 1
  }
  r.ok = true;
  r.steps = ToolRebuildSteps(code);
  return r;
}

ToolFileResult SaveToolSettings(const ToolSettings& t, int32_t code, const std::string& path) {
  ToolFileResult r;
  const std::vector<const ToolField*> keys = ToolCodeKeys(code);
  if (keys.empty()) {
    r.ok = true;
    return r;
  }
  if (code == tcFontBrush && !WriteWhole(CompanionPath(path), CompanionFileText(t.ToolFontBrush.Text))) {
    r.message = "\"" + CompanionPath(path) + "\" に書き込めませんでした。";
    return r;
  }
  IniFile ini(path);
  ToolSettings& src = const_cast<ToolSettings&>(t);  // the field table's addresses; read only
  for (const ToolField* f : keys) {
    const std::string key = std::string(FindToolCode(code)->stem) + f->suffix;
    if (f->kind == FieldKind::Text)
      ini.WriteString(kSection, key, FieldText(src, *f));
    else
      ini.WriteInteger(kSection, key, FieldValue(t, *f));
  }
  if (!ini.Save()) {
    r.message = "\"" + path + "\" に書き込めませんでした。";
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace kavrin
