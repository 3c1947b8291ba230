/*
 * Encodes a picture of 8-bit colour indices as a palette PNG through libpng, into a file or a
 * string. Both entry points check the picture with Whole and then share WritePngRows, passing it a
 * small callable that tells libpng where its bytes go. Screen::WritePng takes the file route with
 * the page chosen by visual_ and 16 palette colours.
 */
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

// The width is widened before the multiplication, so the product is not computed in int. Surplus
// pixels are allowed and ignored.
bool Whole(int width, int height, const std::vector<uint8_t>& pixels, const std::vector<uint32_t>& palette) {
  return width > 0 && height > 0 && pixels.size() >= static_cast<size_t>(width) * height && !palette.empty();
}

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  // The pointer given to png_set_write_fn comes back here as the string to extend.
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// libpng reports errors by longjmp; everything it touches lives in this
// function so the jump leaves nothing half-built behind. set_io points the
// output at a file or a string.
template <class SetIo>
bool WritePngRows(SetIo set_io, int width, int height, const std::vector<uint8_t>& pixels,
                  const std::vector<uint32_t>& palette) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 on the first pass; a later libpng error returns to this point with another
  // value and lands in the clean-up.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  set_io(png);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  // A PNG palette holds 256 entries at most, so further colours are left out. Each is cut into
  // bytes: 0x102030 gives red 0x10, green 0x20 and blue 0x30.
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
  if (!Whole(width, height, pixels, palette)) return false;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  std::FILE* f = file.get();
  bool ok = WritePngRows([f](png_structp png) { png_init_io(png, f); }, width, height, pixels, palette);
  // release() keeps the file from being closed twice. fclose writes out the last buffered bytes
  // and may fail, so its result counts too, and it stands first so that it runs even when ok is
  // false.
  return std::fclose(file.release()) == 0 && ok;
}

std::string EncodeIndexedPng(int width, int height, const std::vector<uint8_t>& pixels,
                             const std::vector<uint32_t>& palette) {
  std::string out;
  if (!Whole(width, height, pixels, palette)) return out;
  auto to_string = [&out](png_structp png) { png_set_write_fn(png, &out, AppendToString, NoFlush); };
  // An error midway may leave the first part of a PNG in the string.
  if (!WritePngRows(to_string, width, height, pixels, palette)) out.clear();
  return out;
}

bool Screen::WritePng(const std::string& path) const {
  std::vector<uint32_t> palette(16);
  for (int i = 0; i < 16; ++i) palette[i] = PaletteRgb(i);
  return WriteIndexedPng(path, kWidth, height_, pages_[visual_], palette);
}

}  // namespace tavro
