#include "platform/common/png_writer.hpp"

#include <dlfcn.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>

namespace toly {

namespace {

#define TOLY_PNG_TEXT(x) #x
#define TOLY_PNG_NAME(major, minor, sonum) \
  "libpng" TOLY_PNG_TEXT(major) TOLY_PNG_TEXT(minor) ".so." TOLY_PNG_TEXT(sonum)

// libpng's writing functions, loaded the first time a picture is written rather than with the
// program: a window that never writes one does not pay for loading the library at its start.
struct Libpng {
  decltype(&png_create_write_struct) create_write_struct = nullptr;
  decltype(&png_create_info_struct) create_info_struct = nullptr;
  decltype(&png_set_longjmp_fn) set_longjmp_fn = nullptr;
  decltype(&png_destroy_write_struct) destroy_write_struct = nullptr;
  decltype(&png_init_io) init_io = nullptr;
  decltype(&png_set_IHDR) set_IHDR = nullptr;
  decltype(&png_write_info) write_info = nullptr;
  decltype(&png_write_row) write_row = nullptr;
  decltype(&png_write_end) write_end = nullptr;
};

std::optional<Libpng> load_libpng() {
  void* library =
      dlopen(TOLY_PNG_NAME(PNG_LIBPNG_VER_MAJOR, PNG_LIBPNG_VER_MINOR, PNG_LIBPNG_VER_SONUM),
             RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "toly: cannot load libpng: %s\n", dlerror());
    return std::nullopt;
  }
  Libpng png;
  bool found = true;
  auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    found = found && function != nullptr;
  };
  find(png.create_write_struct, "png_create_write_struct");
  find(png.create_info_struct, "png_create_info_struct");
  find(png.set_longjmp_fn, "png_set_longjmp_fn");
  find(png.destroy_write_struct, "png_destroy_write_struct");
  find(png.init_io, "png_init_io");
  find(png.set_IHDR, "png_set_IHDR");
  find(png.write_info, "png_write_info");
  find(png.write_row, "png_write_row");
  find(png.write_end, "png_write_end");
  if (!found) return std::nullopt;
  return png;
}

// Loaded once and never changed after; the library stays loaded for the rest of the run.
const Libpng* libpng() {
  static const std::optional<Libpng> loaded = load_libpng();
  return loaded ? &*loaded : nullptr;
}

// Rows top to bottom, `channels` bytes a pixel of the given libpng colour type, into `file`.
bool write_png(FILE* file, int width, int height, int channels, int colour_type,
               const std::vector<std::uint8_t>& pixels) {
  const std::size_t row_bytes =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  if (width <= 0 || height <= 0 || pixels.size() != row_bytes * static_cast<std::size_t>(height))
    return false;
  const Libpng* lib = libpng();
  if (!lib) return false;
  png_structp png = lib->create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = lib->create_info_struct(png);
  // What png_jmpbuf does, through the loaded library.
  if (!info || setjmp(*lib->set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
    lib->destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  lib->init_io(png, file);
  lib->set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                PNG_FILTER_TYPE_DEFAULT);
  lib->write_info(png, info);
  for (int y = 0; y < height; ++y) {
    lib->write_row(png, pixels.data() + static_cast<std::size_t>(y) * row_bytes);
  }
  lib->write_end(png, nullptr);
  lib->destroy_write_struct(&png, &info);
  // A full disk may show only when the last bytes go out.
  return std::fflush(file) == 0 && std::ferror(file) == 0;
}

bool write_png(const std::string& path, int width, int height, int channels, int colour_type,
               const std::vector<std::uint8_t>& pixels) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  const bool written = write_png(file.get(), width, height, channels, colour_type, pixels);
  // A full disk may show only when the last bytes go out, on closing.
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace

bool write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb) {
  return write_png(path, width, height, 3, PNG_COLOR_TYPE_RGB, rgb);
}

bool write_rgba_png(const std::string& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba) {
  return write_png(path, width, height, 4, PNG_COLOR_TYPE_RGB_ALPHA, rgba);
}

bool write_rgb_png(std::FILE* stream, int width, int height, const std::vector<std::uint8_t>& rgb) {
  return write_png(stream, width, height, 3, PNG_COLOR_TYPE_RGB, rgb);
}

}  // namespace toly
