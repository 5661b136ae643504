// Form and content validators of the signal utilities (conv, wrev, wrev2,
// qmf, dyaddown, dyadup, wkeep, wextend, wcodemat, wnorm). Their form
// validators take the flow pointer before the code pointer.
#include <climits>
#include <cstring>

#include "kinds.hpp"

using namespace kelda::gw;

namespace {

// Accepts a null pointer, so callers may leave out a result they do not want. Being void, it can
// also be used as return put(...) to store and leave in one statement.
void put(int *p, int value) {
  if (p) *p = value;
}

// n is larger than the number of values of argument `position`.
bool exceeds_count(void *ctx, int position, long long n) {
  // n is a long long because callers pass sums of two ints: 2147483647 + 2 - 1 does not fit an
  // int. Such a value exceeds any int dimension compared here and is answered before the narrowing
  // cast.
  if (n > INT_MAX) return true;
  int order = 0;
  vector_length_compare(ctx, position, static_cast<int>(n), &order);
  // The comparison reports -1 when the given number is the larger one: 11 against 10 values gives
  // -1, while 10 against 10 gives 0 and fits.
  return order == -1;
}

// (r, c) is larger than the dimensions of argument `position` in either.
bool exceeds_dims(void *ctx, int position, long long r, long long c) {
  if (r > INT_MAX || c > INT_MAX) return true;
  int ro = 0, co = 0;
  matrix_length_compare(ctx, position, static_cast<int>(r), static_cast<int>(c), &ro, &co);
  // One dimension too large is enough: (2, 7) exceeds a 5x6 matrix through its columns alone.
  return ro == -1 || co == -1;
}

// z must hold at least n values. Null fails, which lets the content validators report a missing
// argument with the same code as a zero or negative one.
bool positive(const int *z, int n) {
  if (!z) return false;
  for (int i = 0; i < n; ++i)
    if (z[i] <= 0) return false;
  return true;
}

// Forms of dyaddown and dyadup.
const Form kDyadicForms[] = {
    {1, 1, {k(1, RV)}},
    {3, 1, {k(1, RM)}},
    {2, 2, {k(1, RV), k(2, RS)}},
    {5, 2, {k(1, RM), k(2, RS)}},
    {4, 2, {k(1, RM), k(2, S)}},
    {6, 3, {k(1, RM), k(2, RS), k(3, S)}},
    {7, 3, {k(1, RM), k(2, S), k(3, RS)}},
};

// The first character alone decides, and it is case-sensitive: "row" passes, "Row" gives 4. Null
// and empty text give 4 as well.
void dyadic_option(const char *option, int *code) { put(code, begins_with_one_of(option, "rcm") ? 0 : 4); }

}  // namespace

extern "C" {

void conv_validate(void *ctx, int *code) noexcept {
  // A 1x1 argument is of kind RS and not RV, so both bits are needed to let a scalar through. The
  // 0 passed to match below is not looked at, because the form uses kAnyCount.
  static const Form forms[] = {{0, kAnyCount, {k(1, RV | RS), k(2, RV | RS)}}};
  match(ctx, forms, 0, code, nullptr);
}

void wrev_validate(void *ctx, int *code) noexcept {
  static const Form forms[] = {{0, kAnyCount, {k(1, RV)}}};
  match(ctx, forms, 0, code, nullptr);
}

void wrev2_form_validate(void *ctx, int *code, int nIn) noexcept {
  static const Form forms[] = {{0, 2, {k(1, RM), k(2, RS)}}};
  match(ctx, forms, nIn, code, nullptr);
}

void qmf_validate(void *ctx, int *flow, int *code, int nIn) noexcept {
  static const Form forms[] = {
      {1, 1, {k(1, RV)}},
      {2, 2, {k(1, RV), k(2, RS)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void wnorm_form_validate(void *ctx, int *flow, int *code, int nIn) noexcept {
  put(code, 0);
  // The kind of argument 1 is common to both forms and is tested once here, so the table holds
  // just what differs. Its first row has no conditions and holds for one input; two inputs match
  // no row and give 20.
  if (!is(ctx, 1, RM | RV)) return put(code, 20);
  static const Form forms[] = {
      {1, 1, {}},
      {2, 3, {k(2, RS), k(3, RS)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void dyaddown_form_validate(void *ctx, int *flow, int *code, int nIn) noexcept {
  match(ctx, kDyadicForms, nIn, code, flow);
}
void dyaddown_content_validate(void *, const char *option, int *code) noexcept { dyadic_option(option, code); }
void dyadup_form_validate(void *ctx, int *flow, int *code, int nIn) noexcept {
  match(ctx, kDyadicForms, nIn, code, flow);
}
void dyadup_content_validate(void *, const char *option, int *code) noexcept { dyadic_option(option, code); }

void wkeep_form_validate(void *ctx, int *flow, int *code, int nIn) noexcept {
  // A vector of two values (len_is(2, 2)) is a size or a start in rows and columns. Kinds RV and
  // RM exclude each other, as do RS and RV, so no call satisfies two rows.
  static const Form forms[] = {
      {1, 2, {k(1, RV), k(2, RS)}},
      {2, 2, {k(1, RM), k(2, RV), len_is(2, 2)}},
      {3, 3, {k(1, RV), k(2, RS), k(3, S)}},
      {4, 3, {k(1, RV), k(2, RS), k(3, RS)}},
      {5, 3, {k(1, RM), k(2, RV), len_is(2, 2), k(3, RV), len_is(3, 2)}},
  };
  match(ctx, forms, nIn, code, flow);
}

// Tests run from the general to the specific and a later failure overwrites an earlier code. The
// null guards let a missing size or first keep code 1 without being read.
void wkeep_content_validate(void *ctx, int flow, int *code, const double *, int *size, int *first) noexcept {
  int c = 0;
  switch (flow) {
    case 1:
      if (!positive(size, 1)) c = 1;
      if (size && exceeds_count(ctx, 1, size[0])) c = 2;
      break;
    case 2:
      if (!positive(size, 2)) c = 1;
      if (size && exceeds_dims(ctx, 1, size[0], size[1])) c = 3;
      break;
    case 4:
      if (!positive(size, 1)) c = 1;
      if (!positive(first, 1)) c = 1;
      if (size && exceeds_count(ctx, 1, size[0])) c = 2;
      if (first && exceeds_count(ctx, 1, first[0])) c = 2;
      // The window first .. first + size - 1 (1-based) must lie in the signal.
      if (size && first && exceeds_count(ctx, 1, static_cast<long long>(size[0]) + first[0] - 1)) c = 2;
      break;
    // Both window corners are tested per dimension. In a 5x6 matrix, size (2, 3) from (4, 4) ends
    // at (5, 6) and fits; from (5, 4) it would end in row 6 and gives 3.
    case 5:
      if (!positive(size, 2)) c = 1;
      if (!positive(first, 2)) c = 1;
      if (size && exceeds_dims(ctx, 1, size[0], size[1])) c = 3;
      if (first && exceeds_dims(ctx, 1, first[0], first[1])) c = 3;
      if (size && first &&
          exceeds_dims(ctx, 1, static_cast<long long>(size[0]) + first[0] - 1,
                       static_cast<long long>(size[1]) + first[1] - 1))
        c = 3;
      break;
    default: break;
  }
  put(code, c);
}

void wkeep_content_validate_string(void *ctx, int flow, int *code, const double *, int *size,
                                   const char *side) noexcept {
  int c = 0;
  // Flow 3 is the one form of wkeep with a string side; for other flows nothing is checked and the
  // code is 0.
  if (flow == 3) {
    if (!positive(size, 1)) c = 1;
    if (size && exceeds_count(ctx, 1, size[0])) c = 2;
    if (!begins_with_one_of(side, "rlc")) c = 4;
  }
  put(code, c);
}

// Works in two steps: the input count and the kinds of arguments 2 onward pick a group, then
// argument 1 picks a variant, which sets the flow. With 4 inputs, a matrix and a scalar length,
// "2D" or the number 2 gives flow 4 and "ar" gives flow 7.
void wextend_form_validate(void *ctx, int *flow, int *code, const char *kind, int *kindNumber, int nIn) noexcept {
  // Position 1 names the variant: a number (groups that show one) or a name.
  static const char *const one_d[] = {"1", "1d", "1D", nullptr};
  static const char *const two_d[] = {"2", "2d", "2D", nullptr};
  static const char *const add_row[] = {"ar", "addrow", nullptr};
  static const char *const add_col[] = {"ac", "addcol", nullptr};
  struct Variant {
    int flow;
    int number;  // 0: a name is required
    const char *const *names;
  };
  struct Group {
    int nin;
    // holds() runs until an End entry, which unused slots are by default, so a group must leave at
    // least one of the 8 slots free.
    Cond conds[8];
    Variant variants[3];
  };
  static const Group groups[] = {
      {4, {k(2, S), k(3, RV), k(4, RS)}, {{2, 1, one_d}}},
      {4, {k(2, S), k(3, RM), k(4, RS)}, {{4, 2, two_d}, {7, 0, add_row}, {9, 0, add_col}}},
      {4, {k(2, S), k(3, RM), k(4, RV), len_is(4, 2)}, {{5, 2, two_d}}},
      {5, {k(2, S), k(3, RV), k(4, RS), k(5, S)}, {{1, 1, one_d}}},
      {5, {k(2, S), k(3, RM), k(4, RV), len_is(4, 2), k(5, SV), len_is(5, 2)}, {{3, 2, two_d}}},
      {5, {k(2, S), k(3, RM), k(4, RV), len_is(4, 2), k(5, S)}, {{10, 2, two_d}}},
      {5, {k(2, S), k(3, RM), k(4, RS), k(5, S)}, {{6, 0, add_row}, {8, 0, add_col}}},
  };
  // Set before the search because a hit writes only the flow; each way of missing overwrites it
  // with 20.
  put(code, 0);
  for (const Group &g : groups) {
    if (g.nin != nIn || !holds(ctx, g.conds)) continue;
    const bool number = sci_matrix_scalar_real(ctx, 1) != 0;
    const bool name = !number && sci_strings_scalar(ctx, 1) != 0;
    for (const Variant &v : g.variants) {
      // Unused variant slots are zeroed, so a null name list marks the end.
      if (!v.names) break;
      // A numeric argument can select just the variants with a nonzero number; the row and column
      // variants have 0 and need their name.
      const bool hit = number ? v.number != 0 && kindNumber && *kindNumber == v.number
                              : name && equals_one_of(kind, v.names);
      if (hit) return put(flow, v.flow);
    }
    // The groups exclude one another by count and kinds, so once one holds there is no point in
    // trying the rest.
    return put(code, 20);
  }
  put(code, 20);
}

void wextend_content_validate(void *ctx, int flow, int *code, const char *mode, const double *, int *len,
                              const char *loc, const char *const *locs) noexcept {
  // The extension mode is common to all flows, and a bad one ends the validation with 5 before any
  // length is looked at.
  if (!extension_ok(mode)) return put(code, 5);
  auto side = [](const char *text) { return begins_with_one_of(text, "blr"); };
  int c = 0;
  bool fits = true;
  switch (flow) {
    case 1:
    case 2:
      if (!positive(len, 1)) c = 1;
      // Argument 3 is the signal. Clearing fits skips the side test below, so code 2 is not
      // replaced by 4.
      if (len && exceeds_count(ctx, 3, len[0])) {
        c = 2;
        fits = false;
      }
      if (flow == 1 && len && fits && !side(loc)) c = 4;
      break;
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
      if (!positive(len, 1)) c = 1;
      // One length serves both directions, so it is compared with rows and columns alike: 4 on a
      // 3x8 matrix gives 3.
      if (len && exceeds_dims(ctx, 3, len[0], len[0])) {
        c = 3;
        fits = false;
      }
      if ((flow == 6 || flow == 8) && len && fits && !side(loc)) c = 4;
      break;
    case 3:
    case 5:
    case 10:
      if (!positive(len, 2)) c = 1;
      if (len && exceeds_dims(ctx, 3, len[0], len[1])) {
        c = 3;
        fits = false;
      }
      if (len && fits) {
        if (flow == 3 && !(locs && (side(locs[0]) || side(locs[1])))) c = 4;
        // loc[0] is checked for the terminator before loc + 1 is read, so an empty string is not
        // read past its end.
        if (flow == 10 && !(side(loc) || (loc && loc[0] != '\0' && side(loc + 1)))) c = 4;
      }
      break;
    default: break;
  }
  put(code, c);
}

void wcodemat_form_validate(void *ctx, int *flow, int *code, int nIn) noexcept {
  static const Form forms[] = {
      {1, 1, {k(1, RM)}},
      {2, 2, {k(1, RM), k(2, RS)}},
      {3, 3, {k(1, RM), k(2, RS), k(3, S)}},
      {4, 4, {k(1, RM), k(2, RS), k(3, S), k(4, RS)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void wcodemat_content_validate(void *, int *code, int flow, int *levels) noexcept {
  // Flow 1 has no levels argument, so levels is not read for it.
  if (flow == 1) return put(code, 0);
  const bool listed = flow >= 2 && flow <= 4;
  // Levels from 1 to 512 inclusive pass; null, a value outside the range and an unlisted flow all
  // give 20.
  put(code, listed && levels && *levels >= 1 && *levels <= 512 ? 0 : 20);
}

}  // extern "C"
