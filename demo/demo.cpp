// kelda demo: extend a short signal in all nine modes, then run one level of
// the discrete wavelet transform forward and back with a wavelet picked by
// name, printing the coefficients and the reconstruction error.
//
//   kelda_demo [wavelet-name] [mode-name]      (defaults: db2, symh)
#include <cmath>
#include <cstdio>
#include <vector>

#include "kelda.h"

namespace {

void print(const char *label, const std::vector<double> &v) {
  std::printf("  %-8s", label);
  for (size_t i = 0; i < v.size(); ++i)
    std::printf("%s %8.4f", i > 0 && i % 10 == 0 ? "\n          " : "", v[i]);
  std::printf("\n");
}

}  // namespace

int main(int argc, char **argv) {
  const char *wname = argc > 1 ? argv[1] : "db2";
  const char *mname = argc > 2 ? argv[2] : "symh";

  const std::vector<double> s{1, 3, -2, 4.5, 0, 2, 7};
  const int Ls = static_cast<int>(s.size());
  std::printf("a signal of %d samples extended by 3 samples at each end in every mode:\n", Ls);
  print("signal", s);
  for (int mode = ZPD; mode <= PER; ++mode) {
    const int Lo = Ls + 6 + (mode == PER && Ls % 2 ? 1 : 0);
    std::vector<double> y(Lo);
    wextend_1D_center(s.data(), Ls, y.data(), Lo, mode);
    print(ei[mode].name, y);
  }

  // A chirp with a step: 40 samples, enough for the longest filters but dmey.
  std::vector<double> x(40);
  for (int i = 0; i < 40; ++i) x[i] = std::sin(0.002 * i * i * 3.14159) + (i >= 25 ? 1.0 : 0.0);
  const int L = static_cast<int>(x.size());

  int row = -1;
  wavelet_fun_parser(wname, &row);
  if (row < 0) {
    std::fprintf(stderr, "unknown wavelet name \"%s\" (try haar, db4, sym8, coif3, bior3.5, ...)\n", wname);
    return 2;
  }
  int status = 20;
  dwt_write(mname, &status);
  if (status != 0) {
    std::fprintf(stderr, "unknown extension mode \"%s\" (zpd symh symw asymh asymw sp0 sp1 ppd per)\n", mname);
    return 2;
  }
  const int mode = getdwtMode();

  filter_bank an{}, syn{};
  wi[row].analysis(wi[row].member, &an);
  wi[row].synthesis(wi[row].member, &syn);
  const int F = an.length;
  if (L < F + 1) {
    std::fprintf(stderr, "%s has %d taps: the demo signal is too short for one level\n", wname, F);
    return 2;
  }
  const int n = mode == PER ? (L + 1) / 2 : (L + F - 1) / 2;
  std::vector<double> cA(n), cD(n), back(L);
  dwt_neo(x.data(), L, an.low, an.high, F, cA.data(), cD.data(), n, mode);
  if (mode == PER)
    idwt_neo_per(cA.data(), cD.data(), n, syn.low, syn.high, F, back.data(), L);
  else
    idwt_neo(cA.data(), cD.data(), n, syn.low, syn.high, F, back.data(), L);

  char mbuf[8];
  char *mp = mbuf;
  dwt_parse(&mp);
  std::printf("\none level of %s (%d taps) in mode %s:\n", wname, F, mbuf);
  print("signal", x);
  print("cA", cA);
  print("cD", cD);
  print("rebuilt", back);
  double err = 0;
  for (int i = 0; i < L; ++i) err = std::fmax(err, std::fabs(back[i] - x[i]));
  std::printf("largest reconstruction error: %.3g\n", err);
  return 0;
}
