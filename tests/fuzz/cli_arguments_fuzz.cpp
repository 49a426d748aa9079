// The command line of reelnest-cli and the link lists it reads. An input is the arguments,
// each ended by a NUL byte, then a 0x01 byte and the content of a link file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "core/base/unicode_space.h"
#include "fuzz_support.h"

using namespace reelnest;

namespace {

constexpr char LIST_START = '\x01';

// Splits at NUL bytes: "build", NUL, "--help" gives two arguments. Two NULs in a row give an empty
// argument between them, while a NUL at the very end adds none.
std::vector<std::string> arguments_of(std::string_view text) {
  std::vector<std::string> arguments;
  while (!text.empty()) {
    // Without a further NUL the search gives npos, and the minimum turns that into the end of the
    // text.
    const std::size_t end = std::min(text.find('\0'), text.size());
    arguments.emplace_back(text.substr(0, end));
    // Drops the argument and its NUL; the minimum keeps the last argument, which may have no NUL,
    // from removing more than is left.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return arguments;
}

void check_options(const std::vector<std::string>& arguments) {
  cli::CliOptions options;
  try {
    options = cli::parse_cli_options(arguments);
  } catch (const cli::UsageError& e) {
    fuzz::require(*e.what() != '\0', "a refused command line says why");
    return;
  }
  if (options.version) {
    // at() throws on an empty argument list, so a version answer that came from no arguments would
    // end the run as well.
    fuzz::require(arguments.at(0) == "--version", "only --version asks for the version");
    return;
  }
  if (options.help) {
    return;
  }
  if (options.command == cli::CliAction::icons) {
    fuzz::require(arguments.at(0) == "icons", "only the icons command sets icons");
    // The command word takes one place, so "icons A B" has two folders among three arguments.
    fuzz::require(!options.icon_folders.empty() && options.icon_folders.size() < arguments.size(),
                  "every folder is an argument of its own");
    return;
  }
  if (options.command == cli::CliAction::post) {
    fuzz::require(arguments.at(0) == "post", "only the post command posts");
    // Comparing the two flags with != demands exactly one of them: neither and both break the
    // property.
    fuzz::require(options.pending != !options.post_folders.empty(),
                  "post takes folders or --pending, not both");
    for (const std::string& folder : options.post_folders) {
      fuzz::require(std::find(arguments.begin(), arguments.end(), folder) != arguments.end(),
                    "a folder is an argument as given");
    }
    return;
  }
  fuzz::require(arguments.at(0) == "build", "only the build command is read");
  fuzz::require(options.request.dubsub_mode == "dub" || options.request.dubsub_mode == "sub",
                "the kind of the build is dub or sub");
  fuzz::require(!options.repost || options.telegram, "--repost comes with --telegram");
  // Links and list files are counted together, and the command word again keeps the sum below the
  // number of arguments.
  fuzz::require(options.request.links.size() + options.link_files.size() < arguments.size(),
                "every link and list is an argument of its own");
  for (const std::string& link : options.request.links) {
    fuzz::require(std::find(arguments.begin(), arguments.end(), link) != arguments.end(),
                  "a link is an argument as given");
  }
}

// The list read from a stream and from a file holds the same links, each a stripped line.
void check_link_list(const base::Context& context, std::string_view content) {
  std::vector<std::string> links;
  try {
    std::istringstream in{std::string(content)};
    links = cli::read_link_lines(in);
  } catch (const cli::UsageError&) {
    // Content within the limit cannot hold a line beyond it, so refusing such content breaks the
    // property.
    fuzz::require(content.size() > cli::MAX_LINK_LINE_BYTES, "only a long line is refused");
    return;
  }
  for (const std::string& link : links) {
    fuzz::require(!link.empty() && link.size() <= cli::MAX_LINK_LINE_BYTES,
                  "a link is a short, non-empty line");
    fuzz::require(link.find('\n') == std::string::npos, "a link is one line");
    fuzz::require(base::strip_pasted_link(link) == link, "a link is stripped");
  }
  const std::filesystem::path file = context.paths.app_data_dir / "links.txt";
  // Binary mode keeps the bytes as they are, and the unnamed stream closes at the end of this
  // statement, so the file is complete before it is read.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  std::istringstream unused;
  fuzz::require(cli::read_link_list(file.string(), unused) == links,
                "a file reads as the same text on standard input");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  // The first 0x01 byte divides the input. Without one the whole input is arguments and no list is
  // checked; as the last byte it gives an empty list, which is checked.
  const std::size_t list_start = std::min(text.find(LIST_START), text.size());
  check_options(arguments_of(text.substr(0, list_start)));
  if (list_start < text.size()) {
    check_link_list(fuzz::fuzz_app().context(), text.substr(list_start + 1));
  }
  return 0;
}
