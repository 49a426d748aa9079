#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_options.h"
#include "cli/man_page.h"
#include "support/test_app.h"

// The --help text and the man page made at build time list the same commands, options, exit
// statuses and variables with the same words. Both are read back as a user sees them, not from
// the table they are made from, so a page edited by hand or a part the generator drops shows.
namespace reelnest::cli {
namespace {

using Item = std::pair<std::string, std::string>;  // a label and its description
using Lists = std::map<std::string, std::vector<Item>>;

std::string collapsed(const std::string& text) {
  std::string out;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

// The lists of the --help text: "Options of build:", "Options:", "Exit status:", ... Each item
// is "  LABEL  description", its description continued on lines indented further.
Lists help_lists(const std::string& help) {
  Lists lists;
  std::vector<Item>* list = nullptr;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == ':' && line[0] != ' ') {
      list = &lists[line.substr(0, line.size() - 1)];
    } else if (line.empty() || line[0] != ' ') {
      list = nullptr;
    } else if (list != nullptr && line.size() > 2 && line[2] != ' ') {
      const std::size_t gap = line.find("  ", 2);
      list->emplace_back(line.substr(2, gap - 2), gap == std::string::npos ? "" : line.substr(gap));
    } else if (list != nullptr && !list->empty()) {
      list->back().second += " " + line;
    }
  }
  for (auto& [name, items] : lists) {
    for (auto& [label, description] : items) {
      description = collapsed(description);
    }
  }
  return lists;
}

// Roff as plain text: font changes dropped, escaped characters as they print, the arguments of
// a macro without its name.
std::string plain(std::string line) {
  for (const auto& [escape, printed] :
       std::vector<std::pair<std::string, std::string>>{{"\\fB", ""},
                                                        {"\\fI", ""},
                                                        {"\\fR", ""},
                                                        {"\\fP", ""},
                                                        {"\\-", "-"},
                                                        {"\\&", ""},
                                                        {"\\e", "\\"}}) {
    for (std::size_t at = line.find(escape); at != std::string::npos;
         at = line.find(escape, at + printed.size())) {
      line.replace(at, escape.size(), printed);
    }
  }
  if (!line.starts_with('.')) {
    return line;
  }
  // A macro's arguments: the quotes only group words.
  std::string out;
  for (const char c : line.substr(line.find(' ') + 1)) {
    if (c != '"') {
      out += c;
    }
  }
  return out;
}

// The tagged paragraphs of the man page under the names --help gives the same lists.
Lists man_lists(const std::string& page) {
  Lists lists;
  std::vector<Item>* list = nullptr;
  bool tag_next = false;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    const std::string text = plain(line);
    if (line.starts_with(".SH") || line.starts_with(".SS")) {
      static const std::map<std::string, std::string> HELP_NAMES{
          {"Options without a command", "Options"},
          {"EXIT STATUS", "Exit status"},
          {"ENVIRONMENT", "Environment"}};
      const std::string name = collapsed(text);
      if (name.starts_with("Options of ")) {
        list = &lists[name];
      } else if (const auto help_name = HELP_NAMES.find(name); help_name != HELP_NAMES.end()) {
        list = &lists[help_name->second];
      } else {
        list = nullptr;
      }
    } else if (list == nullptr || line.starts_with(".\\\"")) {
    } else if (line == ".TP") {
      tag_next = true;
    } else if (tag_next) {
      list->emplace_back(collapsed(text), "");
      tag_next = false;
    } else if (!list->empty()) {
      list->back().second = collapsed(list->back().second + " " + text);
    }
  }
  return lists;
}

std::string man_page() {
  const std::string page = test::read_text(REELNEST_CLI_MAN_PAGE);
  EXPECT_FALSE(page.empty()) << REELNEST_CLI_MAN_PAGE;
  return page;
}

TEST(CliManual, TheManPageListsWhatHelpListsInTheSameWords) {
  Lists help = help_lists(usage_text());
  help.erase("Usage");  // compared with the synopsis below
  const Lists man = man_lists(man_page());
  EXPECT_EQ(man, help);
  // What users missed in the page before it was made from the option table.
  const std::string& page_text = man_page();
  for (const char* listed : {"telegram", "repost", "version"}) {
    EXPECT_NE(page_text.find(std::string("\\fB\\-\\-") + listed + "\\fR"), std::string::npos)
        << listed;
  }
  ASSERT_TRUE(help.contains("Exit status"));
  ASSERT_TRUE(help.contains("Environment"));
  EXPECT_EQ(help.at("Exit status").back(), (Item{"130", "Ctrl+C stopped the run."}));
  std::vector<std::string> variables;
  for (const auto& [name, meaning] : help.at("Environment")) {
    variables.push_back(name);
  }
  for (const char* name :
       {"REELNEST_TMDB_API_KEY", "REELNEST_TELEGRAM_BOT_TOKEN", "REELNEST_TELEGRAM_CHAT_ID"}) {
    EXPECT_NE(std::find(variables.begin(), variables.end(), name), variables.end()) << name;
  }
}

TEST(CliManual, TheSynopsisHasEveryUsageLineWithItsOptions) {
  std::vector<std::string> usage;
  std::istringstream help(usage_text());
  for (std::string line; std::getline(help, line) && line != "Usage:";) {
  }
  for (std::string line; std::getline(help, line) && !line.empty();) {
    usage.push_back(collapsed(line));
  }
  std::vector<std::string> synopsis;
  std::istringstream page(man_page());
  for (std::string line; std::getline(page, line) && line != ".SH SYNOPSIS";) {
  }
  for (std::string line; std::getline(page, line) && !line.starts_with(".SH");) {
    if (line != ".br") {
      synopsis.push_back(collapsed(plain(line)));
    }
  }
  ASSERT_EQ(synopsis.size(), usage.size());
  const Lists help_options = help_lists(usage_text());
  for (std::size_t i = 0; i < usage.size(); ++i) {
    std::string expected = usage[i];
    const std::string command = usage[i].substr(0, usage[i].find(' ', 13));
    if (const std::size_t options = expected.find(" [options]"); options != std::string::npos) {
      std::string listed;
      for (const auto& [label, description] : help_options.at("Options of " + command.substr(13))) {
        std::string alternatives = label;
        for (std::size_t comma = alternatives.find(", "); comma != std::string::npos;
             comma = alternatives.find(", ")) {
          alternatives.replace(comma, 2, " | ");
        }
        listed += " [" + alternatives + "]";
      }
      expected.replace(options, 10, listed);
    }
    EXPECT_EQ(synopsis[i], expected);
  }
}

TEST(CliManual, ATemplateWithoutEveryPartOnceIsRefused) {
  const std::string parts =
      ".\\\" table: synopsis\n.\\\" table: options\n.\\\" table: exit-status\n"
      ".\\\" table: environment\n";
  EXPECT_NO_THROW(man_page_from_template(".TH X 1\n" + parts));
  for (const std::string& bad :
       {std::string(".TH X 1\n"), parts + ".\\\" table: options\n",
        parts + ".\\\" table: signals\n",
        std::string(
            ".\\\" table: synopsis\n.\\\" table: exit-status\n.\\\" table: environment\n")}) {
    EXPECT_THROW(man_page_from_template(bad), std::runtime_error) << bad;
  }
}

}  // namespace
}  // namespace reelnest::cli
