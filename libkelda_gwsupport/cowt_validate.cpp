// Form validators of the dual-tree commands (dualtree, idualtree,
// dualtree2D, idualtree2D, icplxdual2D). Each command has one layout, flow 1;
// the filters come as two real matrices of four rows (first-stage and
// later-stage filters) with as many values each. Their values, and the
// sizes the computation needs, are the gateway's to check: these commands
// have no content validator.
#include "kinds.hpp"

using namespace kelda::gw;

extern "C" {

void dualtree_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  static const Form forms[] = {
      {1, 4, {k(1, RV), k(2, RS), k(3, RM), k(4, RM), len_eq(3, 4), rows_is(3, 4), rows_is(4, 4)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void idualtree_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  static const Form forms[] = {
      {1, 4, {k(1, CV), k(2, RV), k(3, RM), k(4, RM), len_eq(3, 4), rows_is(3, 4), rows_is(4, 4)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void dualtree2D_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  static const Form forms[] = {
      {1, 4, {k(1, RM), k(2, RS), k(3, RM), k(4, RM), len_eq(3, 4), rows_is(3, 4), rows_is(4, 4)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void idualtree2D_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  static const Form forms[] = {
      {1, 4, {k(1, CV), k(2, RM), k(3, RM), k(4, RM), len_eq(3, 4), rows_is(3, 4), rows_is(4, 4), cols_is(2, 2)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void icplxdual2D_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  static const Form forms[] = {
      {1, 5, {k(1, CV), k(2, CV), len_eq(1, 2), k(3, RM), k(4, RM), k(5, RM), len_eq(4, 5), rows_is(4, 4),
              rows_is(5, 4), cols_is(3, 2)}},
  };
  match(ctx, forms, nIn, code, flow);
}

}  // extern "C"
