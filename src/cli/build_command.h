#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace reelnest::cli {

// Runs reelnest-cli with the arguments after the program name and answers its exit status.
int run_cli(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
            std::ostream& err);

}  // namespace reelnest::cli
