/*
 * Fits text into a width by trying, in order, one line at full size, one line at smaller sizes,
 * several lines, and at last the smallest size with the final line cut by an ellipsis. Wrapping
 * fills lines greedily, splitting at ever finer separators and then between characters. All of
 * this works on the text as given; it is prepared just for measuring and for the lines returned,
 * while the sources keep the given wording. Separators dropped at line breaks are kept as gaps,
 * one per line, so that the cut can rebuild the remaining text.
 */
#include "core/imaging/text_fitting.h"

#include <algorithm>
#include <cmath>

#include "core/imaging/persian_text.h"

namespace reelnest::imaging {
namespace {

constexpr std::string_view SPACE = " ";

std::string shown(std::string_view text, bool prepare) {
  return prepare ? prepare_persian_text(text) : std::string(text);
}

// The parts are views into `text`, which must outlive them. Neighbouring separators give empty
// parts, and a text without any gives itself. The separator must not be empty, or the search would
// not advance.
std::vector<std::string_view> split_at(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t found = text.find(separator); found != std::string_view::npos;
       found = text.find(separator, start)) {
    parts.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The order given is the order of splitting. A space is put last if it is missing, so words are
// separated before any is broken into characters.
std::vector<std::string_view> levels_of(std::span<const std::string_view> breaks) {
  std::vector<std::string_view> levels(breaks.begin(), breaks.end());
  if (std::find(levels.begin(), levels.end(), SPACE) == levels.end()) {
    levels.push_back(SPACE);
  }
  return levels;
}

// Greedy line filling. Pieces joined by a separator that neither shapes nor kerns with its
// neighbours measure as the sum of their widths; pieces cut between characters are measured
// whole, since their letters change form.
class LineFiller {
 public:
  LineFiller(const PosterFont& font, double width, bool prepare)
      : font_(font), width_(width), prepare_(prepare) {}

  // Tries the current line first, then a new line, and otherwise splits the piece at the first
  // level and adds its parts with the remaining levels. `glue` is the separator that stood before
  // the piece.
  void add(std::string_view piece, std::string_view glue,
           std::span<const std::string_view> levels) {
    // An empty piece with glue still goes on, so that a repeated separator is not lost.
    if (piece.empty() && glue.empty()) {
      return;
    }
    const double piece_width = measure(piece);
    const double joined =
        current_.empty() ? piece_width : current_width_ + measure(glue) + piece_width;
    if (joined <= width_) {
      append(glue, piece, joined);
      return;
    }
    // The glue is recorded after the old line is closed, so it becomes the gap before the new one.
    if (!current_.empty() && piece_width <= width_) {
      close();
      dropped_ += glue;
      append({}, piece, piece_width);
      return;
    }
    if (levels.empty()) {
      add_characters(piece, glue);
      return;
    }
    const std::vector<std::string_view> parts = split_at(piece, levels.front());
    // The first part inherits the glue of the whole piece; the later ones follow the separator
    // they were split at.
    for (std::size_t i = 0; i < parts.size(); ++i) {
      add(parts[i], i == 0 ? glue : levels.front(), levels.subspan(1));
    }
  }

  WrappedLines finish() {
    close();
    return {std::move(lines_), std::move(gaps_)};
  }

 private:
  double measure(std::string_view text) const {
    return text.empty() ? 0.0 : font_.measure(shown(text, prepare_));
  }

  void append(std::string_view glue, std::string_view piece, double width) {
    if (current_.empty()) {
      dropped_ += glue;  // a line does not start with its separator
    } else {
      current_ += glue;
    }
    extend(piece);
    current_width_ = width;
  }

  // The first text on a line claims what was dropped before it as that line's gap. Until then
  // separators add up, so two spaces at a break give a gap of two.
  void extend(std::string_view text) {
    if (current_.empty() && !text.empty()) {
      gap_ = std::exchange(dropped_, {});
    }
    current_ += text;
  }

  // Line and gap are stored together, which keeps the two lists the same length. An empty line is
  // not stored, so closing twice does no harm. The strings are cleared because a moved-from string
  // has no certain content.
  void close() {
    if (!current_.empty()) {
      lines_.push_back(std::move(current_));
      gaps_.push_back(std::move(gap_));
    }
    current_.clear();
    gap_.clear();
    current_width_ = 0;
  }

  // A word too wide for any line starts a line of its own and is broken between characters.
  void add_characters(std::string_view piece, std::string_view glue) {
    close();
    dropped_ += glue;
    for (const char32_t c : code_points_of(piece)) {
      const std::string character = utf8_of_code_points(std::u32string_view(&c, 1));
      // The whole line is measured again for each character, so the cost grows with the square of
      // its length.
      const double width = measure(current_ + character);
      // The test for an empty line lets a character wider than the width stand alone instead of
      // closing lines without end. The last line stays open, so the next piece may join it.
      if (!current_.empty() && width > width_) {
        close();
        extend(character);
        current_width_ = measure(character);
      } else {
        extend(character);
        current_width_ = width;
      }
    }
  }

  const PosterFont& font_;
  double width_;
  bool prepare_;
  std::vector<std::string> lines_;
  std::vector<std::string> gaps_;
  std::string current_;
  std::string gap_;      // dropped before the current line
  std::string dropped_;  // dropped since the last line closed, before any new line starts
  double current_width_ = 0;
};

std::vector<std::string> prepared_lines(const std::vector<std::string>& lines, bool prepare) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const std::string& line : lines) {
    out.push_back(shown(line, prepare));
  }
  return out;
}

bool is_trailing_mark(char32_t c) {
  return c == U' ' || c == U',' || c == U'\u060C' || c == U':' || c == U'-';
}

}  // namespace

// A size's font is built at its first request and found by a linear search afterwards, so trying
// sizes repeatedly does not load them again.
const PosterFont& FontSizes::at(int pixel_size) {
  for (const auto& [size, font] : fonts_) {
    if (size == pixel_size) {
      return font;
    }
  }
  return fonts_.emplace_back(pixel_size, PosterFont(assets_, pixel_size)).second;
}

// Halves round away from zero: size 30 gives 37.5, so 38.
int line_step(int size) {
  return static_cast<int>(std::lround(1.25 * size));
}

WrappedLines wrap_with_gaps(const PosterFont& font, std::string_view text, double width,
                            std::span<const std::string_view> breaks, bool prepare) {
  LineFiller filler(font, width, prepare);
  filler.add(text, {}, levels_of(breaks));
  return filler.finish();
}

// Searches by halving for the longest prefix that fits together with the ellipsis, which relies on
// a longer prefix not being narrower. If none fits, the ellipsis alone is returned, even when it
// is too wide.
std::string cut_with_ellipsis(const PosterFont& font, std::string_view text, double width,
                              bool prepare) {
  const std::u32string characters = code_points_of(text);
  // Trailing marks go before the ellipsis is added: a cut after "Tom, " keeps "Tom".
  const auto candidate = [&](std::size_t count) {
    std::size_t end = count;
    while (end > 0 && is_trailing_mark(characters[end - 1])) {
      --end;
    }
    return utf8_of_code_points(std::u32string_view(characters).substr(0, end)) +
           std::string(ELLIPSIS);
  };
  const auto fits = [&](std::size_t count) {
    return font.measure(shown(candidate(count), prepare)) <= width;
  };
  std::size_t low = 0;  // fits (or nothing fits at all)
  std::size_t high = characters.size();
  while (low < high) {
    // Rounding up makes the search end: with low 3 and high 4 the middle is 4, while rounding down
    // would test 3 forever.
    const std::size_t middle = (low + high + 1) / 2;
    if (fits(middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  // End after a whole word when the cut falls inside one and a word boundary keeps most of it.
  if (low < characters.size() && characters[low] != U' ') {
    // With a cut at 10, a space at 6 is taken (12 >= 10), but one at 4 is not (8 < 10).
    const std::size_t space = std::u32string_view(characters).substr(0, low).rfind(U' ');
    if (space != std::u32string_view::npos && space * 2 >= low) {
      low = space;
    }
  }
  return shown(candidate(low), prepare);
}

FittedText fit_text(FontSizes& fonts, std::string_view text, const FitRule& rule) {
  const auto width_at = [&](int size) { return fonts.at(size).measure(shown(text, rule.prepare)); };
  const auto one_line = [&](int size) {
    return FittedText{size, {shown(text, rule.prepare)}, {std::string(text)}, false, {""}};
  };
  const double full = width_at(rule.size);
  if (full <= rule.width) {
    return one_line(rule.size);
  }
  // Advance widths scale with the size (the glyphs are not hinted): start from the estimate.
  int size = std::min(rule.size - 1,
                      static_cast<int>(std::floor(rule.size * std::max(rule.width, 0.0) / full)));
  // The estimate is still measured, as it may be slightly too wide; one below the minimum is
  // raised to it.
  for (size = std::max(size, rule.min_size); size >= rule.min_size; --size) {
    if (width_at(size) <= rule.width) {
      return one_line(size);
    }
  }
  const std::span<const std::string_view> breaks = rule.breaks;
  if (rule.max_lines > 1) {
    // A wrapped maximum of zero or less sets no limit. With size 40, minimum 20 and wrapped
    // maximum 28, sizes 28 down to 20 are tried, and the first with few enough lines wins.
    const int largest =
        rule.wrap_at_min_size
            ? rule.min_size
            : std::max(rule.min_size, rule.wrapped_max_size > 0
                                          ? std::min(rule.size, rule.wrapped_max_size)
                                          : rule.size);
    for (int s = largest; s >= rule.min_size; --s) {
      WrappedLines wrapped = wrap_with_gaps(fonts.at(s), text, rule.width, breaks, rule.prepare);
      if (static_cast<int>(wrapped.lines.size()) <= rule.max_lines) {
        return {s, prepared_lines(wrapped.lines, rule.prepare), wrapped.lines, false,
                std::move(wrapped.gaps)};
      }
    }
  }
  const PosterFont& font = fonts.at(rule.min_size);
  WrappedLines wrapped = wrap_with_gaps(font, text, rule.width, breaks, rule.prepare);
  // With three lines allowed, two are kept and all the text from the third on is cut into one. A
  // limit below one counts as one.
  const auto kept = static_cast<std::size_t>(std::max(rule.max_lines, 1) - 1);
  // The rest as it stands in the text, so that the cut keeps the separators between items.
  std::string rest;
  // The gap before the first joined line is left out here, since it belongs before the cut line
  // and not in its text.
  for (std::size_t i = kept; i < wrapped.lines.size(); ++i) {
    rest += (i == kept ? std::string() : wrapped.gaps[i]) + wrapped.lines[i];
  }
  wrapped.lines.resize(kept);
  // One gap more than the kept lines: the last is for the cut line added below.
  wrapped.gaps.resize(kept + 1);
  FittedText fitted{rule.min_size, prepared_lines(wrapped.lines, rule.prepare), wrapped.lines, true,
                    std::move(wrapped.gaps)};
  // The cut takes the unprepared rest and returns it already prepared, so it is added after the
  // other lines have been prepared.
  fitted.lines.push_back(cut_with_ellipsis(font, rest, rule.width, rule.prepare));
  fitted.sources.push_back(rest);
  return fitted;
}

}  // namespace reelnest::imaging
