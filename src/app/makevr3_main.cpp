// The main() of MakeVR3, the converter of VR2 calendar definitions into the VR3 format.
#include <iostream>
#include <string>
#include <vector>

#include "convert/make_vr3.h"
#include "platform/posix_file_system.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  q4::PosixFileSystem fs;
  const int code = q4::runMakeVr3(args, fs, std::cout);
  std::cout.flush();
  return code;
}
