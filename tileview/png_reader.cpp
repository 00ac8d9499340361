// SPDX-License-Identifier: MIT
#include "png_reader.hpp"

#include <png.h>

#include <cstring>

namespace neo::tileview {

std::optional<RgbImage> read_png_rgb(const std::string& path) {
  // libpng's simplified interface: no long jumps to look after.
  png_image image;
  // The simplified interface needs a zeroed png_image with its version set before begin_read looks
  // at it.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Set after the header is read: libpng then converts any PNG to 3 bytes a pixel, and
  // PNG_IMAGE_SIZE below sizes the buffer for this format.
  image.format = PNG_FORMAT_RGB;
  RgbImage out;
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  // Row stride 0 asks for tightly packed rows, which is what RgbImage::at assumes.
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

}  // namespace neo::tileview
