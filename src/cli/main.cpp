#include <iostream>
#include <string>
#include <vector>

#include "build_command.h"
#include "core/platform/platform.h"

int main(int argc, char** argv) {
  reelnest::platform::use_utf8_console();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return reelnest::cli::run_cli(arguments, std::cin, std::cout, std::cerr);
}
