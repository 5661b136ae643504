// Validation primitives: argument kinds, length and size checks, name checks,
// the error-code table and the console messages.
#include <cstring>

#include "gwsupport_internal.hpp"
#include "host_api.hpp"
#include "kinds.hpp"

extern "C" {

// Rows are found by their code and not by index, so their order is free (20 stands before 9). The
// table must have exactly errorNum rows: a larger constant would add zeroed rows, whose code 0 is
// the one that means success.
const error_notification strErrNoti[errorNum] = {
    {1, "Input integer must be positive!\n"},
    {2, "Length Parameter is not valid for input vector!\n"},
    {3, "Size Parameter is not valid for input matrix!\n"},
    {4, "Optional Charactor Parameter is not valid!\n"},
    {5, "Extension Method is not valid!\n"},
    {6, "Wavelet Name is not valid!\n"},
    {7, "Input signal is not valid for selected decompostion level and wavelets!\n"},
    {8, "Decomposition level must be no less than 2!\n"},
    {20, "Unrecognized Input and Output Numbers or parameter not valid for the algorithm!\nPlease refer to help pages!\n"},
    {9, "Output parameter quantity is inappropriate!\n"},
};

}  // extern "C"

namespace {

// Rows and columns of a two-dimensional argument. False (of no shape) when
// the host cannot say or the argument does not have exactly two dimensions:
// Scilab 6 reports only the first two dimensions of an N-D array, so a 1x1x3
// array would otherwise pass for a scalar. The number of dimensions is asked
// first because the host has it for every kind of argument (0 for lists),
// so a list is of no shape without a host error on the console.
bool dims2(void *ctx, int position, int *rows, int *cols) {
  *rows = *cols = -1;
  // The outputs were set to -1 above because the callers pass uninitialised variables; both
  // returns thus leave them defined.
  if (kelda::gw::rank_at(ctx, position) != 2) return false;
  return kelda_gwsupport_GetMatrixdims(ctx, position, rows, cols) == KELDA_GWSUPPORT_OK;
}

// Rows and columns for the length checks (all two-dimensional shapes).
long long count_of(void *ctx, int position) {
  // The product is formed in long long: 65536 by 65536 is 4294967296, which an int cannot hold. -1
  // marks failure and cannot be a real count.
  int r = 0, c = 0;
  if (kelda_gwsupport_GetMatrixdims(ctx, position, &r, &c) != KELDA_GWSUPPORT_OK) return -1;
  return static_cast<long long>(r) * c;
}

// The sign tells where the given number stands: 0 equal, 1 smaller, -1 larger. order(11, 10) is
// -1, the value the content validators take as too large.
int order(long long given, long long actual) { return given == actual ? 0 : given < actual ? 1 : -1; }

// Turns a check that answers through a pointer into one that returns its answer, so that
// doubles_of and typed can take the shape as a parameter.
int shape(int (*query)(void *, int, int *), void *ctx, int position) {
  int answer = 0;
  query(ctx, position, &answer);
  return answer;
}

// Exactly one dimension is 1 and the other greater. 1x1 and 1x0 are not vectors, which keeps
// vectors, scalars and empty matrices apart.
bool is_vector_dims(int r, int c) { return (r == 1 && c > 1) || (r > 1 && c == 1); }

}  // namespace

extern "C" {

// Both dimensions must be 0; a 0x3 argument is not empty in this sense. As in the checks that
// follow, the return value is 1 whatever the outcome, and the result is in *answer.
int void_check(void *ctx, int position, int *answer) noexcept {
  int r, c;
  const bool ok = dims2(ctx, position, &r, &c);
  if (answer) *answer = ok && r == 0 && c == 0;
  return 1;
}

int scalar_check(void *ctx, int position, int *answer) noexcept {
  int r, c;
  const bool ok = dims2(ctx, position, &r, &c);
  if (answer) *answer = ok && r == 1 && c == 1;
  return 1;
}

int vector_check(void *ctx, int position, int *answer) noexcept {
  int r, c;
  const bool ok = dims2(ctx, position, &r, &c);
  if (answer) *answer = ok && is_vector_dims(r, c);
  return 1;
}

// Both dimensions must exceed 1, so a 1x5 argument is a vector and not a matrix. No argument is of
// two shapes at once, and the form tables rely on that.
int matrix_check(void *ctx, int position, int *answer) noexcept {
  int r, c;
  const bool ok = dims2(ctx, position, &r, &c);
  if (answer) *answer = ok && r > 1 && c > 1;
  return 1;
}

// Answers 1 for complex and 0 for real. An unresolved position also gives 0, so doubles_of asks
// for the shape first, which such a position fails.
int real_or_complex(void *ctx, int position, int *answer) noexcept {
  if (answer) *answer = kelda_gwsupport_IsVarComplex(ctx, position) != 0;
  return 1;
}

}  // extern "C"

namespace {

// A kind of doubles: shape, then complexity, then the type code.
int doubles_of(int (*query)(void *, int, int *), bool want_complex, void *ctx, int position) {
  if (!shape(query, ctx, position)) return 0;
  // The answer is 0 or 1, so it can be compared directly with the wanted flag. The type code is
  // still needed after it, since neither shape nor complexity rules out strings.
  if (shape(real_or_complex, ctx, position) != static_cast<int>(want_complex)) return 0;
  return kelda_gwsupport_GetType(ctx, position) == 1;
}

// A kind decided by shape and type code alone.
int typed(int (*query)(void *, int, int *), int type, void *ctx, int position) {
  // Complexity is not asked: an empty matrix needs type 1 and strings need type 10, with no real
  // or complex variant.
  if (!shape(query, ctx, position)) return 0;
  return kelda_gwsupport_GetType(ctx, position) == type;
}

}  // namespace

extern "C" {

int sci_matrix_vector_real(void *ctx, int position) noexcept { return doubles_of(vector_check, false, ctx, position); }
int sci_matrix_vector_complex(void *ctx, int position) noexcept {
  return doubles_of(vector_check, true, ctx, position);
}
int sci_matrix_matrix_real(void *ctx, int position) noexcept { return doubles_of(matrix_check, false, ctx, position); }
int sci_matrix_matrix_complex(void *ctx, int position) noexcept {
  return doubles_of(matrix_check, true, ctx, position);
}
int sci_matrix_scalar_real(void *ctx, int position) noexcept { return doubles_of(scalar_check, false, ctx, position); }
int sci_matrix_void(void *ctx, int position) noexcept { return typed(void_check, 1, ctx, position); }
int sci_strings_scalar(void *ctx, int position) noexcept { return typed(scalar_check, 10, ctx, position); }
int sci_strings_vector(void *ctx, int position) noexcept { return typed(vector_check, 10, ctx, position); }

// Type 17 is accepted by its code alone, whatever it contains. For doubles the rank must be
// exactly 3, so a matrix, a four-dimensional array and a complex array are refused.
int sci_mlist_check(void *ctx, int position) noexcept {
  const int type = kelda_gwsupport_GetType(ctx, position);
  if (type == 17) return 1;
  // Scilab 6 hands an N-D array of doubles over as type 1: the real
  // three-dimensional ones are this kind.
  if (type != 1 || kelda::gw::rank_at(ctx, position) != 3) return 0;
  return kelda_gwsupport_IsVarComplex(ctx, position) == 0;
}

int length_check(void *ctx, int position, int n) noexcept { return count_of(ctx, position) == n; }

int vector_length_check(void *ctx, int a, int b) noexcept {
  const long long ca = count_of(ctx, a);
  // Without the ca >= 0 test, two positions the host cannot resolve would both count -1 and pass
  // as equal. Orientation does not matter: 1x6 and 6x1 have the same length.
  return ca >= 0 && ca == count_of(ctx, b);
}

// Compares shapes and not counts: 2x3 and 3x2 both hold 6 values but differ here. Failure to read
// either argument gives 0.
int matrix_length_check(void *ctx, int a, int b) noexcept {
  int ra = -1, ca = -1, rb = -2, cb = -2;
  if (kelda_gwsupport_GetMatrixdims(ctx, a, &ra, &ca) != KELDA_GWSUPPORT_OK) return 0;
  if (kelda_gwsupport_GetMatrixdims(ctx, b, &rb, &cb) != KELDA_GWSUPPORT_OK) return 0;
  return ra == rb && ca == cb;
}

int matrix_row_length_check(void *ctx, int position, int n) noexcept {
  int r = -1, c = -1;
  return kelda_gwsupport_GetMatrixdims(ctx, position, &r, &c) == KELDA_GWSUPPORT_OK && r == n;
}

int matrix_col_length_check(void *ctx, int position, int n) noexcept {
  int r = -1, c = -1;
  return kelda_gwsupport_GetMatrixdims(ctx, position, &r, &c) == KELDA_GWSUPPORT_OK && c == n;
}

// The answer goes to *ord and the return value is 1 in all cases, so a caller must read the
// pointer. For n = 10 and 8 values *ord is -1.
int vector_length_compare(void *ctx, int position, int n, int *ord) noexcept {
  // A position the host cannot resolve counts as empty: any positive n exceeds it.
  long long count = count_of(ctx, position);
  if (count < 0) count = 0;
  if (ord) *ord = order(n, count);
  return 1;
}

int matrix_length_compare(void *ctx, int position, int r, int c, int *rowOrder, int *colOrder) noexcept {
  int rows = 0, cols = 0;
  // An unresolved argument is treated as 0x0, as in vector_length_compare, so a positive row or
  // column number is reported as too large.
  if (kelda_gwsupport_GetMatrixdims(ctx, position, &rows, &cols) != KELDA_GWSUPPORT_OK) rows = cols = 0;
  if (rowOrder) *rowOrder = order(r, rows);
  if (colOrder) *colOrder = order(c, cols);
  return 1;
}

// Compares the first character only, so "row" matches 'r'. Null gives 0.
int scalar_string_check(const char *text, char letter) noexcept { return text && text[0] == letter; }

// Exact, case-sensitive search of the table ei. *found is written in each case, 0 for a null name,
// so the caller need not preset it.
void extension_check(const char *name, int *found) noexcept {
  int hit = 0;
  if (name)
    for (const extension_identity &row : ei)
      if (std::strcmp(row.name, name) == 0) {
        hit = 1;
        break;
      }
  if (found) *found = hit;
}

// Same search in the table wi, but a row counts only if its family matches too: a name listed
// under another family is not found.
void wavelet_family_check(const char *name, int family, int *found) noexcept {
  int hit = 0;
  if (name)
    for (const wavelet_identity &row : wi)
      if (row.family == family && std::strcmp(row.wname, name) == 0) {
        hit = 1;
        break;
      }
  if (found) *found = hit;
}

void wfilters_content_validate(void *, int *code, const char *name) noexcept {
  if (code) *code = kelda::gw::wavelet_name_ok(name) ? 0 : 6;
}

// A code with no row, such as 0, prints nothing, so callers may pass the result of a validation
// without testing it first.
void validate_print(int code) noexcept {
  for (int i = 0; i < errorNum; ++i)
    if (strErrNoti[i].errorCode == code) {
      // The message is itself the format string of sciprint, so a percent sign in a table text
      // would be read as a conversion.
      sciprint(strErrNoti[i].message);
      return;
    }
}

void dwt_print(void) noexcept {
  static const char *const lines[] = {
      "**     DWT Extension Mode: Zero Padding     **\n", "** DWT Extension Mode: Half Symmetrization  **\n",
      "** DWT Extension Mode: Whole Symmetrization **\n", "** DWT Extension Mode: Half Asymmetrization **\n",
      "** DWT Extension Mode: Whole Asymmetrization**\n", "** DWT Extension Mode: order 0 smooth padding*\n",
      "** DWT Extension Mode: order 1 smooth padding*\n", "**    DWT Extension Mode: Periodic Padding  **\n",
      "**    DWT Extension Mode: Periodization     **\n",
  };
  sciprint("\n**********************************************\n");
  const int mode = getdwtMode();
  // The mode number is the index into lines: 0 is zero padding and 8 periodization. The bound 8
  // must follow the nine rows; a mode outside it prints the frame alone.
  if (mode >= 0 && mode <= 8) sciprint(lines[mode]);
  sciprint("**********************************************\n");
}

}  // extern "C"

namespace kelda::gw {

// One matching kind is enough. The bit is tested before the check is called, so kinds outside the
// set cost no host calls.
bool is(void *ctx, int position, unsigned kinds) noexcept {
  if ((kinds & RV) && sci_matrix_vector_real(ctx, position)) return true;
  if ((kinds & RS) && sci_matrix_scalar_real(ctx, position)) return true;
  if ((kinds & S) && sci_strings_scalar(ctx, position)) return true;
  if ((kinds & E) && sci_matrix_void(ctx, position)) return true;
  if ((kinds & RM) && sci_matrix_matrix_real(ctx, position)) return true;
  if ((kinds & ML) && sci_mlist_check(ctx, position)) return true;
  if ((kinds & SV) && sci_strings_vector(ctx, position)) return true;
  if ((kinds & CV) && sci_matrix_vector_complex(ctx, position)) return true;
  return false;
}

// The list must end in an End entry. Unused slots of a table row are End by default, so a row may
// not fill its whole array.
bool holds(void *ctx, const Cond *conds) noexcept {
  // Stopping at the first failure lets a table put kinds before lengths: in k(3, RV), k(4, RV),
  // len_eq(3, 4) the lengths are compared only if both arguments are vectors.
  for (const Cond *c = conds; c->op != Op::End; ++c) {
    bool ok = false;
    switch (c->op) {
      case Op::End: return true;
      // For a Kind condition the field b carries the bit set, stored as an int, and is cast back
      // here.
      case Op::Kind: ok = is(ctx, c->a, static_cast<unsigned>(c->b)); break;
      case Op::LenEq: ok = vector_length_check(ctx, c->a, c->b); break;
      case Op::LenIs: ok = length_check(ctx, c->a, c->b); break;
      case Op::DimsEq: ok = matrix_length_check(ctx, c->a, c->b); break;
      case Op::ColsIs: ok = matrix_col_length_check(ctx, c->a, c->b); break;
      case Op::RowsIs: ok = matrix_row_length_check(ctx, c->a, c->b); break;
      case Op::OneEmpty:
        // Exactly one of the two is empty: two vectors or two empty matrices fail, since no
        // argument is both.
        ok = (sci_matrix_vector_real(ctx, c->a) && sci_matrix_void(ctx, c->b)) ||
             (sci_matrix_void(ctx, c->a) && sci_matrix_vector_real(ctx, c->b));
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool wavelet_name_ok(const char *name) noexcept {
  // The families of the discrete transforms, in the order they are tried;
  // fa (11) and ksq (12) serve the dual-tree transform only.
  static const int families[] = {1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10};
  // One search per family, so a name that wi lists solely under a family missing from this array
  // is refused. A null name fails in each search and gives false.
  for (int family : families) {
    int found = 0;
    wavelet_family_check(name, family, &found);
    if (found) return true;
  }
  return false;
}

bool extension_ok(const char *name) noexcept {
  int found = 0;
  extension_check(name, &found);
  return found != 0;
}

// code must not be null. It is left alone on success, so a code set by an earlier check survives.
void mode_literal_check(int *code, const char *text) noexcept {
  if (!text || std::strcmp(text, "mode") != 0) *code = 20;
}

bool begins_with_one_of(const char *text, const char *letters) noexcept {
  // The empty text needs its own test: strchr also finds the terminator of letters, so '\0' would
  // otherwise count as one of them.
  return text && text[0] != '\0' && std::strchr(letters, text[0]) != nullptr;
}

bool equals_one_of(const char *text, const char *const *names) noexcept {
  if (!text) return false;
  // The list must end with a null pointer, which is what stops the loop.
  for (; *names; ++names)
    if (std::strcmp(text, *names) == 0) return true;
  return false;
}

}  // namespace kelda::gw
