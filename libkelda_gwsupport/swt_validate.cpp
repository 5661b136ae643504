// Form and content validators of the stationary transform commands (swt,
// iswt, swt2, iswt2). The forward forms depend on the output count first:
// one stacked output, or the separate subbands.
#include "kinds.hpp"

using namespace kelda::gw;

namespace {

void put(int *code, int value) {
  if (code) *code = value;
}

// (x, N, name) and (x, N, Lo, Hi), x of the given kind; flows 1 and 2 for one
// output, 3 and 4 for `subbands` outputs. The output count is tested first.
void forward_forms(void *ctx, int *code, int *flow, int nIn, int nOut, Kind signal, int subbands) {
  const Form one[] = {
      {1, 3, {k(1, signal), k(2, RS), k(3, S)}},
      {2, 4, {k(1, signal), k(2, RS), k(3, RV), k(4, RV), len_eq(3, 4)}},
  };
  const Form many[] = {
      {3, 3, {k(1, signal), k(2, RS), k(3, S)}},
      {4, 4, {k(1, signal), k(2, RS), k(3, RV), k(4, RV), len_eq(3, 4)}},
  };
  if (nOut == 1)
    match(ctx, one, nIn, code, flow);
  else if (nOut == subbands)
    match(ctx, many, nIn, code, flow);
  else
    put(code, 20);
}

// Flows 1 and 3 carry a name and a level; the filter forms are not tested.
void forward_content(int *code, int flow, const int *level, const char *name) {
  int c = 0;
  if (flow == 1 || flow == 3) {
    name_check(&c, name);
    level_check(&c, level);
  }
  put(code, c);
}

}  // namespace

extern "C" {

void swt_form_validate(void *ctx, int *code, int *flow, int nIn, int nOut) noexcept {
  forward_forms(ctx, code, flow, nIn, nOut, RV, 2);
}
void swt_content_validate(void *, int *code, int flow, int *level, const char *name) noexcept {
  forward_content(code, flow, level, name);
}

void swt2_form_validate(void *ctx, int *code, int *flow, int nIn, int nOut) noexcept {
  forward_forms(ctx, code, flow, nIn, nOut, RM, 4);
}
void swt2_content_validate(void *, int *code, int flow, int *level, const char *name) noexcept {
  forward_content(code, flow, level, name);
}

void iswt_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // The first two arguments are two matrices of one size or two vectors of
  // one length (the matrices tried first), never one of each.
#define KELDA_MATRICES k(1, RM), k(2, RM), dims_eq(1, 2)
#define KELDA_VECTORS k(1, RV), k(2, RV), len_eq(1, 2)
  static const Form forms[] = {
      {1, 2, {k(1, RM), k(2, S)}},
      {2, 3, {k(3, S), KELDA_MATRICES}},
      {2, 3, {k(3, S), KELDA_VECTORS}},
      {3, 3, {k(1, RM), k(2, RV), k(3, RV), len_eq(2, 3)}},
      {4, 4, {k(3, RV), k(4, RV), len_eq(3, 4), KELDA_MATRICES}},
      {4, 4, {k(3, RV), k(4, RV), len_eq(3, 4), KELDA_VECTORS}},
  };
#undef KELDA_MATRICES
#undef KELDA_VECTORS
  match(ctx, forms, nIn, code, flow);
}

void iswt_content_validate(void *, int *code, int flow, const char *s2, const char *s3) noexcept {
  int c = 0;
  if (flow == 1) name_check(&c, s2);
  if (flow == 2) name_check(&c, s3);
  put(code, c);
}

void iswt2_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // The four stacks: all three-dimensional arrays, or all matrices of one
  // size (the arrays tried first), never mixed.
#define KELDA_ARRAYS k(1, ML), k(2, ML), k(3, ML), k(4, ML)
#define KELDA_MATRICES k(1, RM), k(2, RM), k(3, RM), k(4, RM), dims_eq(1, 2), dims_eq(2, 3), dims_eq(3, 4)
  static const Form forms[] = {
      {1, 2, {k(1, ML), k(2, S)}},
      {2, 3, {k(1, ML), k(2, RV), k(3, RV), len_eq(2, 3)}},
      {3, 5, {KELDA_ARRAYS, k(5, S)}},
      {3, 5, {KELDA_MATRICES, k(5, S)}},
      {4, 6, {KELDA_ARRAYS, k(5, RV), k(6, RV), len_eq(5, 6)}},
      {4, 6, {KELDA_MATRICES, k(5, RV), k(6, RV), len_eq(5, 6)}},
  };
#undef KELDA_ARRAYS
#undef KELDA_MATRICES
  match(ctx, forms, nIn, code, flow);
}

void iswt2_content_validate(void *, int *code, int flow, const char *s2, const char *s5) noexcept {
  int c = 0;
  if (flow == 1) name_check(&c, s2);
  if (flow == 3) name_check(&c, s5);
  put(code, c);
}

}  // extern "C"
