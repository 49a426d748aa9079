/*
 * Builds the --help and version texts. usage_text walks cli_option_table() in a fixed order: the
 * usage lines, each command with its options, the program's options, exit statuses and environment
 * variables, then a fixed closing text. The lists go through append_item, which sets the label and
 * leaves the description to append_wrapped, so a new table entry shows up here without a change to
 * this code.
 */
#include <string>
#include <string_view>

#include "cli_option_table.h"
#include "cli_options.h"
#include "core/base/version.h"

namespace reelnest::cli {
namespace {

// The terminal width the text is wrapped to, and where the descriptions of a list start.
constexpr std::size_t LINE_WIDTH = 80;
constexpr std::size_t ITEM_INDENT = 2;
constexpr std::size_t DESCRIPTION_COLUMN = 22;

// Appends `text` word by word, lines starting at `column`, none longer than LINE_WIDTH (a word
// longer than a line stands alone). `line_length` is where the current line already ends.
void append_wrapped(std::string& out, std::string_view text, std::size_t column,
                    std::size_t line_length) {
  // False at first even when the caller has already written a label or indent: the first word then
  // follows it directly, without a space or a line break.
  bool line_has_word = false;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // Two spaces in a row give an empty word; skipping it makes any run of spaces count as one.
    if (word.empty()) {
      continue;
    }
    // The 1 is the space before the word. At line_length 74 a word of 5 ends at 80 and stays; a
    // word of 6 starts a new line.
    if (line_has_word && line_length + 1 + word.size() > LINE_WIDTH) {
      out += '\n';
      out.append(column, ' ');
      line_length = column;
      line_has_word = false;
    }
    if (line_has_word) {
      out += ' ';
      ++line_length;
    }
    out += word;
    line_length += word.size();
    line_has_word = true;
  }
  out += '\n';
}

// "  LABEL   description", the description wrapped at its column; a label too wide for the
// column puts the description on the next line.
void append_item(std::string& out, std::string_view label, std::string_view description) {
  out.append(ITEM_INDENT, ' ');
  out += label;
  std::size_t line_length = ITEM_INDENT + label.size();
  // Keeps at least two spaces after the label: one of 18 characters ends at 20 and still fits, one
  // of 19 sends the description to the next line. It also keeps the unsigned subtraction below
  // from wrapping round.
  if (line_length + 2 > DESCRIPTION_COLUMN) {
    out += '\n';
    line_length = 0;
  }
  out.append(DESCRIPTION_COLUMN - line_length, ' ');
  append_wrapped(out, description, DESCRIPTION_COLUMN, DESCRIPTION_COLUMN);
}

// Joins the spellings, then adds the value's name: "-a" and "--all" with the value "N" become "-a,
// --all N".
std::string option_label(const CliOption& option) {
  std::string label;
  for (const std::string_view spelling : option.spellings) {
    label += label.empty() ? "" : ", ";
    label += spelling;
  }
  if (!option.value.empty()) {
    label += ' ';
    label += option.value;
  }
  return label;
}

void append_options(std::string& out, const std::vector<CliOption>& options) {
  for (const CliOption& option : options) {
    append_item(out, option_label(option), option.description);
  }
}

}  // namespace

std::string usage_text() {
  const CliOptionTable& table = cli_option_table();
  std::string out = "Usage:\n";
  for (const CliCommand& command : table.commands) {
    out += "  reelnest-cli " + std::string(command.name) +
           (command.options.empty() ? " " : " [options] ") + std::string(command.operands) + "\n";
  }
  for (const CliOption& option : table.program_options) {
    // Shows the first spelling alone; front() needs every program option to have at least one.
    out += "  reelnest-cli " + std::string(option.spellings.front()) + "\n";
  }
  for (const CliCommand& command : table.commands) {
    out += "\n" + std::string(command.name) + ": ";
    // The current line already holds the name and ": ", hence the 2; the lines after it start at
    // column 0.
    append_wrapped(out, command.description, 0, command.name.size() + 2);
    out += "\nOptions of " + std::string(command.name) + ":\n";
    append_options(out, command.options);
  }
  out += "\nOptions:\n";
  append_options(out, table.program_options);
  out += "\nExit status:\n";
  for (const CliExitStatus& status : table.exit_statuses) {
    append_item(out, std::to_string(status.code), status.meaning);
  }
  out += "\nEnvironment:\n";
  for (const CliVariable& variable : table.environment) {
    append_item(out, variable.name, variable.meaning);
  }
  // Does not pass through append_wrapped: whoever edits this text has to break its lines by hand.
  out += R"(
Operation-log lines go to standard output, messages and questions to standard
error. Ctrl+C stops the run once the title in progress has finished its current
step; a second Ctrl+C ends the program at once.

The duplicate index, the history and the log file are the window's own. The TMDB
API key is read from user_settings.json ("tmdb_api_key") in the application data
folder; the Telegram bot and channel are the window's
("⚙️ تنظیمات کانال تلگرام…").
)";
  return out;
}

std::string version_text() {
  return "reelnest-cli " + std::string(base::VERSION) + "\n";
}

}  // namespace reelnest::cli
