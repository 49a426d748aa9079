/*
 * Describes the command line as data: commands with their options, program options, exit statuses
 * and environment variables. One builder per command returns its entry, and cli_option_table()
 * gathers them into a single table that is handed out by reference. The man page renderer walks
 * that table in order, so the order of entries here is the order on the page. The parser in
 * cli_options.cpp does not read it: a new option needs an entry here and a branch there.
 */
#include "cli_option_table.h"

#include "cli_options.h"
#include "core/platform/interrupt.h"

namespace reelnest::cli {
namespace {

// Spellings in one entry are alternatives or synonyms that share one description: {"--dub",
// "--sub"} becomes "--dub | --sub" in the man page's synopsis and "--dub, --sub" in its option
// list. An empty second field marks a switch, while "DIR" or "FILE" names the value the parser
// takes from the next argument. Adjacent literals are joined without a gap, so each piece of a
// sentence carries its own space; the man page also splits sentences at a full stop followed by a
// space.
CliCommand build_command() {
  return {
      "build",
      "LINK...",
      "Builds a title folder for every IMDb link, as the window's build button does: the folder "
      "with its markers, the poster, the info poster, the folder icon, the trailer shortcut and "
      "season folders for series. Links are given as arguments, or one per line in a file "
      "(--links FILE) or on standard input (--links -, or no link at all).",
      {
          {{"--dest"}, "DIR", "Where the title folders go (default: the current folder)."},
          {{"--dub", "--sub"}, "", "The kind of the build: dubbed or subtitled (default: --sub)."},
          {{"--no-icon"}, "", "Make no folder icons."},
          {{"--no-trailer"}, "", "Write no trailer shortcuts."},
          {{"--poster"}, "FILE", "Use this image as the poster of every title."},
          {{"--download"}, "URL", "Download this direct link into every title folder."},
          {{"--yes", "--no"},
           "",
           "Answer every question (a title built before) with yes or no; without them each "
           "question is asked on the terminal."},
          {{"--links"}, "FILE", "Read links from FILE, one per line (\"-\" for standard input)."},
          {{"--telegram"},
           "",
           "Post every title built to the Telegram channel (poster, info poster and post text), "
           "in link order, paced as Telegram asks; a title the channel already has is skipped."},
          {{"--repost"}, "", "With --telegram: post titles the channel already has again."},
      },
  };
}

// The empty option list leaves the synopsis without brackets: the command's name is followed
// directly by DIR...
CliCommand icons_command() {
  return {
      "icons",
      "DIR...",
      "Sets the folder icon again on every folder under DIR (and DIR itself) that holds a "
      "foldericon.ico, after the library was moved or copied: GNOME Files, Nemo and Caja keep "
      "the icon's place in their own store, which a move leaves behind.",
      {},
  };
}

// --pending stands in place of the folders, and the parser refuses the two together; --repost goes
// with either.
CliCommand post_command() {
  return {
      "post",
      "FOLDER...",
      "Posts titles already built to the Telegram channel from their folders, without building "
      "them again: the folder's markers name the title and the kind of the build, the post text "
      "is made from a lookup (the metadata cache while it is fresh, else TMDB), and the folder's "
      "poster and info poster are the photos. A folder without markers, or whose build was not "
      "finished, is refused. A post Telegram postponed, or kept unsent because Telegram could "
      "not be reached, is kept pending for the channel it was meant for; a send whose answer "
      "never came is not kept, as it may be in the channel.",
      {
          {{"--repost"}, "", "Post titles the channel already has again."},
          {{"--pending"},
           "",
           "Instead of folders, send the posts kept pending, each to its channel; those that go "
           "are no longer pending."},
      },
  };
}

}  // namespace

// The table is built on the first call and shared by later ones; initialisation of a local static
// is thread-safe. Its members are filled by position, so the four blocks must keep the order of
// CliOptionTable's fields. The texts are views of string literals, which live as long as the
// program; a view of a temporary string would dangle here. Exit codes come from the named
// constants, so EXIT_USAGE is listed as 2 and follows any change of the constant. In
// program_options the first spelling matters: the synopsis prints "--help" and leaves "-h" to the
// option list.
const CliOptionTable& cli_option_table() {
  // A new command is one more entry of `commands`.
  static const CliOptionTable TABLE{
      {build_command(), icons_command(), post_command()},
      {
          {{"--help", "-h"},
           "",
           "Show the usage text; after a command too, where it builds nothing."},
          {{"--version"}, "", "Show the program's version."},
      },
      {
          {EXIT_ALL_BUILT,
           "Every link was built or skipped (icons: every icon was set; post: every title was "
           "posted or the channel had it)."},
          {EXIT_SOME_FAILED,
           "A link, a post to the channel or the run failed (icons: a folder failed or none had "
           "an icon; post: a folder was refused or a post did not go)."},
          {EXIT_USAGE, "The command line could not be understood."},
          {platform::InterruptWatch::EXIT_INTERRUPTED, "Ctrl+C stopped the run."},
      },
      {
          {"REELNEST_TMDB_API_KEY",
           "The TMDB API key; it wins over the member tmdb_api_key of user_settings.json in the "
           "application data folder. Without a key every title fails with a message saying so."},
          {"REELNEST_TELEGRAM_BOT_TOKEN",
           "The Telegram bot's token for --telegram and post; it wins over the token saved in the "
           "window's "
           "Telegram settings."},
          {"REELNEST_TELEGRAM_CHAT_ID",
           "The Telegram channel for --telegram and post; it wins over the channel saved in the "
           "window's "
           "Telegram settings."},
          {"REELNEST_PROXY", "A proxy address for every request, as libcurl reads it."},
          {"APPDATA",
           "When set, the application data folder lies inside it instead of XDG_DATA_HOME."},
      },
  };
  return TABLE;
}

}  // namespace reelnest::cli
