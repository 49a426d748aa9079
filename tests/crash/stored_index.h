#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/clock.h"
#include "core/base/context.h"
#include "core/base/log_file.h"
#include "core/batch/imdb_index.h"

namespace reelnest::crash {

// The duplicate index that reelnest-cli keeps in the application data folder named by its
// APPDATA, read through the data store as the program reads it.
class StoredIndex {
 public:
  // `log_file` takes the reader's own log lines.
  StoredIndex(const std::filesystem::path& appdata, const std::filesystem::path& log_file);

  // The entries of `imdb_code` as stored now.
  std::vector<batch::ImdbIndexEntry> entries(const std::string& imdb_code) const;

 private:
  base::SystemClock clock_;
  std::unique_ptr<base::LogFile> log_;
  std::unique_ptr<base::Context> context_;
};

}  // namespace reelnest::crash
