// The user profile: named sections of key=value entries that outlive a run (the default
// printer, the program's own section "Q4"). Keys and sections compare without letter case.
#pragma once

#include <map>
#include <string>

#include "platform/file_path.h"

namespace q4 {

class Profile {
 public:
  virtual ~Profile() = default;
  virtual std::string readString(const std::string& section, const std::string& key,
                                 const std::string& fallback) = 0;
  virtual void writeString(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
  int readInt(const std::string& section, const std::string& key, int fallback);
  void writeInt(const std::string& section, const std::string& key, int value);
};

// A profile in an INI file ("q4.ini" in the per-user directory), read on construction and
// written back whole, through a temporary file, on every change.
class IniProfile : public Profile {
 public:
  explicit IniProfile(FilePath path);
  std::string readString(const std::string& section, const std::string& key,
                         const std::string& fallback) override;
  void writeString(const std::string& section, const std::string& key,
                   const std::string& value) override;

 private:
  void load();
  void save();
  FilePath path_;
  // section (upper-cased) → key (upper-cased) → (key as written, value)
  std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> data_;
  std::map<std::string, std::string> sectionNames_;
};

// A profile held in memory only, for tests.
class MemoryProfile : public Profile {
 public:
  std::string readString(const std::string& section, const std::string& key,
                         const std::string& fallback) override;
  void writeString(const std::string& section, const std::string& key,
                   const std::string& value) override;

 private:
  std::map<std::string, std::string> values_;
};

// The per-user directory for the files the program writes for the user itself:
// $Q4_HOME, else $XDG_CONFIG_HOME/q4, else ~/.config/q4; always ends in '/'.
FilePath userDirectory();
// The profile's file in it, q4.ini.
FilePath userProfileName();

}  // namespace q4
