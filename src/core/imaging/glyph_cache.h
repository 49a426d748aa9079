#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/imaging/font_file.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

// A glyph as the font engine draws it, unhinted, at one pixel size: its advance in 1/64 pixel
// and, once rendered, its coverage bitmap, whose top-left corner lies `left` pixels right of the
// rounded pen position and `top` pixels above the baseline.
struct CachedGlyph {
  std::int64_t advance = 0;
  bool rendered = false;
  int left = 0;
  int top = 0;
  Raster bitmap;  // 0 x 0 when the glyph covers nothing
};

// The glyphs of one list of font files: a character comes from the first face that has it, or
// is the first face's missing-glyph box. A glyph is loaded from the faces once per pixel size
// and then served from memory to every thread; the faces are opened on the first glyph asked
// that is not in memory, and used under a lock, since a face serves one thread at a time.
class FontGlyphs {
 public:
  FontGlyphs(std::span<const FontFile> fonts, std::size_t max_bytes);
  ~FontGlyphs();
  FontGlyphs(const FontGlyphs&) = delete;
  FontGlyphs& operator=(const FontGlyphs&) = delete;

  bool serves(std::span<const FontFile> fonts) const;

  // The advances of the characters summed, in 1/64 pixel.
  std::int64_t advance_of(int pixel_size, std::u32string_view text);

  struct Run {
    int ascender = 0;  // rounded, in pixels above the baseline
    std::vector<std::shared_ptr<const CachedGlyph>> glyphs;  // rendered, one per character
  };
  Run rendered_run(int pixel_size, std::u32string_view text);

  // Bytes the glyphs in memory take; kept under the limit by forgetting them all when a new
  // glyph would pass it.
  std::size_t bytes() const;
  // How often the font engine was started and the faces opened.
  int engine_starts() const;

 private:
  struct Engine;
  using Key = std::uint64_t;
  static Key key_of(int pixel_size, char32_t c);

  Engine& sized_engine(int pixel_size);
  std::shared_ptr<const CachedGlyph> find(Key key) const;
  std::shared_ptr<const CachedGlyph> load(int pixel_size, char32_t c, bool render);
  void remember(Key key, const std::shared_ptr<const CachedGlyph>& glyph);
  int ascender_at(int pixel_size);

  std::vector<FontFile> files_;
  const std::size_t max_bytes_;

  mutable std::shared_mutex memory_mutex_;  // guards what follows, up to the engine
  std::unordered_map<Key, std::shared_ptr<const CachedGlyph>> glyphs_;
  std::unordered_map<int, int> ascenders_;
  std::size_t bytes_ = 0;

  std::mutex engine_mutex_;  // the font engine and its faces, used by one thread at a time
  std::unique_ptr<Engine> engine_;
  std::atomic<int> engine_starts_ = 0;
};

// The glyphs of every font list the drawings of one run use, shared by them all (copies of the
// poster assets share one cache), so that each glyph is loaded once per run.
class GlyphCache {
 public:
  static constexpr std::size_t DEFAULT_MAX_BYTES = std::size_t{32} << 20;

  explicit GlyphCache(std::size_t max_bytes_per_font_list = DEFAULT_MAX_BYTES)
      : max_bytes_(max_bytes_per_font_list) {}

  std::shared_ptr<FontGlyphs> glyphs_of(std::span<const FontFile> fonts);

 private:
  static constexpr std::size_t MAX_FONT_LISTS = 4;

  const std::size_t max_bytes_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<FontGlyphs>> lists_;
};

}  // namespace reelnest::imaging
