#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/artwork/poster_download.h"
#include "core/artwork/title_images.h"
#include "core/base/context.h"
#include "core/batch/batch_run.h"
#include "core/imaging/poster_studio.h"
#include "core/imaging/raster.h"
#include "core/net/transfer_slots.h"

namespace reelnest::batch {

inline constexpr int POSTER_COUNT = 1;
inline constexpr std::string_view CUSTOM_POSTER_PLACEHOLDER = "custom_poster_placeholder";

// The composite info poster's second image, fetched and decoded.
struct CompositeSource {
  std::string url;
  long status = 0;
  std::string body;
  std::shared_ptr<const imaging::Raster> decoded;  // as_rgb_or_rgba
  std::string notice;                              // for the operation log: which one it took
};

// The only poster, or the second of several, when its bytes are an image. Logs why it took
// none. Its transfer holds one of `transfer_slots` when given; taken from `images` when it holds
// it.
std::optional<CompositeSource> fetch_composite_source(
    const base::Context& ctx, const std::vector<std::string>& poster_urls,
    const std::shared_ptr<net::TransferSlots>& transfer_slots,
    const artwork::TitleImages* images = nullptr);

// The request the composite source is fetched with, for a round that fetches it beforehand.
std::optional<artwork::ImageWant> composite_source_want(
    const base::Context& ctx, const std::vector<std::string>& poster_urls);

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
