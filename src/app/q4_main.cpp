// q4: the command-line companion of the appointment calendar.
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
  q4::cli::CliIo io{std::cout, std::cerr, std::cin};
  return q4::cli::runCli(argc, argv, io);
}
