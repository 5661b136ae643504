// The multi-level 1-D transform and the operations on a decomposition: a
// length vector made by wave_dec_len_cal in some mode (then perhaps one entry
// changed) or made of raw sizes, coefficient vectors and outputs of matching
// or random lengths, levels and k in and out of range, names and modes.
#include <numeric>

#include "fuzz_input.hpp"

namespace {

using fuzz::Array;

// A caller's int array of exactly n entries (n <= 0: none).
struct Ints {
  std::unique_ptr<int[]> p;
  int n;
  std::vector<int> copy;
  explicit Ints(std::vector<int> v) : p(new int[v.size()]), n(static_cast<int>(v.size())), copy(std::move(v)) {
    std::copy(copy.begin(), copy.end(), p.get());
  }
  operator int *() const { return p.get(); }
  bool unchanged() const { return std::equal(copy.begin(), copy.end(), p.get()); }
};

// The lengths of an N-level decomposition of L samples with F taps in `mode`,
// as a caller gets them.
std::vector<int> lengths_for(int F, int L, int N, int mode) {
  int status = 0;
  dwt_write(ei[mode].name, &status);
  std::vector<int> v(N + 2);
  wave_dec_len_cal(F, L, N, v.data());
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  const int variant = static_cast<int>(in.range(0, 10));
  // Filters: a registry bank or random taps.
  fuzz::Banks b;
  Array lowD, highD, lowR, highR;
  int F = 0;
  if (in.flag()) {
    b = fuzz::banks(in);
    F = b.F();
    lowD = Array::copy(b.analysis.low, F), highD = Array::copy(b.analysis.high, F);
    lowR = Array::copy(b.synthesis.low, F), highR = Array::copy(b.synthesis.high, F);
  } else {
    F = in.length(30);
    lowD = Array::input(in, F), highD = Array::input(in, F), lowR = Array::input(in, F), highR = Array::input(in, F);
  }
  const int mode = in.mode();
  // A length vector: made by the library (often), then perhaps spoiled.
  int N = in.level();
  std::vector<int> lv;
  const int made = static_cast<int>(in.range(ZPD, PER));
  const int L0 = in.length(300);
  if (in.flag() && N >= 1 && N <= 12 && L0 >= 1 && F >= 1) {
    lv = lengths_for(F, L0, N, made);
    if (in.byte() % 4 == 0) lv[in.range(0, N + 1)] = in.size(300);
  } else {
    lv = in.ints(in.length(14), 300);
  }
  const Ints lengths(lv);
  int lengthsLen = in.flag() ? lengths.n : in.size(14);
  if (lengthsLen > lengths.n) lengthsLen = lengths.n;  // never more than the array holds
  long long total = 0;
  if (lengths.n >= 1) total = std::accumulate(lv.begin(), lv.end() - 1, 0LL);
  const int coefsLen = in.flag() && total >= 0 && total <= 4000 ? static_cast<int>(total) : in.length(300);
  const Array coefs = Array::input(in, coefsLen);
  const int L = in.flag() && !lv.empty() && lv.back() >= 0 && lv.back() <= 4000 ? lv.back() : in.length(300);
  const Array x = Array::input(in, L);
  const int outLen = in.flag() && L0 <= 4000 ? L0 : in.length(300);
  Array out = Array::output(outLen), out2 = Array::output(in.length(300)), cA = Array::output(in.length(300));
  Ints newLengths(std::vector<int>(std::max(in.length(14), 0), -7));
  const int k = in.flag() ? static_cast<int>(in.range(-1, 13)) : in.size(14);
  const std::string type = in.name();
  int status = 0;
  dwt_write(ei[made].name, &status);  // the current mode: the one the lengths were made in, or not
  if (in.flag()) dwt_write(ei[in.range(ZPD, PER)].name, &status);

  switch (variant) {
    case 0:
      wavedec(x, L, out, static_cast<int>(out.size()), lowD, highD, F, lengths, lengthsLen, N, mode);
      break;
    case 1: waverec(coefs, coefsLen, out, outLen, lowR, highR, F, lengths, lengthsLen, N, mode); break;
    case 2:
      upwlev(coefs, coefsLen, lengths, lengthsLen, lowR, highR, F, out, outLen, newLengths, newLengths.n, cA,
             static_cast<int>(cA.size()));
      break;
    case 3: detcoef(coefs, coefsLen, lengths, lengthsLen, out, outLen, N, k); break;
    case 4: appcoef(coefs, coefsLen, out, outLen, lowR, highR, F, lengths, lengthsLen, N, k); break;
    case 5:
      wrcoef(coefs, coefsLen, lowR, highR, F, lengths, lengthsLen, out, outLen, type.c_str(), N, k, mode);
      break;
    case 6:
      wenergy(coefs, coefsLen, lengths, lengthsLen, out, static_cast<int>(std::min<long long>(out.size(), 1)), out2,
              static_cast<int>(std::min<long long>(out2.size(), N)));
      break;
    case 7: {
      // upcoef from the coefficients, any level; its buffer length as given.
      const int level = in.level(), bufLen = in.size(4000);
      upcoef(coefs, coefsLen, lowR, highR, F, out, outLen, bufLen, type.c_str(), level);
      break;
    }
    case 8: {
      int maxLevel = -7, ok = -7;
      wave_len_validate(in.size(4000), in.size(40), &maxLevel, &ok);
      if (ok != 0 && ok != 1) __builtin_trap();
      break;
    }
    case 9: {
      int work = -7, full = -7;
      upcoef_len_cal(in.size(100), in.size(40), in.level(), &work, &full);
      if (kelda_status() == KELDA_STATUS_OK && (work < 0 || full < 0)) __builtin_trap();
      break;
    }
    default: {
      // Lengths written for a level no larger than the array holds.
      const int level = static_cast<int>(in.range(-2, static_cast<long long>(newLengths.n) - 2));
      wave_dec_len_cal(in.size(40), in.size(4000), level, newLengths);
      break;
    }
  }
  if (!lengths.unchanged()) __builtin_trap();
  if (variant != 2 && variant != 10 && !newLengths.unchanged()) __builtin_trap();
  fuzz::check({&coefs, &x, &lowD, &highD, &lowR, &highR}, {&out, &out2, &cA});
  if (kelda_status() != KELDA_STATUS_OK && !newLengths.unchanged()) __builtin_trap();
  return 0;
}
