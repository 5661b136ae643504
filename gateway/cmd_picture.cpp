// Pictures: wimwrite writes a real matrix as a PNG file, one pixel per entry,
// row 1 at the top. The values are coded onto 0 .. 255 by wcodemat over the
// whole matrix (the smallest value to 0, the largest to 255, rounded to the
// nearest code) and drawn through a colour map: "grey" (the default; "gray"
// also), "jet" (blue, cyan, yellow, red) or "hot" (black, red, yellow, white,
// growing lighter all the way, so it also reads in print). A constant matrix
// is drawn in the middle code, 128. NaN and infinite values are refused.
//
// The file is written under a temporary name in its own directory and
// renamed when complete, so a failed call leaves no partial file behind and
// an existing file under that name intact.
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "args.hpp"
#include "sizes.hpp"

namespace kelda::gateway {

namespace {

constexpr int code_count = 256;
constexpr int middle_code = 128;

// ---------------------------------------------------------------- colour maps
double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
unsigned char byte(double v) { return static_cast<unsigned char>(std::lround(255.0 * clamp01(v))); }

using Colour = void (*)(double t, unsigned char rgb[3]);

void jet(double t, unsigned char rgb[3]) {
  rgb[0] = byte(1.5 - std::fabs(4 * t - 3));
  rgb[1] = byte(1.5 - std::fabs(4 * t - 2));
  rgb[2] = byte(1.5 - std::fabs(4 * t - 1));
}

void hot(double t, unsigned char rgb[3]) {
  rgb[0] = byte(3 * t);
  rgb[1] = byte(3 * t - 1);
  rgb[2] = byte(3 * t - 2);
}

struct Map {
  const char *name;
  Colour colour;  // null: grey, one channel holding the code
};

constexpr Map maps[] = {{"grey", nullptr}, {"gray", nullptr}, {"jet", jet}, {"hot", hot}};

const Map &map_named(const Args &a, const std::string &name) {
  for (const Map &m : maps)
    if (name == m.name) return m;
  a.refuse("unknown colour map \"%s\"; the maps are \"grey\" (or \"gray\"), \"jet\" and \"hot\".", name.c_str());
}

// ---------------------------------------------------------------- codes
// The code of every entry of X, column-major: wcodemat over the whole matrix
// onto 0 .. 255, rounded; the middle code when X is constant.
std::vector<unsigned char> codes(const Args &a, const Matrix &X) {
  const std::size_t n = static_cast<std::size_t>(X.rows) * static_cast<std::size_t>(X.cols);
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(X.data[i]))
      a.refuse("the matrix holds %s at (%zu, %zu); only finite values can be drawn.",
               std::isnan(X.data[i]) ? "NaN" : "an infinite value", i % static_cast<std::size_t>(X.rows) + 1,
               i / static_cast<std::size_t>(X.rows) + 1);
  std::vector<unsigned char> c(n, middle_code);
  bool constant = true;
  for (std::size_t i = 1; i < n && constant; ++i) constant = X.data[i] == X.data[0];
  if (constant) return c;
  std::vector<double> scaled(n);
  wcodemat_matrix(X.data, X.rows, X.cols, scaled.data(), X.rows, X.cols, 0, code_count - 1, 0);
  a.check_status();
  for (std::size_t i = 0; i < n; ++i) c[i] = static_cast<unsigned char>(std::floor(scaled[i] + 0.5));
  return c;
}

// The PNG rows, top first: one byte a pixel for grey, three for a colour map.
std::vector<unsigned char> pixels(const std::vector<unsigned char> &code, int rows, int cols, const Map &map) {
  const std::size_t R = static_cast<std::size_t>(rows), C = static_cast<std::size_t>(cols);
  const std::size_t channels = map.colour ? 3 : 1;
  unsigned char palette[code_count][3] = {};
  if (map.colour)
    for (int k = 0; k < code_count; ++k) map.colour(k / double(code_count - 1), palette[k]);
  std::vector<unsigned char> p(R * C * channels);
  for (std::size_t r = 0; r < R; ++r)
    for (std::size_t c = 0; c < C; ++c) {
      const unsigned char k = code[r + R * c];
      unsigned char *px = &p[(r * C + c) * channels];
      if (channels == 1)
        px[0] = k;
      else
        std::memcpy(px, palette[k], 3);
    }
  return p;
}

// ---------------------------------------------------------------- PNG
// libpng reports errors by longjmp, so the writer keeps no C++ object with a
// destructor alive while libpng runs; the file and the pixels belong to the
// caller.
struct Sink {
  std::FILE *file;
  const unsigned char *pixels;
  int width, height, channels;
  char error[256];
};

void on_png_error(png_structp png, png_const_charp message) {
  Sink *s = static_cast<Sink *>(png_get_error_ptr(png));
  if (s->error[0] == '\0') std::snprintf(s->error, sizeof s->error, "%s", message);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

void on_png_write(png_structp png, png_bytep data, png_size_t length) {
  Sink *s = static_cast<Sink *>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, s->file) != length) {
    std::snprintf(s->error, sizeof s->error, "%s", std::strerror(errno));
    png_error(png, "write error");
  }
}

void on_png_flush(png_structp) {}

// Writes the image; false with s.error saying why.
bool write_png(Sink &s) noexcept {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(s.error, sizeof s.error, "not enough memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &s, on_png_write, on_png_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
               s.channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.channels);
  for (int r = 0; r < s.height; ++r) png_write_row(png, s.pixels + static_cast<std::size_t>(r) * stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// A file created beside `path` under a unique name, removed unless it is
// renamed onto `path`.
class TempFile {
 public:
  TempFile(const Args &a, const std::string &path) : a_(a), path_(path), name_(path + ".XXXXXX") {
    const int fd = mkstemp(name_.data());
    if (fd < 0) fail("cannot create a file beside it");
    created_ = true;
    // mkstemp makes the file private (0600); give it the mode a new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (!file_) {
      const int e = errno;
      close(fd);
      errno = e;
      fail("cannot open it");
    }
  }
  ~TempFile() {
    if (file_) std::fclose(file_);
    if (created_) std::remove(name_.c_str());
  }
  TempFile(const TempFile &) = delete;
  TempFile &operator=(const TempFile &) = delete;

  // Writes the image, closes the file and puts it in place.
  void finish(Sink &s) {
    s.file = file_;
    if (!write_png(s)) a_.refuse("cannot write \"%s\": %s.", path_.c_str(), s.error);
    if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) fail("cannot write it");
    std::FILE *f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0) fail("cannot write it");
    if (std::rename(name_.c_str(), path_.c_str()) != 0) fail("cannot put it in place");
    created_ = false;
  }

 private:
  [[noreturn]] void fail(const char *what) const {
    a_.refuse("cannot write \"%s\" (%s): %s.", path_.c_str(), what, std::strerror(errno));
  }

  const Args &a_;
  std::string path_, name_;
  std::FILE *file_ = nullptr;
  bool created_ = false;
};

}  // namespace

// wimwrite(X, file [, map]): X as a PNG image in `file`, one pixel per entry,
// row 1 at the top; map "grey" (default), "gray", "jet" or "hot".
void cmd_wimwrite(Args &a) {
  a.outputs(1);
  if (a.in() < 2 || a.in() > 3) a.refuse("expects 2 or 3 arguments: wimwrite(X, file [, map]), not %d.", a.in());
  const Matrix X = a.matrix(1);
  if (X.rows == 0 || X.cols == 0) a.refuse("the matrix (argument #1) is empty; there is nothing to draw.");
  if (!sizes::picture_fits(X.rows, X.cols))
    a.refuse("the matrix is %d x %d; a picture has at most %lld rows and %lld columns.", X.rows, X.cols,
             sizes::picture_side_most, sizes::picture_side_most);
  if (!a.is_string(2)) a.refuse("the file name (argument #2) must be a single string.");
  const std::string path = a.text(2);
  if (path.empty()) a.refuse("the file name (argument #2) is empty.");
  if (a.in() == 3 && !a.is_string(3)) a.refuse("the colour map (argument #3) must be a single string.");
  const Map &map = map_named(a, a.in() == 3 ? a.text(3) : "grey");
  const std::vector<unsigned char> p = pixels(codes(a, X), X.rows, X.cols, map);
  Sink sink{nullptr, p.data(), X.cols, X.rows, map.colour ? 3 : 1, {}};
  TempFile(a, path).finish(sink);
  a.no_output();
}

}  // namespace kelda::gateway
