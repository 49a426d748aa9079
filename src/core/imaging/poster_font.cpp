#include "core/imaging/poster_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/base/utf8_path.h"
#include "core/imaging/persian_text.h"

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

constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

struct Glyph {
  FT_Face face;
  FT_UInt index;
};

}  // namespace

struct PosterFont::Faces {
  UniqueLibrary library;
  std::vector<std::shared_ptr<const std::string>> bytes;  // FreeType reads the faces from them
  std::vector<UniqueFace> faces;
  int ascender = 0;

  Glyph glyph_of(char32_t c) const {
    for (const auto& face : faces) {
      if (const FT_UInt index = FT_Get_Char_Index(face.get(), c); index != 0) {
        return {face.get(), index};
      }
    }
    return {faces.front().get(), 0};
  }

  FT_GlyphSlot load(Glyph glyph) const {
    if (FT_Load_Glyph(glyph.face, glyph.index, LOAD_FLAGS) != 0) {
      throw std::runtime_error("cannot load a glyph of the poster font");
    }
    return glyph.face->glyph;
  }
};

PosterFont::PosterFont(const PosterAssets& assets, int pixel_size) : pixel_size_(pixel_size) {
  if (assets.fonts.empty()) {
    return;
  }
  auto faces = std::make_unique<Faces>();
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    throw std::runtime_error("cannot start the font engine");
  }
  faces->library.reset(library);
  for (const FontFile& file : assets.fonts) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(faces->library.get(),
                           reinterpret_cast<const FT_Byte*>(file.bytes->data()),
                           static_cast<FT_Long>(file.bytes->size()), 0, &face) != 0) {
      throw std::runtime_error("cannot open resource: " + base::utf8_of(file.path));
    }
    faces->faces.emplace_back(face);
    faces->bytes.push_back(file.bytes);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
      throw std::runtime_error("cannot size font: " + base::utf8_of(file.path));
    }
  }
  const FT_Face primary = faces->faces.front().get();
  faces->ascender = static_cast<int>((primary->size->metrics.ascender + 32) >> 6);
  faces_ = std::move(faces);
}

PosterFont::PosterFont(PosterFont&&) noexcept = default;
PosterFont& PosterFont::operator=(PosterFont&&) noexcept = default;
PosterFont::~PosterFont() = default;

double PosterFont::measure(std::string_view text) const {
  if (!faces_) {
    return 0.0;
  }
  FT_Pos advance = 0;
  for (const char32_t c : code_points_of(text)) {
    advance += faces_->load(faces_->glyph_of(c))->advance.x;
  }
  return static_cast<double>(advance) / 64.0;
}

TextCoverage PosterFont::render(std::string_view text) const {
  TextCoverage coverage;
  if (!faces_) {
    return coverage;
  }
  struct Placed {
    Raster bitmap;
    int x;
    int y;
  };
  std::vector<Placed> placed;
  FT_Pos pen = 0;
  for (const char32_t c : code_points_of(text)) {
    FT_GlyphSlot slot = faces_->load(faces_->glyph_of(c));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
      throw std::runtime_error("cannot render a glyph of the poster font");
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width > 0 && bitmap.rows > 0) {
      Raster copy(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), 1);
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* source =
            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + bitmap.width, copy.at(0, static_cast<int>(row)));
      }
      placed.push_back({std::move(copy), static_cast<int>((pen + 32) >> 6) + slot->bitmap_left,
                        faces_->ascender - slot->bitmap_top});
    }
    pen += slot->advance.x;
  }
  if (placed.empty()) {
    return coverage;
  }
  int left = placed.front().x;
  int top = placed.front().y;
  int right = left;
  int bottom = top;
  for (const Placed& p : placed) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x + p.bitmap.width);
    bottom = std::max(bottom, p.y + p.bitmap.height);
  }
  coverage.mask = Raster(right - left, bottom - top, 1, 0);
  coverage.left = left;
  coverage.top = top;
  for (const Placed& p : placed) {
    for (int y = 0; y < p.bitmap.height; ++y) {
      const std::uint8_t* source = p.bitmap.at(0, y);
      std::uint8_t* target = coverage.mask.at(p.x - left, p.y - top + y);
      for (int x = 0; x < p.bitmap.width; ++x) {
        target[x] = std::max(target[x], source[x]);
      }
    }
  }
  return coverage;
}

}  // namespace reelnest::imaging
