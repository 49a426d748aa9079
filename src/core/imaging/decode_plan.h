#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "core/base/constants.h"

namespace reelnest::imaging {

// At most this many bytes of 8-bit pixels for one picture: a larger one is decoded reduced.
inline constexpr std::size_t MAX_DECODED_BYTES = 100 * 1024 * 1024;
// Pictures up to this many decoded bytes (TMDB's are well under it) are decoded whole, as they
// always were; a larger one is reduced to the size it is drawn at.
inline constexpr std::size_t REDUCE_PAST_BYTES = 16 * 1024 * 1024;
// How long one picture may take to decode; past it the picture counts as broken.
inline constexpr std::chrono::milliseconds DECODE_TIME_LIMIT{5000};
// A progressive JPEG needs a dozen scans; thousands of repeated ones only burn time.
inline constexpr int MAX_JPEG_SCANS = 100;

// What the caller does with a picture, so that the decoder makes no more of it than is drawn.
struct DecodeOptions {
  // The size it is drawn at: the decoder may reduce the picture (aspect kept) as long as both
  // sides stay at least this. A zero side asks nothing of that side; {0, 0} keeps its size.
  base::ImageSize at_least{0, 0};
  // A picture larger than this box comes back shrunk to fit it, aspect kept.
  std::optional<base::ImageSize> fit_within;
  std::chrono::milliseconds time_limit = DECODE_TIME_LIMIT;
  // Reduce to at_least whatever the picture's size, not only past REDUCE_PAST_BYTES: for a
  // picture drawn at half its size or less (a thumbnail, a portrait), whose reduced decode,
  // resized, looks as the whole one resized, for a fraction of the decoding and resizing.
  bool reduce_any_size = false;
};

// A picture as its file declares it, before any reduction: what the decoder read from its header
// (bands as decoded, before a layout is made RGB).
struct DeclaredPicture {
  int width = 0;
  int height = 0;
  int bands = 0;
  bool operator==(const DeclaredPicture&) const = default;
};

// The options of a picture drawn at `size` or larger, and of one shrunk to fit `box`.
DecodeOptions drawn_at_least(base::ImageSize size);
// The options of a picture drawn small: at `size` or larger, reduced by the decoder whatever its
// size. A whole decode of it made earlier serves it too.
DecodeOptions drawn_small(base::ImageSize size);
DecodeOptions fitted_within(base::ImageSize box);

// One decode's bounds: its reduction and its deadline, counted from when the plan is made.
class DecodePlan {
 public:
  explicit DecodePlan(const DecodeOptions& options = {});

  // The whole factor (1: none) a picture of width x height with `bands` channels is reduced by:
  // past REDUCE_PAST_BYTES the largest that keeps the drawn size, then larger while the picture
  // would hold more than MAX_DECODED_BYTES.
  // The decoder asks it once, with the picture's declared size, which the plan keeps.
  int reduction(int width, int height, int bands) const;
  // The size the decoder declared; zero before it asked for its reduction.
  const DeclaredPicture& declared() const { return declared_; }
  // Whether a picture declared as `picture` comes whole under these options: not reduced, not
  // shrunk to fit.
  bool keeps_whole(const DeclaredPicture& picture) const;
  bool expired() const;
  // Throws ImageDecodeError when the deadline has passed.
  void check_time() const;
  // The error a decode past its deadline ends with.
  [[noreturn]] void time_out() const;

 private:
  DecodeOptions options_;
  std::chrono::steady_clock::time_point deadline_;
  // Set by reduction(), which a decoder calls once on the thread that decodes.
  mutable DeclaredPicture declared_;
};

// ceil(side / factor): a side reduced by `factor`, its last partial block counted whole.
int reduced_side(int side, int factor);

}  // namespace reelnest::imaging
