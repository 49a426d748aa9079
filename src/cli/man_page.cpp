/*
 * Fills a man page template: ordinary lines are copied, and a marker line is replaced by roff text
 * made from cli_option_table(). man_page_from_template() looks the marker's part up in
 * part_renderers() and appends what that renderer returns. The renderers share the small helpers
 * above them, which escape table text through roff() and add the markup around it. Each known part
 * has to appear exactly once, or the page is refused with an exception.
 */
#include "man_page.h"

#include <map>
#include <stdexcept>

#include "cli_option_table.h"

namespace reelnest::cli {
namespace {

// Unescaped this reads .\" table: and a part's name follows, as in .\" table: options. To roff
// such a line is a comment.
constexpr std::string_view MARKER_PREFIX = ".\\\" table: ";

// Text as roff prints it: a backslash and a hyphen-minus escaped (a bare "-" may print as a
// hyphen, which cannot be typed back as an option), and a line that would start with a control
// character made plain text.
std::string roff(std::string_view text) {
  std::string out;
  // The prefix has no width in print: ".x" becomes "\&.x". Only the start is tested, as table
  // texts hold no line breaks.
  if (text.starts_with('.') || text.starts_with('\'')) {
    out += "\\&";
  }
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

std::string bold(std::string_view text) {
  // The font codes stay outside roff(), which would escape their backslashes.
  return "\\fB" + roff(text) + "\\fR";
}

std::string italic(std::string_view text) {
  return "\\fI" + roff(text) + "\\fR";
}

// "\fB\-\-dub\fR, \fB\-\-sub\fR" or "\fB\-\-dest\fR \fIDIR\fR"; the synopsis joins the
// spellings with " | ", one of them being given.
std::string option_label(const CliOption& option, std::string_view joiner = ", ") {
  std::string label;
  for (const std::string_view spelling : option.spellings) {
    label += label.empty() ? "" : joiner;
    label += bold(spelling);
  }
  if (!option.value.empty()) {
    label += " " + italic(option.value);
  }
  return label;
}

// Each sentence on a line of its own: roff puts the space of a sentence's end only there.
std::string sentence_lines(std::string_view text) {
  std::string out;
  // "One. Two." gives the lines "One." and "Two.": end + 1 keeps the full stop, end + 2 also drops
  // the space. Each piece goes through roff() by itself, so each new line start is guarded.
  for (std::size_t end = text.find(". "); end != std::string_view::npos; end = text.find(". ")) {
    out += roff(text.substr(0, end + 1)) + "\n";
    text.remove_prefix(end + 2);
  }
  return out + roff(text) + "\n";
}

std::string tagged_paragraph(const std::string& tag, std::string_view text) {
  // .TP takes the line after it as the tag and what follows as the indented text, so the tag must
  // stay on one line.
  return ".TP\n" + tag + "\n" + sentence_lines(text);
}

// One synopsis line per command and per option given instead of one.
std::string synopsis(const CliOptionTable& table) {
  std::string out;
  for (const CliCommand& command : table.commands) {
    // The break goes before each command but the first; without it roff would run the synopsis
    // lines together.
    out += out.empty() ? "" : ".br\n";
    out += bold("reelnest-cli " + std::string(command.name));
    for (const CliOption& option : command.options) {
      out += " [" + option_label(option, " | ") + "]";
    }
    out += " " + italic(command.operands) + "\n";
  }
  for (const CliOption& option : table.program_options) {
    out += ".br\n" + bold("reelnest-cli " + std::string(option.spellings.front())) + "\n";
  }
  return out;
}

std::string options(const CliOptionTable& table) {
  std::string out;
  for (const CliCommand& command : table.commands) {
    // The quotes make the heading a single argument of .SS.
    out += ".SS \"Options of " + roff(command.name) + "\"\n";
    for (const CliOption& option : command.options) {
      out += tagged_paragraph(option_label(option), option.description);
    }
  }
  out += ".SS \"Options without a command\"\n";
  for (const CliOption& option : table.program_options) {
    out += tagged_paragraph(option_label(option), option.description);
  }
  return out;
}

std::string exit_statuses(const CliOptionTable& table) {
  std::string out;
  for (const CliExitStatus& status : table.exit_statuses) {
    out += tagged_paragraph(bold(std::to_string(status.code)), status.meaning);
  }
  return out;
}

std::string environment(const CliOptionTable& table) {
  std::string out;
  for (const CliVariable& variable : table.environment) {
    out += tagged_paragraph(bold(variable.name), variable.meaning);
  }
  return out;
}

using PartRenderer = std::string (*)(const CliOptionTable&);

const std::map<std::string_view, PartRenderer>& part_renderers() {
  static const std::map<std::string_view, PartRenderer> RENDERERS{
      {"synopsis", synopsis},
      {"options", options},
      {"exit-status", exit_statuses},
      {"environment", environment},
  };
  return RENDERERS;
}

}  // namespace

std::string man_page_from_template(std::string_view page_template) {
  const CliOptionTable& table = cli_option_table();
  std::map<std::string_view, int> filled;
  std::string page;
  while (!page_template.empty()) {
    const std::size_t end = page_template.find('\n');
    const std::string_view line = page_template.substr(0, end);
    // Without a line break `end` is npos: the line is the whole rest, and the emptied template
    // ends the loop.
    page_template =
        end == std::string_view::npos ? std::string_view() : page_template.substr(end + 1);
    if (!line.starts_with(MARKER_PREFIX)) {
      page.append(line).append("\n");
      continue;
    }
    // The rest of the line must match a part's name exactly; a trailing space makes it unknown.
    const std::string_view part = line.substr(MARKER_PREFIX.size());
    const auto renderer = part_renderers().find(part);
    if (renderer == part_renderers().end()) {
      throw std::runtime_error("the man page template names an unknown part: " + std::string(part));
    }
    ++filled[renderer->first];
    page += renderer->second(table);
  }
  for (const auto& [part, renderer] : part_renderers()) {
    // Looking up a part that was not met creates a count of 0, so this one test catches a missing
    // part as well as a repeated one.
    if (filled[part] != 1) {
      throw std::runtime_error("the man page template must name the part " + std::string(part) +
                               " once");
    }
  }
  return page;
}

}  // namespace reelnest::cli
