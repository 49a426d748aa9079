// Writes the man page of reelnest-cli: its template with the synopsis, the options, the exit
// statuses and the environment filled in from the option table --help is made from.
#include <cstdio>
#include <exception>

#include "cli/man_page.h"
#include "core/store/atomic_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TEMPLATE OUTPUT\n", argv[0]);
    return 2;
  }
  try {
    const std::string page =
        reelnest::cli::man_page_from_template(reelnest::store::read_whole_file(argv[1]));
    reelnest::store::write_file_atomically(argv[2], page, reelnest::store::Durability::unflushed);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
