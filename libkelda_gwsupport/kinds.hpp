// Internal helpers of the validators: the argument kinds as a bit set, and a
// form as a row of a table (flow, input count, conditions evaluated left to
// right with early exit), so that each command's forms read as its table.
#pragma once

#include "kelda.h"

namespace kelda::gw {

enum Kind : unsigned {
  RV = 1u << 0,  // real vector
  RS = 1u << 1,  // real scalar
  S = 1u << 2,   // string scalar
  E = 1u << 3,   // empty matrix
  RM = 1u << 4,  // real matrix
  ML = 1u << 5,  // three-dimensional array (mlist)
  SV = 1u << 6,  // string vector
  CV = 1u << 7,  // complex vector
};

// True when the argument at position is of one of the kinds in the set,
// the kinds tried in the order of their bits.
bool is(void *ctx, int position, unsigned kinds) noexcept;

enum class Op : unsigned char {
  End,       // no more conditions
  Kind,      // a: position, n: kind set
  LenEq,     // count(a) = count(b)
  LenIs,     // count(a) = n
  DimsEq,    // dims(a) = dims(b)
  ColsIs,    // cols(a) = n
  RowsIs,    // rows(a) = n
  OneEmpty,  // (a: RV and b: E) or (a: E and b: RV)
};

struct Cond {
  Op op = Op::End;
  int a = 0;
  int b = 0;
};

constexpr Cond k(int position, unsigned kinds) { return {Op::Kind, position, static_cast<int>(kinds)}; }
constexpr Cond len_eq(int a, int b) { return {Op::LenEq, a, b}; }
constexpr Cond len_is(int a, int n) { return {Op::LenIs, a, n}; }
constexpr Cond dims_eq(int a, int b) { return {Op::DimsEq, a, b}; }
constexpr Cond cols_is(int a, int n) { return {Op::ColsIs, a, n}; }
constexpr Cond rows_is(int a, int n) { return {Op::RowsIs, a, n}; }
constexpr Cond one_empty(int a, int b) { return {Op::OneEmpty, a, b}; }

constexpr int kAnyCount = -1;

struct Form {
  int flow;
  int nin;  // kAnyCount: the input count is not looked at
  Cond conds[14];
};

// Every condition of the list holds (evaluated in order, stopping at the
// first that fails).
bool holds(void *ctx, const Cond *conds) noexcept;

// The first form of the table whose count and conditions hold: *code = 0 and
// its flow, true. None: *code = 20, flow untouched, false.
template <int N>
bool match(void *ctx, const Form (&forms)[N], int nin, int *code, int *flow) noexcept {
  for (const Form &f : forms) {
    if ((f.nin == kAnyCount || f.nin == nin) && holds(ctx, f.conds)) {
      if (code) *code = 0;
      if (flow) *flow = f.flow;
      return true;
    }
  }
  if (code) *code = 20;
  return false;
}

// Content checks: each writes its code on failure and nothing otherwise.
// A null argument fails its check.
bool wavelet_name_ok(const char *name) noexcept;
bool extension_ok(const char *name) noexcept;
inline void name_check(int *code, const char *name) noexcept {
  if (!wavelet_name_ok(name)) *code = 6;
}
inline void extension_name_check(int *code, const char *name) noexcept {
  if (!extension_ok(name)) *code = 5;
}
void mode_literal_check(int *code, const char *text) noexcept;  // "mode" exactly, else 20
inline void level_check(int *code, const int *level) noexcept {
  if (!level || *level <= 0) *code = 1;
}
// The first character of text is one of letters.
bool begins_with_one_of(const char *text, const char *letters) noexcept;
// text equals one of the null-terminated list of names.
bool equals_one_of(const char *text, const char *const *names) noexcept;

}  // namespace kelda::gw
