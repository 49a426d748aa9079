/*
 * Produces one title's poster: from a custom picture when one exists and can be processed,
 * otherwise from a download that is decoded, branded, framed and saved, with an info poster beside
 * it when the inputs allow. run_poster_job takes a PosterJob through custom_branch and then
 * download_branch; the two public functions differ only in the HeldFiles pointer, which decides
 * whether files are written at once or queued. Results of the branches and attempts gather in one
 * PosterOutcome, and ordinary failures reach the caller through it and the log rather than as
 * exceptions.
 */
#include "core/artwork/poster_download.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <string>

#include "core/artwork/composite_images.h"
#include "core/base/constants.h"
#include "core/base/file_name.h"
#include "core/base/stoppable_wait.h"
#include "core/base/utf8_path.h"
#include "core/imaging/composite_poster.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/image_file.h"
#include "core/imaging/logo_and_text.h"
#include "core/imaging/neon_border.h"
#include "core/imaging/optimize_image.h"
#include "core/imaging/trailer_shortcut.h"

namespace reelnest::artwork {
namespace {

constexpr int MAX_RETRIES = 3;
// The largest body still treated as no picture: 1024 bytes are refused, 1025 go on to decoding.
constexpr std::size_t EMPTY_BODY = 1024;

std::string flag(bool present) {
  return present ? "True" : "False";
}

// Serves one request and keeps references to the context, the studio and the request, so these
// must outlive it.
class PosterJob {
 public:
  PosterJob(const base::Context& ctx, imaging::PosterStudio& studio, const PosterRequest& request,
            HeldFiles* held)
      : ctx_(ctx),
        studio_(studio),
        request_(request),
        held_(held),
        filename_(base::sanitize_filename(request.filename)),
        poster_path_(request.full_path / base::path_from_utf8(filename_)) {}

  // Answers true when the custom poster is saved and false when it could not be processed, upon
  // which the caller goes on to the download. A failed save leaves as SaveFailed instead and ends
  // the job.
  bool custom_branch(const std::filesystem::path& custom_path) {
    try {
      // Set before the work and cleared once the picture is read and branded, so an exception in
      // between leaves it true. If save_trailer throws after that, the download still follows, but
      // the picture is not marked unreadable.
      outcome_.custom_unreadable = true;
      ctx_.log.info("استفاده از پوستر کاستوم: " + base::utf8_of(custom_path));
      imaging::Raster poster = brand(imaging::optimize_image(
          ctx_,
          imaging::read_image_file(custom_path, imaging::fitted_within(base::MAX_IMAGE_SIZE))));
      outcome_.custom_unreadable = false;
      save_trailer();
      try {
        save_jpeg(poster);
        outcome_.finished = std::make_shared<const imaging::Raster>(std::move(poster));
        ctx_.log.info("پوستر کاستوم با موفقیت ذخیره شد: " + filename_);
        outcome_.saved = true;
        return true;
      } catch (const std::exception& e) {
        fail("خطا در ذخیره پوستر کاستوم " + filename_ + ": " + e.what());
        throw SaveFailed{};
      }
    } catch (const SaveFailed&) {
      throw;
    } catch (const std::exception& e) {
      ctx_.log.error(std::string("خطا در پردازش پوستر کاستوم: ") + e.what());
      return false;
    }
  }

  bool download_branch() {
    const std::string& url = request_.poster_url;
    for (int attempt = 0; attempt < MAX_RETRIES; ++attempt) {
      ctx_.log.info("تلاش " + std::to_string(attempt + 1) + " برای دانلود پوستر: " + url);
      if (try_once(attempt == 0)) {
        outcome_.saved = true;
        // Drops the text of an earlier attempt, so a poster that arrives on the second try reports
        // no failure.
        outcome_.failure.clear();
        return true;
      }
      // The last attempt is not followed by a pause, since no further try would come after it.
      if (attempt + 1 < MAX_RETRIES && pause_before_next_try(attempt)) {
        ctx_.log.info("دانلود پوستر متوقف شد: " + url);
        return false;
      }
    }
    ctx_.log.error("دانلود پوستر پس از " + std::to_string(MAX_RETRIES) +
                   " تلاش ناموفق بود: " + url);
    return false;
  }

  // Carries no data, as fail has already logged and stored the reason. It is not derived from
  // std::exception, so the handler that turns errors into a false answer cannot swallow it.
  struct SaveFailed {};

  PosterOutcome& outcome() { return outcome_; }

 private:
  // A later failure replaces an earlier one, so after several attempts the outcome tells the last
  // reason.
  void fail(const std::string& line) {
    ctx_.log.error(line);
    outcome_.failure = line;
  }

  // Waits one retry step, then two; true when the job was asked to stop instead.
  bool pause_before_next_try(int attempt) {
    const std::chrono::milliseconds pause = ctx_.waits.poster_retry_step * (attempt + 1);
    if (studio_.stop.stop_requested()) {
      return true;
    }
    // A wait supplied by the studio is not given the stop token, so the request is checked again
    // after it; the other way hands the token to the sleep itself.
    if (studio_.wait) {
      studio_.wait(pause);
      return studio_.stop.stop_requested();
    }
    return base::sleep_unless_stopped(studio_.stop, pause);
  }

  // Makes one attempt, from the request to the saved file. True means that a file was saved or
  // queued, be it the finished poster or the body as it came; a std::exception ends as false with
  // its reason in outcome_.failure.
  bool try_once(bool first) {
    const std::string& url = request_.poster_url;
    try {
      net::RequestOptions options = net::request_options(ctx_.http, ctx_.waits.poster_timeout);
      options.deadline = ctx_.waits.image_deadline;
      options.proxies = request_.proxies;
      options.fail_on_http_error = true;
      options.max_body_bytes = MAX_POSTER_BODY;
      options.stop = studio_.stop;
      options.transfer_slots = request_.transfer_slots;
      // Only the first attempt may use an answer fetched ahead. Later ones go to the network, so a
      // bad answer already held is not taken again.
      const net::Response answer =
          first ? image_answer(request_.images.get(), url, options) : net::http_get(url, options);
      if (answer.body.size() <= EMPTY_BODY) {
        outcome_.failure = "هیچ دادهای برای پوستر دانلود نشد: " + url;
        ctx_.log.warning(outcome_.failure);
        return false;
      }
      // An error page, a cut-off picture or one past the decoding bounds is no poster: it is
      // tried again and never saved under the poster's name.
      std::shared_ptr<const imaging::Raster> decoded;
      try {
        decoded = title_picture(request_.images.get(), answer.body,
                                imaging::fitted_within(MAX_POSTER_SIZE));
      } catch (const imaging::ImageDecodeError& e) {
        fail("پوستر دریافتشده تصویر کاملی نیست (" + filename_ + "): " + e.what());
        return false;
      }
      try {
        process(*decoded, answer.body);
      } catch (const std::exception& e) {
        // Reached when branding, framing or the trailer throws, and also when process could not
        // store the body itself; in that case the same write is tried once more. If it throws here
        // too, the handlers below make the attempt a failed one.
        ctx_.log.error("خطا در پردازش تصویر " + filename_ + ": " + e.what());
        save_as_it_came(answer.body);
      }
      return true;
    } catch (const net::HttpError& e) {
      // A stop is no error and is logged as information. After the false answer,
      // pause_before_next_try sees the stop request and ends the loop before another attempt.
      if (e.kind() == net::HttpErrorKind::stopped) {
        outcome_.failure = "دانلود پوستر متوقف شد: " + url;
        ctx_.log.info(outcome_.failure);
      } else if (e.kind() == net::HttpErrorKind::timeout) {
        outcome_.failure = "زمان دانلود پوستر به پایان رسید: " + url;
        ctx_.log.warning(outcome_.failure);
      } else {
        fail(std::string("خطا در دانلود پوستر: ") + e.what());
      }
    } catch (const std::exception& e) {
      fail(std::string("خطای غیرمنتظره در دانلود پوستر: ") + e.what());
    }
    return false;
  }

  void process(const imaging::Raster& decoded, const std::string& body) {
    const std::optional<imaging::Raster> branded = imaging::draw_logo_and_text(
        ctx_, studio_.assets, studio_.random, decoded, studio_.assets.logo_file,
        studio_.assets.watermark_text, "top-right", {60, 60});
    // A picture that draw_logo_and_text returns is framed twice; when it returns nothing, the
    // decoded picture is framed once.
    imaging::Raster poster = imaging::add_neon_border(
        ctx_, branded ? imaging::add_neon_border(ctx_, *branded) : decoded);
    // The trailer and the info poster come before the JPEG, so a poster that cannot be saved does
    // not cost them. An exception from save_trailer skips both later steps, and try_once stores
    // the body as it came.
    save_trailer();
    // The info poster's background is cut from the poster before its frames.
    make_composite(branded ? *branded : decoded);
    try {
      save_jpeg(poster);
    } catch (const std::exception& e) {
      ctx_.log.error("خطا در ذخیره تصویر " + filename_ + ": " + e.what());
      save_as_it_came(body);
      return;
    }
    // Set only after save_jpeg has succeeded, because the move empties the raster that save_jpeg
    // reads.
    outcome_.finished = std::make_shared<const imaging::Raster>(std::move(poster));
    ctx_.log.info("پوستر با موفقیت دانلود شد: " + filename_);
  }

  imaging::Raster brand(const imaging::Raster& poster) {
    return imaging::add_logo_and_text(ctx_, studio_.assets, studio_.random, poster,
                                      studio_.assets.logo_file, studio_.assets.watermark_text,
                                      "top-right", {60, 60});
  }

  // Does nothing unless there are both trailer addresses and a title. Exceptions pass to the
  // callers: custom_branch then falls back to the download, process to the body as it came.
  void save_trailer() {
    if (request_.trailer_urls.empty() || request_.title.empty()) {
      return;
    }
    if (held_ != nullptr) {
      held_->save_trailer(request_.trailer_urls, request_.full_path, request_.title,
                          request_.trailer_room);
      return;
    }
    imaging::save_trailer_urls(ctx_, request_.trailer_urls, request_.full_path, request_.title,
                               request_.trailer_room);
  }

  // With held files nothing touches the disk here, so a folder or disk error cannot show in this
  // job; it comes up later, in HeldFiles::commit.
  void save_file(const std::filesystem::path& path, std::string bytes) {
    if (held_ != nullptr) {
      held_->write(path, std::move(bytes));
      return;
    }
    std::filesystem::create_directories(path.parent_path());
    imaging::write_image_file(path, bytes);
  }

  void save_jpeg(const imaging::Raster& poster) {
    save_file(poster_path_, imaging::encode_jpeg(poster, base::IMAGE_QUALITY));
  }

  // Stores the downloaded bytes under the poster's name without logo or frames, and
  // outcome_.finished is not set on this path. It throws again after logging, so that the attempt
  // does not count as saved.
  void save_as_it_came(const std::string& body) {
    try {
      save_file(poster_path_, body);
    } catch (const std::exception& e) {
      fail("خطا در ذخیره جایگزین تصویر " + filename_ + ": " + e.what());
      throw;
    }
    ctx_.log.info("پوستر با روش جایگزین ذخیره شد: " + filename_);
  }

  // Needs a second poster, a non-empty info object and a summary together. Failures of loading,
  // fetching or drawing are logged and go no further, so the main poster is still saved
  // afterwards.
  void make_composite(const imaging::Raster& poster) {
    const bool second = !request_.extra_posters.empty();
    const bool info = !request_.info_dict.is_null() && !request_.info_dict.empty();
    const bool summary = !request_.summary.empty();
    const std::string flags =
        "پوستر دوم: " + flag(second) + ", info_dict: " + flag(info) + ", summary: " + flag(summary);
    if (!(second && info && summary)) {
      ctx_.log.info("شرایط ساخت پوستر ترکیبی فراهم نیست:");
      ctx_.log.info(flags);
      return;
    }
    ctx_.log.info("در حال ساخت پوستر ترکیبی...");
    ctx_.log.info("اطلاعات موجود: " + flags);
    // False from here until the very end, so a failure in between reads as tried and not made.
    // With inputs missing, the return above leaves the field untouched.
    outcome_.composite = false;
    const auto path = request_.full_path / base::path_from_utf8(composite_file_name(filename_));
    imaging::MissingPictures missing;
    try {
      const std::shared_ptr<const imaging::Raster> second_poster = load_second_poster();
      ctx_.log.info("مسیر ذخیره پوستر ترکیبی: " + base::utf8_of(path));
      try {
        imaging::CompositeImages images = fetch_composite_images(
            ctx_, studio_.image_base, request_.extra_posters_urls, request_.credits_data,
            request_.transfer_slots, request_.images.get());
        share_decoded_picture(images, request_.extra_posters.front(), second_poster);
        // The held way encodes in memory and queues the bytes. The other lets
        // create_composite_poster write to the path itself, which is why only that one makes the
        // folder here and, on failure, clears away an empty file.
        if (held_ != nullptr) {
          held_->write(path, imaging::encode_jpeg(
                                 imaging::render_composite_poster(
                                     ctx_, studio_, poster, *second_poster, request_.info_dict,
                                     request_.summary, images, &missing),
                                 base::IMAGE_QUALITY));
        } else {
          std::filesystem::create_directories(path.parent_path());
          imaging::create_composite_poster(ctx_, studio_, poster, *second_poster,
                                           request_.info_dict, request_.summary, path, images,
                                           &missing);
        }
      } catch (const std::exception& e) {
        ctx_.log.error(std::string("خطا در ساخت پوستر ترکیبی: ") + e.what());
        if (held_ == nullptr) {
          remove_if_empty(path);
        }
        throw;
      }
      ctx_.log.info("پوستر ترکیبی با موفقیت ساخته شد");
      outcome_.composite = true;
      outcome_.missing_pictures = missing;
    } catch (const std::exception& e) {
      ctx_.log.error(std::string("خطا در فرآیند ساخت پوستر ترکیبی: ") + e.what());
    }
  }

  // Prefers the raster the request already carries and otherwise decodes the first extra poster.
  // Calling front() is valid because make_composite has checked that the list is not empty.
  std::shared_ptr<const imaging::Raster> load_second_poster() {
    try {
      std::shared_ptr<const imaging::Raster> second = request_.second_poster;
      if (!second) {
        second = title_picture(request_.images.get(), request_.extra_posters.front(),
                               imaging::drawn_at_least(SECOND_POSTER_DRAWN));
      }
      ctx_.log.info("پوستر دوم با موفقیت بارگذاری شد");
      return second;
    } catch (const std::exception& e) {
      ctx_.log.error(std::string("خطا در بارگذاری پوستر دوم: ") + e.what());
      throw;
    }
  }

  static void remove_if_empty(const std::filesystem::path& path) {
    std::error_code ignored;
    // These overloads report through the error code instead of throwing. When file_size fails it
    // gives the largest value, not 0, so a file whose size cannot be read is kept.
    if (std::filesystem::exists(path, ignored) && std::filesystem::file_size(path, ignored) == 0) {
      std::filesystem::remove(path, ignored);
    }
  }

  const base::Context& ctx_;
  imaging::PosterStudio& studio_;
  const PosterRequest& request_;
  HeldFiles* held_;  // null: files are written at once
  std::string filename_;
  std::filesystem::path poster_path_;
  PosterOutcome outcome_;
};

}  // namespace

// The ending is compared without regard to case: a name ending in ".JPG" keeps it, while one
// ending in ".png" becomes ".png.jpg". Names shorter than four bytes get the suffix too. The
// fitting comes last because the suffix adds to the length.
std::string composite_file_name(std::string_view filename) {
  std::string name = base::sanitize_filename("composite_" + std::string(filename));
  std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
  // The unsigned char matters: tolower is undefined for negative values, which the bytes of a
  // non-ASCII name can be where char is signed.
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (tail != ".jpg") {
    name += ".jpg";
  }
  return base::fit_file_name(name, {});
}

namespace {

PosterOutcome run_poster_job(const base::Context& ctx, imaging::PosterStudio& studio,
                             const std::optional<std::filesystem::path>& custom_poster_path,
                             const PosterRequest& request, HeldFiles* held) {
  try {
    PosterJob job(ctx, studio, request, held);
    std::error_code ignored;
    // With the error code, a path that cannot be examined counts as absent and the job goes on to
    // the download.
    if (custom_poster_path && std::filesystem::exists(*custom_poster_path, ignored)) {
      try {
        if (job.custom_branch(*custom_poster_path)) {
          return job.outcome();
        }
      } catch (const PosterJob::SaveFailed&) {
        // The custom picture itself was usable and only saving it failed, so no download takes its
        // place; the outcome already holds the reason.
        return job.outcome();
      }
    }
    job.download_branch();
    return job.outcome();
  } catch (const std::exception& e) {
    // Catches what escapes the branches, such as an exception while the job is constructed. The
    // job's own outcome is out of reach here, so a new one carries the text.
    PosterOutcome failed;
    failed.failure = std::string("خطای غیرمنتظره در دانلود پوستر: ") + e.what();
    ctx.log.error(failed.failure);
    return failed;
  }
}

}  // namespace

PosterOutcome download_poster(const base::Context& ctx, imaging::PosterStudio& studio,
                              const std::optional<std::filesystem::path>& custom_poster_path,
                              const PosterRequest& request) {
  return run_poster_job(ctx, studio, custom_poster_path, request, nullptr);
}

// A saved outcome means here that the bytes are queued in `files`; they reach the disk only when
// the caller commits them.
PosterOutcome prepare_poster(const base::Context& ctx, imaging::PosterStudio& studio,
                             const std::optional<std::filesystem::path>& custom_poster_path,
                             const PosterRequest& request, HeldFiles& files) {
  return run_poster_job(ctx, studio, custom_poster_path, request, &files);
}

}  // namespace reelnest::artwork
