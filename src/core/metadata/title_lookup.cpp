/*
 * Resolves an IMDb code in two rounds of requests: the first finds the TMDB id and media type, the
 * second asks side by side for what is kept under that id. The answers are checked, gathered in a
 * TitleParts and assembled into one shared record. A FailedParts value travels along; the steps
 * that may fail without ending the lookup mark it, and it decides whether the record is cached.
 * Other failures leave as exceptions, which look_up_title logs and rethrows. The memo wraps all
 * this from outside, in get_movie_or_tv_info.
 */
#include "core/metadata/title_lookup.h"

#include <string>
#include <vector>

#include "core/metadata/find_result.h"
#include "core/metadata/json_members.h"
#include "core/metadata/metadata_cache.h"
#include "core/metadata/title_record.h"
#include "core/metadata/translation_client.h"
#include "core/net/secret_redaction.h"
#include "core/net/url_encoding.h"

namespace reelnest::metadata {
namespace {

// The arguments of one look_up_title call, bundled for the helpers. It holds references only, one
// of them to that call's local id string, so a Lookup must not outlive the call or be stored.
struct Lookup {
  const base::Context& context;
  const base::Settings& settings;
  const std::string& imdb_id;
  const std::optional<net::Proxies>& proxies;
  const LookupLimits& limits;
};

// The callers pick answers by the position of their URL. A failed request surfaces when its
// outcome's get() is called, so each caller decides whether that failure ends the lookup.
std::vector<net::Outcome> fetch_side_by_side(const Lookup& lookup,
                                             const std::vector<std::string>& urls) {
  const auto options =
      tmdb_request_options(lookup.context.http, lookup.proxies, lookup.limits.tmdb);
  return tmdb_get_all(urls, options, lookup.limits.tmdb);
}

store::Json fetch_one_json(const Lookup& lookup, const std::string& url) {
  return decode_tmdb_json(fetch_side_by_side(lookup, {url}).front().get());
}

// Everything keyed by the TMDB id, asked for side by side. The answers are read in this order,
// so that the first failure among the required ones is the one a lookup reports.
enum IdKeyed : std::size_t {
  // These values index the answers of fetch_id_keyed, so their order must match its URL list; a
  // new request needs its place in both.
  DETAILS_FA,
  DETAILS_EN,
  IMAGES_EN,
  CREDITS,
  VIDEOS,
  IMAGES_FA,  // not required: without it the lookup goes on without the Persian posters
};

// The URLs stand in the order of IdKeyed. The details and the images are asked for in both
// languages, so that Persian data can be preferred and English data can fill the gaps.
std::vector<net::Outcome> fetch_id_keyed(const Lookup& lookup, const FindMatch& match) {
  const base::Settings& settings = lookup.settings;
  return fetch_side_by_side(lookup,
                            {tmdb_url(settings, title_path(match), "&language=fa"),
                             tmdb_url(settings, title_path(match), "&language=en"),
                             tmdb_url(settings, title_path(match, "/images"), "&language=en"),
                             tmdb_url(settings, title_path(match, "/credits"), "&language=fa"),
                             tmdb_url(settings, title_path(match, "/videos"), "&language=en"),
                             tmdb_url(settings, title_path(match, "/images"), "&language=fa")});
}

// The details are the title's only when both answers carry an id and one of them a title: TMDB's
// error object or an empty object, answered with status 200, would otherwise make a record of
// defaults ("Unknown").
void require_title_details(const FindMatch& match, const store::Json& details_fa,
                           const store::Json& details_en) {
  // Throws on each call. For a film with id 12 the text reads "TMDB's details of movie 12 in
  // Persian have no id", followed by the status code and message in brackets when the answer
  // carries them.
  const auto refuse = [&](const std::string& what, const store::Json& details) {
    std::string text = "TMDB's details of " + match.media_type + " " + match.movie_id + " " + what;
    if (const store::Json& code = member(details, "status_code"); !code.is_null()) {
      text += " (status_code " + code.dump();
      if (const auto message = text_member(details, "status_message")) {
        text += ": " + *message;
      }
      text += ")";
    }
    throw std::runtime_error(text);
  };
  // English is checked first, so it is the one named when both answers lack an id.
  for (const store::Json* details : {&details_en, &details_fa}) {
    if (!is_tmdb_id(member(*details, "id"))) {
      refuse(std::string("in ") + (details == &details_en ? "English" : "Persian") + " have no id",
             *details);
    }
  }
  // One title is enough: without a Persian one title_fa takes the English, and without an English
  // one title_en becomes "Unknown".
  if (!title_of(details_en) && !title_of(details_fa)) {
    refuse("have no title in either language", details_en);
  }
}

// Prefers TMDB's own Persian summary, then a translation of the English one, then a fixed text. A
// translation request is thus made only when Persian is missing or blank and English is not.
std::string plot_summary(const Lookup& lookup, const store::Json& details_fa,
                         const store::Json& details_en, FailedParts& failed) {
  if (auto persian = overview_of(details_fa)) {
    return *persian;
  }
  if (const auto english = overview_of(details_en)) {
    TranslationOptions options;
    options.timeout = lookup.limits.translation_timeout;
    options.proxies = lookup.proxies;
    std::optional<std::string> translated =
        try_translate_text(lookup.context, lookup.settings, *english, options);
    // The English text still serves as the summary, but the mark keeps the record out of the
    // cache, so a later lookup can try the translation again.
    if (!translated) {
      failed.translation = true;
      return *english;
    }
    lookup.context.log.info("خلاصه داستان انگلیسی به فارسی ترجمه شد: " + lookup.imdb_id);
    return std::move(*translated);
  }
  // A title without a summary is no failure: `failed` stays untouched and the record can be cached
  // with the fixed text.
  lookup.context.log.info("هیچ خلاصه داستانی برای " + lookup.imdb_id + " یافت نشد");
  return std::string(NO_OVERVIEW_TEXT);
}

// The Persian images answer, or null after logging when it cannot be had.
store::Json persian_images(const Lookup& lookup, const net::Outcome& answer, FailedParts& failed) {
  // Both a failed request and an undecodable answer end here, since get() and the decoding are
  // inside the same try. The null returned counts as an answer without posters.
  try {
    return decode_tmdb_json(answer.get());
  } catch (const std::exception& error) {
    lookup.context.log.error("خطا در دریافت پوسترهای فارسی: " + net::redact_api_keys(error.what()));
    failed.persian_posters = true;
    return store::Json();
  }
}

// Caches a record that is whole; one that lacks a part is left for the next lookup to make.
void keep_in_cache(const Lookup& lookup, const LookupResult& result) {
  if (!result.is_final()) {
    lookup.context.log.info("اطلاعات فیلم " + lookup.imdb_id +
                            " کامل دریافت نشد و در کش ذخیره نشد");
    return;
  }
  // look_up_title reads the cache under this same "movie_info_" key, for series as well as films;
  // the two must change together.
  save_to_cache(lookup.context, "movie_info_" + lookup.imdb_id, *result);
  lookup.context.log.info("اطلاعات فیلم " + lookup.imdb_id + " در کش ذخیره شد");
}

// Runs after require_title_details, which has made sure of a title in one language. When the
// Persian one is missing the English one therefore exists, and "Unknown" does not end up here.
std::string resolved_persian_title(const Lookup& lookup, const store::Json& details_fa,
                                   const store::Json& details_en) {
  if (auto persian = persian_title(details_fa)) {
    return *persian;
  }
  const std::string english = english_title(details_en);
  lookup.context.log.info("نام فارسی برای " + lookup.imdb_id +
                          " یافت نشد، از نام انگلیسی استفاده میشود: " + english);
  return english;
}

// Does the TMDB part of a lookup. Null means that the find answer held no match; failures of
// required answers are thrown, and then nothing is cached.
LookupResult fetch_title(const Lookup& lookup) {
  const base::Settings& settings = lookup.settings;
  const store::Json find_result =
      fetch_one_json(lookup, tmdb_url(settings, "/3/find/" + net::percent_encode(lookup.imdb_id),
                                      "&language=fa&external_source=imdb_id"));
  const std::optional<FindMatch> match = find_match(find_result);
  if (!match) {
    lookup.context.log.warning("فیلم یا سریالی با کد " + lookup.imdb_id + " پیدا نشد");
    return nullptr;
  }

  // This round has to wait for the find answer, because its paths are built from the matched id
  // and media type.
  const std::vector<net::Outcome> answers = fetch_id_keyed(lookup, *match);
  TitleParts parts;
  parts.media_type = match->media_type;
  parts.details_fa = decode_tmdb_json(answers[DETAILS_FA].get());
  parts.details_en = decode_tmdb_json(answers[DETAILS_EN].get());
  const store::Json images = decode_tmdb_json(answers[IMAGES_EN].get());
  parts.credits = decode_tmdb_json(answers[CREDITS].get());
  parts.videos = decode_tmdb_json(answers[VIDEOS].get());
  // Checked before plot_summary, so no translation is requested for details that are refused
  // anyway.
  require_title_details(*match, parts.details_fa, parts.details_en);

  FailedParts failed;
  parts.overview = plot_summary(lookup, parts.details_fa, parts.details_en, failed);
  parts.poster_urls = poster_links(persian_images(lookup, answers[IMAGES_FA], failed), images,
                                   settings.tmdb_image_base);
  // An empty poster list is only logged: the record stays valid and final with it.
  if (parts.poster_urls.empty()) {
    lookup.context.log.warning("هیچ پوستری برای " + lookup.imdb_id +
                               " یافت نشد، از پوستر پیشفرض استفاده میشود");
  }
  parts.title_fa = resolved_persian_title(lookup, parts.details_fa, parts.details_en);

  // Assembling can still throw on an impossible season count, so it comes before the caching.
  LookupResult result(std::make_shared<const TitleInfo>(assemble_title_info(parts)), failed);
  keep_in_cache(lookup, result);
  return result;
}

}  // namespace

MissingApiKeyError::MissingApiKeyError()
    : std::runtime_error(
          "کلید API سایت TMDB تنظیم نشده است؛ آن را در user_settings.json (tmdb_api_key) یا "
          "متغیر محیطی REELNEST_TMDB_API_KEY وارد کنید.") {}

// An incomplete cache entry is logged and treated like a missing one.
LookupResult look_up_title(const base::Context& context, const base::Settings& settings,
                           std::string_view imdb_id, const std::optional<net::Proxies>& proxies,
                           const LookupLimits& limits) {
  const std::string id(imdb_id);
  if (auto cached = get_from_cache(context, "movie_info_" + id)) {
    if (is_complete_title_info(*cached)) {
      context.log.info("اطلاعات فیلم " + id + " از کش بازیابی شد");
      // The result carries no failed parts, which is right for a cached record: keep_in_cache
      // writes only final ones.
      return std::make_shared<const TitleInfo>(std::move(*cached));
    }
    // The entry is read again from TMDB, and the fresh record replaces it.
    context.log.error("خطا در خواندن کش: the entry movie_info_" + id +
                      " holds no complete title record");
  }
  // Checked after the cache, so titles already cached are still found without a key.
  if (settings.tmdb_api_key.empty()) {
    const MissingApiKeyError missing;
    context.log.error("خطا در دریافت اطلاعات فیلم " + id + ": " + missing.what());
    throw missing;
  }
  // The handlers differ only in what they log, and the specific types come before std::exception,
  // which would otherwise take them first. The bare `throw` passes on the original exception with
  // its type, which callers rely on to tell failures apart.
  try {
    return fetch_title(Lookup{context, settings, id, proxies, limits});
  } catch (const net::HttpError& error) {
    if (error.kind() == net::HttpErrorKind::timeout) {
      context.log.error("زمان اتصال به سرور برای فیلم " + id + " به پایان رسید");
    } else {
      context.log.error("خطا در دریافت اطلاعات فیلم " + id + ": " + error.what());
    }
    throw;
  } catch (const ApiKeyRejectedError& error) {
    context.log.error("خطا در دریافت اطلاعات فیلم " + id + ": " + error.what());
    throw;
  } catch (const std::exception& error) {
    context.log.error("خطای غیرمنتظره در دریافت اطلاعات فیلم " + id + ": " +
                      net::redact_api_keys(error.what()));
    throw;
  }
}

// The proxies are part of the memo key, so the same code asked for through other proxies is a
// separate entry. When look_up_title throws, the store below is not reached.
LookupResult get_movie_or_tv_info(const LookupServices& services, std::string_view imdb_id,
                                  const std::optional<net::Proxies>& proxies) {
  const LookupKey key{std::string(imdb_id), proxies};
  if (auto held = services.memo.find(key)) {
    return *held;
  }
  LookupResult result =
      look_up_title(services.context, services.settings, imdb_id, proxies, services.limits);
  services.memo.store(key, result);
  return result;
}

}  // namespace reelnest::metadata
