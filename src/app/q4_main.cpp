// q4: the command-line companion of the appointment calendar.
#include <malloc.h>

#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
  // q4 runs for a moment: memory it frees stays with it for the next use instead of going
  // back to the system at once, which costs more (every processor that ran one of its reading
  // threads is made to forget the mapping) than it saves in a run this short.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  q4::cli::CliIo io{std::cout, std::cerr, std::cin};
  return q4::cli::runCli(argc, argv, io);
}
