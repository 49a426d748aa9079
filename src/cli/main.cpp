/*
 * Prepares memory handling and the UTF-8 console before anything is printed, then returns
 * run_cli's status as the exit status of the process.
 */
#include <iostream>
#include <string>
#include <vector>

#include "build_command.h"
#include "core/platform/platform.h"
#include "core/platform/system_text.h"

int main(int argc, char** argv) {
  reelnest::platform::keep_freed_memory_for_reuse();
  reelnest::platform::use_utf8_console();
  const std::vector<std::string> arguments = reelnest::platform::command_line_arguments(argc, argv);
  return reelnest::cli::run_cli(arguments, std::cin, std::cout, std::cerr);
}
