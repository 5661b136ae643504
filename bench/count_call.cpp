// Runs one transform call once, for bench/counts: it runs this program under
// callgrind with collection limited to that call (--toggle-collect), so its
// instruction count leaves out the set-up (inputs, filters, and the forward
// call whose output an inverse call reads).
//
//   count_call OPERATION WAVELET MODE SIZE [LEVEL]
//
// OPERATION: dwt_neo, idwt_neo, wavedec, waverec (SIZE samples), wavedec2,
// waverec2 (SIZE x SIZE, LEVEL levels), dwt3, idwt3 (SIZE^3). MODE: a mode
// name (symh, per, ...). Filters come from the registry.
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "inputs.hpp"
#include "kelda.h"

namespace {

using Vec = std::vector<double>;

struct Bank {
  Vec lowD, highD, lowR, highR;
  int F = 0;
};

Bank bank(const char *wavelet) {
  int row = -1;
  wavelet_fun_parser(wavelet, &row);
  if (row < 0) {
    std::fprintf(stderr, "unknown wavelet %s\n", wavelet);
    std::exit(2);
  }
  filter_bank a{0, nullptr, nullptr}, r{0, nullptr, nullptr};
  wi[row].analysis(wi[row].member, &a);
  wi[row].synthesis(wi[row].member, &r);
  Bank b;
  b.F = a.length;
  b.lowD.assign(a.low, a.low + a.length);
  b.highD.assign(a.high, a.high + a.length);
  b.lowR.assign(r.low, r.low + r.length);
  b.highR.assign(r.high, r.high + r.length);
  return b;
}

void one_d(const std::string &op, const Bank &b, int mode, int L) {
  const int F = b.F;
  const Vec x = bench::random_vec(L, 1);
  if (op == "dwt_neo" || op == "idwt_neo") {
    const int n = mode == PER ? (L + 1) / 2 : (L + F - 1) / 2;
    Vec cA(n), cD(n), out(L);
    dwt_neo(x.data(), L, b.lowD.data(), b.highD.data(), F, cA.data(), cD.data(), n, mode);
    if (op == "idwt_neo") idwt_neo(cA.data(), cD.data(), n, b.lowR.data(), b.highR.data(), F, out.data(), L);
    return;
  }
  int level = 0, ok = 0;
  wave_len_validate(L, F, &level, &ok);
  std::vector<int> lengths(level + 2);
  wave_dec_len_cal(F, L, level, lengths.data());
  Vec coefs(std::accumulate(lengths.begin(), lengths.begin() + level + 1, 0L)), out(L);
  const int C = static_cast<int>(coefs.size()), K = level + 2;
  wavedec(x.data(), L, coefs.data(), C, b.lowD.data(), b.highD.data(), F, lengths.data(), K, level, mode);
  if (op == "waverec")
    waverec(coefs.data(), C, out.data(), L, b.lowR.data(), b.highR.data(), F, lengths.data(), K, level, mode);
}

void two_d(const std::string &op, const Bank &b, int mode, int side, int level) {
  const int F = b.F;
  std::vector<int> S(2 * (level + 2));
  matrix_wavedec_len_cal(side, side, level, F, S.data());
  int T = 0;
  wave_mem_cal(S.data(), level, &T);
  const Vec x = bench::random_vec(static_cast<std::size_t>(side) * side, 1);
  Vec C(T), out(x.size());
  wavedec2(x.data(), side, side, b.lowD.data(), b.highD.data(), F, S.data(), C.data(), T, level, mode);
  if (op == "waverec2")
    waverec2(C.data(), T, b.lowR.data(), b.highR.data(), F, out.data(), side, side, S.data(), level, mode);
}

void three_d(const std::string &op, const Bank &b, int mode, int side) {
  const int F = b.F, o = mode == PER ? (side + 1) / 2 : (side + F - 1) / 2;
  const Vec x = bench::random_vec(static_cast<std::size_t>(side) * side * side, 1);
  Vec bands(8UL * o * o * o), out(x.size());
  const double *lo = b.lowD.data(), *hi = b.highD.data(), *lr = b.lowR.data(), *hr = b.highR.data();
  dwt3(x.data(), side, side, side, bands.data(), 0, 0, 0, o, o, o, lo, hi, lo, hi, lo, hi, F, F, F, mode);
  if (op == "idwt3") idwt3(bands.data(), o, o, o, out.data(), side, side, side, lr, hr, lr, hr, lr, hr, F, F, F);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s OPERATION WAVELET MODE SIZE [LEVEL]\n", argv[0]);
    return 2;
  }
  const std::string op = argv[1];
  const Bank b = bank(argv[2]);
  int mode = -1, status = 0;
  extend_method_parse(argv[3], &mode);
  dwt_write(argv[3], &status);  // length rules follow the current mode
  const int size = std::atoi(argv[4]), level = argc > 5 ? std::atoi(argv[5]) : 1;
  if (mode < 0 || size < 1) {
    std::fprintf(stderr, "bad mode or size\n");
    return 2;
  }
  if (op.back() == '2')
    two_d(op, b, mode, size, level);
  else if (op.back() == '3')
    three_d(op, b, mode, size);
  else
    one_d(op, b, mode, size);
  return kelda_status() == KELDA_STATUS_OK ? 0 : 1;
}
