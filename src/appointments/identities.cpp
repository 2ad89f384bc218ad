// The side file of appointment identities: reading, writing and the hooks of packing, saving
// under another name and copying.
#include "appointments/identities.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <ctime>
#include <random>

#include "appointments/exchange_run.h"
#include "storage/file_utils.h"

namespace q4 {

namespace {

// The first line of the side file must start with this text. The comparison covers just these
// eight characters, so the CR that save writes after them does no harm.
constexpr char kHeader[] = "Q4-UID 1";

// A hash over the pieces of a key as if they were one string (so that a UID joined to its
// instance by '-' hashes as the whole name), eight bytes a step, mixed for the slot range. It
// lives only in memory, so its form may change.
class KeyHasher {
 public:
  // Bytes go one by one until a word left over from an earlier call is full, then eight at a time,
  // then the rest singly. On a little-endian machine the copied word equals the one addByte would
  // build, so the hash does not depend on where the pieces were cut: "ab", '-' and "c" hash as
  // "ab-c".
  void add(std::string_view s) {
    std::size_t i = 0;
    for (; i < s.size() && filled_ != 0; ++i) addByte(static_cast<unsigned char>(s[i]));
    if constexpr (std::endian::native == std::endian::little) {
      for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        mix(w);
      }
    }
    for (; i < s.size(); ++i) addByte(static_cast<unsigned char>(s[i]));
  }
  void addByte(unsigned char c) {
    word_ |= static_cast<std::uint64_t>(c) << (8 * filled_);
    if (++filled_ == 8) {
      mix(word_);
      word_ = 0;
      filled_ = 0;
    }
  }
  std::uint64_t done() {
    // The last, partial word holds at most seven bytes, so its top byte is free to take their
    // number. Without it "a" and "a" followed by a zero byte would hash alike.
    if (filled_ != 0) mix(word_ ^ (static_cast<std::uint64_t>(filled_) << 59));
    std::uint64_t h = h_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
  }

 private:
  void mix(std::uint64_t w) {
    h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  std::uint64_t h_ = 14695981039346656037ull;
  std::uint64_t word_ = 0;
  int filled_ = 0;
};

std::uint64_t keyHash(std::string_view a, char separator, std::string_view b) {
  KeyHasher h;
  h.add(a);
  // With '-' an empty second part adds nothing, so a name that is already joined hashes like its
  // two parts: ("abc-20240105", '-', "") gives the same as ("abc", '-', "20240105"). With '\n' the
  // separator goes in even before an empty instance; all users of that key pass it the same way.
  if (!b.empty() || separator == '\n') {
    h.addByte(static_cast<unsigned char>(separator));
    h.add(b);
  }
  return h.done();
}

std::uint64_t recordHash(std::int32_t record) {
  // The cast to 32 unsigned bits keeps a negative number from being sign-extended before the
  // 64-bit multiplication.
  std::uint64_t h = static_cast<std::uint32_t>(record) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

// The number at the start of `field` (after blanks, with its sign), as the side file holds
// them; false when there is none or it lies outside [low, high].
bool numberOf(std::string_view field, long long low, long long high, long long& value) {
  std::size_t at = field.find_first_not_of(" \t\v\f");
  if (at == std::string_view::npos) return false;
  // from_chars accepts a minus sign but neither blanks nor a plus sign, so both are stepped over
  // here. A lone "+" leaves it nothing to read and yields false.
  if (field[at] == '+') ++at;
  const char* end = field.data() + field.size();
  auto [ptr, ec] = std::from_chars(field.data() + at, end, value);
  // The error is tested first because value is not set when the digits are missing or overflow.
  // Whatever follows the number in the field is ignored.
  return ec == std::errc() && value >= low && value <= high;
}

}  // namespace

// Unlike the KeyHasher's, this hash is written to the side file and compared after later loads, so
// another form would make stored entries fail the text comparison. The bytes are taken as
// unsigned, so characters above 127 give the same value whether char is signed or not.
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
  // The high half of byte 6 becomes the version 4, and the top two bits of byte 8 become binary
  // 10. For example 0xAB in byte 6 turns into 0x4B, and the first digit of the fourth group is 8,
  // 9, a or b. The other 122 bits stay random.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  static const char digits[] = "0123456789abcdef";
  std::string s;
  s.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, 36 characters in
    // all.
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += digits[b[i] >> 4];
    s += digits[b[i] & 15];
  }
  return s;
}

std::string exportedUid(const Identity& id) {
  // find and isExported take this joined form apart again, so the '-' here has to agree with the
  // one in index and exportedHash.
  return id.recurrenceId.empty() ? id.uid : id.uid + "-" + id.recurrenceId;
}

FilePath IdentityTable::fileName(const FilePath& dataName) { return dataName.sibling(".UID"); }

bool IdentityTable::load(const FileContext& ctx, const FilePath& dataName) {
  entries_.clear();
  arena_.clear();
  // On the emptied entries this clears the three indexes, the garbage count and the remembered
  // LAST-MODIFIED, so the early returns below leave a consistent empty table even when the object
  // was loaded before.
  rebuild();
  const FilePath name = fileName(dataName);
  if (!ctx.fs.exists(name)) return true;
  std::string content;
  if (!readWholeFile(ctx, name, content)) return false;
  std::string_view rest(content);
  std::string_view line;
  auto nextLine = [&] {
    if (rest.empty()) return false;
    const std::size_t end = rest.find('\n');
    // A last line without a newline is still delivered, as end is then npos and the whole rest is
    // taken. A newline at the very end produces no extra empty line.
    line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return true;
  };
  if (!nextLine() || line.substr(0, sizeof kHeader - 1) != kHeader) return true;  // not ours: no identities
  // Kept outside the loop so that its strings reuse their room; each accepted line overwrites all
  // its fields.
  Identity id;
  constexpr long long kInt = 0x7FFFFFFF;
  std::string_view f[10];
  while (nextLine()) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t fields = 0;
    for (std::size_t from = 0;; ++fields) {
      const std::size_t tab = line.find('\t', from);
      // Fields beyond the tenth are counted but not kept, so the array cannot overflow and a line
      // that is too long is still recognised. The views point into content, which outlives the
      // loop.
      if (fields < 10) f[fields] = line.substr(from, tab == std::string_view::npos ? tab : tab - from);
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    long long n[7];
    // The order is record, day, hour, minute, text hash, UID, instance, LAST-MODIFIED, SEQUENCE,
    // alarm lead. When the loop breaks, fields is the index of the last field, hence the + 1. A
    // line with another count or an unreadable number is skipped and reading goes on with the
    // next.
    if (fields + 1 != 10 || !numberOf(f[0], -kInt - 1, kInt, n[0]) || !numberOf(f[1], -kInt - 1, kInt, n[1]) ||
        !numberOf(f[2], -kInt - 1, kInt, n[2]) || !numberOf(f[3], -kInt - 1, kInt, n[3]) ||
        !numberOf(f[4], -0xFFFFFFFFll, 0xFFFFFFFFll, n[4]) || !numberOf(f[8], -kInt - 1, kInt, n[5]) ||
        !numberOf(f[9], -kInt - 1, kInt, n[6]))
      continue;
    id.record = static_cast<std::int32_t>(n[0]);
    // The key length is not in the file; entries read from it get the constant one.
    id.key = {static_cast<std::int32_t>(n[1]), static_cast<std::uint8_t>(n[2]), static_cast<std::uint8_t>(n[3]),
              kAppointmentKeyLength};
    // Negative hashes down to -0xFFFFFFFF are accepted and wrap around in the cast: -1 becomes
    // 0xFFFFFFFF.
    id.textHash = static_cast<std::uint32_t>(n[4]);
    id.sequence = static_cast<int>(n[5]);
    id.alarmLead = static_cast<int>(n[6]);
    id.uid.assign(f[5]);
    id.recurrenceId.assign(f[6]);
    id.lastModified.assign(f[7]);
    // Record 0 is what find returns for "none", and store takes a UID length of 0 as the sign of a
    // fresh entry, so neither may get into the table.
    if (id.record <= 0 || id.uid.empty()) continue;
    Entry& e = entries_.emplace_back();
    store(e, id);
  }
  // The entries were stored without being indexed; sorting, dropping repeated records and indexing
  // happen here once for the whole file.
  rebuild();
  return true;
}

bool IdentityTable::save(const FileContext& ctx, const FilePath& dataName) const {
  const FilePath name = fileName(dataName);
  if (entries_.empty()) {
    if (ctx.fs.exists(name)) deleteFile(ctx, name);
    return true;
  }
  std::vector<std::uint32_t> order;
  // The table is const here, so an unsorted one is not rearranged but written through a sorted
  // list of positions. Records are unique in it because set replaces an existing entry, so ties
  // cannot arise in the sort.
  if (!sorted_) {
    order.resize(entries_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return entries_[a].record < entries_[b].record; });
  }
  ExchangeWriter out(ctx);
  if (!out.create(name) || !out.append(std::string(kHeader) + "\r\n")) return false;
  std::string block, number;
  auto put = [&](std::string_view text) {
    // Each tab, CR or LF inside a text becomes a blank, since load would otherwise see a wrong
    // number of fields and drop the line.
    for (char c : text) block += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;  // would break the line apart
  };
  auto putNumber = [&](long long n) {
    number = std::to_string(n);
    block += number;
    block += '\t';
  };
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    const Entry& e = entries_[sorted_ ? k : order[k]];
    putNumber(e.record);
    putNumber(e.day);
    putNumber(e.hour);
    putNumber(e.minute);
    putNumber(e.textHash);
    put(uidOf(e));
    block += '\t';
    put(instanceOf(e));
    block += '\t';
    put(modifiedOf(e));
    block += '\t';
    putNumber(e.sequence);
    // The last field goes in without putNumber, whose trailing tab would make an eleventh field.
    block += std::to_string(e.alarmLead);
    block += "\r\n";
    // Lines are collected to 64 KiB before they are written, so a large table needs neither a
    // write per line nor the whole file in memory.
    if (block.size() >= (1u << 16)) {
      if (!out.append(block)) return false;
      block.clear();
    }
  }
  return (block.empty() || out.append(block)) && out.close();
}

void IdentityTable::fill(const Entry& e, Identity& id) const {
  id.record = e.record;
  id.key = {e.day, e.hour, e.minute, e.keyLength};
  id.textHash = e.textHash;
  id.uid = uidOf(e);
  id.recurrenceId = instanceOf(e);
  id.lastModified = modifiedOf(e);
  id.sequence = e.sequence;
  id.alarmLead = e.alarmLead;
}

// While the entries are sorted byRecord_ is empty and bisection does the work; once they are not,
// the index alone is valid. Reading sorted_ first is therefore essential.
std::uint32_t IdentityTable::entryOf(std::int32_t record) const {
  if (!sorted_) return byRecord_.find(recordHash(record), [&](std::uint32_t i) { return entries_[i].record == record; });
  if (entries_.empty() || entries_.back().record < record) return SlotIndex::kNone;  // an import's next record
  // Finds the first entry not below the record, which need not be the record itself: among 3, 7
  // and 9 a search for 8 stops at 9, and the comparison below turns that into kNone.
  auto at = std::lower_bound(entries_.begin(), entries_.end(), record,
                             [](const Entry& e, std::int32_t r) { return e.record < r; });
  return at != entries_.end() && at->record == record ? static_cast<std::uint32_t>(at - entries_.begin())
                                                       : SlotIndex::kNone;
}

const Identity* IdentityTable::ofRecord(std::int32_t record, const AppointmentRecord& r) const {
  const std::uint32_t i = entryOf(record);
  if (i == SlotIndex::kNone) return nullptr;
  const Entry& e = entries_[i];
  // set stores the normalized key, so the record's key must be normalized before the two are
  // compared.
  const AppointmentKey key = r.key.normalized();
  const bool sameKey = e.day == key.day && e.hour == key.hour && e.minute == key.minute;
  // One match is enough: an appointment moved to another day with its text unchanged keeps its
  // entry. The text is hashed just when the key differs.
  if (!sameKey && e.textHash != identityTextHash(r.text)) return nullptr;
  fill(e, shown_);
  return &shown_;
}

std::int32_t IdentityTable::find(const std::string& uid, const std::string& recurrenceId) const {
  // The exact pair of UID and instance is looked for first; the comparison of the texts rules out
  // different keys with equal hashes.
  const std::uint32_t i = byUid_.find(keyHash(uid, '\n', recurrenceId), [&](std::uint32_t k) {
    return uidOf(entries_[k]) == uid && instanceOf(entries_[k]) == recurrenceId;
  });
  if (i != SlotIndex::kNone) return entries_[i].record;
  // An occurrence goes out under the UID of its series joined to its instance.
  if (recurrenceId.empty()) {
    // For a series "abc" with the instance "20240105", a search for "abc-20240105" without an
    // instance fails above and succeeds here.
    const std::uint32_t k = byExported_.find(keyHash(uid, '-', {}), [&](std::uint32_t n) { return isExported(n, uid); });
    if (k != SlotIndex::kNone) return entries_[k].record;
  }
  return 0;
}

bool IdentityTable::isExported(std::uint32_t entry, std::string_view name) const {
  const Entry& e = entries_[entry];
  const std::string_view u = uidOf(e);
  // The length is compared first, which makes the access to name[u.size()] and the substr after it
  // valid.
  return name.size() == u.size() + 1 + e.instanceLength && name.substr(0, u.size()) == u && name[u.size()] == '-' &&
         name.substr(u.size() + 1) == instanceOf(e);
}

std::uint64_t IdentityTable::exportedHash(std::uint32_t entry) const {
  return keyHash(uidOf(entries_[entry]), '-', instanceOf(entries_[entry]));
}

// Replaces the texts and numbers of an entry but leaves the indexes alone. Since their hashes are
// computed from these texts, an entry already indexed has to go through unindex before this call
// and through index after it, as set does.
void IdentityTable::store(Entry& e, const Identity& id) {
  // Instances and LAST-MODIFIED are iCalendar date-times: far below the limit of their lengths.
  const std::string_view instance = std::string_view(id.recurrenceId).substr(0, 0xFFFF);
  const std::string_view modified = std::string_view(id.lastModified).substr(0, 0xFFFF);
  // An unchanged UID and instance keep their place in the arena, so a mere change of SEQUENCE or
  // date adds no text there.
  const bool sameTexts = e.uidLength != 0 && uidOf(e) == id.uid && instanceOf(e) == instance;
  if (!sameTexts) {
    garbage_ += e.uidLength + e.instanceLength;
    e.uidAt = arena_.append(id.uid, instance);
    e.uidLength = static_cast<std::uint32_t>(id.uid.size());
    e.instanceLength = static_cast<std::uint16_t>(instance.size());
  }
  if (modifiedOf(e) != modified) {
    garbage_ += e.modifiedLength;
    // A stamp equal to the one stored last is shared instead of appended: a thousand new entries
    // with the same 16-character stamp take 16 bytes. garbage_ counts a shared stamp once per
    // entry that leaves it, which is why it is an upper bound.
    if (arena_.view(lastModifiedAt_, lastModifiedLength_) != modified) {
      lastModifiedAt_ = arena_.append(modified);
      lastModifiedLength_ = static_cast<std::uint32_t>(modified.size());
    }
    e.modifiedAt = lastModifiedAt_;
    e.modifiedLength = static_cast<std::uint16_t>(modified.size());
  }
  e.record = id.record;
  e.day = id.key.day;
  e.hour = id.key.hour;
  e.minute = id.key.minute;
  e.keyLength = id.key.length;
  e.textHash = id.textHash;
  e.sequence = id.sequence;
  e.alarmLead = id.alarmLead;
}

void IdentityTable::index(std::uint32_t entry) {
  const Entry& e = entries_[entry];
  auto uidHash = [&](std::uint32_t i) { return keyHash(uidOf(entries_[i]), '\n', instanceOf(entries_[i])); };
  // When another entry already has the same UID and instance, its slot passes to this one, so find
  // gives the entry indexed last.
  byUid_.assign(uidHash(entry), entry,
                [&](std::uint32_t i) { return uidOf(entries_[i]) == uidOf(e) && instanceOf(entries_[i]) == instanceOf(e); },
                uidHash);
  // Entries without an instance go out under their plain UID, which byUid_ finds already.
  if (e.instanceLength != 0) {
    const std::string name = std::string(uidOf(e)) + '-' + std::string(instanceOf(e));
    byExported_.assign(
        exportedHash(entry), entry, [&](std::uint32_t i) { return entries_[i].instanceLength != 0 && isExported(i, name); },
        [&](std::uint32_t i) { return exportedHash(i); });
  }
}

void IdentityTable::unindex(std::uint32_t entry) {
  const Entry& e = entries_[entry];
  // Only the slots that still lead to this entry: another one may have taken its key since.
  byUid_.erase(keyHash(uidOf(e), '\n', instanceOf(e)), entry,
               [&](std::uint32_t i) { return keyHash(uidOf(entries_[i]), '\n', instanceOf(entries_[i])); });
  if (e.instanceLength != 0)
    byExported_.erase(exportedHash(entry), entry, [&](std::uint32_t i) { return exportedHash(i); });
}

void IdentityTable::rebuild() {
  auto byRecord = [](const Entry& a, const Entry& b) { return a.record < b.record; };
  // A table read in order is not sorted again (the sort would want room for half of it).
  if (!std::is_sorted(entries_.begin(), entries_.end(), byRecord)) std::stable_sort(entries_.begin(), entries_.end(), byRecord);
  // Of entries for one record the last one stands, as when they were entered one after another.
  std::size_t kept = 0;
  // Of neighbours with one record the last is kept, so records 5, 5, 8 leave the second 5 and the
  // 8. This relies on the stable sort, which preserves the order of entry among equals. kept does
  // not run ahead of i, so no entry is overwritten before it was looked at.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i + 1 < entries_.size() && entries_[i + 1].record == entries_[i].record) continue;
    entries_[kept++] = entries_[i];
  }
  entries_.resize(kept);
  entries_.shrink_to_fit();
  // The texts packed anew, in the order of the entries.
  TextArena packed;
  // Neighbouring entries with equal LAST-MODIFIED share one copy in the packed arena. The flag
  // makes the first entry append its own text even when it is empty and so equals the initial
  // value.
  std::string_view lastModified;
  std::uint32_t lastModifiedAt = 0;
  bool first = true;
  for (Entry& e : entries_) {
    const std::string_view modified = modifiedOf(e);
    e.uidAt = packed.append(arena_.view(e.uidAt, e.uidLength + e.instanceLength));
    if (modified != lastModified || first) {
      lastModifiedAt = packed.append(modified);
      lastModified = packed.view(lastModifiedAt, modified.size());
      first = false;
    }
    e.modifiedAt = lastModifiedAt;
  }
  // The old arena may go just now, because the loop above read every text from it by the old
  // positions.
  arena_ = std::move(packed);
  garbage_ = 0;
  // The remembered position belonged to the old arena. At length 0 it makes the next non-empty
  // stamp be appended anew.
  lastModifiedAt_ = lastModifiedLength_ = 0;
  sorted_ = true;
  byRecord_.clear();
  byUid_.clear();
  byExported_.clear();
  byUid_.reserve(entries_.size());
  for (std::uint32_t i = 0; i < entries_.size(); ++i) index(i);
}

void IdentityTable::indexRecord(std::uint32_t entry) {
  // No existing slot is treated as equal: set calls this for records that have none yet, either
  // the new one or those of a table indexed for the first time.
  byRecord_.assign(recordHash(entries_[entry].record), entry, [](std::uint32_t) { return false; },
                   [&](std::uint32_t k) { return recordHash(entries_[k].record); });
}

void IdentityTable::set(std::int32_t record, const AppointmentRecord& r, Identity identity) {
  // Record, key and text hash come from the arguments, whatever the caller left in identity.
  identity.record = record;
  identity.key = r.key.normalized();
  identity.textHash = identityTextHash(r.text);
  std::uint32_t i = entryOf(record);
  if (i != SlotIndex::kNone) {
    // Has to come before store, while the old texts that lead to the slots are still there.
    unindex(i);
  } else {
    i = static_cast<std::uint32_t>(entries_.size());
    // Appending a larger record keeps the order, as in an import with rising numbers. With 3 and 9
    // present, a new 5 breaks it: the existing entries are indexed by record first, then the new
    // one. The table stays in this state until the next rebuild.
    if (sorted_ && !entries_.empty() && entries_.back().record > record) {
      // From now on the records are found by their index.
      sorted_ = false;
      byRecord_.reserve(entries_.size() + 1);
      for (std::uint32_t k = 0; k < i; ++k) indexRecord(k);
    }
    // The record is filled in before store because indexRecord hashes it from the entry.
    entries_.emplace_back().record = record;
    if (!sorted_) indexRecord(i);
  }
  store(entries_[i], identity);
  index(i);
  // Packing costs a pass over the whole table, so it waits until more than 64 KiB and more than
  // half of the arena may be unused. It can move entries, so the position i does not hold after
  // it.
  if (garbage_ > (1u << 16) && 2 * garbage_ > arena_.size()) rebuild();
}

bool IdentityTable::noteChange(std::int32_t record, const AppointmentRecord& before, const AppointmentRecord& after,
                               const std::string& stamp) {
  const Identity* id = ofRecord(record, before);
  if (!id) return false;
  // A copy, because id points to shown_, which later calls of ofRecord overwrite.
  Identity changed = *id;
  ++changed.sequence;
  changed.lastModified = stamp;
  set(record, after, std::move(changed));
  return true;
}

void IdentityTable::renumber(const std::vector<std::pair<std::int32_t, std::int32_t>>& oldToNew) {
  // The entries are gathered apart so that entryOf keeps searching the old numbers: with 7 to 3
  // and 3 to 2 in one list, neither move disturbs the other. The copies still point into arena_,
  // and rebuild then packs their texts, drops the rest and indexes the new positions.
  std::deque<Entry> moved;
  for (const auto& [from, to] : oldToNew) {
    const std::uint32_t i = entryOf(from);
    if (i == SlotIndex::kNone) continue;
    moved.push_back(entries_[i]);
    moved.back().record = to;
  }
  entries_ = std::move(moved);
  rebuild();
}

std::string identityStampNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The stamp takes 16 characters and the terminating zero.
  char text[20];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// The file gets a pointer to the member table_, so this object must be destroyed before the file
// is. When a table is held already, an inner object does nothing and held_ stays false, leaving
// the saving to the outer one. A table that failed to load is not held either, so it cannot be
// written over the side file.
HeldIdentities::HeldIdentities(AppointmentFile& file) : file_(file) {
  const FileContext ctx = file.store.files();
  const FilePath& dataName = file.dataName;
  if (file.heldIdentities || !ctx.fs.exists(IdentityTable::fileName(dataName)) || !table_.load(ctx, dataName))
    return;
  held_ = true;
  file.heldIdentities = &table_;
  file.heldIdentitiesChanged = false;
}

HeldIdentities::~HeldIdentities() {
  // An object that did not take hold must not clear the pointer, which may belong to another one.
  if (!held_) return;
  if (file_.heldIdentitiesChanged) table_.save(file_.store.files(), file_.dataName);
  file_.heldIdentities = nullptr;
  file_.heldIdentitiesChanged = false;
}

void noteAppointmentChanged(AppointmentFile& file, std::int32_t record, const AppointmentRecord& before,
                            const AppointmentRecord& after) {
  // With a held table the change stays in memory and is marked for the destructor. Otherwise each
  // call reads the whole side file and, if the record had an entry, writes it back.
  if (file.heldIdentities) {
    if (file.heldIdentities->noteChange(record, before, after, identityStampNow())) file.heldIdentitiesChanged = true;
    return;
  }
  const FileContext ctx = file.store.files();
  IdentityTable table;
  const FilePath& dataName = file.dataName;
  if (!ctx.fs.exists(IdentityTable::fileName(dataName)) || !table.load(ctx, dataName)) return;
  if (table.noteChange(record, before, after, identityStampNow())) table.save(ctx, dataName);
}

void renumberIdentities(const FileContext& ctx, const FilePath& dataName,
                        const std::vector<std::pair<std::int32_t, std::int32_t>>& oldToNew) {
  IdentityTable table;
  if (!ctx.fs.exists(IdentityTable::fileName(dataName)) || !table.load(ctx, dataName)) return;
  // Entries whose old number is not in the list are dropped; if none remain, save deletes the side
  // file.
  table.renumber(oldToNew);
  table.save(ctx, dataName);
}

void moveIdentities(const FileContext& ctx, const FilePath& from, const FilePath& to) {
  const FilePath source = IdentityTable::fileName(from);
  const FilePath target = IdentityTable::fileName(to);
  // The target's side file goes even when the source has none; otherwise the appointments now
  // under that name would meet the identities of those that were there before.
  if (ctx.fs.exists(target)) deleteFile(ctx, target);
  if (ctx.fs.exists(source)) renameFile(ctx, source, target);
}

void copyIdentities(const FileContext& ctx, const FilePath& from, const FilePath& to) {
  const FilePath source = IdentityTable::fileName(from);
  const FilePath target = IdentityTable::fileName(to);
  // As in moveIdentities, an old side file is removed first. Afterwards both files hold the same
  // UIDs for the same record numbers.
  if (ctx.fs.exists(target)) deleteFile(ctx, target);
  if (ctx.fs.exists(source)) copyFile(ctx, source, target);
}

}  // namespace q4
