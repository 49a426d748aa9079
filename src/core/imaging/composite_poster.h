#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"
#include "core/imaging/composite_layout.h"
#include "core/imaging/picture_decodes.h"
#include "core/imaging/poster_studio.h"
#include "core/imaging/raster.h"
#include "core/store/json_text.h"

namespace reelnest::imaging {

inline constexpr int COMPOSITE_WIDTH = 2000;
inline constexpr int COMPOSITE_HEIGHT = 1500;
// The info panel inside its frame, and the branding's logo, on the canvas.
inline constexpr Box INFO_PANEL_INSIDE{28, 68, 1282, 1007};
inline constexpr Box COMPOSITE_LOGO{60, 60, 159, 159};

// One fetched image of the info poster: its encoded body, or why it could not be fetched.
struct FetchedImage {
  std::string body;
  std::string error;  // empty when the fetch answered
  // The body already decoded (as_rgb_or_rgba), when the caller has it: not decoded again.
  std::shared_ptr<const Raster> decoded;
};

// The images the info poster draws besides its two posters, fetched beforehand: up to five
// further posters, and the portraits of the first four cast members that have one.
struct CompositeImages {
  struct Portrait {
    std::string name;
    FetchedImage image;
  };
  std::vector<FetchedImage> thumbnails;
  std::vector<Portrait> cast;
  // The title's pictures, when it has them: a body decoded for another of its drawings (a
  // season's poster) is not decoded again. Null: each body is decoded here.
  PictureDecodes* decodes = nullptr;
};

// How many of the further pictures an info poster was given it could not draw: not fetched, a
// body of 1024 bytes or less, or one that does not decode. Each is logged where it is met.
struct MissingPictures {
  int thumbnails = 0;
  int portraits = 0;
  friend bool operator==(const MissingPictures&, const MissingPictures&) = default;
};

// Renders the 2024 x 1524 info poster (the main poster blown up and darkened behind, the
// second poster on the right, the facts and summary in a framed panel on the left, the
// branding, up to five further posters and four actor portraits along the bottom) and saves it
// as JPEG at `output_path`. `poster1_img` is the branded main poster before its frame. The
// pictures of `images` it could not draw are counted in `missing`, when given. Throws on
// failure, leaving no file behind.
Raster create_composite_poster(const base::Context& ctx, PosterStudio& studio,
                               const Raster& poster1_img, const Raster& poster2_img,
                               const store::Json& info_dict, std::string_view summary,
                               const std::filesystem::path& output_path,
                               const CompositeImages& images = {},
                               MissingPictures* missing = nullptr);

// The same info poster, drawn in memory only: nothing is saved. Throws on failure.
Raster render_composite_poster(const base::Context& ctx, PosterStudio& studio,
                               const Raster& poster1_img, const Raster& poster2_img,
                               const store::Json& info_dict, std::string_view summary,
                               const CompositeImages& images = {},
                               MissingPictures* missing = nullptr);

// Every text of the info poster where it is drawn (canvas pixels, before the final frame).
struct CompositeText {
  std::vector<PlacedText> branding;  // the watermark text and the brand line
  Box branding_box;                  // the logo and those lines with their outline
  std::vector<PlacedText> panel;     // the title, the facts and the summary
  NameRow cast_row;
  std::vector<PlacedText> names;  // under the portraits
};

CompositeText layout_composite_text(FontSizes& fonts, const PosterAssets& assets,
                                    const store::Json& info_dict, std::string_view summary,
                                    const std::vector<std::string>& cast_names, bool thumbnail_row);

}  // namespace reelnest::imaging
