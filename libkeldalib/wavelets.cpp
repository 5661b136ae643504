// The current extension mode, name lookups in the wavelet registry, and the
// construction of a wavelet's four filters from its scaling filter(s).
#include <cstring>
#include <initializer_list>

#include "kelda.h"

namespace {

// The library's one mode setting; only dwt_write changes it.
int dwtMode = SYMH;

// This module's own filter arrays: no initializer fills them, filter_clear
// zeroes them.
double LowDecomFilCoef[80];
double LowReconFilCoef[80];
double HiDecomFilCoef[80];
double HiReconFilCoef[80];

}  // namespace

extern "C" {

int getdwtMode(void) noexcept { return dwtMode; }

void dwt_write(const char *name, int *status) noexcept {
  *status = 20;
  for (const extension_identity &row : ei) {
    if (std::strcmp(row.name, name) == 0) {
      dwtMode = row.mode;
      *status = 0;
      return;
    }
  }
}

// The lower-case rows of ei come first, so the name written is lower case.
void dwt_parse(char **name) noexcept {
  for (const extension_identity &row : ei) {
    if (row.mode == dwtMode) {
      std::strcpy(*name, row.name);
      return;
    }
  }
}

void wavelet_parser(const char *name, int *family, int *member) noexcept {
  *family = 99;
  *member = 99;
  for (const wavelet_identity &row : wi) {
    if (std::strcmp(row.wname, name) == 0) {
      *family = row.family;
      *member = row.member;
      return;
    }
  }
}

void wavelet_fun_parser(const char *name, int *index) noexcept {
  *index = -1;
  for (int i = 0; i < waveletIdentityNum; ++i) {
    if (std::strcmp(wi[i].wname, name) == 0) {
      *index = i;
      return;
    }
  }
}

void filter_clear(void) noexcept {
  for (double *filter : {LowDecomFilCoef, LowReconFilCoef, HiDecomFilCoef, HiReconFilCoef})
    std::memset(filter, 0, sizeof LowDecomFilCoef);
}

void orth_filt_group(const double *h, int n, double *out1, double *out2, double *out3, double *out4) noexcept {
  verbatim_copy(h, n, out1, n);
  wrev(out1, n, out2, n);
  qmf_even(out1, n, out3, n);
  wrev(out3, n, out4, n);
}

void bior_filt_group(const double *hd, int nd, const double *hr, int nr, double *out1, int len1, double *out2,
                     int len2, double *out3, int len3, double *out4, int len4) noexcept {
  verbatim_copy(hr, nr, out3, len3);
  wrev(hd, nd, out1, len1);
  qmf_even(hd, nd, out4, len4);
  qmf_wrev(hr, nr, out2, len2);
}

}  // extern "C"
