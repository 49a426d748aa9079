// The JSON files of the application data directory: user settings, the title history and the
// duplicate index, read from their files (the index member by member too) and written in every
// layout.
#include <filesystem>

#include "core/app/settings.h"
#include "core/batch/imdb_index.h"
#include "core/sharing/channel_links.h"
#include "core/store/json_text.h"
#include "core/store/member_texts.h"
#include "core/store/title_history.h"
#include "core/store/user_settings.h"
#include "fuzz_support.h"

using namespace reelnest;

namespace {

void check_layouts_read_back(const store::Json& document) {
  // nlohmann's own writer is the reference: both must describe the same value.
  const store::Json reference = store::parse_json(document.dump());
  for (const auto layout :
       {store::JsonLayout::indented, store::JsonLayout::one_line, store::JsonLayout::ascii_line}) {
    fuzz::require(store::parse_json(store::to_json_text(document, layout)) == reference,
                  "a written document reads back as the same value");
  }
}

// What was set aside keeps the bytes it had; it is then removed, so that the folder stays as
// small as the next input finds it.
void check_and_remove_set_aside_files(const base::Context& context, std::string_view text) {
  for (const auto& entry : std::filesystem::directory_iterator(context.paths.app_data_dir)) {
    if (entry.path().filename().string().find(".unreadable-") != std::string::npos) {
      fuzz::require(test::read_text(entry.path()) == text, "a file set aside keeps its bytes");
      std::filesystem::remove(entry.path());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const base::Context& context = fuzz::fuzz_app().context();

  // Reading goes through the files; writing them back would wait for the disk on every input.
  test::write_text(context.paths.user_settings_file, std::string(text));
  fuzz::require(store::load_user_settings(context).is_object(), "settings read as an object");
  test::write_text(context.paths.history_file, std::string(text));
  store::load_history(context);
  check_and_remove_set_aside_files(context, text);

  // The index's member scan vouches only for what the parser reads the same.
  const std::optional<store::MemberTexts> members = store::MemberTexts::scan(text);
  store::Json document;
  try {
    document = store::parse_json(text);
  } catch (const store::Json::exception&) {
    fuzz::require(!members, "the member scan takes no text the parser refuses");
    return 0;
  }
  if (members) {
    fuzz::require(members->object() == document, "scanned members read as the parser reads");
  }
  check_layouts_read_back(document);
  const base::Settings settings = app::resolve_settings(
      document, [](const char*) { return std::optional<std::string>(); },
      [](const std::string& told) { fuzz::require(!told.empty(), "a refused setting is told"); });
  fuzz::require(settings.tmdb_requests_per_second >= 1 && settings.tmdb_requests_per_second <= 50,
                "the TMDB rate is within its range");
  fuzz::require(settings.prefetch_titles >= 0 && settings.prefetch_titles <= 16,
                "the titles prepared ahead are within their range");
  sharing::read_channel_links(document, settings.default_whatsapp_group_link);
  if (document.is_object()) {
    for (const auto& [code, entries] : document.items()) {
      batch::get_imdb_items(document, code);
    }
  }
  return 0;
}
