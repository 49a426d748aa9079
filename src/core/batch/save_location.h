#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace reelnest::batch {

// The save location a run starts with: the folder the title folders go into, made absolute
// once so that the index and the questions name full paths; or why the run must not start.
struct SaveLocation {
  std::filesystem::path folder;  // absolute, when accepted
  std::string refusal;           // the error shown to the user; empty when accepted
};

// Checks the save location as typed (white space around it ignored): it must name a folder
// that exists. Never throws.
SaveLocation check_save_location(std::string_view typed);

}  // namespace reelnest::batch
