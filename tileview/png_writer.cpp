// SPDX-License-Identifier: MIT
#include "png_writer.hpp"

#include <png.h>

#include "sheet.hpp"
#include "tileview_messages.hpp"

namespace neo::tileview {
namespace {

// libpng reports errors by a long jump back to the setjmp of the call in
// progress; the functions holding one keep no objects with destructors.
[[noreturn]] void on_error(png_structp png, png_const_charp text) {
  // begin registers the writer as the error pointer, so libpng's message is kept in error_ before
  // the jump lands in the caller's setjmp.
  static_cast<PngWriter*>(png_get_error_ptr(png))->set_error(text);
  png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop a write.
void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, std::size_t size) {
  auto* out = static_cast<std::FILE*>(png_get_io_ptr(png));
  // A short write becomes a libpng error, so it long-jumps to the helper in progress, which then
  // returns false.
  if (std::fwrite(data, 1, size, out) != size) png_error(png, msg::kNotWritten);
}

void on_flush(png_structp png) {
  auto* out = static_cast<std::FILE*>(png_get_io_ptr(png));
  if (std::fflush(out) != 0) png_error(png, msg::kNotWritten);
}

bool start(png_structp png, png_infop info, std::FILE* out, std::uint32_t width,
           std::uint32_t height) {
  // Each helper sets its own jump point, because libpng jumps to the jmpbuf last set; any error
  // raised below, including from on_write, returns false here.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, on_write, on_flush);
#ifdef PNG_SET_USER_LIMITS_SUPPORTED
  // The default limit of a million lines would refuse a tall sheet.
  png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
#endif
  // 8-bit palette type: each byte of a line passed to line() is one of the kPaletteSize entries
  // built below.
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[kPaletteSize];
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb c = palette_colour(i);
    palette[i] = {c.r, c.g, c.b};
  }
  png_set_PLTE(png, info, palette, kPaletteSize);
  // Filters rarely help an image of palette entries.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  return true;
}

bool write_line(png_structp png, const std::uint8_t* entries) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, entries);
  return true;
}

bool write_end(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

}  // namespace

// Also runs after a failed begin, where info_ can still be null although png_ was made.
PngWriter::~PngWriter() {
  auto png = static_cast<png_structp>(png_);
  auto info = static_cast<png_infop>(info_);
  if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
}

// The writer itself goes in as the error pointer, so on_error can find set_error.
bool PngWriter::begin(std::FILE* out, std::uint32_t width, std::uint32_t height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, on_error, on_warning);
  if (png == nullptr) {
    error_ = msg::kPngNoStart;
    return false;
  }
  // Stored before the info struct is tried, so the destructor frees it even if that second step
  // fails.
  png_ = png;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    error_ = msg::kPngNoStart;
    return false;
  }
  info_ = info;
  return start(png, info, out, width, height);
}

// line and finish use png_ unchecked, so they must only follow a begin that returned true.
bool PngWriter::line(const std::uint8_t* entries) {
  return write_line(static_cast<png_structp>(png_), entries);
}

bool PngWriter::finish() {
  return write_end(static_cast<png_structp>(png_), static_cast<png_infop>(info_));
}

}  // namespace neo::tileview
