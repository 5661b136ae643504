// The continuous transform: mother wavelets and the Meyer function over
// random positions and counts, sampling over the support by any name and
// length, resampling with hostile steps, and the four correlations with
// random signal, wavelet and output lengths.
#include <cmath>
#include <limits>

#include "fuzz_input.hpp"

namespace {

using fuzz::Array;

// A flag picks between a name from the table ci, which the library knows, and whatever in.name()
// yields.
std::string wavelet_name(fuzz::Input &in) {
  if (in.flag()) return ci[in.range(0, cwtIdentityNum - 1)].wname;
  return in.name();
}

// Residues 0 to 3 give NaN, infinity, a negative and a huge step; the other four give 0 to 62.5 in
// 64ths, so a draw of 96 is 1.5 and zero can occur too.
double step_value(fuzz::Input &in) {
  switch (in.byte() % 8) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return std::numeric_limits<double>::infinity();
    case 2: return -1;
    case 3: return 1e300;
    default: return static_cast<double>(in.range(0, 4000)) / 64.0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  const int variant = static_cast<int>(in.range(0, 9));
  switch (variant) {
    case 0: {  // a registry sampler or a mother wavelet at n positions
      const int n = in.length(64);
      const Array x = Array::input(in, n);
      // Two values per position, so n = 64 gives 128; a negative n counts as 0, and 2LL keeps the
      // product in long long.
      Array psi = Array::output(2LL * (n > 0 ? n : 0)), im = Array::output(n);
      const cwt_identity &row = ci[in.range(0, cwtIdentityNum - 1)];
      row.fun(x, n, psi, static_cast<int>(psi.size()), row.norm);
      fbspwavf(x, n, static_cast<int>(in.range(-3, 9)), in.value(), in.value(), psi, im, n, in.value());
      fuzz::check({&x}, {});
      break;
    }
    case 1: {
      const int n = in.length(200);
      const Array w = Array::input(in, n);
      Array re = Array::output(n), im = Array::output(n);
      meyer_phi(w, n, in.value(), in.value(), re, im, n, in.value());
      fuzz::check({&w}, {&re, &im});
      break;
    }
    case 2: {
      const int n = in.length(64);
      // ifft gets no other arrays, so these two are both its input and its output; they are
      // therefore not const and stay out of the check.
      Array re = Array::input(in, n), im = Array::input(in, n);
      ifft(n, n, re, im);
      const Array src = Array::input(in, n);
      Array dst = Array::output(n);
      fftshift(src, dst, n);
      fuzz::check({&src}, {&dst});
      break;
    }
    case 3: case 4: {
      const std::string name = wavelet_name(in);
      const int fLen = in.length(4000);
      Array f = Array::output(fLen);
      full_range_scalef(name.c_str(), f, fLen);
      fuzz::check({}, {&f});
      break;
    }
    case 5: {
      const int srcLen = in.length(100), n = in.size(100);
      // Set beforehand so that step has a defined value even if cwt_len_cal writes nothing.
      int len = -1;
      double step = 0;
      cwt_len_cal(in.size(200), in.size(200), &len, &step);
      if (in.flag()) step = step_value(in);
      const Array src = Array::input(in, srcLen);
      // An n outside 1 to 100 gives an empty array, and the call below is told dst.size() rather
      // than n, so the claimed length matches the array.
      Array dst = Array::output(n > 0 && n <= 100 ? n : 0);
      scale_real(src, srcLen, step, dst, static_cast<int>(dst.size()));
      fuzz::check({&src}, {&dst});
      break;
    }
    default: {  // the correlations
      // The lengths are drawn independently, so outLen may disagree with the full convolution's L
      // + F - 1; for 300 and 600 that is 899, just within the 900 asked for.
      const int L = in.length(300), F = in.length(600), outLen = in.length(900);
      const Array sr = Array::input(in, L), si = Array::input(in, L), wr = Array::input(in, F),
                  wi_ = Array::input(in, F);
      Array a = Array::output(outLen), b = Array::output(outLen);
      switch (variant) {
        case 6: cwt_conv_real(sr, L, wr, F, a, outLen); break;
        case 7: cwt_iconv_real(sr, L, wr, F, a, outLen); break;
        case 8: cwt_conv_complex(sr, L, wr, wi_, F, a, b, outLen); break;
        default: cwt_conv_complex_complex(sr, si, L, wr, wi_, F, a, b, outLen); break;
      }
      // Covers every array whichever variant ran, including those the call never received, such as
      // si, wi_ and b for the real ones.
      fuzz::check({&sr, &si, &wr, &wi_}, {&a, &b});
      break;
    }
  }
  return 0;
}
