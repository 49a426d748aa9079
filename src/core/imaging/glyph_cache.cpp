/*
 * Serves glyph advances and coverage bitmaps from memory, and goes to FreeType only for what is
 * missing. Both queries first try a pass under the shared memory lock; on any miss they take the
 * engine lock and work through the text again, loading and remembering glyphs as needed. The locks
 * are ordered engine first, then memory, so the engine lock must not be requested while the memory
 * lock is held. Glyphs are handed out as shared pointers, which lets the memory be emptied while
 * drawings still use them.
 */
#include "core/imaging/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/base/utf8_path.h"

namespace reelnest::imaging {
namespace {

struct LibraryDeleter {
  void operator()(FT_Library library) const noexcept { FT_Done_FreeType(library); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const noexcept { FT_Done_Face(face); }
};
using UniqueLibrary = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using UniqueFace = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// Embedded bitmaps are skipped so that glyphs come from the outlines, and hinting is off so that
// it does not alter shapes or advances.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// What a remembered glyph costs besides its bitmap: the entry, its map node and its count.
constexpr std::size_t GLYPH_OVERHEAD = sizeof(CachedGlyph) + 64;

// The bitmap has one byte per pixel, so a 10 x 12 glyph costs 120 bytes over the overhead, and one
// loaded for its advance alone costs just the overhead.
std::size_t cost_of(const CachedGlyph& glyph) {
  return GLYPH_OVERHEAD + static_cast<std::size_t>(glyph.bitmap.width) *
                              static_cast<std::size_t>(glyph.bitmap.height);
}

}  // namespace

struct FontGlyphs::Engine {
  UniqueLibrary library;  // declared first: the faces are closed before it
  std::vector<UniqueFace> faces;
  std::optional<int> size;  // the pixel size every face is set to

  explicit Engine(std::span<const FontFile> files) {
    FT_Library started = nullptr;
    if (FT_Init_FreeType(&started) != 0) {
      throw std::runtime_error("cannot start the font engine");
    }
    // Owned before any face is opened, so a font that fails to open still releases the library
    // when the constructor throws.
    library.reset(started);
    for (const FontFile& file : files) {
      FT_Face face = nullptr;
      // FreeType reads from this buffer without copying it, so the bytes must outlive the face;
      // `files_` is declared before `engine_` and is therefore destroyed after it.
      if (FT_New_Memory_Face(library.get(), reinterpret_cast<const FT_Byte*>(file.bytes->data()),
                             static_cast<FT_Long>(file.bytes->size()), 0, &face) != 0) {
        throw std::runtime_error("cannot open resource: " + base::utf8_of(file.path));
      }
      faces.emplace_back(face);
    }
  }

  void set_size(int pixel_size, std::span<const FontFile> files) {
    if (size == pixel_size) {
      return;
    }
    // Forgotten first: if a face fails partway, the faces have mixed sizes, and the next call must
    // set them all again.
    size.reset();
    for (std::size_t i = 0; i < faces.size(); ++i) {
      if (FT_Set_Pixel_Sizes(faces[i].get(), 0, static_cast<FT_UInt>(pixel_size)) != 0) {
        throw std::runtime_error("cannot size font: " + base::utf8_of(files[i].path));
      }
    }
    size = pixel_size;
  }

  // The first face that has the character, or the first face's missing-glyph box.
  FT_GlyphSlot load(char32_t c) const {
    // Needs at least one face. Index 0 is the missing-glyph box, used when the search below finds
    // nothing.
    FT_Face chosen = faces.front().get();
    FT_UInt index = 0;
    for (const auto& face : faces) {
      if (const FT_UInt found = FT_Get_Char_Index(face.get(), c); found != 0) {
        chosen = face.get();
        index = found;
        break;
      }
    }
    if (FT_Load_Glyph(chosen, index, LOAD_FLAGS) != 0) {
      throw std::runtime_error("cannot load a glyph of the poster font");
    }
    // The slot belongs to the face and is overwritten by its next load, so the caller copies what
    // it needs while still holding the engine lock.
    return chosen->glyph;
  }
};

FontGlyphs::FontGlyphs(std::span<const FontFile> fonts, std::size_t max_bytes)
    : files_(fonts.begin(), fonts.end()), max_bytes_(max_bytes) {}

// Defined here, where Engine is a complete type, as its unique_ptr requires.
FontGlyphs::~FontGlyphs() = default;

// Compares the buffers' identity and order, not their contents: the same file read again into
// another buffer counts as a different font list.
bool FontGlyphs::serves(std::span<const FontFile> fonts) const {
  return std::equal(fonts.begin(), fonts.end(), files_.begin(), files_.end(),
                    [](const FontFile& a, const FontFile& b) { return a.bytes == b.bytes; });
}

// The size fills the upper 32 bits and the character the lower: size 24 with 'A' gives
// 0x1800000041.
FontGlyphs::Key FontGlyphs::key_of(int pixel_size, char32_t c) {
  return (Key{static_cast<std::uint32_t>(pixel_size)} << 32) | Key{c};
}

std::int64_t FontGlyphs::advance_of(int pixel_size, std::u32string_view text) {
  {
    const std::shared_lock lock(memory_mutex_);
    std::int64_t advance = 0;
    std::size_t known = 0;
    for (const char32_t c : text) {
      const auto found = glyphs_.find(key_of(pixel_size, c));
      if (found == glyphs_.end()) {
        break;
      }
      advance += found->second->advance;
      ++known;
    }
    if (known == text.size()) {
      return advance;
    }
  }
  // The sum starts over from zero, since the first pass may have stopped midway.
  const std::lock_guard engine(engine_mutex_);
  std::int64_t advance = 0;
  for (const char32_t c : text) {
    const Key key = key_of(pixel_size, c);
    // Looked up again because another thread may have loaded it while this one waited for the
    // engine lock.
    std::shared_ptr<const CachedGlyph> glyph = find(key);
    if (!glyph) {
      glyph = load(pixel_size, c, false);
      remember(key, glyph);
    }
    advance += glyph->advance;
  }
  return advance;
}

FontGlyphs::Run FontGlyphs::rendered_run(int pixel_size, std::u32string_view text) {
  Run run;
  run.glyphs.reserve(text.size());
  {
    const std::shared_lock lock(memory_mutex_);
    // Without a remembered ascender the run cannot be completed from memory, even if its glyphs
    // are all there.
    if (const auto ascender = ascenders_.find(pixel_size); ascender != ascenders_.end()) {
      run.ascender = ascender->second;
      for (const char32_t c : text) {
        const auto found = glyphs_.find(key_of(pixel_size, c));
        if (found == glyphs_.end() || !found->second->rendered) {
          break;
        }
        run.glyphs.push_back(found->second);
      }
      if (run.glyphs.size() == text.size()) {
        return run;
      }
    }
  }
  run.glyphs.clear();
  const std::lock_guard engine(engine_mutex_);
  run.ascender = ascender_at(pixel_size);
  for (const char32_t c : text) {
    const Key key = key_of(pixel_size, c);
    std::shared_ptr<const CachedGlyph> glyph = find(key);
    // An entry left by advance_of has no bitmap, so it is loaded again and replaced by the
    // rendered one.
    if (!glyph || !glyph->rendered) {
      glyph = load(pixel_size, c, true);
      remember(key, glyph);
    }
    run.glyphs.push_back(std::move(glyph));
  }
  return run;
}

std::size_t FontGlyphs::bytes() const {
  const std::shared_lock lock(memory_mutex_);
  return bytes_;
}

int FontGlyphs::engine_starts() const {
  return engine_starts_.load();
}

std::shared_ptr<const CachedGlyph> FontGlyphs::find(Key key) const {
  const std::shared_lock lock(memory_mutex_);
  const auto found = glyphs_.find(key);
  return found == glyphs_.end() ? nullptr : found->second;
}

// Called with the engine's lock held. The faces are opened on the first call.
FontGlyphs::Engine& FontGlyphs::sized_engine(int pixel_size) {
  if (!engine_) {
    // If opening fails, `engine_` stays null and the next call tries again.
    engine_ = std::make_unique<Engine>(files_);
    ++engine_starts_;
  }
  engine_->set_size(pixel_size, files_);
  return *engine_;
}

// Called with the engine's lock held.
std::shared_ptr<const CachedGlyph> FontGlyphs::load(int pixel_size, char32_t c, bool render) {
  const FT_GlyphSlot slot = sized_engine(pixel_size).load(c);
  auto glyph = std::make_shared<CachedGlyph>();
  glyph->advance = slot->advance.x;
  if (!render) {
    return glyph;
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
    throw std::runtime_error("cannot render a glyph of the poster font");
  }
  const FT_Bitmap& bitmap = slot->bitmap;
  // A space has no pixels: its bitmap stays 0 x 0, yet it is still marked rendered below, so it is
  // not loaded again.
  if (bitmap.width > 0 && bitmap.rows > 0) {
    glyph->bitmap = Raster(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), 1);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      // Rows are copied one at a time because `pitch`, the distance between rows, can be larger
      // than the width.
      const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      std::copy(source, source + bitmap.width, glyph->bitmap.at(0, static_cast<int>(row)));
    }
  }
  glyph->left = slot->bitmap_left;
  glyph->top = slot->bitmap_top;
  glyph->rendered = true;
  return glyph;
}

void FontGlyphs::remember(Key key, const std::shared_ptr<const CachedGlyph>& glyph) {
  const std::size_t cost = cost_of(*glyph);
  // A glyph too big for the whole limit is not kept; the caller still draws with its own pointer.
  if (cost > max_bytes_) {
    return;
  }
  const std::unique_lock lock(memory_mutex_);
  if (const auto old = glyphs_.find(key); old != glyphs_.end()) {
    // Takes the replaced entry's cost off, keeping `bytes_` equal to the sum over the map.
    bytes_ -= cost_of(*old->second);
    glyphs_.erase(old);
  }
  // Glyphs in use by a drawing stay alive with it.
  if (bytes_ + cost > max_bytes_) {
    glyphs_.clear();
    bytes_ = 0;
  }
  glyphs_.emplace(key, glyph);
  bytes_ += cost;
}

// Called with the engine's lock held.
int FontGlyphs::ascender_at(int pixel_size) {
  {
    const std::shared_lock lock(memory_mutex_);
    if (const auto found = ascenders_.find(pixel_size); found != ascenders_.end()) {
      return found->second;
    }
  }
  const FT_Face primary = sized_engine(pixel_size).faces.front().get();
  // Rounds 1/64 pixels to the nearest whole pixel: 1000 becomes 1032 >> 6 = 16. The first face
  // sets the ascender even for characters taken from other faces, so a run shares one baseline.
  const int ascender = static_cast<int>((primary->size->metrics.ascender + 32) >> 6);
  const std::unique_lock lock(memory_mutex_);
  ascenders_.emplace(pixel_size, ascender);
  return ascender;
}

std::shared_ptr<FontGlyphs> GlyphCache::glyphs_of(std::span<const FontFile> fonts) {
  // Held over both search and insertion, so two threads asking for the same fonts get the same
  // object.
  const std::lock_guard lock(mutex_);
  for (const auto& list : lists_) {
    if (list->serves(fonts)) {
      return list;
    }
  }
  if (lists_.size() >= MAX_FONT_LISTS) {
    // Drops the list added earliest, however recently it was used; drawings that hold it keep it
    // alive.
    lists_.erase(lists_.begin());
  }
  return lists_.emplace_back(std::make_shared<FontGlyphs>(fonts, max_bytes_));
}

}  // namespace reelnest::imaging
