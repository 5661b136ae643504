// Form and content validators of the filter queries and of the one-, two-
// and three-dimensional discrete transform commands. Each form table lists
// the accepted argument layouts in the order they are tried.
#include <cstring>

#include "kinds.hpp"

using namespace kelda::gw;

namespace {

// Stores the code a content validator ends with.
void put(int *code, int value) {
  // A null code is tolerated: the outcome is then dropped instead of written.
  if (code) *code = value;
}

// found starts at 0, so a lookup that writes nothing counts as "not in this family".
bool has_family(const char *name, int family) {
  int found = 0;
  wavelet_family_check(name, family, &found);
  return found != 0;
}

// The single-string form of the family queries, and their family test.
void one_string_form(void *ctx, int *code) {
  // No argument count reaches these queries, so match is given 0 and the form is marked kAnyCount.
  // The null flow pointer goes with that: there is a single layout and nothing to tell apart.
  static const Form forms[] = {{0, kAnyCount, {k(1, S)}}};
  match(ctx, forms, 0, code, nullptr);
}
// The shared content test of the six family queries. A name outside the requested family ends in
// 6, the code three_name_check also uses for a bad name.
void family_content(int *code, const char *name, int family) { put(code, has_family(name, family) ? 0 : 6); }

// The "kind" letter test shared by wrcoef and upcoef.
bool approx_or_detail(const char *kind) { return begins_with_one_of(kind, "ad"); }

// Three wavelet names of dwt3 and idwt3: 6 when any of them fails.
void three_name_check(int *code, const char *a, const char *b, const char *c) {
  // Writes on failure only, so a code stored earlier survives when all three names pass. The tests
  // short-circuit, and one 6 is stored however many names are bad, so the caller cannot tell which
  // one it was.
  if (!wavelet_name_ok(a) || !wavelet_name_ok(b) || !wavelet_name_ok(c)) *code = 6;
}

// The first n values of z must all be above zero. The caller vouches that n values are there,
// which is why the form tables pin the vector lengths first. A null z fails. For {4, 0} with n = 2
// the loop passes 4 and refuses at 0, while n = 1 would accept the same array.
bool positive(const int *z, int n) {
  if (!z) return false;
  for (int i = 0; i < n; ++i)
    if (z[i] <= 0) return false;
  return true;
}

}  // namespace

extern "C" {

// ------------------------------------------------------------ filter queries

void orthfilt_form_validate(void *ctx, int *code) noexcept {
  static const Form forms[] = {{0, kAnyCount, {k(1, RV)}}};
  match(ctx, forms, 0, code, nullptr);
}

// The two vectors are tested for kind but not against each other: there is no len_eq here, so
// vectors of different lengths pass this validator.
void biorfilt_form_validate(void *ctx, int *code) noexcept {
  static const Form forms[] = {{0, kAnyCount, {k(1, RV), k(2, RV)}}};
  match(ctx, forms, 0, code, nullptr);
}

// These six queries share both helpers and differ in the family number alone. The numbers do not
// follow the order of the functions (1, 2, 3, 9, 4, 10), so a new query needs the number
// wavelet_family_check knows, not the next one in line.
void dbwavf_form_validate(void *ctx, int *code) noexcept { one_string_form(ctx, code); }
void dbwavf_content_validate(void *, int *code, const char *name) noexcept { family_content(code, name, 1); }
void coifwavf_form_validate(void *ctx, int *code) noexcept { one_string_form(ctx, code); }
void coifwavf_content_validate(void *, int *code, const char *name) noexcept { family_content(code, name, 2); }
void symwavf_form_validate(void *ctx, int *code) noexcept { one_string_form(ctx, code); }
void symwavf_content_validate(void *, int *code, const char *name) noexcept { family_content(code, name, 3); }
void legdwavf_form_validate(void *ctx, int *code) noexcept { one_string_form(ctx, code); }
void legdwavf_content_validate(void *, int *code, const char *name) noexcept { family_content(code, name, 9); }
void biorwavf_form_validate(void *ctx, int *code) noexcept { one_string_form(ctx, code); }
void biorwavf_content_validate(void *, int *code, const char *name) noexcept { family_content(code, name, 4); }
void rbiorwavf_form_validate(void *ctx, int *code) noexcept { one_string_form(ctx, code); }
void rbiorwavf_content_validate(void *, int *code, const char *name) noexcept { family_content(code, name, 10); }

// The layout depends on the output count as well as the inputs: one string with four outputs is
// flow 1, and a string plus an option letter with two outputs is one of the later flows. The
// option's first character is read here, in the form stage, because it selects the flow.
void wfilters_form_validate(void *ctx, int *code, int *flow, const char *option, int nIn, int nOut) noexcept {
  // Success is stored up front, so the two accepting branches below need to set only the flow.
  // Every other path has to end in put(code, 20).
  put(code, 0);
  if (nIn == 2 && !is(ctx, 2, S)) return put(code, 20);
  if (nIn == 1 && is(ctx, 1, S) && nOut == 4) {
    if (flow) *flow = 1;
    return;
  }
  if (nIn == 2 && is(ctx, 1, S) && nOut == 2 && option) {
    const char *p = std::strchr("drlh", option[0]);
    // strchr also finds the terminating null of the string it searches, so an empty option would
    // yield a non-null p. The test on option[0] keeps that case out.
    if (option[0] != '\0' && p) {
      if (flow) *flow = 2 + static_cast<int>(p - "drlh");
      return;
    }
  }
  put(code, 20);
}

void wmaxlev_form_validate(void *ctx, int *code) noexcept {
  // The size may be one number or a vector of exactly two. Both rows carry flow 0 and no flow is
  // handed back, so the caller has to find out by itself which of the two it received.
  static const Form forms[] = {
      {0, kAnyCount, {k(1, RS), k(2, S)}},
      {0, kAnyCount, {k(1, RV), k(2, S), len_is(1, 2)}},
  };
  match(ctx, forms, 0, code, nullptr);
}

// ------------------------------------------------------------ one dimension

void dwt_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // Each row gives the flow, the argument count and the position tests. The four counts differ (2
  // to 5), so the count alone picks the row here. Flows 1 and 3 name a wavelet, flows 2 and 4
  // bring a filter pair of equal length, and flows 3 and 4 end with two more strings.
  static const Form forms[] = {
      {1, 2, {k(1, RV), k(2, S)}},
      {2, 3, {k(1, RV), k(2, RV), k(3, RV), len_eq(2, 3)}},
      {3, 4, {k(1, RV), k(2, S), k(3, S), k(4, S)}},
      {4, 5, {k(1, RV), k(2, RV), k(3, RV), len_eq(2, 3), k(4, S), k(5, S)}},
  };
  match(ctx, forms, nIn, code, flow);
}

// The strings are numbered by their order among the string arguments, not by position. In flow 3
// s1 is the wavelet name and s2 and s3 are the trailing pair; in flow 4, which has no name, that
// pair arrives as s1 and s2. Flow 2 has no string and ends in 0.
void dwt_content_validate(void *, int *code, int flow, const char *s1, const char *s2, const char *s3) noexcept {
  // The checks write to a local, so a null code pointer never reaches them; put alone deals with
  // it.
  int c = 0;
  switch (flow) {
    case 1: name_check(&c, s1); break;
    case 3:
      name_check(&c, s1);
      extension_name_check(&c, s3);
      mode_literal_check(&c, s2);
      break;
    case 4:
      extension_name_check(&c, s2);
      mode_literal_check(&c, s1);
      break;
    default: break;
  }
  put(code, c);
}

void idwt_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // Positions 1 and 2: two real vectors of one length, or a real vector and
  // an empty matrix (either way round); the same eight tails follow each.
#define KELDA_IDWT_FORMS(HEAD)                                                                     \
  {1, 3, {HEAD, k(3, S)}}, {2, 4, {HEAD, k(3, RV), k(4, RV), len_eq(3, 4)}},                      \
      {3, 4, {HEAD, k(3, S), k(4, RS)}}, {4, 5, {HEAD, k(3, RV), k(4, RV), len_eq(3, 4), k(5, RS)}}, \
      {5, 5, {HEAD, k(3, S), k(4, S), k(5, S)}}, {6, 6, {HEAD, k(3, S), k(4, RS), k(5, S), k(6, S)}}, \
      {7, 6, {HEAD, k(3, RV), k(4, RV), len_eq(3, 4), k(5, S), k(6, S)}},                          \
      {8, 7, {HEAD, k(3, RV), k(4, RV), len_eq(3, 4), k(5, RS), k(6, S), k(7, S)}}
// Handed to KELDA_IDWT_FORMS by name, as one macro argument. Its commas appear only after the
// arguments have been split, so HEAD receives all three tests. Writing the tests out in the call
// would break it into too many arguments.
#define KELDA_TWO_VECTORS k(1, RV), k(2, RV), len_eq(1, 2)
#define KELDA_ONE_EMPTY one_empty(1, 2)
  // Sixteen rows: eight tails for each head. A flow number tells the tail only, so the caller must
  // look for itself whether position 1 or 2 was empty. Several tails share a count: with five
  // arguments, a vector at position 3 means flow 4 and a string there means flow 5.
  static const Form forms[] = {KELDA_IDWT_FORMS(KELDA_TWO_VECTORS), KELDA_IDWT_FORMS(KELDA_ONE_EMPTY)};
#undef KELDA_IDWT_FORMS
#undef KELDA_TWO_VECTORS
#undef KELDA_ONE_EMPTY
  match(ctx, forms, nIn, code, flow);
}

// The digits in the parameter names are argument positions, and the flow says which of them are
// meaningful. The scalar sits at position 4 after a name (flows 3 and 6) and at position 5 after
// two filters (flows 4 and 8). Flow 2 has nothing to check here.
void idwt_content_validate(void *, int *code, int flow, const char *s3, int *num4, int *num5, const char *s4,
                           const char *s5, const char *s6, const char *s7) noexcept {
  int c = 0;
  switch (flow) {
    case 1: name_check(&c, s3); break;
    case 3:
      name_check(&c, s3);
      level_check(&c, num4);
      break;
    case 4: level_check(&c, num5); break;
    case 5:
      name_check(&c, s3);
      mode_literal_check(&c, s4);
      extension_name_check(&c, s5);
      break;
    case 6:
      name_check(&c, s3);
      mode_literal_check(&c, s5);
      extension_name_check(&c, s6);
      level_check(&c, num4);
      break;
    case 7:
      mode_literal_check(&c, s5);
      extension_name_check(&c, s6);
      break;
    case 8:
      mode_literal_check(&c, s6);
      extension_name_check(&c, s7);
      level_check(&c, num5);
      break;
    default: break;
  }
  put(code, c);
}

void wavedec_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  static const Form forms[] = {
      {1, 3, {k(1, RV), k(2, RS), k(3, S)}},
      {2, 4, {k(1, RV), k(2, RS), k(3, RV), k(4, RV), len_eq(3, 4)}},
  };
  match(ctx, forms, nIn, code, flow);
}

// Both flows carry the level; the name exists in flow 1 only, since flow 2 brings the filters
// themselves.
void wavedec_content_validate(void *, int *code, int flow, int *level, const char *name) noexcept {
  int c = 0;
  if (flow == 1) {
    name_check(&c, name);
    level_check(&c, level);
  } else if (flow == 2) {
    level_check(&c, level);
  }
  put(code, c);
}

namespace {
// waverec and upwlev: (C, L, name) or (C, L, Lo, Hi).
const Form kRecForms[] = {
    {1, 3, {k(1, RV), k(2, RV), k(3, S)}},
    {2, 4, {k(1, RV), k(2, RV), k(3, RV), k(4, RV), len_eq(3, 4)}},
};
// Fits every command whose flow 1 names the wavelet and whose other flow supplies filters:
// waverec, upwlev and their two-dimensional counterparts. Outside flow 1 the name is not touched
// and the code is 0, so it need not be valid there.
void name_in_flow_1(int *code, int flow, const char *name) {
  int c = 0;
  if (flow == 1) name_check(&c, name);
  put(code, c);
}
}  // namespace

void waverec_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  match(ctx, kRecForms, nIn, code, flow);
}
void waverec_content_validate(void *, int *code, int flow, const char *name) noexcept {
  name_in_flow_1(code, flow, name);
}
void upwlev_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  match(ctx, kRecForms, nIn, code, flow);
}
void upwlev_content_validate(void *, int *code, int flow, const char *name) noexcept {
  name_in_flow_1(code, flow, name);
}

void appcoef_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // Flows 2 and 3 both have four arguments and are told apart by position 3: a string followed by
  // a scalar, or two filters of equal length.
  static const Form forms[] = {
      {1, 3, {k(1, RV), k(2, RV), k(3, S)}},
      {2, 4, {k(1, RV), k(2, RV), k(3, S), k(4, RS)}},
      {3, 4, {k(1, RV), k(2, RV), k(3, RV), k(4, RV), len_eq(3, 4)}},
      {4, 5, {k(1, RV), k(2, RV), k(3, RV), k(4, RV), len_eq(3, 4), k(5, RS)}},
  };
  match(ctx, forms, nIn, code, flow);
}

// Only the name is examined. The optional scalar of flows 2 and 4 is not passed in, so its range
// has not been tested once this returns 0.
void appcoef_content_validate(void *, int *code, int flow, const char *name) noexcept {
  int c = 0;
  if (flow == 1 || flow == 2) name_check(&c, name);
  put(code, c);
}

void detcoef_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  static const Form forms[] = {
      {1, 2, {k(1, RV), k(2, RV)}},
      {2, 3, {k(1, RV), k(2, RV), k(3, RS)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void wenergy_form_validate(void *ctx, int *code, int nIn) noexcept {
  static const Form forms[] = {{0, 2, {k(1, RV), k(2, RV)}}};
  match(ctx, forms, nIn, code, nullptr);
}

void wrcoef_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // The five-argument rows differ at position 4: a name with a scalar after it is flow 2, a filter
  // pair is flow 3.
  static const Form forms[] = {
      {1, 4, {k(1, S), k(2, RV), k(3, RV), k(4, S)}},
      {2, 5, {k(1, S), k(2, RV), k(3, RV), k(4, S), k(5, RS)}},
      {3, 5, {k(1, S), k(2, RV), k(3, RV), k(4, RV), k(5, RV), len_eq(4, 5)}},
      {4, 6, {k(1, S), k(2, RV), k(3, RV), k(4, RV), k(5, RV), k(6, RS), len_eq(4, 5)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void wrcoef_content_validate(void *, int *code, int flow, const char *kind, const char *name, int *num5,
                             int *num6) noexcept {
  // An approximation may be rebuilt from level 0, a detail from level 1.
  auto level_fits = [kind](const int *n) {
    // With *n = 0 the 'a' side holds and the 'd' side does not; with *n = -1 both fail. A null
    // pointer fails, and so does a kind that matches neither letter.
    return n && ((scalar_string_check(kind, 'a') && *n >= 0) || (scalar_string_check(kind, 'd') && *n > 0));
  };
  int c = 0;
  switch (flow) {
    case 1:
      name_check(&c, name);
      if (!approx_or_detail(kind)) c = 20;
      break;
    case 2:
      name_check(&c, name);
      if (!approx_or_detail(kind)) c = 20;
      // The assignments after name_check replace what it stored, so a bad letter or level is
      // reported as 20 even when the name was refused as well.
      if (!level_fits(num5)) c = 20;
      break;
    case 3:
      if (!approx_or_detail(kind)) c = 4;
      break;
    case 4:
      if (!approx_or_detail(kind)) c = 20;
      if (!level_fits(num6)) c = 20;
      break;
    default: break;
  }
  put(code, c);
}

void upcoef_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // Flow numbers do not follow the row order: the shortest call is flow 5, and the two
  // four-argument calls are flows 1 and 6. The content validator switches on these numbers, so a
  // row can be moved but not renumbered alone. Kinds combine with |, so position 2 may be a vector
  // or a scalar.
  static const Form forms[] = {
      {5, 3, {k(1, S), k(2, RV | RS), k(3, S)}},
      {1, 4, {k(1, S), k(2, RV | RS), k(3, S), k(4, RS)}},
      {6, 4, {k(1, S), k(2, RV | RS), k(3, RV), k(4, RV), len_eq(3, 4)}},
      {2, 5, {k(1, S), k(2, RV | RS), k(3, S), k(4, RS), k(5, RS)}},
      {3, 5, {k(1, S), k(2, RV | RS), k(3, RV), k(4, RV), len_eq(3, 4), k(5, RS)}},
      {4, 6, {k(1, S), k(2, RV | RS), k(3, RV), k(4, RV), len_eq(3, 4), k(5, RS), k(6, RS)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void upcoef_content_validate(void *, int *code, int flow, const char *kind, const char *name, int *num4, int *num5,
                             int *num6) noexcept {
  int c = 0;
  // The letter is tested first and the function carries on, so a later check that writes to c
  // replaces this 4. Flow 6 has no case below: the letter is all it needs checked.
  if (flow >= 1 && flow <= 6 && !approx_or_detail(kind)) c = 4;
  switch (flow) {
    case 1:
      name_check(&c, name);
      level_check(&c, num4);
      break;
    case 2:
      name_check(&c, name);
      level_check(&c, num4);
      level_check(&c, num5);
      break;
    case 3: level_check(&c, num5); break;
    case 4:
      level_check(&c, num5);
      level_check(&c, num6);
      break;
    case 5: name_check(&c, name); break;
    default: break;
  }
  put(code, c);
}

// ------------------------------------------------------------ two dimensions

void dwt2_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // The same four layouts and flow numbers as dwt, with a real matrix at position 1.
  static const Form forms[] = {
      {1, 2, {k(1, RM), k(2, S)}},
      {2, 3, {k(1, RM), k(2, RV), k(3, RV), len_eq(2, 3)}},
      {3, 4, {k(1, RM), k(2, S), k(3, S), k(4, S)}},
      {4, 5, {k(1, RM), k(2, RV), k(3, RV), len_eq(2, 3), k(4, S), k(5, S)}},
  };
  match(ctx, forms, nIn, code, flow);
}

// Unlike in dwt_content_validate, the digits here are argument positions: the trailing string pair
// is s3 and s4 in flow 3 but s4 and s5 in flow 4.
void dwt2_content_validate(void *, int *code, int flow, const char *s2, const char *s3, const char *s4,
                           const char *s5) noexcept {
  int c = 0;
  switch (flow) {
    case 1: name_check(&c, s2); break;
    case 3:
      name_check(&c, s2);
      mode_literal_check(&c, s3);
      extension_name_check(&c, s4);
      break;
    case 4:
      mode_literal_check(&c, s4);
      extension_name_check(&c, s5);
      break;
    default: break;
  }
  put(code, c);
}

// Works in two stages. The loop settles positions 1 to 4 by trying each mix of real and empty
// matrices, then match settles the rest from position 5 on. Both must succeed, and the flow
// describes the second stage only: it does not say which matrices were empty.
void idwt2_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // Which of positions 1-4 are real matrices (the others empty), in the
  // order the combinations are tried: all four, one, two, three.
  static const unsigned char subsets[] = {0xF, 0x1, 0x2, 0x4, 0x8, 0x3, 0x5, 0x9, 0x6, 0xA, 0xC, 0x7, 0xB, 0xD, 0xE};
  // Every form has at least five arguments: a shorter call is refused
  // before the host is asked about positions it does not have.
  if (nIn < 5) return put(code, 20);
  bool subbands = false;
  // Bit p - 1 of a mask stands for position p: 0x5 asks for real matrices at 1 and 3 and empty
  // ones at 2 and 4. There is no mask 0, so at least one position must hold a real matrix.
  for (unsigned char set : subsets) {
    int first = 0;
    bool ok = true;
    for (int p = 1; ok && p <= 4; ++p) {
      if (set & (1u << (p - 1))) {
        // The first real matrix of the mask becomes the reference, and each later one is compared
        // with it. While first is 0 there is nothing to compare, so that first matrix passes on
        // its kind alone.
        ok = sci_matrix_matrix_real(ctx, p) && (first == 0 || matrix_length_check(ctx, first, p));
        if (first == 0) first = p;
      } else {
        ok = sci_matrix_void(ctx, p);
      }
    }
    if (ok) {
      subbands = true;
      break;
    }
  }
  if (!subbands) return put(code, 20);
  // The counts include the four matrices, though the tests start at position 5. Counts 6, 7 and 8
  // each occur twice, and position 5 decides: with six arguments a filter vector there is flow 2
  // and a string is flow 3. Wherever a size vector is allowed, it must have exactly two values.
  static const Form forms[] = {
      {1, 5, {k(5, S)}},
      {2, 6, {k(5, RV), k(6, RV), len_eq(5, 6)}},
      {3, 6, {k(5, S), k(6, RV), len_is(6, 2)}},
      {4, 7, {k(5, RV), k(6, RV), len_eq(5, 6), k(7, RV), len_is(7, 2)}},
      {5, 7, {k(5, S), k(6, S), k(7, S)}},
      {6, 8, {k(5, RV), k(6, RV), len_eq(5, 6), k(7, S), k(8, S)}},
      {7, 8, {k(5, S), k(6, RV), len_is(6, 2), k(7, S), k(8, S)}},
      {8, 9, {k(5, RV), k(6, RV), len_eq(5, 6), k(7, RV), len_is(7, 2), k(8, S), k(9, S)}},
  };
  match(ctx, forms, nIn, code, flow);
}

// Positions 6 and 7 come in twice, as numbers and as strings, because their kind depends on the
// flow: position 6 is the size in flows 3 and 7 but a string in flow 5. size_check reads two
// values, which relies on the form stage having enforced that length.
void idwt2_content_validate(void *, int *code, int flow, const char *s5, int *z6, const char *s6, int *z7,
                            const char *s7, const char *s8, const char *s9) noexcept {
  auto size_check = [](int *c, const int *z) {
    if (!positive(z, 2)) *c = 1;
  };
  int c = 0;
  switch (flow) {
    case 1: name_check(&c, s5); break;
    case 3:
      name_check(&c, s5);
      size_check(&c, z6);
      break;
    case 4: size_check(&c, z7); break;
    case 5:
      name_check(&c, s5);
      mode_literal_check(&c, s6);
      extension_name_check(&c, s7);
      break;
    case 6:
      mode_literal_check(&c, s7);
      extension_name_check(&c, s8);
      break;
    case 7:
      name_check(&c, s5);
      mode_literal_check(&c, s7);
      extension_name_check(&c, s8);
      // Run last, so a bad size ends in 1 whatever the string checks stored before it.
      size_check(&c, z6);
      break;
    case 8:
      mode_literal_check(&c, s8);
      extension_name_check(&c, s9);
      size_check(&c, z7);
      break;
    default: break;
  }
  put(code, c);
}

void wavedec2_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  static const Form forms[] = {
      {1, 3, {k(1, RM), k(2, RS), k(3, S)}},
      {2, 4, {k(1, RM), k(2, RS), k(3, RV), k(4, RV), len_eq(3, 4)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void wavedec2_content_validate(void *, int *code, int flow, int *level, const char *name) noexcept {
  int c = 0;
  if (flow == 1) {
    level_check(&c, level);
    name_check(&c, name);
  } else if (flow == 2) {
    level_check(&c, level);
  }
  put(code, c);
}

void waverec2_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // The matrix at position 2 must have two columns in both flows. Flow 2 compares the filters with
  // dims_eq where upwlev2 uses len_eq, so the two tables are not interchangeable in the way
  // waverec and upwlev share kRecForms.
  static const Form forms[] = {
      {1, 3, {k(1, RV), k(2, RM), k(3, S), cols_is(2, 2)}},
      {2, 4, {k(1, RV), k(2, RM), k(3, RV), k(4, RV), dims_eq(3, 4), cols_is(2, 2)}},
  };
  match(ctx, forms, nIn, code, flow);
}
void waverec2_content_validate(void *, int *code, int flow, const char *name) noexcept {
  name_in_flow_1(code, flow, name);
}

void upwlev2_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  static const Form forms[] = {
      {1, 3, {k(1, RV), k(2, RM), k(3, S), cols_is(2, 2)}},
      {2, 4, {k(1, RV), k(2, RM), k(3, RV), k(4, RV), len_eq(3, 4), cols_is(2, 2)}},
  };
  match(ctx, forms, nIn, code, flow);
}
void upwlev2_content_validate(void *, int *code, int flow, const char *name) noexcept {
  name_in_flow_1(code, flow, name);
}

void wenergy2_form_validate(void *ctx, int *code, int *flow, int nIn, int nOut) noexcept {
  static const Form forms[] = {{0, 2, {k(1, RV), k(2, RM), cols_is(2, 2)}}};
  // The flow comes from the output count, 4 giving 1 and 2 giving 2, so match gets a null flow
  // pointer and the 0 in the table goes nowhere. With any other output count match is not run at
  // all, and the call falls through to 20.
  if ((nOut == 4 || nOut == 2) && match(ctx, forms, nIn, code, nullptr)) {
    if (flow) *flow = nOut == 4 ? 1 : 2;
    return;
  }
  put(code, 20);
}

// The flow parameter is unnamed and never written: the caller's variable keeps whatever it held.
void detcoef2_form_validate(void *ctx, int *code, int *, int nIn) noexcept {
  static const Form forms[] = {{0, 4, {k(1, S), k(2, RV), k(3, RM), k(4, RS), cols_is(3, 2)}}};
  match(ctx, forms, nIn, code, nullptr);
}

void detcoef2_content_validate(void *, int *code, int, const char *option) noexcept {
  // The null entry marks the end of the list, as no count is passed along; new options go before
  // it.
  static const char *const options[] = {"a", "h", "v", "d", "c", "all", "compact", nullptr};
  put(code, equals_one_of(option, options) ? 0 : 4);
}

void appcoef2_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // The three-argument call is flow 2, not 1. Flows 1 and 3 both take four arguments and are
  // separated by position 3, a string or a filter vector.
  static const Form forms[] = {
      {2, 3, {k(1, RV), k(2, RM), k(3, S), cols_is(2, 2)}},
      {1, 4, {k(1, RV), k(2, RM), k(3, S), k(4, RS), cols_is(2, 2)}},
      {3, 4, {k(1, RV), k(2, RM), k(3, RV), k(4, RV), cols_is(2, 2), len_eq(3, 4)}},
      {4, 5, {k(1, RV), k(2, RM), k(3, RV), k(4, RV), k(5, RS), len_eq(3, 4), cols_is(2, 2)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void appcoef2_content_validate(void *, int *code, int flow, const char *name, int *num4, int *num5) noexcept {
  int c = 0;
  switch (flow) {
    case 1:
      name_check(&c, name);
      // Level 0 is accepted here; only a negative or absent one is refused. The 1 replaces any
      // code the name check left.
      if (!num4 || *num4 < 0) c = 1;
      break;
    case 2: name_check(&c, name); break;
    case 4:
      if (!num5 || *num5 < 0) c = 1;
      break;
    default: break;
  }
  put(code, c);
}

void wrcoef2_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // Five arguments mean flow 1 when position 4 is a string and flow 4 when positions 4 and 5 are
  // filters of equal length. The scalar then moves from position 5 in flow 1 to position 6 in flow
  // 2.
  static const Form forms[] = {
      {3, 4, {k(1, S), k(2, RV), k(3, RM), k(4, S), cols_is(3, 2)}},
      {1, 5, {k(1, S), k(2, RV), k(3, RM), k(4, S), k(5, RS), cols_is(3, 2)}},
      {4, 5, {k(1, S), k(2, RV), k(3, RM), k(4, RV), k(5, RV), len_eq(4, 5), cols_is(3, 2)}},
      {2, 6, {k(1, S), k(2, RV), k(3, RM), k(4, RV), k(5, RV), len_eq(4, 5), cols_is(3, 2), k(6, RS)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void wrcoef2_content_validate(void *, int *code, int flow, const char *kind, const char *name, int *num5,
                              int *num6) noexcept {
  // A bad kind ends the call with 4 before the flow is considered, so no later check can replace
  // that code, in contrast to upcoef.
  if (!begins_with_one_of(kind, "ahvd")) return put(code, 4);
  int c = 0;
  switch (flow) {
    case 1:
      name_check(&c, name);
      level_check(&c, num5);
      break;
    case 2: level_check(&c, num6); break;
    case 3: name_check(&c, name); break;
    default: break;
  }
  put(code, c);
}

void upcoef2_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // What stands at position 5 varies: a vector of two in flow 1, a filterless scalar's place taken
  // by the level-like scalar of flows 2 and 4, where the filters fill positions 3 and 4. The pair
  // of flow 2 follows at position 6.
  static const Form forms[] = {
      {5, 3, {k(1, S), k(2, RM | RS | RV), k(3, S)}},
      {3, 4, {k(1, S), k(2, RM | RS), k(3, S), k(4, RS)}},
      {6, 4, {k(1, S), k(2, RM | RS), k(3, RV), k(4, RV), len_eq(3, 4)}},
      {1, 5, {k(1, S), k(2, RM | RS), k(3, S), k(4, RS), k(5, RV), len_is(5, 2)}},
      {4, 5, {k(1, S), k(2, RM | RS), k(3, RV), k(4, RV), len_eq(3, 4), k(5, RS)}},
      {2, 6, {k(1, S), k(2, RM | RS), k(3, RV), k(4, RV), len_eq(3, 4), k(5, RS), k(6, RV), len_is(6, 2)}},
  };
  match(ctx, forms, nIn, code, flow);
}

void upcoef2_content_validate(void *, int *code, int flow, const char *kind, const char *name, int *num4,
                              int *pair5, int *pair6) noexcept {
  static const char *const kinds[] = {"a", "h", "v", "d", nullptr};
  if (!equals_one_of(kind, kinds)) return put(code, 4);
  int c = 0;
  switch (flow) {
    case 1:
      name_check(&c, name);
      if (!positive(num4, 1) || !positive(pair5, 2)) c = 1;
      break;
    case 2:
      // Despite its name, pair5 is a single scalar in flows 2 and 4, so one value is tested;
      // asking for two would read past it. In flow 1 the same parameter really is a pair.
      if (!positive(pair5, 1) || !positive(pair6, 2)) c = 1;
      break;
    case 3:
      name_check(&c, name);
      if (!positive(num4, 1)) c = 1;
      break;
    case 4:
      if (!positive(pair5, 1)) c = 1;
      break;
    case 5: name_check(&c, name); break;
    default: break;
  }
  put(code, c);
}

// ------------------------------------------------------------ three dimensions

void dwt3_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
  // No two rows share an argument count, so their order does not affect the result. Filters come
  // as one pair for the whole call or as three pairs at positions 2-3, 4-5 and 6-7; lengths must
  // agree within a pair, while different pairs may differ.
  static const Form forms[] = {
      {1, 2, {k(1, ML), k(2, S)}},
      {2, 3, {k(1, ML), k(2, RV), k(3, RV), len_eq(2, 3)}},
      {3, 4, {k(1, ML), k(2, S), k(3, S), k(4, S)}},
      {4, 5, {k(1, ML), k(2, RV), k(3, RV), len_eq(2, 3), k(4, S), k(5, S)}},
      {6, 7,
       {k(1, ML), k(2, RV), k(3, RV), k(4, RV), k(5, RV), k(6, RV), k(7, RV), len_eq(2, 3), len_eq(4, 5),
        len_eq(6, 7)}},
      {7, 6, {k(1, ML), k(2, S), k(3, S), k(4, S), k(5, S), k(6, S)}},
      {8, 9,
       {k(1, ML), k(2, RV), k(3, RV), k(4, RV), k(5, RV), k(6, RV), k(7, RV), len_eq(2, 3), len_eq(4, 5),
        len_eq(6, 7), k(8, S), k(9, S)}},
  };
  match(ctx, forms, nIn, code, flow);
}

// There is no s7 because position 7 is a filter in each layout that reaches it. The role of a
// string depends on the flow: s4 is the last string of flow 3, the first of the closing two in
// flow 4, and the third wavelet name in flow 7.
void dwt3_content_validate(void *, int *code, int flow, const char *s2, const char *s3, const char *s4,
                           const char *s5, const char *s6, const char *s8, const char *s9) noexcept {
  int c = 0;
  switch (flow) {
    case 1: name_check(&c, s2); break;
    case 3:
      name_check(&c, s2);
      mode_literal_check(&c, s3);
      extension_name_check(&c, s4);
      break;
    case 4:
      mode_literal_check(&c, s4);
      extension_name_check(&c, s5);
      break;
    case 5: three_name_check(&c, s2, s3, s4); break;
    case 7:
      three_name_check(&c, s2, s3, s4);
      mode_literal_check(&c, s5);
      extension_name_check(&c, s6);
      break;
    case 8:
      mode_literal_check(&c, s8);
      extension_name_check(&c, s9);
      break;
    default: break;
  }
  put(code, c);
}

void idwt3_form_validate(void *ctx, int *code, int *flow, int nIn) noexcept {
#define KELDA_SIX_FILTERS \
  k(1, ML), k(2, RV), k(3, RV), k(4, RV), k(5, RV), k(6, RV), k(7, RV), len_eq(2, 3), len_eq(4, 5), len_eq(6, 7)
  // Each even flow is the odd one before it plus a closing vector of three sizes. Three arguments
  // can therefore be flow 2 or 3, and four can be flow 4 or 5; in both cases a string at position
  // 2 means a named wavelet and a vector means filters.
  static const Form forms[] = {
      {1, 2, {k(1, ML), k(2, S)}},
      {2, 3, {k(1, ML), k(2, S), k(3, RV), len_is(3, 3)}},
      {3, 3, {k(1, ML), k(2, RV), k(3, RV), len_eq(2, 3)}},
      {4, 4, {k(1, ML), k(2, RV), k(3, RV), len_eq(2, 3), k(4, RV), len_is(4, 3)}},
      {5, 4, {k(1, ML), k(2, S), k(3, S), k(4, S)}},
      {6, 5, {k(1, ML), k(2, S), k(3, S), k(4, S), k(5, RV), len_is(5, 3)}},
      {7, 7, {KELDA_SIX_FILTERS}},
      {8, 8, {KELDA_SIX_FILTERS, k(8, RV), len_is(8, 3)}},
  };
#undef KELDA_SIX_FILTERS
  match(ctx, forms, nIn, code, flow);
}

// Each z pointer is the size vector at that argument position, and just one is read per flow: z3,
// z4, z5 and z8 in flows 2, 4, 6 and 8. Flows 3 and 7 consist of filters alone and end in 0.
void idwt3_content_validate(void *, int *code, int flow, const char *s2, const char *s3, int *z3, const char *s4,
                            int *z4, int *z5, int *z8) noexcept {
  auto size_check = [](int *c, const int *z) {
    // Three values are read, matching the len_is(…, 3) tests of the form table. A bad size is 20
    // here, whereas idwt2 reports 1.
    if (!positive(z, 3)) *c = 20;
  };
  int c = 0;
  switch (flow) {
    case 1: name_check(&c, s2); break;
    case 2:
      name_check(&c, s2);
      size_check(&c, z3);
      break;
    case 4: size_check(&c, z4); break;
    case 5: three_name_check(&c, s2, s3, s4); break;
    case 6:
      three_name_check(&c, s2, s3, s4);
      size_check(&c, z5);
      break;
    case 8: size_check(&c, z8); break;
    default: break;
  }
  put(code, c);
}

}  // extern "C"
