// Form and content validators of the continuous transform commands: the
// sampled mother wavelets, wavefun and wavefun2, and cwt. None of them is
// given the argument count: positions beyond those tested are not looked at.
#include "kinds.hpp"

using namespace kelda::gw;

namespace {

void put(int *code, int value) {
  if (code) *code = value;
}

// Positions 1 .. count all real scalars.
void scalars_form(void *ctx, int *code, int count) {
  for (int p = 1; p <= count; ++p)
    if (!is(ctx, p, RS)) return put(code, 20);
  put(code, 0);
}

// Two bounds a < b and more than one point. A NaN bound is refused too:
// it orders with nothing.
bool sampling_ok(const double *a, const double *b, const int *n) {
  return a && b && n && *a < *b && *n > 1;
}

bool discrete_name(const char *name) {
  int index = -1;
  if (name) wavelet_fun_parser(name, &index);
  return index != -1;
}
bool continuous_name(const char *name) {
  int index = -1;
  if (name) cwt_fun_parser(name, &index);
  return index != -1;
}

}  // namespace

extern "C" {

#define KELDA_MOTHER_WAVELET(name, count)                                                          \
  void name##_form_validate(void *ctx, int *code) noexcept { scalars_form(ctx, code, count); } \
  void name##_content_validate(void *, int *code, const double *a, const double *b, const int *n) noexcept { \
    put(code, sampling_ok(a, b, n) ? 0 : 20);                                                      \
  }
KELDA_MOTHER_WAVELET(sinus, 3)
KELDA_MOTHER_WAVELET(poisson, 3)
KELDA_MOTHER_WAVELET(mexihat, 3)
KELDA_MOTHER_WAVELET(morlet, 3)
KELDA_MOTHER_WAVELET(DOGauss, 3)
KELDA_MOTHER_WAVELET(cauchy, 3)
KELDA_MOTHER_WAVELET(cmorlet, 5)
KELDA_MOTHER_WAVELET(shanwavf, 5)
#undef KELDA_MOTHER_WAVELET

// Gauss takes the derivative order k <= 8, fbspwavf the spline order k > 0.
void Gauss_form_validate(void *ctx, int *code) noexcept { scalars_form(ctx, code, 4); }
void Gauss_content_validate(void *, int *code, const double *a, const double *b, const int *n,
                            const int *k) noexcept {
  put(code, sampling_ok(a, b, n) && k && *k <= 8 ? 0 : 20);
}
void fbspwavf_form_validate(void *ctx, int *code) noexcept { scalars_form(ctx, code, 5); }
void fbspwavf_content_validate(void *, int *code, const double *a, const double *b, const int *n,
                               const int *k) noexcept {
  put(code, sampling_ok(a, b, n) && k && *k > 0 ? 0 : 20);
}

void wavefun_form_validate(void *ctx, int *code) noexcept {
  put(code, is(ctx, 1, S) && is(ctx, 2, RS) ? 0 : 20);
}
void wavefun2_form_validate(void *ctx, int *code) noexcept { wavefun_form_validate(ctx, code); }

// A negative iteration count refuses the call before the name is looked up.
void wavefun_content_validate(void *, int *code, const char *name, int *iterations) noexcept {
  if (!iterations || *iterations < 0) return put(code, 20);
  put(code, discrete_name(name) || continuous_name(name) ? 0 : 20);
}
void wavefun2_content_validate(void *, int *code, const char *name, int *iterations) noexcept {
  if (!iterations || *iterations < 0) return put(code, 20);
  put(code, discrete_name(name) ? 0 : 20);
}

void cwt_form_validate(void *ctx, int *code, int *flow) noexcept {
  static const Form forms[] = {
      {1, kAnyCount, {k(1, RV), k(2, RV | RS), k(3, S)}},
      {2, kAnyCount, {k(1, CV), k(2, RV), k(3, S)}},
  };
  match(ctx, forms, 0, code, flow);
}
void cwt_content_validate(void *, int *code, const char *name) noexcept {
  put(code, discrete_name(name) || continuous_name(name) ? 0 : 20);
}

}  // extern "C"
