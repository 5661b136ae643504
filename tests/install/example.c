/* Three levels of db4 on a 64-sample signal and back, with the library alone. */
#include <math.h>
#include <stdio.h>

#include <kelda.h>

int main(void) {
  enum { n = 64, level = 3 };
  double x[n], back[n], coefs[128]; /* 84 are used: wave_dec_len_cal says so */
  int lengths[level + 2], row = -1, total = 0;
  filter_bank an, syn;

  for (int i = 0; i < n; ++i) x[i] = sin(0.3 * i) + (i > 40 ? 1.0 : 0.0);
  wavelet_fun_parser("db4", &row); /* the row of the wavelet table, -1 if unknown */
  wi[row].analysis(wi[row].member, &an);
  wi[row].synthesis(wi[row].member, &syn);

  wave_dec_len_cal(an.length, n, level, lengths); /* approximation, details coarsest first, n */
  for (int k = 0; k <= level; ++k) total += lengths[k];
  wavedec(x, n, coefs, total, an.low, an.high, an.length, lengths, level + 2, level, getdwtMode());
  waverec(coefs, total, back, n, syn.low, syn.high, syn.length, lengths, level + 2, level, getdwtMode());
  if (kelda_status() != KELDA_STATUS_OK) {
    fprintf(stderr, "kelda: %s\n", kelda_status_message());
    return 1;
  }

  double err = 0;
  for (int i = 0; i < n; ++i) err = fmax(err, fabs(back[i] - x[i]));
  printf("%d coefficients, lengths %d %d %d %d %d, largest reconstruction error %.1e\n", total, lengths[0],
         lengths[1], lengths[2], lengths[3], lengths[4], err);
  return err < 1e-12 ? 0 : 1;
}
