#pragma once

#include <string>
#include <string_view>

#include "core/store/json_text.h"

// The post text marks bold as messaging apps type it, one asterisk on each side ("فیلم *تلقین*");
// Telegram takes bold as entities over the plain text instead, with offsets and lengths in
// UTF-16 code units. A span opens at an asterisk that is not after a Latin letter or digit and
// is followed by a character other than white space; it closes at the first later asterisk of
// the same line that follows a character other than white space and is not followed by a Latin
// letter or digit ("*M*A*S*H*" is one span). An asterisk that opens no span, or whose span does
// not close on its line, stays in the text as it is. A text that is not valid UTF-8 is kept
// whole, without entities.
namespace reelnest::telegram {

struct FormattedText {
  std::string text;  // without the asterisks of the bold spans
  // [{"type": "bold", "offset": units, "length": units}, ...] in the text's order
  store::Json entities = store::Json::array();
};

FormattedText formatted_text_of(std::string_view marked);

}  // namespace reelnest::telegram
