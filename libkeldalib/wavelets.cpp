// The current extension mode, name lookups in the wavelet registry, and the
// construction of a wavelet's four filters from its scaling filter(s).
#include <cstring>
#include <initializer_list>

#include "kelda.h"
#include "status.hpp"

namespace {

// The library's one mode setting; only dwt_write changes it.
int dwtMode = SYMH;

// This module's own filter arrays: no initializer fills them, filter_clear
// zeroes them.
double LowDecomFilCoef[80];
double LowReconFilCoef[80];
double HiDecomFilCoef[80];
double HiReconFilCoef[80];

namespace status = kelda::status;

// Row of wi named `name`, or -1 (status set) for a null or unknown name.
int wavelet_row(const char *call, const char *name) {
  if (!status::present(call, {name})) return -1;
  for (int i = 0; i < waveletIdentityNum; ++i)
    if (std::strcmp(wi[i].wname, name) == 0) return i;
  status::refuse(KELDA_STATUS_ARGUMENT, "%s: no wavelet is named \"%.32s\"", call, name);
  return -1;
}

}  // namespace

extern "C" {

int getdwtMode(void) noexcept { return dwtMode; }

void dwt_write(const char *name, int *status) noexcept {
  if (!kelda::status::present("dwt_write", {status})) return;
  *status = 20;
  if (!kelda::status::present("dwt_write", {name})) return;
  for (const extension_identity &row : ei) {
    if (std::strcmp(row.name, name) == 0) {
      dwtMode = row.mode;
      *status = 0;
      return kelda::status::clear();
    }
  }
  kelda::status::refuse(KELDA_STATUS_ARGUMENT, "dwt_write: no extension mode is named \"%.32s\"", name);
}

// The lower-case rows of ei come first, so the name written is lower case.
void dwt_parse(char **name) noexcept {
  if (!status::present("dwt_parse", {name}) || !status::present("dwt_parse", {*name})) return;
  for (const extension_identity &row : ei) {
    if (row.mode == dwtMode) {
      std::strcpy(*name, row.name);
      return status::clear();
    }
  }
}

void wavelet_parser(const char *name, int *family, int *member) noexcept {
  if (!status::present("wavelet_parser", {family, member})) return;
  *family = 99;
  *member = 99;
  const int row = wavelet_row("wavelet_parser", name);
  if (row < 0) return;
  *family = wi[row].family;
  *member = wi[row].member;
  status::clear();
}

void wavelet_fun_parser(const char *name, int *index) noexcept {
  if (!status::present("wavelet_fun_parser", {index})) return;
  *index = wavelet_row("wavelet_fun_parser", name);
  if (*index >= 0) status::clear();
}

void filter_clear(void) noexcept {
  for (double *filter : {LowDecomFilCoef, LowReconFilCoef, HiDecomFilCoef, HiReconFilCoef})
    std::memset(filter, 0, sizeof LowDecomFilCoef);
  status::clear();
}

void orth_filt_group(const double *h, int n, double *out1, double *out2, double *out3, double *out4) noexcept {
  if (n < 0) return (void)status::refuse(KELDA_STATUS_SIZE, "orth_filt_group: %d coefficients", n);
  if (n > 0 && !status::present("orth_filt_group", {h, out1, out2, out3, out4})) return;
  verbatim_copy(h, n, out1, n);
  wrev(out1, n, out2, n);
  qmf_even(out1, n, out3, n);
  wrev(out3, n, out4, n);
  status::clear();
}

void bior_filt_group(const double *hd, int nd, const double *hr, int nr, double *out1, int len1, double *out2,
                     int len2, double *out3, int len3, double *out4, int len4) noexcept {
  if (nd < 0 || nr < 0 || len1 < nd || len4 < nd || len2 < nr || len3 < nr)
    return (void)status::refuse(KELDA_STATUS_SIZE,
                                "bior_filt_group: outputs of %d, %d, %d, %d values for filters of %d and %d", len1,
                                len2, len3, len4, nd, nr);
  if ((nd > 0 && !status::present("bior_filt_group", {hd, out1, out4})) ||
      (nr > 0 && !status::present("bior_filt_group", {hr, out2, out3})))
    return;
  verbatim_copy(hr, nr, out3, len3);
  wrev(hd, nd, out1, len1);
  qmf_even(hd, nd, out4, len4);
  qmf_wrev(hr, nr, out2, len2);
  status::clear();
}

}  // extern "C"
