#pragma once

#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/store/data_documents.h"

// The bot token is a secret: it lives in the encrypted document "telegram_bot.json"
// ({"telegram_bot_token": "..."}), never in user_settings.json, and no log line shows it.
namespace reelnest::telegram {

inline constexpr std::string_view BOT_TOKEN_FILE = store::BOT_TOKEN.file_name;
inline constexpr std::string_view BOT_TOKEN_KEY = "telegram_bot_token";

// The stored token; empty when none is stored or the document is unreadable.
std::string load_bot_token(const base::Context& context);

// Stores the token (empty: removes it). Throws when the document cannot be written.
void save_bot_token(const base::Context& context, std::string_view token);

// A token written into user_settings.json by hand is moved into the encrypted document and
// removed from the file, with an INFO line. When it cannot be stored, the file keeps it and a
// WARNING says so.
void move_bot_token_out_of_settings(const base::Context& context);

// The token to use: REELNEST_TELEGRAM_BOT_TOKEN (in `settings`) when set, else the stored one.
std::string bot_token(const base::Context& context, const base::Settings& settings);

}  // namespace reelnest::telegram
