// INI settings files: [section] and key=value lines, UTF-8.
//
// Section and key names compare case-insensitively (ASCII). A missing key, or a value that is not
// a number where a number is read, gives the default. Writing creates the section and key when
// missing and otherwise updates the value in place; other sections, keys and their order are kept.
// Save replaces the file through WriteFileAtomic (files/image_files.h): a link is followed, the
// file's permissions are kept, and a failed save leaves the old file whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavrin {

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string path) : path_(std::move(path)) { Load(); }

  // Reads the file; a missing or unreadable file gives an empty document. Returns whether it was read.
  bool Load();
  // Writes the file (creating its folder); false when it cannot be written, with the message of the
  // failed save (SaveFailureMessage) in *failure when given.
  bool Save(std::string* failure = nullptr) const;
  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // Decimal integer (optional sign, surrounding blanks allowed; "0x"/"$" hex accepted); else def.
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  void EraseSection(const std::string& section);
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(const std::string& section) const;

  // Text of the whole file as Save would write it.
  std::string Text() const;
  void ParseText(const std::string& text);

 private:
  struct Entry {
    std::string key;  // empty for a line kept as it stands (comment, blank)
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  Section* Find(const std::string& section);
  const Section* Find(const std::string& section) const;

  std::string path_;
  std::vector<Section> sections_;
};

// Text of a settings file as read: UTF-8 as it stands; text that is not valid UTF-8 was written by
// the program's older Windows builds and is converted from CP932 (bytes that are not CP932 either
// become U+FFFD).
std::string SettingsTextToUtf8(const std::string& bytes);

// Folders of the program.
// ConfigDir: where settings files are written: $KAVRIN_HOME when set, else $XDG_CONFIG_HOME/kavrin,
// else ~/.config/kavrin. Not created here (IniFile::Save creates it on the first write).
std::string ConfigDir();
// DataDir: where the pictures the program ships are read from: $KAVRIN_HOME/resources when
// KAVRIN_HOME is set and holds one, else the installed <datadir>/kavrin/resources found from the
// running program's own folder (any install prefix), else the build tree's resources/ folder (the
// generator's output), else the <datadir>/kavrin/resources of the configured prefix.
std::string DataDir();
// Joins two path parts with one '/'.
std::string JoinPath(const std::string& a, const std::string& b);

}  // namespace kavrin
