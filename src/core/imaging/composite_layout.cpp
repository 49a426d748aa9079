/*
 * Turns the info panel's facts and summary, and the cast's names, into placed lines of text that a
 * caller can draw later; nothing is painted here. The panel runs through one Column, whose current
 * y moves down as the title, the fact rows and the summary are placed in that order, so each block
 * depends on the ones before it. Sizes and line breaks come from fit_text, except for the summary,
 * which is wrapped at one fixed size. The cast row is separate: portrait_row sets the positions
 * that layout_cast_names then centres the names on.
 */
#include "core/imaging/composite_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/base/fact_keys.h"
#include "core/base/unicode_space.h"
#include "core/imaging/persian_text.h"
#include "core/imaging/poster_facts.h"
#include "core/imaging/text_drawing.h"

namespace reelnest::imaging {
namespace {

constexpr std::string_view LIST_BREAKS[] = {", ", "، "};
constexpr std::string_view WORD_BREAKS[] = {" "};

// `breaks` only views its strings, so it must point at arrays that outlive the block, as the
// constants above do.
struct Block {
  int size;
  SoftShadow shadow;
  int step;  // from this block's first line to the next block
  double min_scale;
  int max_lines;
  bool wrap_at_min_size;
  std::span<const std::string_view> breaks;
};
constexpr Block TITLE_BLOCK{48, {80, 2, 2, 3.0}, 70, 0.6, 2, false, WORD_BREAKS};
constexpr Block FACT_BLOCK{36, {70, 2, 2, 2.0}, 45, 0.7, 2, true, LIST_BREAKS};
constexpr Block HEADING_BLOCK{48, {80, 2, 2, 3.0}, 60, 0.6, 1, false, WORD_BREAKS};
// place_summary reads only the size, shadow and step from here. The summary does not go through
// fit_text, so the limit of one line does not apply to it: the panel's bottom ends it.
constexpr Block SUMMARY_BLOCK{32, {60, 2, 2, 2.0}, 40, 1.0, 1, false, WORD_BREAKS};
constexpr int SUMMARY_GAP = 30;

constexpr int NAME_SIZE = 16;
constexpr double NAME_MIN_SCALE = 0.6;

// Rounds up so that the size never falls below the scale: 48 at 0.6 is 28.8 and gives 29. The
// small subtraction keeps a product that lands a hair above a whole number from being rounded to
// the next one.
int min_size_of(int size, double scale) {
  return static_cast<int>(std::ceil(size * scale - 1e-9));
}

// The summary's words, split at any Unicode white space (NBSP, U+2028...), joined by one space.
std::string summary_words(std::string_view summary) {
  std::string joined;
  for (const std::string_view word : base::split_at_unicode_space(summary)) {
    joined += (joined.empty() ? "" : " ") + std::string(word);
  }
  return joined;
}

WrappedLines summary_lines(std::string_view summary, const PosterFont& font, double width) {
  return wrap_with_gaps(font, summary_words(summary), width, WORD_BREAKS, true);
}

class Column {
 public:
  Column(FontSizes& fonts, const PanelArea& area) : fonts_(fonts), area_(area), y_(area.top) {}

  // Places a fitted block at the current line; false (nothing placed) when not even its first
  // line fits above the bottom.
  bool place(std::string_view text, const Block& block) {
    // The width is taken once, at the block's first line, and holds for its further lines even
    // when they fall below the branding.
    const double width = width_at(y_);
    const FitRule rule{block.size,   min_size_of(block.size, block.min_scale),
                       width,        block.max_lines,
                       block.breaks, block.wrap_at_min_size};
    const FittedText fitted = fit_text(fonts_, text, rule);
    const int step = line_step(fitted.size);
    const std::size_t kept = place_lines(fitted.lines, {fitted.sources, fitted.gaps},
                                         fonts_.at(fitted.size), y_, step, width, block.shadow);
    if (kept == 0) {
      return false;
    }
    // Counts the lines really placed, not those fitted: a fact row of two lines moves down 45 plus
    // one line step.
    y_ += block.step + static_cast<int>(kept - 1) * step;
    return true;
  }

  // With y_ at 500 the heading goes to 530 and the first summary line to 590, the others following
  // 40 apart. The text is wrapped before it is prepared for drawing, and the unprepared lines are
  // kept in `sources` for a possible cut.
  void place_summary(std::string_view summary) {
    const int heading_y = y_ + SUMMARY_GAP;
    const int first_y = heading_y + HEADING_BLOCK.step;
    const PosterFont& font = fonts_.at(SUMMARY_BLOCK.size);
    const double width = width_at(first_y);
    const WrappedLines sources = summary_lines(summary, font, width);
    std::vector<std::string> lines;
    lines.reserve(sources.lines.size());
    for (const std::string& source : sources.lines) {
      lines.push_back(prepare_persian_text(source));
    }
    // The heading goes only with at least one line of the summary under it.
    const std::size_t before = placed_.size();
    // place() draws at y_, so the gap has to be applied before the call.
    y_ = heading_y;
    if (!place("خلاصه داستان:", HEADING_BLOCK)) {
      return;
    }
    if (place_lines(lines, sources, font, first_y, SUMMARY_BLOCK.step, width,
                    SUMMARY_BLOCK.shadow) == 0) {
      placed_.resize(before);
    }
  }

  // Empties the column, so it is called once, after the last block.
  std::vector<PlacedText> finish() { return std::move(placed_); }

 private:
  int left_at(int y) const {
    // With the default area, a line at y 72 starts no further left than 159 + 1 + 24 = 184, and
    // one at y 160 may start at 33.
    return y <= area_.branding.y1 ? area_.branding.x1 + 1 + area_.branding_gap : area_.left;
  }
  double width_at(int y) const { return area_.right - left_at(y); }

  PlacedText right_aligned(const PosterFont& font, std::string text, int y,
                           SoftShadow shadow) const {
    // Measured before the next statement moves the text away. A text 300.7 wide that ends at 1278
    // starts at 978.
    const int x = area_.right - static_cast<int>(std::floor(font.measure(text)));
    PlacedText placed = place_text(font, std::move(text), x, y);
    placed.shadow = shadow;
    return placed;
  }

  // Places the lines from `y` on while their ink stays above the bottom; when some are left
  // out, the last one placed ends with "…". Returns the number placed.
  std::size_t place_lines(const std::vector<std::string>& lines, const WrappedLines& sources,
                          const PosterFont& font, int y, int step, double width,
                          SoftShadow shadow) {
    std::size_t kept = 0;
    for (; kept < lines.size(); ++kept) {
      // The line is placed before it is tested, because its ink box is known only then. Ink ending
      // exactly at the bottom is still accepted.
      PlacedText line = right_aligned(font, lines[kept], y + static_cast<int>(kept) * step, shadow);
      if (line.box.y1 > area_.bottom) {
        break;
      }
      placed_.push_back(std::move(line));
    }
    if (kept > 0 && kept < lines.size()) {
      // gaps[kept] is the separator before the first line left out. Joining that line to the last
      // one kept gives the cut more text than the kept line alone.
      PlacedText& last = placed_.back();
      // Joined as they stand in the text: a fact row broken at ", " keeps it.
      const std::string rest = sources.lines[kept - 1] + sources.gaps[kept] + sources.lines[kept];
      last = right_aligned(font, cut_with_ellipsis(font, rest, width, true), last.y, shadow);
    }
    return kept;
  }

  // Both references must outlive the column.
  FontSizes& fonts_;
  const PanelArea& area_;
  int y_;
  std::vector<PlacedText> placed_;
};

// A missing key or a null gives an empty text; a value that is not a string gives its JSON form,
// so the number 1999 becomes "1999".
std::string text_of(const store::Json& info_dict, std::string_view key) {
  const auto found = info_dict.find(std::string(key));
  if (found == info_dict.end() || !found->is_string()) {
    return found == info_dict.end() || found->is_null() ? std::string() : found->dump();
  }
  return found->get<std::string>();
}

}  // namespace

std::vector<std::string> wrap_summary(std::string_view summary, const PosterFont& font,
                                      double width) {
  return summary_lines(summary, font, width).lines;
}

std::vector<PlacedText> layout_info_panel(FontSizes& fonts, const store::Json& info_dict,
                                          std::string_view summary, const PanelArea& area) {
  Column column(fonts, area);
  if (const std::string title = text_of(info_dict, base::INFO_TITLE); !title.empty()) {
    column.place(title, TITLE_BLOCK);
  }
  // The first fact row without room ends the panel: later rows and the summary are skipped too, so
  // that a shorter one cannot slip in after a gap. Facts with nothing to display take no space.
  bool room = true;
  for (const FactRow& row : FACT_ROWS) {
    const auto found = info_dict.find(std::string(row.key));
    if (found == info_dict.end()) {
      continue;
    }
    if (const auto value = displayed_fact(row.key, *found)) {
      if (!column.place(std::string(row.label) + ": " + *value, FACT_BLOCK)) {
        room = false;
        break;
      }
    }
  }
  if (room && !summary_words(summary).empty()) {
    column.place_summary(summary);
  }
  return column.finish();
}

NameRow portrait_row(int count, bool below_thumbnails) {
  NameRow row;
  if (below_thumbnails) {
    row.portrait_size = 56;
    row.portrait_y = 1406;  // the thumbnails' frames end at 1401
  }
  constexpr int PITCH = 100;
  constexpr int CANVAS_WIDTH = 2000;
  // Four portraits of 80 make a row of 3 * 100 + 80 = 380, which starts at 810; at 56 wide the row
  // is 356 and starts at 822.
  const int row_width = (count - 1) * PITCH + row.portrait_size;
  const int x0 = static_cast<int>(std::floor((CANVAS_WIDTH - row_width) / 2.0));
  for (int i = 0; i < count; ++i) {
    row.portrait_x.push_back(x0 + i * PITCH);
  }
  return row;
}

std::vector<PlacedText> layout_cast_names(FontSizes& fonts, const std::vector<std::string>& names,
                                          const NameRow& row) {
  std::vector<PlacedText> placed;
  const int min_size = min_size_of(NAME_SIZE, NAME_MIN_SCALE);
  for (std::size_t i = 0; i < names.size() && i < row.portrait_x.size(); ++i) {
    const int portrait_x = row.portrait_x[i];
    const auto centred = [&](const PosterFont& font, std::string text, int y) {
      // The text is passed on without a move because the same call also measures it, and the order
      // in which arguments are evaluated is not fixed.
      return place_text(font, text, centred_left(portrait_x, row.portrait_size, font.measure(text)),
                        y);
    };
    std::vector<PlacedText> lines;
    // Two lines must also end above the bottom: wrapping tries smaller sizes until they do.
    for (int cap = NAME_SIZE; cap >= min_size; --cap) {
      const FitRule rule{NAME_SIZE, min_size, static_cast<double>(row.cell_width), 2, WORD_BREAKS,
                         false,     cap};
      const FittedText fitted = fit_text(fonts, names[i], rule);
      const PosterFont& font = fonts.at(fitted.size);
      lines.clear();
      for (std::size_t k = 0; k < fitted.lines.size(); ++k) {
        lines.push_back(
            centred(font, fitted.lines[k], row.y + static_cast<int>(k) * line_step(fitted.size)));
      }
      // A single line is accepted wherever it ends; only wrapped names are tried again at a
      // smaller cap.
      if (lines.back().box.y1 <= row.bottom || fitted.lines.size() == 1) {
        break;
      }
      // Even the smallest size left the wrapped name too low, so it becomes one line cut to the
      // cell's width.
      if (cap == min_size) {
        const PosterFont& smallest = fonts.at(min_size);
        lines = {
            centred(smallest, cut_with_ellipsis(smallest, names[i], row.cell_width, true), row.y)};
      }
    }
    for (PlacedText& line : lines) {
      placed.push_back(std::move(line));
    }
  }
  return placed;
}

}  // namespace reelnest::imaging
