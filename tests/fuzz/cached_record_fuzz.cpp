// A title record as the batch builds from it, whether the metadata cache or a lookup gave it:
// the folder names, the season folders and their posters, the fact table, the post text, the
// trailer shortcut and the info poster's text layout. Nothing is written. A record the cache
// would give (a complete one) must build without a failure; any other may be refused, but
// only with an exception.
#include <exception>
#include <set>

#include "core/artwork/composite_images.h"
#include "core/base/file_name.h"
#include "core/base/name_fitting.h"
#include "core/base/utf8_text.h"
#include "core/batch/fact_table.h"
#include "core/batch/last_title_record.h"
#include "core/batch/season_folders.h"
#include "core/batch/title_folder_name.h"
#include "core/batch/title_record_lists.h"
#include "core/imaging/composite_poster.h"
#include "core/imaging/trailer_shortcut.h"
#include "core/metadata/title_record.h"
#include "core/sharing/social_post.h"
#include "fuzz_support.h"
#include "support/imaging_test_support.h"

using namespace reelnest;

namespace {

// A folder name with room for little more than its facts, as under a long destination path.
constexpr base::NameRoom TIGHT_ROOM{120, 100};

// A name is clean when sanitising it again changes nothing, so this also holds the sanitiser to a
// stable result.
bool is_clean_name(const std::string& name, base::NameRoom room) {
  return !name.empty() && base::sanitize_filename(name) == name && base::fits(name, room);
}

void check_folder_names(const metadata::TitleInfo& record) {
  for (const std::string_view mode : {"dub", "sub"}) {
    fuzz::require(is_clean_name(batch::title_folder_name(record, mode), {}),
                  "a title folder's name is clean and fits one name");
    // Fitting may answer nothing when the room is too tight, and that is accepted; a name that is
    // given must fit.
    if (const auto tight = batch::fit_title_folder_name(record, mode, TIGHT_ROOM)) {
      fuzz::require(is_clean_name(*tight, TIGHT_ROOM), "a fitted folder name fits its room");
    }
  }
}

void check_seasons(const metadata::TitleInfo& record) {
  const std::optional<long long> count = batch::series_season_count(record);
  if (!count) {
    return;
  }
  // Checked before the loop, so that a huge count in the record ends the run here instead of
  // making the loop below endless in practice.
  fuzz::require(*count >= 1 && *count <= metadata::MAX_SEASONS,
                "a series has no more season folders than any series has seasons");
  const std::string title_en = batch::member_text(record, "title_en");
  const std::vector<std::string> posters = batch::text_list(record, "poster_urls");
  const std::set<std::string> poster_set(posters.begin(), posters.end());
  std::set<std::string> names;
  for (int season = 1; season <= *count; ++season) {
    // The tight room puts pressure on the title's part of the name, which is where two seasons
    // could end up with the same name; the insert below fails on such a duplicate.
    const std::string name = batch::season_folder_name(title_en, "sub", season, TIGHT_ROOM);
    fuzz::require(is_clean_name(name, TIGHT_ROOM), "a season folder's name is clean and fits");
    fuzz::require(names.insert(name).second, "every season has a folder of its own");
    const std::optional<std::string> poster = batch::choose_season_poster(posters, season);
    // With posters in the record one of them must be chosen, and with none the choice must be
    // empty.
    fuzz::require(poster ? poster_set.contains(*poster) : posters.empty(),
                  "a season's icon is made from one of the title's posters");
  }
}

void check_post(const metadata::TitleInfo& record, const store::Json& facts) {
  const store::Json last = batch::make_last_movie_info(record, facts, "dub");
  const sharing::ChannelLinks links{"https://t.me/channel", "https://chat.whatsapp.com/x", true,
                                    true};
  fuzz::require(base::is_valid_utf8(sharing::format_last_movie_for_social(last, links)),
                "the post text is UTF-8");
}

void check_trailer(const metadata::TitleInfo& record) {
  const std::vector<std::string> trailers = batch::text_list(record, "trailer_urls");
  if (trailers.empty()) {
    return;
  }
  const std::string shortcut = imaging::trailer_shortcut_text(trailers.front());
  // The line break right after the address shows that the whole address was written, neither cut
  // short nor added to.
  fuzz::require(shortcut.starts_with("[InternetShortcut]\r\nURL=" + trailers.front() + "\r\n"),
                "the shortcut opens the first trailer");
}

void check_info_poster_layout(const metadata::TitleInfo& record, const store::Json& facts) {
  // Loaded for the first input and shared by all later ones, while the font sizes below are made
  // anew for each.
  static const imaging::PosterAssets assets =
      imaging::test_support::test_assets(fuzz::fuzz_app().root());
  imaging::FontSizes fonts(assets);
  // The key is looked up only after the record is known to be an object that has it; otherwise the
  // credits stay absent.
  const std::optional<store::Json> credits =
      record.is_object() && record.contains("credits_data")
          ? std::optional<store::Json>(record["credits_data"])
          : std::nullopt;
  // Thumbnails are asked for only from the second poster on: one poster gives false, two give
  // true.
  const bool thumbnails = batch::text_list(record, "poster_urls").size() > 1;
  const imaging::CompositeText text =
      imaging::layout_composite_text(fonts, assets, facts, batch::member_text(record, "overview"),
                                     artwork::portrait_names(credits), thumbnails);
  for (const imaging::PlacedText& line : text.panel) {
    fuzz::require(imaging::box_inside(line.box, imaging::INFO_PANEL_INSIDE),
                  "the info panel's text stays inside the panel");
    fuzz::require(!imaging::boxes_overlap(line.box, text.branding_box),
                  "the info panel's text keeps clear of the branding");
  }
  for (const imaging::PlacedText& name : text.names) {
    // The box's corners are pixel positions counted from zero, so the last column is the width
    // less one.
    fuzz::require(imaging::box_inside(name.box, {0, 0, imaging::COMPOSITE_WIDTH - 1,
                                                 imaging::COMPOSITE_HEIGHT - 1}),
                  "an actor's name stays on the poster");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  metadata::TitleInfo record;
  // Input that is not JSON says nothing about records and is dropped without a finding.
  try {
    record = store::parse_json(fuzz::text_of(data, size));
  } catch (const store::Json::exception&) {
    return 0;
  }
  // Decided before anything is built, because the handler below needs it to tell a refusal that is
  // allowed from one that is not.
  const bool complete = metadata::is_complete_title_info(record);
  try {
    check_folder_names(record);
    check_seasons(record);
    const store::Json facts = batch::make_info_dict(record);
    check_post(record, facts);
    check_trailer(record);
    // The steps run in order and the first exception skips the rest. A broken property is no
    // exception: require() aborts at once, so the properties hold for incomplete records too.
    check_info_poster_layout(record, facts);
  } catch (const std::exception& error) {
    if (complete) {
      // Printed first because the property's own text is fixed and would not show the cause.
      std::fprintf(stderr, "a complete record failed: %s\n", error.what());
      fuzz::require(false, "a record the cache gives builds");
    }
  }
  return 0;
}
