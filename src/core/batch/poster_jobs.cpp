/*
 * Supplies the images a title's posters are built from. One part picks, fetches and decodes the
 * composite poster's source, turning a failure into a log line and an empty answer. PosterJobs
 * runs the poster downloads on one worker and hands each outcome, or its exception, to the caller
 * through a promise and future pair.
 */
#include "core/batch/poster_jobs.h"

#include <exception>
#include <memory>

#include "core/imaging/image_codec.h"
#include "core/net/http_client.h"

namespace reelnest::batch {

std::optional<artwork::ImageWant> composite_source_want(
    const base::Context& ctx, const std::vector<std::string>& poster_urls) {
  if (poster_urls.empty()) {
    return std::nullopt;
  }
  // One URL gives index 0; two or more give index 1, so of three posters the second is taken.
  // fetch_composite_source uses the same rule, and the two must stay alike for an image fetched
  // beforehand to be the one asked for later.
  return artwork::ImageWant{poster_urls[poster_urls.size() == 1 ? 0 : 1], ctx.waits.poster_timeout,
                            net::RequestOptions{}.max_body_bytes};
}

std::optional<CompositeSource> fetch_composite_source(
    const base::Context& ctx, const std::vector<std::string>& poster_urls,
    const std::shared_ptr<net::TransferSlots>& transfer_slots, const artwork::TitleImages* images) {
  if (poster_urls.empty()) {
    return std::nullopt;
  }
  const bool single = poster_urls.size() == 1;
  try {
    net::RequestOptions options = net::request_options(ctx.http, ctx.waits.poster_timeout);
    options.deadline = ctx.waits.image_deadline;
    options.transfer_slots = transfer_slots;
    const std::string& url = poster_urls[single ? 0 : 1];
    net::Response answer = artwork::image_answer(images, url, options);
    if (answer.body.empty()) {
      return std::nullopt;
    }
    // Decoding is the check: a body that is no image (an error page) fails here.
    std::shared_ptr<const imaging::Raster> decoded = artwork::title_picture(
        images, answer.body, imaging::drawn_at_least(artwork::SECOND_POSTER_DRAWN));
    // The body is moved out only here, after title_picture has read it.
    return CompositeSource{url, answer.status, std::move(answer.body), std::move(decoded),
                           single ? "پوستر تکی برای پوستر ترکیبی استفاده شد"
                                  : "پوستر دوم برای پوستر ترکیبی دانلود و تایید شد"};
  } catch (const std::exception& error) {
    ctx.log.error(std::string(single ? "پوستر تکی خراب است یا قابل باز شدن نیست: "
                                     : "پوستر دوم خراب است یا قابل باز شدن نیست: ") +
                  error.what());
    return std::nullopt;
  }
}

// `context` and `studio` are captured by reference and must outlive this object; the custom path
// and the requests are moved into the worker.
PosterJobs::PosterJobs(const base::Context& context, imaging::PosterStudio& studio,
                       std::optional<std::filesystem::path> custom_poster_path,
                       std::vector<artwork::PosterRequest> requests) {
  // Shared ownership keeps the promises alive for the worker after this constructor returns.
  auto promises =
      std::make_shared<std::vector<std::promise<artwork::PosterOutcome>>>(requests.size());
  // All futures are taken before the worker starts, so size() is final and result() can wait on a
  // job that has not begun. Each future yields its outcome once.
  for (auto& promise : *promises) {
    results_.push_back(promise.get_future());
  }
  // The worker reads only its own copies and the studio, which the caller leaves alone until
  // the worker is done.
  worker_ = std::async(
      std::launch::async, [&context, &studio, promises, custom = std::move(custom_poster_path),
                           jobs = std::move(requests)] {
        const imaging::ImageLibraryLog image_log(context.log);
        // A job that throws settles only its own promise, and the loop goes on to the next;
        // otherwise the later futures would end as broken promises.
        for (std::size_t i = 0; i < jobs.size(); ++i) {
          try {
            (*promises)[i].set_value(artwork::download_poster(context, studio, custom, jobs[i]));
          } catch (...) {
            (*promises)[i].set_exception(std::current_exception());
          }
        }
      });
}

// Waits for all remaining jobs, even those whose results nobody took, because the worker still
// uses the borrowed context and studio.
PosterJobs::~PosterJobs() {
  if (worker_.valid()) {
    worker_.wait();
  }
}

}  // namespace reelnest::batch
