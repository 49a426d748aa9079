#pragma once

#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "core/artwork/poster_download.h"
#include "core/base/context.h"
#include "core/batch/batch_run.h"
#include "core/imaging/poster_studio.h"

namespace reelnest::batch {

inline constexpr int POSTER_COUNT = 1;
inline constexpr std::string_view CUSTOM_POSTER_PLACEHOLDER = "custom_poster_placeholder";

// The composite info poster's second image: the only poster, or the second of several, when
// its bytes are an image. Logs which one it took, or why it took none.
std::optional<std::string> fetch_composite_source(const BatchServices& services,
                                                  const std::vector<std::string>& poster_urls);

// The poster jobs of one title on their worker thread, one after the other. Each result is
// taken in submission order; the worker is waited for when this is destroyed.
class PosterJobs {
 public:
  PosterJobs(const base::Context& context, imaging::PosterStudio& studio,
             std::optional<std::filesystem::path> custom_poster_path,
             std::vector<artwork::PosterRequest> requests);
  PosterJobs(const PosterJobs&) = delete;
  PosterJobs& operator=(const PosterJobs&) = delete;
  ~PosterJobs();

  std::size_t size() const { return results_.size(); }
  // Waits for job `index`: how it went; rethrows the job's failure.
  artwork::PosterOutcome result(std::size_t index) { return results_.at(index).get(); }

 private:
  std::vector<std::future<artwork::PosterOutcome>> results_;
  std::future<void> worker_;
};

}  // namespace reelnest::batch
