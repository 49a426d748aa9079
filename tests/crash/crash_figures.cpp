/*
 * Tallies round records and prints them as aligned tables. add() folds one record at a time into
 * running totals and into maps keyed by label, and print() reads those without changing them, so
 * it can be called after any number of rounds. The rows come out in the sorted order of the map
 * keys, not in the order the rounds ran.
 */
#include "crash_figures.h"

#include <iomanip>
#include <set>

namespace reelnest::crash {
namespace {

constexpr std::size_t ROUNDS_NAMED_PER_KIND = 8;

void print_row(std::ostream& out, const std::string& label, int count, int with_violations) {
  out << "  " << std::left << std::setw(46) << label << std::right << std::setw(7) << count
      << std::setw(10) << with_violations << '\n';
}

}  // namespace

void CrashFigures::add(const RoundRecord& record) {
  ++rounds_;
  aimed_ += record.aimed ? 1 : 0;
  uncut_ += record.uncut ? 1 : 0;
  leftovers_at_kill_ += record.leftovers_at_kill;
  rounds_with_leftovers_ += record.leftovers_at_kill > 0 ? 1 : 0;
  const bool violated = !record.violations.empty();
  // A round that ended before its kill goes under one shared label, because its phase does not
  // tell where a kill landed.
  auto& phase = phases_[record.uncut ? "uncut (ended before the kill)" : record.phase];
  ++phase.first;
  phase.second += violated ? 1 : 0;
  ++events_[record.last_event];
  // The set collapses repeats within one round: two violations of kind A and one of kind B raise
  // the violation counts by 2 and 1, but the round counts by 1 each.
  std::set<std::string> kinds;
  for (const Violation& violation : record.violations) {
    ++violations_;
    ++kinds_[violation.kind].first;
    kinds.insert(violation.kind);
  }
  for (const std::string& kind : kinds) {
    ++kinds_[kind].second;
    std::vector<int>& named = kind_rounds_[kind];
    // From the ninth round on a kind's round count still grows, but its list of named rounds does
    // not.
    if (named.size() < ROUNDS_NAMED_PER_KIND) {
      named.push_back(record.round);
    }
  }
}

void CrashFigures::print(std::ostream& out, std::uint64_t seed) const {
  // Aimed and timed rounds add up to the total; an uncut round is already in one of these two
  // groups, by its plan.
  out << "\nseed " << seed << ": " << rounds_ << " rounds, " << aimed_
      << " killed at a file-system event, " << rounds_ - aimed_ << " after a random time, "
      << uncut_ << " ended before the kill\n";
  out << "leftovers the kills left for the sweep: " << leftovers_at_kill_ << " in "
      << rounds_with_leftovers_ << " rounds\n";
  out << "\n  " << std::left << std::setw(46) << "kill landed" << std::right << std::setw(7)
      << "rounds" << std::setw(10) << "violated" << '\n';
  for (const auto& [phase, counts] : phases_) {
    print_row(out, phase, counts.first, counts.second);
  }
  out << "\n  " << std::left << std::setw(46) << "last file-system event before the kill"
      << std::right << std::setw(7) << "rounds" << '\n';
  for (const auto& [event, count] : events_) {
    out << "  " << std::left << std::setw(46) << event << std::right << std::setw(7) << count
        << '\n';
  }
  out << "\n  " << std::left << std::setw(46) << "violation" << std::right << std::setw(7)
      << "count" << std::setw(10) << "rounds"
      << "  first rounds\n";
  if (kinds_.empty()) {
    out << "  none\n";
  }
  for (const auto& [kind, counts] : kinds_) {
    out << "  " << std::left << std::setw(46) << kind << std::right << std::setw(7) << counts.first
        << std::setw(10) << counts.second << " ";
    // at() finds every kind listed in kinds_, since add() fills both maps from the same
    // violations.
    for (const int round : kind_rounds_.at(kind)) {
      out << ' ' << round;
    }
    out << '\n';
  }
}

}  // namespace reelnest::crash
