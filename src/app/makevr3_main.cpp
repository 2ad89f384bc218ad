// The main() of MakeVR3, the converter of VR2 calendar definitions into the VR3 format.
#include <iostream>
#include <string>
#include <vector>

#include "convert/make_vr3.h"
#include "platform/posix_file_system.h"
#include "program_options.h"

namespace {

constexpr char kHelp[] =
    "Aufruf: MakeVR3 DATEI[.VR2]\n"
    "Wandelt eine Kalenderdefinition vom VR2-Format ins VR3-Format um; das Ergebnis\n"
    "steht neben der Quelle unter demselben Namen mit der Endung .VR3.\n"
    "\n"
    "  -h, --help   zeigt diesen Text\n"
    "  --version    zeigt die Version\n";

}  // namespace

int main(int argc, char** argv) {
  if (q4::app::answerProgramOption(argc, argv, "MakeVR3", kHelp)) return 0;
  std::vector<std::string> args(argv + 1, argv + argc);
  q4::PosixFileSystem fs;
  const int code = q4::runMakeVr3(args, fs, std::cout);
  std::cout.flush();
  return code;
}
