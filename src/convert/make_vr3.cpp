// The VR2 to VR3 conversion; see make_vr3.h.
#include "convert/make_vr3.h"

#include <ostream>

#include "calendar/calendar_definition_format.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "storage/replacement_file.h"

namespace q4 {
namespace {

// The console speaks UTF-8 like the rest of the system.
void say(std::ostream& out, const std::string& ansiText) { out << ansiToUtf8(ansiText) << '\n'; }

// A read or write that failed midway: the conversion stops at once.
struct RuntimeError {
  IoCode code;
};

class Conversion {
 public:
  Conversion(FileSystem& fs, FileHandle in, FileHandle out) : fs_(fs), in_(in), out_(out) {}

  void read(void* buffer, std::size_t size) {
    std::size_t done = 0;
    IoCode code = fs_.read(in_, inPos_, buffer, size, done);
    if (code == 0 && done != size) code = 100;
    if (code != 0) throw RuntimeError{code};
    inPos_ += size;
  }
  void write(const void* buffer, std::size_t size) {
    std::size_t done = 0;
    IoCode code = fs_.write(out_, outPos_, buffer, size, done);
    if (code == 0 && done != size) code = 101;
    if (code != 0) throw RuntimeError{code};
    outPos_ += size;
  }
  // One name in a fixed field of fieldLength + 1 bytes, written as length byte + characters.
  // A length byte larger than the field (a damaged file) is cut to the field.
  void copyName(std::size_t fieldLength) {
    std::vector<std::uint8_t> field(fieldLength + 1);
    read(field.data(), field.size());
    field[0] = static_cast<std::uint8_t>(std::min<std::size_t>(field[0], fieldLength));
    write(field.data(), 1 + field[0]);
  }
  void setOutput(FileHandle out) { out_ = out; }

 private:
  FileSystem& fs_;
  FileHandle in_;
  FileHandle out_;
  std::uint64_t inPos_ = 0;
  std::uint64_t outPos_ = 0;
};

bool isUsageRequest(const std::vector<FilePath>& args) {
  if (args.size() != 1) return true;
  const std::string& a = args[0].native();
  return a == "/?" || a == "/h" || a == "/H" || a == "?";
}

// A text around a file's name: the text in the program's character set, the name as the
// system spells it, both put out in UTF-8.
void sayWithName(std::ostream& out, const std::string& before, const FilePath& name, const std::string& after = "") {
  out << ansiToUtf8(before) << name.display() << ansiToUtf8(after) << '\n';
}

}  // namespace

int runMakeVr3(const std::vector<FilePath>& args, FileSystem& fs, std::ostream& out) {
  say(out, "MakeVR3 1.0 - Konverter f\xFCr Q4-Kalenderdefinitionen");
  say(out, "Wandelt Kalender-Dateien vom VR2-Format ins VR3-Format um");
  if (isUsageRequest(args)) {
    say(out, "");
    say(out, "Aufruf: MakeVR3 <Dateiname>");
    return kMakeVr3ExitUsage;
  }

  const FilePath name = args[0].withDefaultExtension(".VR2");
  const FilePath target = name.sibling(".VR3");

  FileHandle in = kNoHandle;
  IoCode code = fs.open(name, OpenMode::readOnly, in);
  if (code == 2 || code == 3) {
    sayWithName(out, "Datei ", name, " nicht gefunden!");
    return code;
  }
  if (code != 0) {
    sayWithName(out, "Laufzeitfehler " + std::to_string(code) + " beim \xD6" "ffnen von ", name);
    return code;
  }

  // Written beside the target and put in its place when complete: a VR3 file that is there
  // stays whole, also when the conversion fails (or converts a VR3 file onto itself).
  ReplacementFile output(fs, target);
  Conversion conversion(fs, in, kNoHandle);
  try {
    std::uint8_t headerBytes[kVr2HeaderSize];
    conversion.read(headerBytes, sizeof headerBytes);
    const Vr2Header vr2 = decodeVr2Header(headerBytes);
    // A type letter the program does not know or a negative holiday count would give a VR3
    // file that the program refuses; such a file is as invalid as one without signature.
    if (!hasVr2Signature(vr2) || !isCalendarTypeLetter(vr2.typeLetter) || vr2.holidayCount < 0) {
      fs.close(in);
      sayWithName(out, "Datei ", name, " ung\xFCltig!");
      return kMakeVr3ExitInvalid;
    }

    code = output.create();
    if (code != 0) throw RuntimeError{code};
    conversion.setOutput(output.handle());

    DefinitionHeader vr3 = makeDefinitionHeader(vr2.typeLetter, vr2.weekdayCount, vr2.monthCount);
    vr3.holidayCount = vr2.holidayCount;
    vr3.firstWeekendDay = vr2.weekend[0];
    vr3.firstWeekendEnabled = vr2.weekend[1];
    vr3.secondWeekendDay = vr2.weekend[2];
    vr3.secondWeekendEnabled = vr2.weekend[3];
    std::uint8_t vr3Bytes[kVr3HeaderSize];
    encodeDefinitionHeader(vr3, vr3Bytes);
    conversion.write(vr3Bytes, sizeof vr3Bytes);

    const int holidays = vr2.holidayCount;
    for (int i = 0; i < vr2.weekdayCount; ++i) conversion.copyName(vr2.weekdayFieldLength);
    for (int i = 0; i < vr2.monthCount; ++i) conversion.copyName(vr2.monthFieldLength);
    for (int i = 0; i < holidays; ++i) conversion.copyName(vr2.holidayFieldLength);
    for (int i = 0; i < holidays; ++i) {
      std::uint8_t rule[kHolidayRuleSize];
      conversion.read(rule, sizeof rule);
      conversion.write(rule, sizeof rule);
    }
    code = output.flush();
    if (code == 0) code = output.close();
    if (code == 0) code = output.replace();
    if (code != 0) throw RuntimeError{code};
  } catch (const RuntimeError& error) {
    fs.close(in);
    // The half-written scratch file goes; a VR3 file that was there stays as it was.
    output.discard();
    sayWithName(out, "Laufzeitfehler " + std::to_string(error.code) + " bei ", name);
    return error.code > 0 && error.code < 255 ? error.code : 1;
  }
  fs.close(in);
  say(out, "Fertig!");
  return 0;
}

}  // namespace q4
