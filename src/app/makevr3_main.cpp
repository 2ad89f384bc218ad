// The main() of MakeVR3, the converter of VR2 calendar definitions into the VR3 format.
#include <iostream>
#include <string>
#include <vector>

#include "convert/make_vr3.h"
#include "platform/file_path.h"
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
  // The arguments are names as the system gives them.
  std::vector<q4::FilePath> args;
  for (int i = 1; i < argc; ++i) args.push_back(q4::FilePath::fromNative(argv[i]));
  q4::PosixFileSystem fs;
  const int code = q4::runMakeVr3(args, fs, std::cout);
  std::cout.flush();
  return code;
}
