// Wrappers over the host's gateway API. Each stops at the first failing host
// call, has the host print that error once (printError), and returns
// KELDA_GWSUPPORT_ERROR, null or 0; nothing else is printed except the two
// wrong-type messages of the readers.
#include <cstdlib>

#include "gwsupport_internal.hpp"
#include "host_api.hpp"
#include "sizes.hpp"

namespace kelda::gw {

namespace {

// Prints as a side effect, so each host result is passed here exactly once. The || chains below
// rely on this: the first failing call prints its error and the calls after it are not made.
bool failed(SciErr err) noexcept {
  if (!err.iErr) return false;
  printError(&err, 0);
  return true;
}

// Scilab answers a position past the call's inputs without an error but
// with a null handle, which no later host call may be given: such a
// position is of no kind, silently.
bool address(void *ctx, int position, int **handle) noexcept {
  *handle = nullptr;
  return !failed(getVarAddressFromPosition(ctx, position, handle)) && *handle != nullptr;
}

// Host variable number of output slot `slot`.
int output_position(void *ctx, int slot) noexcept { return *getNbInputArgument(ctx) + slot; }

// Binds the slot to the variable number that output_position computes: with 2 inputs, slot 1 is
// host variable 3. Callers create the variable first and come here after that succeeded, so a slot
// is not bound to a variable whose creation failed.
int assign(void *ctx, int slot) noexcept {
  *assignOutputVariable(ctx, slot) = *getNbInputArgument(ctx) + slot;
  return KELDA_GWSUPPORT_OK;
}

// The type test of the two-dimensional readers: doubles with at most two
// dimensions. An N-D array would otherwise be read as its first two
// dimensions, silently dropping the rest.
bool double_matrix(void *ctx, const char *fname, int position, int *handle) noexcept {
  int type = 0;
  if (failed(getVarType(ctx, handle, &type))) return false;
  // Type code 1 is the host's matrix of doubles. It is tested before the rank, so a string or a
  // list gets this message and not the one about size.
  if (type != 1) {
    Scierror(999, "%s: %d input vector must be double\n", fname ? fname : "", position);
    return false;
  }
  int rank = 0;
  if (!array_rank(ctx, handle, &rank)) return false;
  // A scalar, a row and a column all have rank 2 and pass; a 2x3x4 array has rank 3 and is
  // refused, with the 3 shown in the message.
  if (rank > 2) {
    Scierror(999, "%s: Wrong size for input argument #%d: a vector or matrix expected, not an array of %d dimensions.\n",
             fname ? fname : "", position, rank);
    return false;
  }
  return true;
}

}  // namespace

// Keeps just the length of the host's dimension list. *rank is written on success alone, so
// callers preset it.
bool array_rank(void *ctx, int *handle, int *rank) noexcept {
  int *dims = nullptr;
  int n = 0;
  if (failed(getHypermatDimensions(ctx, handle, &dims, &n))) return false;
  *rank = n;
  return true;
}

// Folds two failures into 0, an unresolved position and a host error, which is also the rank of a
// list. Callers therefore compare with the exact rank they need (2 or 3) and need no separate
// error path.
int rank_at(void *ctx, int position) noexcept {
  int *handle = nullptr;
  int rank = 0;
  if (!address(ctx, position, &handle) || !array_rank(ctx, handle, &rank)) return 0;
  return rank;
}

}  // namespace kelda::gw

using namespace kelda::gw;

extern "C" {

// The handle must be resolved and pass double_matrix before the data is asked for; the || keeps
// that order. On a refusal there, rows, cols and data are left as the caller set them.
int kelda_gwsupport_GetRealMatrixOfDoubles(void *ctx, const char *fname, int position, int *rows, int *cols,
                                           double **data) noexcept {
  int *handle = nullptr;
  if (!address(ctx, position, &handle) || !double_matrix(ctx, fname, position, handle)) return KELDA_GWSUPPORT_ERROR;
  if (failed(getMatrixOfDouble(ctx, handle, rows, cols, data))) return KELDA_GWSUPPORT_ERROR;
  return KELDA_GWSUPPORT_OK;
}

// double_matrix looks at type and rank, not at complexity, so a real matrix gets as far as the
// host call too. A caller that must tell the two apart asks kelda_gwsupport_IsVarComplex first.
int kelda_gwsupport_GetComplexMatrixOfDoubles(void *ctx, const char *fname, int position, int *rows, int *cols,
                                              double **re, double **im) noexcept {
  int *handle = nullptr;
  if (!address(ctx, position, &handle) || !double_matrix(ctx, fname, position, handle)) return KELDA_GWSUPPORT_ERROR;
  if (failed(getComplexMatrixOfDouble(ctx, handle, rows, cols, re, im))) return KELDA_GWSUPPORT_ERROR;
  return KELDA_GWSUPPORT_OK;
}

// The input must still be a matrix of doubles (type 1); an argument of an integer type is refused
// by double_matrix before the host call.
int kelda_gwsupport_GetRealMatrixOfDoublesAsInteger(void *ctx, const char *fname, int position, int *rows,
                                                    int *cols, int **data) noexcept {
  int *handle = nullptr;
  if (!address(ctx, position, &handle) || !double_matrix(ctx, fname, position, handle)) return KELDA_GWSUPPORT_ERROR;
  if (failed(getMatrixOfDoubleAsInteger(ctx, handle, rows, cols, data))) return KELDA_GWSUPPORT_ERROR;
  return KELDA_GWSUPPORT_OK;
}

// Skips double_matrix on purpose of shape: that test refuses more than two dimensions, which this
// reader accepts. Type errors are therefore left to the host call, and the function name argument
// is unused.
int kelda_gwsupport_GetRealHypermatofdouble(void *ctx, const char *, int position, int **dims, int *ndims,
                                            double **data) noexcept {
  int *handle = nullptr;
  if (!address(ctx, position, &handle)) return KELDA_GWSUPPORT_ERROR;
  if (failed(getHypermatOfDouble(ctx, handle, dims, ndims, data))) return KELDA_GWSUPPORT_ERROR;
  return KELDA_GWSUPPORT_OK;
}

// Reads in three passes over the same host function: the dimensions, then the length of each
// string, then the characters into buffers sized from those lengths. On success the caller owns
// each string and the pointer array, and releases them with free.
char **kelda_gwsupport_GetMatrixOfString(void *ctx, const char *, int position, int *rows, int *cols) noexcept {
  int *handle = nullptr;
  int type = 0;
  if (!address(ctx, position, &handle) || failed(getVarType(ctx, handle, &type))) return nullptr;
  if (failed(getMatrixOfString(ctx, handle, rows, cols, nullptr, nullptr))) return nullptr;

  int n = 0;
  // n is an int and sizes both arrays, so the product is checked before use: 65536 by 65536
  // strings would be 4294967296, past the range of int.
  if (*rows < 0 || *cols < 0 || !kelda::sizes::mul(*rows, *cols, n)) {
    Scierror(999, "%d-by-%d strings: too many to read\n", *rows, *cols);
    return nullptr;
  }
  // With count at least 1, an empty matrix yields a non-null array holding no strings, which the
  // caller can tell from the null of a failure.
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 1;  // malloc(0) may give null
  int *lengths = static_cast<int *>(host_malloc(count * sizeof(int)));
  if (!lengths) {
    Scierror(999, "Cannot allocate memory to read %d strings\n", n);
    return nullptr;
  }
  if (failed(getMatrixOfString(ctx, handle, rows, cols, lengths, nullptr))) {
    std::free(lengths);
    return nullptr;
  }

  char **strings = static_cast<char **>(host_malloc(count * sizeof(char *)));
  int made = 0;
  bool ok = strings != nullptr;
  // made is the number of slots written so far. A failed allocation stores null and still advances
  // made, while a negative length breaks out before its slot is written, so the cleanup below
  // never reads an unset pointer.
  for (; ok && made < n; ++made) {
    if (lengths[made] < 0) {
      ok = false;
      break;
    }
    // The host's lengths leave out the terminator: a string of length 3 needs 4 bytes.
    strings[made] = static_cast<char *>(host_malloc(static_cast<std::size_t>(lengths[made]) + 1));
    if (!strings[made]) ok = false;
  }
  // One message per failure: this branch reports a failed preparation itself, while in the other
  // branch failed() has already printed the host's error.
  if (!ok) {
    Scierror(999, "Cannot allocate memory to read %d strings\n", n);
  } else if (failed(getMatrixOfString(ctx, handle, rows, cols, lengths, strings))) {
    ok = false;
  }
  std::free(lengths);
  if (ok) return strings;
  // A failure leaves nothing allocated: the caller receives null.
  if (strings) {
    // Stops at the null left by a failed allocation. If the third one fails, made is 3 and
    // strings[2] is null, so strings 0 and 1 are released.
    for (int i = 0; i < made && strings[i]; ++i) std::free(strings[i]);
    std::free(strings);
  }
  return nullptr;
}

int kelda_gwsupport_GetScalarString(void *ctx, const char *fname, int position, char **string) noexcept {
  int *handle = nullptr;
  if (!address(ctx, position, &handle)) return KELDA_GWSUPPORT_ERROR;
  // This host call returns a plain int, nonzero on failure, and not a SciErr, so it cannot go
  // through failed() and the message is printed here.
  if (getAllocatedSingleString(ctx, handle, string)) {
    Scierror(999, "%s: Wrong type for input argument #%d: Single string expected.\n", fname ? fname : "", position);
    return KELDA_GWSUPPORT_ERROR;
  }
  return KELDA_GWSUPPORT_OK;
}

// Creates the output variable and binds it to its slot; the caller then fills the values through
// *data. The other Alloc functions follow the same order.
int kelda_gwsupport_AllocMatrixOfDoubles(void *ctx, const char *, int slot, int rows, int cols,
                                         double **data) noexcept {
  if (failed(allocMatrixOfDouble(ctx, output_position(ctx, slot), rows, cols, data))) return KELDA_GWSUPPORT_ERROR;
  return assign(ctx, slot);
}

int kelda_gwsupport_AllocComplexMatrixOfDoubles(void *ctx, const char *, int slot, int rows, int cols, double **re,
                                                double **im) noexcept {
  if (failed(allocComplexMatrixOfDouble(ctx, output_position(ctx, slot), rows, cols, re, im)))
    return KELDA_GWSUPPORT_ERROR;
  return assign(ctx, slot);
}

int kelda_gwsupport_AllocMatrixOfDoublesAsInteger(void *ctx, const char *, int slot, int rows, int cols,
                                                  int **data) noexcept {
  if (failed(allocMatrixOfDoubleAsInteger(ctx, output_position(ctx, slot), rows, cols, data)))
    return KELDA_GWSUPPORT_ERROR;
  return assign(ctx, slot);
}

int kelda_gwsupport_AllocMatrixOfUnsignedInteger16(void *ctx, const char *, int slot, int rows, int cols,
                                                   unsigned short **data) noexcept {
  if (failed(allocMatrixOfUnsignedInteger16(ctx, output_position(ctx, slot), rows, cols, data)))
    return KELDA_GWSUPPORT_ERROR;
  return assign(ctx, slot);
}

int kelda_gwsupport_AllocMatrixOfInteger32(void *ctx, const char *, int slot, int rows, int cols,
                                           int **data) noexcept {
  if (failed(allocMatrixOfInteger32(ctx, output_position(ctx, slot), rows, cols, data))) return KELDA_GWSUPPORT_ERROR;
  return assign(ctx, slot);
}

// On success the pointer array is released here, so the caller must not use or free it again; the
// strings it points to are not released. On failure the array is left untouched and stays with the
// caller.
int kelda_gwsupport_CreateMatrixOfString(void *ctx, const char *, int slot, int rows, int cols,
                                         char **strings) noexcept {
  if (failed(createMatrixOfString(ctx, output_position(ctx, slot), rows, cols, strings)))
    return KELDA_GWSUPPORT_ERROR;
  std::free(strings);
  return assign(ctx, slot);
}

int kelda_gwsupport_CreateHypermatOfDouble(void *ctx, const char *, int slot, int *dims, int ndims,
                                           double *data) noexcept {
  if (failed(createHypermatOfDouble(ctx, output_position(ctx, slot), dims, ndims, data))) return KELDA_GWSUPPORT_ERROR;
  return assign(ctx, slot);
}

// 0 stands for a position that cannot be resolved or a host error. It equals none of the codes the
// validators test for (1, 10 and 17), so such a position fails their type tests.
int kelda_gwsupport_GetType(void *ctx, int position) noexcept {
  int *handle = nullptr;
  int type = 0;
  if (!address(ctx, position, &handle) || failed(getVarType(ctx, handle, &type))) return 0;
  return type;
}

// For an array of more than two dimensions the host reports the first two, so a caller that cares
// about shape checks rank_at beforehand.
int kelda_gwsupport_GetMatrixdims(void *ctx, int position, int *rows, int *cols) noexcept {
  int *handle = nullptr;
  if (!address(ctx, position, &handle) || failed(getVarDimension(ctx, handle, rows, cols)))
    return KELDA_GWSUPPORT_ERROR;
  return KELDA_GWSUPPORT_OK;
}

// An unresolved position gives 0, the same answer as a real variable, so 0 alone does not prove
// that the argument exists.
int kelda_gwsupport_IsVarComplex(void *ctx, int position) noexcept {
  int *handle = nullptr;
  if (!address(ctx, position, &handle)) return 0;
  return isVarComplex(ctx, handle);
}

}  // extern "C"
