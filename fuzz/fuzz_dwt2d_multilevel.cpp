// Multi-level 2-D decomposition, reconstruction and the operations on a
// decomposition, with random size tables: the table of a random matrix for
// the call's filters and mode, now and then with an entry changed, the
// level count, T and the output sizes now and then contradicting it.
#include <algorithm>

#include "fuzz_input.hpp"
#include "sizes.hpp"

namespace {

using fuzz::Array;

// A caller's int array in its own exact-size heap block.
struct Ints {
  std::unique_ptr<int[]> p;
  std::vector<int> copy;
  explicit Ints(const std::vector<int> &v) : p(new int[v.size()]), copy(v) { std::copy(v.begin(), v.end(), p.get()); }
  operator int *() const { return p.get(); }
  bool unchanged() const { return std::equal(copy.begin(), copy.end(), p.get()); }
};

// The N-level table of an m x n matrix for F taps in `mode`.
std::vector<int> table(int m, int n, int N, int F, int mode) {
  std::vector<int> S(2 * (N + 2));
  S[2 * N + 2] = m, S[2 * N + 3] = n;
  for (int k = N; k >= 1; --k)
    for (int side = 0; side < 2; ++side)
      S[2 * k + side] = static_cast<int>(kelda::sizes::dwt_len(S[2 * k + 2 + side], F, mode));
  S[0] = S[2], S[1] = S[3];
  return S;
}

long long area(const std::vector<int> &S, int k) { return static_cast<long long>(S[2 * k]) * S[2 * k + 1]; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  const int variant = static_cast<int>(in.range(0, 12));
  const int m = in.size_in(1, 40), n = in.size_in(1, 40), mode = in.mode();
  const int N = in.size_in(1, 5), Nt = std::clamp(N, 1, 8);
  const int F = in.flag() ? 2 * static_cast<int>(in.range(1, 10)) : in.length(24);
  const Array lo = Array::input(in, F), hi = Array::input(in, F), lo2 = Array::input(in, F), hi2 = Array::input(in, F);
  // The table the call is given: that of an m x n matrix (sides clamped so
  // that the table stays small) for Nt levels, with an entry changed now and then.
  std::vector<int> S = table(std::clamp(m, 1, 40), std::clamp(n, 1, 40), Nt, std::max(F, 1), mode == PER ? PER : SYMH);
  if (in.flag()) S[in.range(0, static_cast<long long>(S.size()) - 1)] = in.size(48);
  const long long total = kelda::sizes::table_total(S.data(), Nt, Array::kMax);
  long long T = total < 0 ? in.length(200) : total + (in.byte() % 8 == 0 ? in.range(-2, 2) : 0);
  if (T < 0 || T > Array::kMax) T = 0;
  // S holds the table of Nt levels: a larger N is given only where T cannot
  // hold that many levels, so the call must refuse before reading S.
  if (N > Nt && 3LL * N + 1 <= T) return 0;
  const Ints s(S);
  const Array C = variant < 2 ? Array::output(T) : Array::input(in, T);
  const int level = in.flag() ? in.level() : static_cast<int>(in.range(0, Nt));
  const char *type = in.pick<const char *>({"a", "h", "v", "d", "x", nullptr});
  // The output matrix: the size of the row the call should fill, or another.
  const int row = variant == 7 ? static_cast<int>(std::clamp<long long>(Nt - 1LL * level + 1, 0, Nt + 1)) : Nt + 1;
  int oR = S[2 * row], oC = S[2 * row + 1];
  if (in.byte() % 8 == 0) oR = in.size(48), oC = in.size(48);
  long long outLen = 0;
  if (!fuzz::claimed(static_cast<long long>(oR) * oC, outLen)) return 0;
  long long xLen = 0;
  if (!fuzz::claimed(static_cast<long long>(m) * n, xLen)) return 0;
  const Array x = Array::input(in, xLen);
  Array out = Array::output(outLen);
  Array e[4] = {Array::output(1), Array::output(Nt), Array::output(Nt), Array::output(Nt)};
  const int eLen = in.flag() ? Nt : in.size(8);
  switch (variant) {
    case 0: wavedec2(x, m, n, lo, hi, F, s, C, static_cast<int>(T), N, mode); break;
    case 1: wavedec2a(x, m, n, lo, hi, lo2, hi2, F, s, C, static_cast<int>(T), N, mode); break;
    case 2: waverec2(C, static_cast<int>(T), lo, hi, F, out, oR, oC, s, N, mode); break;
    case 3: waverec2a(C, static_cast<int>(T), lo, hi, lo2, hi2, F, out, oR, oC, s, N, mode); break;
    case 4: wenergy_2output(C, static_cast<int>(T), s, e[0], e[1], std::min(eLen, Nt), N); break;
    case 5: wenergy_4output(C, static_cast<int>(T), s, e[0], e[1], e[2], e[3], std::min(eLen, Nt), N); break;
    case 6: {
      const int len = static_cast<int>(std::min<long long>(outLen, INT_MAX));
      detcoef2(C, static_cast<int>(T), out, len, s, N, level, type);
      break;
    }
    case 7: appcoef2(C, static_cast<int>(T), lo, hi, F, out, oR, oC, s, N, level, mode); break;
    case 8: wrcoef2(C, static_cast<int>(T), lo, hi, F, out, oR, oC, s, N, level, type, mode); break;
    case 9: {
      // cA of |row 0|, NC of |row 2| + T - 4 |row 1|, NS of 2 (N + 1), each now and then another length.
      long long cALen = area(S, 0), ncLen = area(S, std::min(2, Nt + 1)) + T - 4 * area(S, 1);
      if (in.byte() % 8 == 0) cALen = in.length(64), ncLen = in.length(256);
      if (cALen < 0 || cALen > Array::kMax || ncLen < 0 || ncLen > Array::kMax) return 0;
      Array cA = Array::output(cALen), NC = Array::output(ncLen);
      const int sRows = in.flag() ? Nt + 2 : in.size(12), nsRows = in.flag() ? Nt + 1 : in.size(12);
      const Ints NS(std::vector<int>(2 * (Nt + 1), -3));
      upwlev2(C, static_cast<int>(T), lo, hi, F, s, sRows, 2, cA, static_cast<int>(cALen), NC,
              static_cast<int>(ncLen), NS, nsRows, 2, N);
      fuzz::check({&C, &lo, &hi, &x}, {&cA, &NC});
      if (kelda_status() != KELDA_STATUS_OK && !NS.unchanged()) __builtin_trap();
      break;
    }
    case 10: {
      // upcoef2 of an m x n matrix: the full size it reaches, or another.
      const int up = in.flag() ? static_cast<int>(in.range(1, 4)) : in.level();
      long long R = 0, Cc = 0;
      const bool fits = kelda::sizes::upcoef2_len(m, F, up, R) && kelda::sizes::upcoef2_len(n, F, up, Cc);
      int fullR = fits ? static_cast<int>(R) : in.size(64), fullC = fits ? static_cast<int>(Cc) : in.size(64);
      if (in.byte() % 8 == 0) fullR = in.size(64);
      // The output holds what the sizes passed claim (oR x oC may leave int
      // while the smaller sizes passed do not).
      const int uR = std::min(oR, fullR), uC = std::min(oC, fullC);
      long long uLen = 0;
      if (!fuzz::claimed(static_cast<long long>(uR) * uC, uLen)) break;
      Array o = Array::output(uLen);
      upcoef2(x, m, n, lo, hi, F, o, uR, uC, fullR, fullC, up, type);
      break;
    }
    case 11: {
      if (N > Nt) break;  // these read the table N claims, whatever T
      std::vector<int> o(3 * static_cast<std::size_t>(Nt), -7);
      Ints h(o), v(o), d(o), t(std::vector<int>{-9});
      if (in.flag())
        matrix_locate(N, s, h, v, d);
      else
        wave_mem_cal(s, N, t);
      if (!s.unchanged()) __builtin_trap();
      break;
    }
    default: {
      if (N > Nt) break;
      Ints fresh(std::vector<int>(S.size(), -5));
      matrix_wavedec_len_cal(m, n, N, F, fresh);
      break;
    }
  }
  if (variant < 2)
    fuzz::check({&lo, &hi, &lo2, &hi2, &x}, {&C});
  else
    fuzz::check({&C, &lo, &hi, &lo2, &hi2, &x}, {&out, &e[0], &e[1], &e[2], &e[3]});
  if (!s.unchanged()) __builtin_trap();
  return 0;
}
