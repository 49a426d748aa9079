#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/store/json_text.h"

// What the real Bot API checks in the text of a message or a caption, and how a client shows it.
namespace reelnest::test {

// Telegram's description of a 400 for the text and its entities, or nothing when it takes
// them: a text longer than `limit` UTF-16 code units, or entities that are not objects with a
// type, a non-negative offset and a positive length inside the text (in UTF-16 code units), or
// that overlap.
std::optional<std::string> text_refusal(const std::string& text, const store::Json& entities,
                                        std::size_t limit, bool caption);

// The text as the channel shows it, each bold entity between "<b>" and "</b>".
std::string shown_text(const std::string& text, const store::Json& entities);

}  // namespace reelnest::test
