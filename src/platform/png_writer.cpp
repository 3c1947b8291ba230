#include "platform/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/screen.h"

namespace tavro {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng reports errors by longjmp; everything it touches lives in this
// function so the jump leaves nothing half-built behind.
bool WritePngRows(std::FILE* file, int width, int height, const std::vector<uint8_t>& pixels,
                  const std::vector<uint32_t>& palette) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  int count = static_cast<int>(std::min<size_t>(palette.size(), 256));
  for (int i = 0; i < count; ++i)
    colours[i] = png_color{static_cast<png_byte>(palette[i] >> 16), static_cast<png_byte>(palette[i] >> 8),
                           static_cast<png_byte>(palette[i])};
  png_set_PLTE(png, info, colours, count);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(&pixels[static_cast<size_t>(y) * width]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                     const std::vector<uint32_t>& palette) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height || palette.empty())
    return false;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  bool ok = WritePngRows(file.get(), width, height, pixels, palette);
  return std::fclose(file.release()) == 0 && ok;
}

bool Screen::WritePng(const std::string& path) const {
  std::vector<uint32_t> palette(16);
  for (int i = 0; i < 16; ++i) palette[i] = PaletteRgb(i);
  return WriteIndexedPng(path, kWidth, height_, pages_[visual_], palette);
}

}  // namespace tavro
