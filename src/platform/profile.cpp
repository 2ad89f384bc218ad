/*
 * Keeps settings as text by section and key, in an INI file mirrored in memory or in memory alone.
 * An IniProfile loads once, in its constructor; reads then come from data_, and each write changes
 * data_ and saves the whole file. Lookups go through upperAscii, while sectionNames_ and the
 * entries hold the spelling to write back. The integer methods rest on the virtual string ones, so
 * they serve both kinds.
 */
#include "platform/profile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "platform/file_path.h"

namespace q4 {

int Profile::readInt(const std::string& section, const std::string& key, int fallback) {
  // With "" as fallback, a missing key and an empty value look alike: both give `fallback`. So
  // does text that starts with no number, while "12abc" gives 12.
  std::string v = readString(section, key, "");
  if (v.empty()) return fallback;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (end == v.c_str()) return fallback;
  return static_cast<int>(n);
}

void Profile::writeInt(const std::string& section, const std::string& key, int value) {
  writeString(section, key, std::to_string(value));
}

IniProfile::IniProfile(FilePath path) : path_(std::move(path)) { load(); }

void IniProfile::load() {
  std::ifstream in(path_.native(), std::ios::binary);
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      std::size_t close = line.find(']');
      // For "[Q4]" close is 3, so two characters from index 1 are taken; without a ']' the rest of
      // the line is the name.
      section = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      sectionNames_[upperAscii(section)] = section;
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    // Only the first '=' splits: "a=b=c" stores "b=c" under "A". A repeated key keeps its last
    // value.
    data_[upperAscii(section)][upperAscii(key)] = {key, line.substr(eq + 1)};
  }
}

void IniProfile::save() {
  std::string tmp = path_.native() + ".neu";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    for (const auto& [sec, entries] : data_) {
      out << '[' << sectionNames_[sec] << "]\n";
      for (const auto& [k, kv] : entries) out << kv.first << '=' << kv.second << '\n';
      out << '\n';
    }
    // After a failed write the rename is skipped and the old file stays. The block ends before the
    // rename, so the stream is closed by then.
    if (!out.flush()) return;
  }
  std::rename(tmp.c_str(), path_.c_str());
}

std::string IniProfile::readString(const std::string& section, const std::string& key,
                                   const std::string& fallback) {
  auto s = data_.find(upperAscii(section));
  if (s == data_.end()) return fallback;
  auto k = s->second.find(upperAscii(key));
  return k == s->second.end() ? fallback : k->second.second;
}

void IniProfile::writeString(const std::string& section, const std::string& key,
                             const std::string& value) {
  std::string sec = upperAscii(section);
  if (!sectionNames_.count(sec)) sectionNames_[sec] = section;
  auto& entry = data_[sec][upperAscii(key)];
  // A key already present keeps its spelling; only the value changes.
  if (entry.first.empty()) entry.first = key;
  entry.second = value;
  save();
}

std::string MemoryProfile::readString(const std::string& section, const std::string& key,
                                      const std::string& fallback) {
  // The "\n" keeps "A" + "BC" apart from "AB" + "C".
  auto it = values_.find(upperAscii(section) + "\n" + upperAscii(key));
  return it == values_.end() ? fallback : it->second;
}

void MemoryProfile::writeString(const std::string& section, const std::string& key,
                                const std::string& value) {
  values_[upperAscii(section) + "\n" + upperAscii(key)] = value;
}

FilePath userDirectory() {
  std::string dir;
  if (const char* h = std::getenv("Q4_HOME"); h && *h) {
    dir = h;
  } else if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
    dir = std::string(x) + "/q4";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = std::string(home) + "/.config/q4";
  } else {
    dir = "/tmp/q4";
  }
  // No branch leaves dir empty, so back() is valid.
  if (dir.back() != '/') dir += '/';
  return FilePath::fromNative(dir);
}

FilePath userProfileName() { return userDirectory() / FilePath::fromNative("q4.ini"); }

}  // namespace q4
