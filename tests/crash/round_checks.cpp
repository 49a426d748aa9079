/*
 * Compares what a finishing run printed, returned and left on disk with an uncut reference run and
 * with each title's state when the first run was cut. Every difference is appended to one shared
 * vector, and a failed check does not stop the later ones, so a single call can report several
 * problems. Exit status and output are judged first, then the folder and index entry of each
 * title, then whatever else lies in the destination. The list of titles and the list of states are
 * parallel: the same position means the same title.
 */
#include "round_checks.h"

#include <algorithm>
#include <regex>

#include "core/base/utf8_path.h"
#include "destination_tree.h"

namespace reelnest::crash {
namespace {

namespace fs = std::filesystem;

// A title that is done but not indexed counts as complete too, so the finishing run is expected to
// skip it; check_title_folder still wants its index entry afterwards.
bool is_complete(TitleState state) {
  return state == TitleState::done || state == TitleState::done_unindexed;
}

// The states for which check_title_turns demands the resume message. A title in a state that is
// neither one of these nor complete must merely not be skipped.
bool is_unfinished_named(TitleState state) {
  return state == TitleState::named || state == TitleState::downloading ||
         state == TitleState::files;
}

bool says(const std::string& text, const std::string& line) {
  return text.find(line) != std::string::npos;
}

// The set's order makes the text the same for the same names; an empty set gives an empty text,
// which shows as "[]" in a violation.
std::string listed(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

// Both inputs must be sorted alike, which std::set ensures. It works one way only: {a, b} against
// {b, c} gives {a}, so the caller asks twice, with the sides swapped.
std::set<std::string> difference(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::set<std::string> only_a;
  std::ranges::set_difference(a, b, std::inserter(only_a, only_a.end()));
  return only_a;
}

// The run's summary line: "built N, skipped M, failed K".
void check_summary(const FinishingRun& run, const std::vector<TitleState>& states,
                   std::vector<Violation>& found) {
  static const std::regex SUMMARY(R"(built ([0-9]+), skipped ([0-9]+), failed ([0-9]+))");
  std::smatch match;
  if (!std::regex_search(run.err, match, SUMMARY)) {
    found.push_back({"no summary line", run.err});
    return;
  }
  // Every title not complete at the cut is due to be built, and none may fail: five states with
  // two complete make "built 3, skipped 2, failed 0".
  const auto complete = std::ranges::count_if(states, is_complete);
  const std::string expected = "built " + std::to_string(std::ssize(states) - complete) +
                               ", skipped " + std::to_string(complete) + ", failed 0";
  if (match.str(0) != expected) {
    found.push_back({"summary counts", match.str(0) + " where " + expected + " was due"});
  }
}

// What the run said and did with each title against how far the cut run had got with it.
void check_title_turns(const std::vector<BatchTitle>& titles,
                       const std::map<std::string, ReferenceFolder>& reference,
                       const std::vector<TitleState>& states, const FinishingRun& run,
                       std::vector<Violation>& found) {
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const BatchTitle& title = titles[i];
    // The arrow after the code ends it, so a code that is the beginning of a longer one does not
    // match the longer one's line.
    const bool skipped = says(run.out, "⛔ فیلم تکراری (IMDb): " + title.imdb_code + " -> ");
    if (skipped && !is_complete(states[i])) {
      found.push_back(
          {"skipped as built but was not", title.short_name + " (" + state_label(states[i]) + ")"});
    }
    if (!skipped && is_complete(states[i])) {
      found.push_back(
          {"complete title built again", title.short_name + " (" + state_label(states[i]) + ")"});
    }
    // at() throws when a title has no reference folder, so the reference must cover the whole
    // batch.
    const std::string resumed =
        "ادامه ساخت پوشه نیمه‌کاره: " + reference.at(title.imdb_code).name;
    if (is_unfinished_named(states[i]) && !says(run.out, resumed)) {
      found.push_back({"unfinished folder not finished in place",
                       title.short_name + " (" + state_label(states[i]) + ")"});
    }
  }
}

void check_title_folder(const BatchTitle& title, const ReferenceFolder& reference,
                        const std::vector<TitleFolder>& folders, const FinishingRun& run,
                        std::vector<Violation>& found) {
  // Points into `folders`, which must stay unchanged while these are in use.
  std::vector<const TitleFolder*> own;
  for (const TitleFolder& folder : folders) {
    if (folder.imdb_code == title.imdb_code && !folder.hidden) {
      own.push_back(&folder);
    }
  }
  // Both none and several are reported; with several, the checks below go on with the first one
  // found.
  if (own.size() != 1) {
    found.push_back({"folders of one title", title.short_name + ": " + std::to_string(own.size())});
  }
  if (own.empty()) {
    return;
  }
  const TitleFolder& folder = *own.front();
  if (base::utf8_of(folder.path.filename()) != reference.name) {
    found.push_back({"folder name", base::utf8_of(folder.path.filename())});
  }
  // An absent completion means no marker was found, while a present one lists the failed steps and
  // must be empty. Only the first failed step is shown.
  if (!folder.completion) {
    found.push_back({"no completion marker", title.short_name});
  } else if (!folder.completion->empty()) {
    found.push_back({"failed steps", title.short_name + ": " + folder.completion->front()});
  }
  const std::set<std::string> files = relative_names(folder.path);
  if (files != reference.files) {
    found.push_back({"files differ from an uncut run",
                     title.short_name + ": missing [" + listed(difference(reference.files, files)) +
                         "], extra [" + listed(difference(files, reference.files)) + "]"});
  }
  const std::vector<batch::ImdbIndexEntry> entries = run.index.entries(title.imdb_code);
  const std::string path = base::utf8_of(folder.path);
  // An entry without a path never equals the folder's path, so it is reported as well; the "-"
  // below stands for either no entry or no path.
  if (entries.size() != 1 || entries.front().path != path) {
    found.push_back({"index entries",
                     title.short_name + ": " + std::to_string(entries.size()) + " entries, first " +
                         (entries.empty() ? "-" : entries.front().path.value_or("-"))});
  }
}

// Everything directly in the destination is a title folder of the uncut run's names.
void check_destination_entries(const std::map<std::string, ReferenceFolder>& reference,
                               const fs::path& destination, std::vector<Violation>& found) {
  for (const fs::directory_entry& entry : fs::directory_iterator(destination)) {
    const std::string name = base::utf8_of(entry.path().filename());
    // The number suffix is tested first, so a numbered folder is reported under that kind and not
    // as a stray entry too.
    if (has_number_suffix(entry.path())) {
      found.push_back({"numbered folder", name});
    } else if (std::ranges::none_of(
                   reference, [&](const auto& folder) { return folder.second.name == name; })) {
      found.push_back({"stray entry in the destination", name});
    }
  }
  for (const fs::path& leftover : leftovers_under(destination)) {
    found.push_back({"leftover", base::utf8_of(leftover.lexically_relative(destination))});
  }
}

}  // namespace

std::vector<Violation> check_finished_batch(const std::vector<BatchTitle>& titles,
                                            const std::map<std::string, ReferenceFolder>& reference,
                                            const std::vector<TitleState>& states_at_kill,
                                            const FinishingRun& run) {
  std::vector<Violation> found;
  // A run that hung or failed is still checked in full, since what it left on disk helps to
  // explain it.
  if (!run.status) {
    found.push_back({"finishing run hung", "killed after its time limit"});
  } else if (*run.status != 0) {
    found.push_back({"finishing run status", std::to_string(*run.status)});
  }
  check_summary(run, states_at_kill, found);
  check_title_turns(titles, reference, states_at_kill, run, found);
  const std::vector<TitleFolder> folders = title_folders_in(run.destination);
  for (const BatchTitle& title : titles) {
    check_title_folder(title, reference.at(title.imdb_code), folders, run, found);
  }
  check_destination_entries(reference, run.destination, found);
  return found;
}

}  // namespace reelnest::crash
