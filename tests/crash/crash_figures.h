#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "round_checks.h"

namespace reelnest::crash {

// One round as the figures count it.
struct RoundRecord {
  int round = 0;
  bool aimed = false;      // killed at a file-system event rather than after a time
  bool uncut = false;      // the run ended before the kill
  std::string phase;       // kill_phase
  std::string last_event;  // event_label of the last event before the kill
  int leftovers_at_kill = 0;
  std::vector<Violation> violations;
};

// The figures of a harness run: rounds, where the kills landed, violations by kind.
class CrashFigures {
 public:
  void add(const RoundRecord& record);
  int violation_count() const { return violations_; }
  int rounds() const { return rounds_; }
  void print(std::ostream& out, std::uint64_t seed) const;

 private:
  int rounds_ = 0;
  int aimed_ = 0;
  int uncut_ = 0;
  int violations_ = 0;
  int leftovers_at_kill_ = 0;
  int rounds_with_leftovers_ = 0;
  std::map<std::string, std::pair<int, int>> phases_;  // rounds, rounds with violations
  std::map<std::string, int> events_;
  std::map<std::string, std::pair<int, int>> kinds_;     // violations, rounds
  std::map<std::string, std::vector<int>> kind_rounds_;  // the first few rounds of each kind
};

}  // namespace reelnest::crash
