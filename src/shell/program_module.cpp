// The modules of the programs; see program_module.h.
#include "shell/program_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include "appointments/icalendar_module.h"
#include "platform/codepage.h"
#include "shell/program_directory.h"

// Set by the build from the install layout: the modules' folder as seen from bin/.
#ifndef Q4_RELATIVE_MODULE_DIR
#define Q4_RELATIVE_MODULE_DIR "../lib/q4/"
#endif

namespace q4 {

void* moduleEntry(const std::string& file, const char* entry, std::string& error) {
  const std::string dir = programDirectory().native();
  std::string path = dir + file;
  // When neither place has the file, path stays beside the program, and the reason dlopen gives is
  // about that place.
  if (::access(path.c_str(), F_OK) != 0) {
    const std::string installed = dir + Q4_RELATIVE_MODULE_DIR + file;
    if (::access(installed.c_str(), F_OK) == 0) path = installed;
  }
  // RTLD_NOW makes an unresolved function fail here, with a reason, and not later in the middle of
  // a call.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = ::dlerror();
    error = why ? why : path;
    return nullptr;
  }
  void* address = ::dlsym(module, entry);
  if (!address) error = path + ": " + entry;
  return address;
}

const IcalendarExchange* icalendarFromModule(std::string& error) {
  // Both statics are set by the first call only: a failed load is not tried again, and later calls
  // report the same reason. The string must come first, because initializing the table writes to
  // it.
  static std::string why;
  static const IcalendarExchange* const exchange =
      moduleTable<IcalendarExchange>(kIcalendarModuleFile, kIcalendarModuleEntry, why);
  if (!exchange) error = kTextModuleNotLoaded + why;
  return exchange;
}

}  // namespace q4
