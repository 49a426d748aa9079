#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/imaging/poster_assets.h"
#include "core/imaging/poster_font.h"

namespace reelnest::imaging {

inline constexpr std::string_view ELLIPSIS = "…";

// The poster font at every pixel size a drawing asks for, each loaded on first use.
class FontSizes {
 public:
  explicit FontSizes(const PosterAssets& assets) : assets_(assets) {}
  const PosterFont& at(int pixel_size);

 private:
  const PosterAssets& assets_;
  std::vector<std::pair<int, PosterFont>> fonts_;
};

// How a text may be fitted into a width: drawn smaller down to `min_size`, then broken onto up
// to `max_lines` lines (each break drops its separator), then cut with "…" on its last line.
struct FitRule {
  int size;
  int min_size;
  double width;
  int max_lines = 1;
  // Separators a line may break at, most preferred first; a piece still too wide breaks at
  // spaces, then between characters.
  std::span<const std::string_view> breaks{};
  // Wrapped lines use `min_size`; otherwise the largest size, up to `wrapped_max_size` (0: no
  // cap below `size`), at which the lines fit.
  bool wrap_at_min_size = false;
  int wrapped_max_size = 0;
  // Lines are prepared as Persian text before they are measured and drawn.
  bool prepare = true;
};

struct FittedText {
  int size = 0;
  std::vector<std::string> lines;    // ready to draw, left to right
  std::vector<std::string> sources;  // the same lines before preparation
  bool cut = false;                  // the last line ends with "…" and text was left out
  // The separator dropped at the break before each line ("" before the first): the text reads
  // gaps[i] + sources[i] for i in turn.
  std::vector<std::string> gaps;
};

FittedText fit_text(FontSizes& fonts, std::string_view text, const FitRule& rule);

// Lines as wrapped, with the separator dropped at the break before each (gaps[0] is what came
// before the first line, usually nothing): the gaps and lines in turn are the text again.
struct WrappedLines {
  std::vector<std::string> lines;
  std::vector<std::string> gaps;
};

// The text broken into lines no wider than `width`, greedily, at the separators of `breaks`
// (most preferred first), then at spaces, then between characters; separators at a break are
// dropped from the lines and kept in the gaps. Lines are returned as given (not prepared); they
// are measured prepared when `prepare` is set.
WrappedLines wrap_with_gaps(const PosterFont& font, std::string_view text, double width,
                            std::span<const std::string_view> breaks, bool prepare);

// The longest start of `text` that fits `width` with "…" after it, cut after a whole word
// where one fits; prepared when `prepare` is set.
std::string cut_with_ellipsis(const PosterFont& font, std::string_view text, double width,
                              bool prepare);

// The line step of a block drawn at `size` whose lines follow each other closely.
int line_step(int size);

}  // namespace reelnest::imaging
