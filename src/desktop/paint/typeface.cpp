/*
 * Turns text into placed glyphs with HarfBuzz, and glyphs into pixels with FreeType. Both open the
 * same file, so a glyph's index from Shape means the same glyph to Outline. Shape measures in font
 * sizes; Paint and Reach take an Imprint in pixels and both start from Outline, so they agree on
 * the shape. The HarfBuzz buffer, the stroker and the face's glyph slot are reused from call to
 * call, so Shape, Paint and Reach must not overlap on one Typeface.
 */
#include "desktop/paint/typeface.h"

#include <span>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>

#include "desktop/paint/blend.h"
#include "engine/core/error.h"

namespace craterwind::desktop {
namespace {

// The release function is part of the type, so the pointer carries no deleter of its own, and null
// is never released.
template <class Pointer, auto release>
using Owned = std::unique_ptr<std::remove_pointer_t<Pointer>,
                              std::integral_constant<decltype(release), release>>;

// FreeType counts in 64ths of a pixel.
FT_Pos Sixtyfourths(float pixels) { return RoundToInt(pixels * 64); }

// What PaintSpans gets through FreeType's untyped `user` pointer.
struct Ink {
  Bitmap& bitmap;
  Color color;
};

// FreeType's y points up, so the bitmap lies below its origin.
void PaintSpans(int y, int count, const FT_Span* spans, void* user) {
  const Ink& ink = *static_cast<Ink*>(user);
  // FreeType's row -1 is the bitmap's row 0. Nothing is checked here: Paint's clip box keeps the
  // spans inside the bitmap.
  Pixel* row = ink.bitmap.Row(-y - 1);
  for (const FT_Span& span : std::span(spans, static_cast<std::size_t>(count))) {
    Color color = ink.color;
    // Coverage runs from 0 to 255: an alpha of 200 half covered, at 128, becomes 100.
    color.a = static_cast<std::uint8_t>(color.a * span.coverage / 255);
    FillRow(row + span.x, span.len, color);
  }
}

}  // namespace

// Members are destroyed from last to first, so the stroker and the face go before the library that
// they belong to.
struct Typeface::Handles {
  Owned<FT_Library, &FT_Done_FreeType> library;
  Owned<FT_Face, &FT_Done_Face> face;
  Owned<FT_Stroker, &FT_Stroker_Done> stroker;
  Owned<hb_font_t*, &hb_font_destroy> font;
  Owned<hb_buffer_t*, &hb_buffer_destroy> buffer{hb_buffer_create()};
};

Typeface::Typeface(const std::string& path) : handles(std::make_unique<Handles>()) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) Fail("FreeType does not start");
  // Each handle gets its owner as soon as it exists, so that a later Fail frees it.
  handles->library.reset(library);
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) Fail("cannot read the font {}", path);
  handles->face.reset(face);
  FT_Stroker stroker = nullptr;
  FT_Stroker_New(library, &stroker);
  handles->stroker.reset(stroker);

  const Owned<hb_blob_t*, &hb_blob_destroy> blob(hb_blob_create_from_file(path.c_str()));
  const Owned<hb_face_t*, &hb_face_destroy> tables(hb_face_create(blob.get(), 0));
  // The font holds its own references to the face and the file's data, so the two locals may go.
  // No scale is set, which leaves positions in the font's design units, as Shape expects.
  handles->font.reset(hb_font_create(tables.get()));
}

Typeface::~Typeface() = default;

// Index 0 is the glyph for a missing character.
bool Typeface::Has(char32_t character) const {
  return FT_Get_Char_Index(handles->face.get(), character) != 0;
}

bool Typeface::Draws(char32_t character) const {
  if (Has(character)) return true;
  hb_codepoint_t letter = 0;
  hb_codepoint_t accent = 0;
  // The parts are tried in the same way: where ü is lacking too, u and the diaeresis will do. An
  // accent of 0 means that the character stands for a single other one.
  return hb_unicode_decompose(hb_unicode_funcs_get_default(), character, &letter, &accent) != 0 &&
         Draws(letter) && (accent == 0 || Draws(accent));
}

float Typeface::Shape(std::string_view text, float pen, std::vector<Glyph>& glyphs) {
  // A caret must be able to stand between any two letters.
  constexpr hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0U};
  hb_buffer_t* buffer = handles->buffer.get();
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
  // Clearing the buffer dropped these properties. The guess fills in just what is unset, so the
  // language comes first.
  hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(handles->font.get(), buffer, &noLigatures, 1);

  unsigned count = 0;
  const hb_glyph_info_t* shaped = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, nullptr);
  // An advance of 500 units in a font of 1000 to the em is 0.5 sizes.
  const auto inSizes = [this](int units) {
    return static_cast<float>(units) / handles->face->units_per_EM;
  };
  for (unsigned index = 0; index < count; ++index) {
    const hb_glyph_position_t& place = places[index];
    // After shaping, `codepoint` holds the glyph's index. Offsets move this glyph but not the pen.
    // The glyph points back at this typeface, which must outlive it.
    glyphs.push_back(
        {this, shaped[index].codepoint, {pen + inSizes(place.x_offset), -inSizes(place.y_offset)}});
    pen += inSizes(place.x_advance);
  }
  return pen;
}

// Lines points into the glyph, so it is valid only as long as the Contour. The cast holds because
// Outline lets no other format through.
struct Typeface::Contour {
  Owned<FT_Glyph, &FT_Done_Glyph> glyph;
  FT_Outline* Lines() const {
    return glyph == nullptr ? nullptr : &reinterpret_cast<FT_OutlineGlyph>(glyph.get())->outline;
  }
};

Typeface::Contour Typeface::Outline(const Imprint& imprint) {
  FT_Face face = handles->face.get();
  FT_Glyph glyph = nullptr;
  // Loaded in design units, without hinting, so that any fractional size can be scaled to below.
  if (FT_Load_Glyph(face, imprint.index, FT_LOAD_NO_SCALE) != 0) return {};
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};
  // A 16.16 factor from units to 64ths: at 32 pixels and 1000 units it is 2048 / 1000 = 2.048,
  // which takes 500 units to 1024, or 16 pixels. The shift comes after the scaling, or it would be
  // scaled as well.
  const FT_Fixed scale = FT_DivFix(Sixtyfourths(imprint.size), face->units_per_EM);
  const FT_Matrix toPixels{scale, 0, 0, scale};
  FT_Outline_Transform(&face->glyph->outline, &toPixels);
  FT_Outline_Translate(&face->glyph->outline, Sixtyfourths(imprint.at.x),
                       -Sixtyfourths(imprint.at.y));
  // A copy, since the next load overwrites the face's slot.
  if (FT_Get_Glyph(face->glyph, &glyph) != 0) return {};
  if (imprint.swell > 0) {
    FT_Stroker_Set(handles->stroker.get(), Sixtyfourths(imprint.swell), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    // Takes the outer border and frees the glyph that it replaces, so there is still one to own.
    FT_Glyph_StrokeBorder(&glyph, handles->stroker.get(), /*inside=*/0, /*destroy=*/1);
  }
  return {Owned<FT_Glyph, &FT_Done_Glyph>(glyph)};
}

void Typeface::Paint(Bitmap& bitmap, const Imprint& imprint) {
  const Contour shape = Outline(imprint);
  if (shape.Lines() == nullptr) return;
  Ink ink{bitmap, imprint.color};
  FT_Raster_Params how{};
  how.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  how.gray_spans = PaintSpans;
  how.user = &ink;
  // From -Height up to 0 in FreeType's rows, which PaintSpans turns into rows Height - 1 to 0.
  how.clip_box = {0, -bitmap.Height(), bitmap.Width(), 0};
  FT_Outline_Render(handles->library.get(), shape.Lines(), &how);
}

Area Typeface::Reach(const Imprint& imprint) {
  const Contour shape = Outline(imprint);
  // A space has an outline without points.
  if (shape.Lines() == nullptr || shape.Lines()->n_points == 0) return {};
  FT_BBox box;
  FT_Outline_Get_CBox(shape.Lines(), &box);
  // In whole pixels, y down; the rasteriser covers no pixel outside the control box.
  const auto down = [](FT_Pos sixtyfourths) { return static_cast<int>(sixtyfourths >> 6); };
  const auto up = [](FT_Pos sixtyfourths) { return static_cast<int>((sixtyfourths + 63) >> 6); };
  // Flipping y swaps top and bottom. A yMax of 130 rounds up to 3 and gives top -3; a yMin of -10
  // rounds down to -1 and gives bottom 1.
  return {down(box.xMin), -up(box.yMax), up(box.xMax), -down(box.yMin)};
}

}  // namespace craterwind::desktop
