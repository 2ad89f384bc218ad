// The side file of appointment identities: reading, writing and the hooks of packing, saving
// under another name and copying.
#include "appointments/identities.h"

#include <cstdio>
#include <ctime>
#include <random>
#include <sstream>

#include "appointments/exchange_run.h"
#include "platform/dos_path.h"
#include "storage/file_utils.h"

namespace q4 {

namespace {

constexpr char kHeader[] = "Q4-UID 1";

// Tabs and line ends would break the line apart.
std::string field(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return out;
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

}  // namespace

std::uint32_t identityTextHash(const std::string& text) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

std::string newUid() {
  // Seeded once from the system's randomness; 128 bits of it for each UID.
  static std::mt19937_64 random = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  unsigned char b[16];
  for (int i = 0; i < 2; ++i) {
    std::uint64_t r = random();
    for (int k = 0; k < 8; ++k) b[8 * i + k] = static_cast<unsigned char>(r >> (8 * k));
  }
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  char s[40];
  std::snprintf(s, sizeof s, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2],
                b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return s;
}

std::string exportedUid(const Identity& id) {
  return id.recurrenceId.empty() ? id.uid : id.uid + "-" + id.recurrenceId;
}

std::string IdentityTable::fileName(const std::string& dataName) {
  PathParts p = splitPath(dataName);
  return p.directory + p.name + ".UID";
}

bool IdentityTable::load(const FileContext& ctx, const std::string& dataName) {
  byRecord_.clear();
  reindex();
  const std::string name = fileName(dataName);
  if (!ctx.fs.exists(name)) return true;
  std::string content;
  if (!readWholeFile(ctx, name, content)) return false;
  std::istringstream in(content);
  std::string line;
  if (!std::getline(in, line) || line.rfind(kHeader, 0) != 0) return true;  // not ours: no identities
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f = split(line);
    if (f.size() != 10) continue;
    Identity id;
    try {
      id.record = std::stoi(f[0]);
      id.key = {std::stoi(f[1]), static_cast<std::uint8_t>(std::stoi(f[2])), static_cast<std::uint8_t>(std::stoi(f[3])),
                kAppointmentKeyLength};
      id.textHash = static_cast<std::uint32_t>(std::stoul(f[4]));
      id.sequence = std::stoi(f[8]);
      id.alarmLead = std::stoi(f[9]);
    } catch (const std::exception&) {
      continue;
    }
    id.uid = f[5];
    id.recurrenceId = f[6];
    id.lastModified = f[7];
    if (id.record > 0 && !id.uid.empty()) byRecord_[id.record] = id;
  }
  reindex();
  return true;
}

bool IdentityTable::save(const FileContext& ctx, const std::string& dataName) const {
  const std::string name = fileName(dataName);
  if (byRecord_.empty()) {
    if (ctx.fs.exists(name)) deleteFile(ctx, FilePath::fromHeldName(name));
    return true;
  }
  ExchangeWriter out(ctx);
  if (!out.create(name) || !out.append(std::string(kHeader) + "\r\n")) return false;
  for (const auto& [record, id] : byRecord_) {
    std::string line = std::to_string(record) + '\t' + std::to_string(id.key.day) + '\t' + std::to_string(id.key.hour) +
                       '\t' + std::to_string(id.key.minute) + '\t' + std::to_string(id.textHash) + '\t' + field(id.uid) +
                       '\t' + field(id.recurrenceId) + '\t' + field(id.lastModified) + '\t' +
                       std::to_string(id.sequence) + '\t' + std::to_string(id.alarmLead) + "\r\n";
    if (!out.append(line)) return false;
  }
  return out.close();
}

const Identity* IdentityTable::ofRecord(std::int32_t record, const AppointmentRecord& r) const {
  auto it = byRecord_.find(record);
  if (it == byRecord_.end()) return nullptr;
  const Identity& id = it->second;
  const AppointmentKey key = r.key.normalized();
  const bool sameKey = id.key.day == key.day && id.key.hour == key.hour && id.key.minute == key.minute;
  return sameKey || id.textHash == identityTextHash(r.text) ? &id : nullptr;
}

std::int32_t IdentityTable::find(const std::string& uid, const std::string& recurrenceId) const {
  if (auto it = byUid_.find(uid + '\n' + recurrenceId); it != byUid_.end()) return it->second;
  // An occurrence goes out under the UID of its series joined to its instance.
  if (recurrenceId.empty())
    if (auto it = byExported_.find(uid); it != byExported_.end()) return it->second;
  return 0;
}

void IdentityTable::index(const Identity& id) {
  byUid_[id.uid + '\n' + id.recurrenceId] = id.record;
  if (!id.recurrenceId.empty()) byExported_[exportedUid(id)] = id.record;
}

void IdentityTable::unindex(const Identity& id) {
  auto drop = [&](std::unordered_map<std::string, std::int32_t>& map, const std::string& key) {
    if (auto it = map.find(key); it != map.end() && it->second == id.record) map.erase(it);
  };
  drop(byUid_, id.uid + '\n' + id.recurrenceId);
  if (!id.recurrenceId.empty()) drop(byExported_, exportedUid(id));
}

void IdentityTable::reindex() {
  byUid_.clear();
  byExported_.clear();
  for (const auto& entry : byRecord_) index(entry.second);
}

void IdentityTable::set(std::int32_t record, const AppointmentRecord& r, Identity identity) {
  identity.record = record;
  identity.key = r.key.normalized();
  identity.textHash = identityTextHash(r.text);
  if (auto old = byRecord_.find(record); old != byRecord_.end()) unindex(old->second);
  Identity& entry = byRecord_[record] = std::move(identity);
  index(entry);
}

bool IdentityTable::noteChange(std::int32_t record, const AppointmentRecord& before, const AppointmentRecord& after,
                               const std::string& stamp) {
  const Identity* id = ofRecord(record, before);
  if (!id) return false;
  Identity changed = *id;
  ++changed.sequence;
  changed.lastModified = stamp;
  set(record, after, std::move(changed));
  return true;
}

void IdentityTable::renumber(const std::vector<std::pair<std::int32_t, std::int32_t>>& oldToNew) {
  std::map<std::int32_t, Identity> moved;
  for (const auto& [from, to] : oldToNew) {
    auto it = byRecord_.find(from);
    if (it == byRecord_.end()) continue;
    it->second.record = to;
    moved[to] = it->second;
  }
  byRecord_ = std::move(moved);
  reindex();
}

std::string identityStampNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[20];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

HeldIdentities::HeldIdentities(AppointmentFile& file) : file_(file) {
  const FileContext ctx = file.store.files();
  if (file.heldIdentities || !ctx.fs.exists(IdentityTable::fileName(file.dataName)) || !table_.load(ctx, file.dataName))
    return;
  held_ = true;
  file.heldIdentities = &table_;
  file.heldIdentitiesChanged = false;
}

HeldIdentities::~HeldIdentities() {
  if (!held_) return;
  if (file_.heldIdentitiesChanged) table_.save(file_.store.files(), file_.dataName);
  file_.heldIdentities = nullptr;
  file_.heldIdentitiesChanged = false;
}

void noteAppointmentChanged(AppointmentFile& file, std::int32_t record, const AppointmentRecord& before,
                            const AppointmentRecord& after) {
  if (file.heldIdentities) {
    if (file.heldIdentities->noteChange(record, before, after, identityStampNow())) file.heldIdentitiesChanged = true;
    return;
  }
  const FileContext ctx = file.store.files();
  IdentityTable table;
  if (!ctx.fs.exists(IdentityTable::fileName(file.dataName)) || !table.load(ctx, file.dataName)) return;
  if (table.noteChange(record, before, after, identityStampNow())) table.save(ctx, file.dataName);
}

void renumberIdentities(const FileContext& ctx, const std::string& dataName,
                        const std::vector<std::pair<std::int32_t, std::int32_t>>& oldToNew) {
  IdentityTable table;
  if (!ctx.fs.exists(IdentityTable::fileName(dataName)) || !table.load(ctx, dataName)) return;
  table.renumber(oldToNew);
  table.save(ctx, dataName);
}

void moveIdentities(const FileContext& ctx, const std::string& from, const std::string& to) {
  const std::string source = IdentityTable::fileName(from), target = IdentityTable::fileName(to);
  if (ctx.fs.exists(target)) deleteFile(ctx, FilePath::fromHeldName(target));
  if (ctx.fs.exists(source)) renameFile(ctx, FilePath::fromHeldName(source), FilePath::fromHeldName(target));
}

void copyIdentities(const FileContext& ctx, const std::string& from, const std::string& to) {
  const std::string source = IdentityTable::fileName(from), target = IdentityTable::fileName(to);
  if (ctx.fs.exists(target)) deleteFile(ctx, FilePath::fromHeldName(target));
  if (ctx.fs.exists(source)) copyFile(ctx, FilePath::fromHeldName(source), FilePath::fromHeldName(target));
}

}  // namespace q4
