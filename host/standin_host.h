/* The stand-in host: our own declarations of the host gateway functions that
 * the gateway-support library calls, implemented over an in-memory argument
 * list (standin.hpp) for the unit tests and the fuzzer. Same names and
 * parameters as the real host's, so one source compiles against either. */
#ifndef KELDA_STANDIN_HOST_H
#define KELDA_STANDIN_HOST_H

#ifdef __cplusplus
extern "C" {
#endif

/* The error record every fallible host call returns: iErr is nonzero when the
 * call failed; what says why (for printError). */
typedef struct {
  int iErr;
  const char *what;
} SciErr;

SciErr getVarAddressFromPosition(void *ctx, int position, int **handle);
SciErr getVarType(void *ctx, int *handle, int *type);
SciErr getVarDimension(void *ctx, int *handle, int *rows, int *cols);
int isVarComplex(void *ctx, int *handle);
SciErr getHypermatDimensions(void *ctx, int *handle, int **dims, int *ndims);

SciErr getMatrixOfDouble(void *ctx, int *handle, int *rows, int *cols, double **data);
SciErr getComplexMatrixOfDouble(void *ctx, int *handle, int *rows, int *cols, double **re, double **im);
SciErr getMatrixOfDoubleAsInteger(void *ctx, int *handle, int *rows, int *cols, int **data);
SciErr getHypermatOfDouble(void *ctx, int *handle, int **dims, int *ndims, double **data);
SciErr getMatrixOfString(void *ctx, int *handle, int *rows, int *cols, int *lengths, char **strings);
int getAllocatedSingleString(void *ctx, int *handle, char **string);
void freeAllocatedSingleString(char *string);

SciErr allocMatrixOfDouble(void *ctx, int position, int rows, int cols, double **data);
SciErr allocComplexMatrixOfDouble(void *ctx, int position, int rows, int cols, double **re, double **im);
SciErr allocMatrixOfDoubleAsInteger(void *ctx, int position, int rows, int cols, int **data);
SciErr allocMatrixOfUnsignedInteger16(void *ctx, int position, int rows, int cols, unsigned short **data);
SciErr allocMatrixOfInteger32(void *ctx, int position, int rows, int cols, int **data);
SciErr createMatrixOfString(void *ctx, int position, int rows, int cols, const char *const *strings);
SciErr createHypermatOfDouble(void *ctx, int position, int *dims, int ndims, const double *data);

int *getNbInputArgument(void *ctx);
int *assignOutputVariable(void *ctx, int slot);

int printError(SciErr *err, int lastMessage);
int Scierror(int code, const char *format, ...);
void sciprint(const char *format, ...);

/* Not a host function: the allocator the string-matrix reader uses under the
 * stand-in host, so tests can make an allocation fail (plain malloc otherwise). */
void *kelda_standin_malloc(unsigned long bytes);

#ifdef __cplusplus
}
#endif

#endif
