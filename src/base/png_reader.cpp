/*
 * Decodes PNG data held in memory through libpng, into a whole bitmap or row by row into a sink.
 * Both ways read the header first, check the stated size, and only then make buffers and read
 * pixels with the same libpng structure. The entry points own the structures and buffers, while
 * the helpers they call catch libpng's jumps and return false, so cleanup happens in one place.
 */
#include "base/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace ludora::png_detail {
namespace {

struct MemoryInput {
  const uint8_t* bytes;
  size_t size;
  size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  // `at` never passes `size`, so the subtraction cannot wrap, whereas at + count might. png_error
  // does not return, so the copy is not reached when too few bytes remain.
  if (count > in->size - in->at) png_error(png, "truncated");
  std::memcpy(out, in->bytes + in->at, count);
  in->at += count;
}

// libpng reports errors by longjmp: keep the jump away from C++ objects by
// leaving every allocation to the caller and storing only plain values here.
void IgnoreWarning(png_structp, png_const_charp) {}
// libpng requires that an error handler does not return. The value 1 makes the setjmp in Run or
// RunRows yield nonzero, which ends that call with false.
void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
};

// Brings every colour type to 8-bit BGRA: palettes and greys widen to RGB, and transparency
// entries become alpha.
void AskForBgra(png_structp png, png_infop info) {
  const int type = png_get_color_type(png, info);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Adds opaque alpha only to pixels that have none by now; real alpha is kept.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  // Refreshes `info` to the converted layout, which the row-size check in Run depends on.
  png_read_update_info(png, info);
}

// Reads the header into `header`; then, when `rows` is set, the pixels.
bool Run(png_structp png, png_infop info, Header& header, int32_t max_side, png_bytepp rows) {
  // Set anew in each call, because jumping into a function that has already returned is undefined.
  if (setjmp(png_jmpbuf(png))) return false;
  if (rows == nullptr) {
    // Must come before the header is read, so that libpng itself refuses a larger side.
    png_set_user_limits(png, static_cast<png_uint_32>(max_side), static_cast<png_uint_32>(max_side));
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    AskForBgra(png, info);
    // The callers size their rows as width * 4, so any other length must fail here: a width of 10
    // has to give 40 bytes.
    return png_get_rowbytes(png, info) == static_cast<size_t>(header.width) * 4;
  }
  png_read_image(png, rows);
  return true;
}

// Reads the rows of an image that is not interlaced one at a time into
// `row`, each handed to `sink` before the next is read.
bool RunRows(png_structp png, png_uint_32 height, png_bytep row, ImageRowSink* sink) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, row, nullptr);
    sink->Row(static_cast<int32_t>(y), row);
  }
  return true;
}

}  // namespace

// The size test comes first because the comparison reads eight bytes.
bool LooksLikePng(const uint8_t* bytes, size_t size) { return size >= 8 && png_sig_cmp(bytes, 0, 8) == 0; }

std::optional<TBitmap32> DecodePng(const uint8_t* bytes, size_t size, int32_t max_side, int64_t max_pixels) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
  if (png == nullptr) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  MemoryInput input{bytes, size, 0};
  std::optional<TBitmap32> image;
  Header header;
  if (info != nullptr) {
    png_set_read_fn(png, &input, ReadFromMemory);
    if (Run(png, info, header, max_side, nullptr) && header.width > 0 && header.height > 0 &&
        static_cast<int64_t>(header.width) * header.height <= max_pixels) {
      image.emplace();
      image->Resize(static_cast<int32_t>(header.width), static_cast<int32_t>(header.height));
      std::vector<png_bytep> rows(header.height);
      // The pointers lead into the bitmap itself, so libpng writes the pixels in place, without a
      // second copy.
      for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = image->Pixel(0, static_cast<int32_t>(y));
      // A failure halfway leaves a partly filled bitmap, which is dropped rather than returned.
      if (!Run(png, info, header, max_side, rows.data())) image.reset();
    }
  }
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  return image;
}

bool DecodePngRows(const uint8_t* bytes, size_t size, int32_t max_side, int64_t max_pixels, ImageRowSink& sink) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  MemoryInput input{bytes, size, 0};
  Header header;
  bool interlaced = false, ok = false;
  if (info != nullptr) {
    png_set_read_fn(png, &input, ReadFromMemory);
    ok = Run(png, info, header, max_side, nullptr) && header.width > 0 && header.height > 0 &&
         static_cast<int64_t>(header.width) * header.height <= max_pixels;
    // Rows of an interlaced picture are complete only after the last pass, so they cannot be
    // handed over as they are read.
    interlaced = ok && png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  }
  if (ok && !interlaced) {
    ok = sink.Start(static_cast<int32_t>(header.width), static_cast<int32_t>(header.height));
    // When the sink refuses the size, no row buffer is made and no pixel is read.
    std::vector<png_byte> row(ok ? static_cast<size_t>(header.width) * 4 : 0);
    ok = ok && RunRows(png, header.height, row.data(), &sink);
  }
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  if (!interlaced) return ok;
  // The first structure has already consumed the header and is gone, so the interlaced picture is
  // decoded again from its first byte. The sink's Start has not been called yet; TakeWhole does
  // that.
  std::optional<TBitmap32> image = DecodePng(bytes, size, max_side, max_pixels);
  return image && sink.TakeWhole(*image);
}

}  // namespace ludora::png_detail
