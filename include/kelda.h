/*
 * kelda — wavelet analysis for Scilab: the C interface of libkeldalib and
 * libkelda_gwsupport.
 *
 * Conventions: a vector is a double array with its int length beside it; a
 * matrix is stored column by column (element (i, j) of an R-row matrix at
 * i + j*R) and passed as pointer, rows, columns. Every output array is
 * allocated by the caller at the size documented for the function; size
 * arguments documented as unread stay in the signatures. Every function of
 * the computation library checks the sizes it reads against each other
 * before it touches an array: a call that does not fit (or names a null
 * array where values are due) writes nothing and says why through
 * kelda_status() (see "Call status" below); a call that completes clears it.
 */
#ifndef KELDA_H
#define KELDA_H

#if defined(_WIN32)
#  define KELDA_API __declspec(dllexport)
#else
#  define KELDA_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#  define KELDA_NOEXCEPT noexcept
#else
#  define KELDA_NOEXCEPT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------- */
/* Extension modes and their name table                                    */
/* ---------------------------------------------------------------------- */

typedef enum {
  ZPD = 0,   /* zeros                                                     */
  SYMH = 1,  /* half-point symmetry: the edge sample is repeated          */
  SYMW = 2,  /* whole-point symmetry: mirrored about the edge sample      */
  ASYMH = 3, /* SYMH negated                                              */
  ASYMW = 4, /* SYMW negated                                              */
  SP0 = 5,   /* edge sample repeated                                      */
  SP1 = 6,   /* straight line through the two samples nearest the edge    */
  PPD = 7,   /* periodic                                                  */
  PER = 8    /* periodic; odd lengths first repeat their last sample      */
} extend_method;

typedef struct {
  char name[8];
  int mode;
} extension_identity;

#define extensionIdentityNum 24
KELDA_API extern const extension_identity ei[extensionIdentityNum];

/* ---------------------------------------------------------------------- */
/* Array primitives                                                        */
/* ---------------------------------------------------------------------- */

/* Every primitive refuses a negative size, or a null array where it reads or
 * writes values (KELDA_STATUS_SIZE, KELDA_STATUS_NULL). Sizes marked unread
 * are not read: the other sizes decide every write. */

/* in is read as n rows by m columns (n*m values); out receives its m-by-n
 * transpose (m*n values). outRows and outCols are not read. */
KELDA_API void matrix_tran(const double *in, int m, int n, double *out, int outRows, int outCols) KELDA_NOEXCEPT;
/* Filter shaping, n values in, n out (outLen is not read): wrev reverses,
 * out[i] = in[n-1-i]; qmf_even reverses and negates the odd positions of the
 * result, qmf_odd the even ones; qmf_wrev is wrev of qmf_even,
 * out[i] = (-1)^(n-1-i) in[i] (out may be in); verbatim_copy copies. */
KELDA_API void wrev(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void qmf_odd(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void qmf_even(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void qmf_wrev(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void verbatim_copy(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;

/* Dyadic resampling of a vector into outLen values; an index past the input
 * reads as zero. keep_odd keeps in[0], in[2], ...; keep_even in[1], in[3],
 * ...; feed_odd gives in[0], 0, in[1], ..., 0, in[n-1] (2n - 1 values in
 * full); feed_even 0, in[0], 0, ..., in[n-1], 0 (2n + 1 values in full). */
KELDA_API void dyaddown_1D_keep_odd(const double *in, int inLen, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void dyaddown_1D_keep_even(const double *in, int inLen, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void dyadup_1D_feed_odd(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void dyadup_1D_feed_even(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;

/* The same on an R x C matrix into an outR x outC one: _row resamples the
 * row index (out has C columns, outC is not read), _col the column index
 * (out has R rows, outR is not read; dyadup_2D_feed_even_col writes outR
 * rows), the others both. */
KELDA_API void dyaddown_2D_keep_odd_row(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void dyaddown_2D_keep_even_row(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void dyaddown_2D_keep_odd_col(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void dyaddown_2D_keep_even_col(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void dyaddown_2D_keep_odd(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void dyaddown_2D_keep_even(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void dyadup_2D_feed_odd_row(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void dyadup_2D_feed_even_row(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void dyadup_2D_feed_odd_col(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void dyadup_2D_feed_even_col(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void dyadup_2D_feed_odd(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void dyadup_2D_feed_even(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;

/* Cropping: n values of the L-sample vector in (a window reaching past it
 * reads zeros), centred (start (L - n) / 2), from the left, from the right,
 * or from the 1-based index `first`; the 2-D forms crop an outR x outC
 * window of the R x C matrix, centred or from (firstRow, firstCol). */
KELDA_API void wkeep_1D_center(const double *in, int L, double *out, int n) KELDA_NOEXCEPT;
KELDA_API void wkeep_1D_left(const double *in, int L, double *out, int n) KELDA_NOEXCEPT;
KELDA_API void wkeep_1D_right(const double *in, int L, double *out, int n) KELDA_NOEXCEPT;
KELDA_API void wkeep_1D_index(const double *in, int L, double *out, int n, int first) KELDA_NOEXCEPT;
KELDA_API void wkeep_2D_center(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void wkeep_2D_index(const double *in, int R, int C, double *out, int outR, int outC, int firstRow,
                              int firstCol) KELDA_NOEXCEPT;

/* The first n samples of the full convolution of in (L values) with f (F
 * taps), out[i] = sum f[j] in[i-j], accumulated from the last tap to the
 * first; samples past L + F - 1 are zero. i_conv: the circular convolution,
 * samples F .. F + n - 1 of the full convolution of in repeated twice. */
KELDA_API void conv(const double *in, int L, double *out, int n, const double *f, int F) KELDA_NOEXCEPT;
KELDA_API void i_conv(const double *in, int L, double *out, int n, const double *f, int F) KELDA_NOEXCEPT;

/* n equally spaced values from a to b into out (one value: a). */
KELDA_API void linspace(double a, double b, int n, double *out) KELDA_NOEXCEPT;
/* *out = 2^n for 0 <= n <= 30, 1 below, INT_MAX above. */
KELDA_API void kelda_exp2(int n, int *out) KELDA_NOEXCEPT;
/* x >= 0 ? x : -x. */
KELDA_API double kelda_abs(double x) KELDA_NOEXCEPT;
/* *out = the smallest (largest) of x[0 .. n) or of their magnitudes, the
 * first one met on ties; not a number for n < 1. */
KELDA_API void kelda_min(const double *x, int n, double *out) KELDA_NOEXCEPT;
KELDA_API void kelda_max(const double *x, int n, double *out) KELDA_NOEXCEPT;
KELDA_API void kelda_min_abs(const double *x, int n, double *out) KELDA_NOEXCEPT;
KELDA_API void kelda_max_abs(const double *x, int n, double *out) KELDA_NOEXCEPT;

/* ---------------------------------------------------------------------- */
/* Signal extension                                                        */
/* ---------------------------------------------------------------------- */

/* *mode = the mode of the first row of ei named exactly `name`; an unknown
 * name leaves *mode as it was (status KELDA_STATUS_ARGUMENT). */
KELDA_API void extend_method_parse(const char *name, int *mode) KELDA_NOEXCEPT;
/* Extends the L samples of in to Lo samples of out: by (Lo - L) / 2 at each
 * end (center; in PER an odd L first repeats its last sample, and the growth
 * must then be odd; another odd growth leaves a last sample of zero), by
 * Lo - L before them (left) or after them (right). A mirror or period reaches
 * at most L samples from the signal (L - 1 in SYMW and ASYMW), SP0 needs one
 * sample and SP1 two; a request past that is refused, out untouched. Modes
 * outside 0 .. 8 add zeros. */
KELDA_API void wextend_1D_center(const double *in, int L, double *out, int Lo, int mode) KELDA_NOEXCEPT;
KELDA_API void wextend_1D_left(const double *in, int L, double *out, int Lo, int mode) KELDA_NOEXCEPT;
KELDA_API void wextend_1D_right(const double *in, int L, double *out, int Lo, int mode) KELDA_NOEXCEPT;
/* The R x C matrix in extended to outR x outC: every row to outC samples the
 * way rowWay begins with ('b' both ends, 'l' left, 'r' right), then every
 * column to outR samples the way colWay begins with. */
KELDA_API void wextend_2D(const double *in, int R, int C, double *out, int outR, int outC, int mode,
                          const char *rowWay, const char *colWay) KELDA_NOEXCEPT;
/* Only the rows grow, to outC (an R x outC result; outR is not read);
 * way is exactly "b", "l" or "r". */
KELDA_API void wextend_2D_col(const double *in, int R, int C, double *out, int outR, int outC, int mode,
                              const char *way) KELDA_NOEXCEPT;
/* Only the columns grow, to outR (an outR x C result; outC is not read). */
KELDA_API void wextend_2D_row(const double *in, int R, int C, double *out, int outR, int outC, int mode,
                              const char *way) KELDA_NOEXCEPT;

/* ---------------------------------------------------------------------- */
/* Coefficient coding                                                      */
/* ---------------------------------------------------------------------- */

/* Codes the n >= 1 values of x into out (n values; outLen is not read):
 * out[i] = low + ((x[i] - mn) / (mx - mn)) * (high - low), mn and mx the
 * extremes of x (of |x| in wcodemat_abs, which codes |x[i]|). Outputs are
 * not rounded; a constant x gives not-a-number. */
KELDA_API void wcodemat(const double *x, int n, double *out, int outLen, int low, int high) KELDA_NOEXCEPT;
KELDA_API void wcodemat_abs(const double *x, int n, double *out, int outLen, int low, int high) KELDA_NOEXCEPT;
/* The same with a double range: (high - low) formed in double. */
KELDA_API void wcodematd(const double *x, int n, double *out, int outLen, double low, double high) KELDA_NOEXCEPT;
/* Codes the R x C matrix in (R, C >= 1) into the R x C matrix out (outR and
 * outC are not read), with |values| when absFlag is non-zero: as one vector
 * of R*C values (which may pass INT_MAX), row by row, or column by column. */
KELDA_API void wcodemat_matrix(const double *in, int R, int C, double *out, int outR, int outC, int low, int high,
                               int absFlag) KELDA_NOEXCEPT;
KELDA_API void wcodemat_matrix_row(const double *in, int R, int C, double *out, int outR, int outC, int low,
                                   int high, int absFlag) KELDA_NOEXCEPT;
KELDA_API void wcodemat_matrix_col(const double *in, int R, int C, double *out, int outR, int outC, int low,
                                   int high, int absFlag) KELDA_NOEXCEPT;

/* ---------------------------------------------------------------------- */
/* Wavelet registry, filter banks and the current extension mode          */
/* ---------------------------------------------------------------------- */

typedef struct {
  int length;   /* number of coefficients of each filter */
  double *low;  /* low-pass filter, owned by the family module */
  double *high; /* high-pass filter, owned by the family module */
} filter_bank;

/* The wavelet registry: one row per named wavelet, 153 rows. `member` is
 * the number in the name with the decimal point removed ("bior3.5" -> 35,
 * "bath4.12" -> 412), 0 for names without one. */
typedef struct {
  char wname[20];
  int type;   /* 0 orthogonal, 1 biorthogonal */
  int family; /* row of wif */
  int member;
  void (*analysis)(int member, filter_bank *bank);
  void (*synthesis)(int member, filter_bank *bank);
} wavelet_identity;

typedef struct {
  char wname[20]; /* short family name, "db" */
  char type[20];  /* "ORTH" or "BIORTH" */
  char fname[20]; /* long family name, "DAUBECHIES" */
} wavelet_family;

#define waveletIdentityNum 153
#define waveletFamilyIdentityNum 13
KELDA_API extern const wavelet_identity wi[waveletIdentityNum];
KELDA_API extern const wavelet_family wif[waveletFamilyIdentityNum];

/* The current extension mode (starts at SYMH), set only through dwt_write. */
KELDA_API int getdwtMode(void) KELDA_NOEXCEPT;
/* *status = 0 and the mode set when name is a row of ei, else 20 and nothing
 * changed (a null name included; kelda_status() then says why). */
KELDA_API void dwt_write(const char *name, int *status) KELDA_NOEXCEPT;
/* Copies the lower-case name of the current mode into *name (>= 6 bytes). */
KELDA_API void dwt_parse(char **name) KELDA_NOEXCEPT;
/* family and member of the row of wi named name; 99 and 99 when none is
 * (or name is null; kelda_status() says which). */
KELDA_API void wavelet_parser(const char *name, int *family, int *member) KELDA_NOEXCEPT;
/* Row index in wi of the wavelet named name; -1 when none is (or name is null). */
KELDA_API void wavelet_fun_parser(const char *name, int *index) KELDA_NOEXCEPT;
/* Zeroes the registry module's own four filter arrays (no initializer uses them). */
KELDA_API void filter_clear(void) KELDA_NOEXCEPT;
/* From an orthogonal scaling filter h: out1 reconstruction low-pass,
 * out2 decomposition low-pass, out3 reconstruction high-pass,
 * out4 decomposition high-pass, n values each. */
KELDA_API void orth_filt_group(const double *h, int n, double *out1, double *out2, double *out3,
                               double *out4) KELDA_NOEXCEPT;
/* From the two scaling filters of a biorthogonal wavelet: out1 decomposition
 * low-pass and out4 reconstruction high-pass (nd values, from hd), out2
 * decomposition high-pass and out3 reconstruction low-pass (nr values, from
 * hr). len1 .. len4 are passed to the shaping functions, which do not read them. */
KELDA_API void bior_filt_group(const double *hd, int nd, const double *hr, int nr, double *out1, int len1,
                               double *out2, int len2, double *out3, int len3, double *out4,
                               int len4) KELDA_NOEXCEPT;

/* Filter families. An analysis initializer fills bank with the decomposition
 * pair of the member, a synthesis initializer with the reconstruction pair;
 * low and high point into storage of the family's module, valid until the
 * same direction of the same module runs again. A member number the family
 * does not hold leaves the caller's bank entirely as it was (length and
 * pointers, so a bank that was valid stays valid) and sets
 * KELDA_STATUS_ARGUMENT; every family but the spline biorthogonal ones also
 * prints "<family><member> is not available!" on standard output. Haar,
 * Beylkin, Vaidyanathan and dmey have one member and ignore the number. */
KELDA_API void haar_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void haar_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void daubechies_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void daubechies_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void symlets_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void symlets_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void coiflets_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void coiflets_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void beylkin_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void beylkin_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void vaidyanathan_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void vaidyanathan_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void dmey_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void dmey_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void sp_bior_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void sp_bior_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void sp_rbior_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void sp_rbior_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void bathlets_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void bathlets_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void legendre_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void legendre_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void farras_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void farras_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void kingsburyq_analysis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;
KELDA_API void kingsburyq_synthesis_initialize(int member, filter_bank *bank) KELDA_NOEXCEPT;

/* Daubechies scaling filters db26 ... db38 (2N coefficients, reconstruction order). */
KELDA_API extern const double db26[52];
KELDA_API extern const double db27[54];
KELDA_API extern const double db28[56];
KELDA_API extern const double db29[58];
KELDA_API extern const double db30[60];
KELDA_API extern const double db31[62];
KELDA_API extern const double db32[64];
KELDA_API extern const double db33[66];
KELDA_API extern const double db34[68];
KELDA_API extern const double db35[70];
KELDA_API extern const double db36[72];
KELDA_API extern const double db37[74];
KELDA_API extern const double db38[76];

/* ---------------------------------------------------------------------- */
/* Single-level one-dimensional transform                                  */
/* ---------------------------------------------------------------------- */

/* One level of x (L samples) with the decomposition pair lowD, highD (F taps
 * each, as an analysis initializer delivers them) into n approximation
 * coefficients cA and n details cD. Each refuses n past its most, and a
 * signal the mode cannot extend. y_f below is the full convolution of the
 * extended signal with f, y_f[0] the first sum that holds x[0].
 * dwt_neo: cA[i] = y_lowD[2i + 1] of x extended by F at each end in `mode`
 * (in PER: x made even by repeating its last sample, continued
 * periodically, cA[i] = y[2i + ceil(F/2)]); n <= floor((L + F - 1) / 2), or
 * ceil(L / 2) in PER, the lengths the multi-level transform uses; needs
 * L >= F (L >= F + 1 in SYMW and ASYMW). */
KELDA_API void dwt_neo(const double *x, int L, const double *lowD, const double *highD, int F, double *cA,
                       double *cD, int n, int mode) KELDA_NOEXCEPT;
/* dwt: x extended by F - 1 at each end, the odd samples of its full
 * convolution (D = floor((L + 3F - 3) / 2) of them, one more in PER with odd
 * L), cropped to the central n <= D; needs L >= F - 1 (L >= F in SYMW and
 * ASYMW). It pairs samples on the other phase from dwt_neo.
 * dwt_nex: the same without extension (zeros outside x), D = floor((L + F - 1) / 2).
 * dwt_no_extension: cA[i] = y_lowD[2i + 1] with zeros outside x, n <= floor((L + F - 1) / 2).
 * dwt_conv: the first n <= L + F - 1 samples of both full convolutions, not downsampled. */
KELDA_API void dwt(const double *x, int L, const double *lowD, const double *highD, int F, double *cA, double *cD,
                   int n, int mode) KELDA_NOEXCEPT;
KELDA_API void dwt_nex(const double *x, int L, const double *lowD, const double *highD, int F, double *cA,
                       double *cD, int n) KELDA_NOEXCEPT;
KELDA_API void dwt_no_extension(const double *x, int L, const double *lowD, const double *highD, int F,
                                double *cA, double *cD, int n) KELDA_NOEXCEPT;
KELDA_API void dwt_conv(const double *x, int L, const double *lowD, const double *highD, int F, double *outLow,
                        double *outHigh, int n) KELDA_NOEXCEPT;

/* Inverse levels from n >= 1 coefficients of each kind with the
 * reconstruction pair lowR, highR (F taps) into m samples. Two-branch forms
 * add the detail branch (cD with highR) to the approximation branch (cA with
 * lowR); the _approx and _detail forms run one branch with the vector and
 * filter they are given (the two are the same function).
 * idwt_neo and its branches: the coefficients upsampled as 0, c[0], 0, ...,
 * c[n-1], 0, convolved (2n + F sums), the central m <= 2n + F kept.
 * idwt_complete and its branches: upsampled as c[0], 0, ..., 0, c[n-1]
 * (2n + F - 2 sums), the window of m <= 2n + F - 3 starting one sample after
 * the centred one. The _ex forms first extend each coefficient vector by
 * F - 1 at each end in `mode` (n + 2F - 2 values; needs n >= F - 1, n >= F
 * in SYMW and ASYMW, and an even n in PER) and then run idwt_complete on
 * them (m <= 2n + 5F - 7). */
KELDA_API void idwt_neo(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                        double *out, int m) KELDA_NOEXCEPT;
KELDA_API void idwt_approx_neo(const double *c, int n, const double *f, int F, double *out, int m) KELDA_NOEXCEPT;
KELDA_API void idwt_detail_neo(const double *c, int n, const double *f, int F, double *out, int m) KELDA_NOEXCEPT;
KELDA_API void idwt_complete(const double *cA, const double *cD, int n, const double *lowR, const double *highR,
                             int F, double *out, int m) KELDA_NOEXCEPT;
KELDA_API void idwt_approx(const double *c, int n, const double *f, int F, double *out, int m) KELDA_NOEXCEPT;
KELDA_API void idwt_detail(const double *c, int n, const double *f, int F, double *out, int m) KELDA_NOEXCEPT;
KELDA_API void idwt_complete_ex(const double *cA, const double *cD, int n, const double *lowR,
                                const double *highR, int F, double *out, int m, int mode) KELDA_NOEXCEPT;
KELDA_API void idwt_approx_ex(const double *c, int n, const double *f, int F, double *out, int m, int mode) KELDA_NOEXCEPT;
KELDA_API void idwt_detail_ex(const double *c, int n, const double *f, int F, double *out, int m, int mode) KELDA_NOEXCEPT;

/* Exact inverse of dwt_neo in PER mode: n coefficients of each kind (as
 * dwt_neo produced them from m samples, n = ceil(m/2)) back to the m samples,
 * for even and odd m; m <= 2n. */
KELDA_API void idwt_neo_per(const double *cA, const double *cD, int n, const double *lowR, const double *highR,
                            int F, double *out, int m) KELDA_NOEXCEPT;

/* ---------------------------------------------------------------------- */
/* Multi-level one-dimensional decomposition and reconstruction            */
/* ---------------------------------------------------------------------- */

/* A level-N decomposition (N >= 1) of L samples is a packed coefficient
 * vector (the level-N approximation, then the details of levels N, N-1, ...,
 * 1) and a length vector of N + 2 ints: approximation length, the N detail
 * lengths coarsest first, L. Each length is that of the level above halved:
 * floor((s + F - 1) / 2) in an ordinary decomposition, ceil(s / 2) in a
 * periodic (PER) one. Every function given a decomposition checks that
 * lengthsLen = N + 2, that entries 0 .. N are positive, the first two equal,
 * and add up to coefsLen, and, where it has filters, that the length vector
 * is that of a periodic or an ordinary decomposition. It inverts each level
 * the way the length vector reads (for four taps or more it tells the two
 * apart), the mode deciding only where both readings fit: a PER
 * decomposition reconstructs exactly even after the current mode changed. */

/* The deepest level for L samples and F taps: the number of steps
 * s -> floor((s + F - 1) / 2) taken while s >= 2F before the step (*ok = 1),
 * or 0 with *ok = 0 when L < 2F. */
KELDA_API void wave_len_validate(int L, int F, int *maxLevel, int *ok) KELDA_NOEXCEPT;
/* Writes the level + 2 lengths of a level-`level` decomposition of L
 * samples with F taps in the current mode (getdwtMode()); 0 <= level. */
KELDA_API void wave_dec_len_cal(int F, int L, int level, int *lengths) KELDA_NOEXCEPT;
/* From n coefficients, `level` times: *workLen <- F + 2 *workLen - 2 (the
 * samples upcoef builds) and *fullLen <- F + 2 *fullLen - 1. Refused (both
 * untouched) when either passes INT_MAX. */
KELDA_API void upcoef_len_cal(int n, int F, int level, int *workLen, int *fullLen) KELDA_NOEXCEPT;
/* Decomposes x (L = lengths[N+1] samples) to level N = level in `mode` with
 * the decomposition pair into coefs (coefsLen values). lengths must be the
 * vector wave_dec_len_cal gives for `mode` (periodic lengths for PER), and
 * every level's input must be long enough for the mode to extend it by F;
 * otherwise nothing is written. */
KELDA_API void wavedec(const double *x, int L, double *coefs, int coefsLen, const double *lowD, const double *highD,
                       int F, const int *lengths, int lengthsLen, int level, int mode) KELDA_NOEXCEPT;
/* Reconstructs the L = lengths[N+1] samples of a level-N decomposition into
 * out with the reconstruction pair. `mode` only decides between the two
 * readings of a length vector that fits both. */
KELDA_API void waverec(const double *coefs, int coefsLen, double *out, int L, const double *lowR,
                       const double *highR, int F, const int *lengths, int lengthsLen, int level,
                       int mode) KELDA_NOEXCEPT;
/* Turns a level-N decomposition (N = lengthsLen - 2 >= 1) into the level
 * N - 1 one: newCoefs (newCoefsLen = coefsLen - lengths[0] - lengths[1] +
 * lengths[2] values; may be coefs itself), newLengths (newLengthsLen = N + 1),
 * and cA (cALen = lengths[0]) the old approximation. The current mode
 * decides only between two readings that both fit. */
KELDA_API void upwlev(const double *coefs, int coefsLen, const int *lengths, int lengthsLen, const double *lowR,
                      const double *highR, int F, double *newCoefs, int newCoefsLen, int *newLengths,
                      int newLengthsLen, double *cA, int cALen) KELDA_NOEXCEPT;
/* Copies the detail of level k (1 <= k <= N = level) into out; outLen must
 * be its length, lengths[N - k + 1]. */
KELDA_API void detcoef(const double *coefs, int coefsLen, const int *lengths, int lengthsLen, double *out,
                       int outLen, int level, int k) KELDA_NOEXCEPT;
/* The approximation at level k (0 <= k <= N = level; k = 0 is the signal)
 * into out, outLen = lengths[N - k + 1]. The current mode decides only
 * between two readings that both fit. */
KELDA_API void appcoef(const double *coefs, int coefsLen, double *out, int outLen, const double *lowR,
                       const double *highR, int F, const int *lengths, int lengthsLen, int level,
                       int k) KELDA_NOEXCEPT;
/* The L = lengths[N+1] samples rebuilt from one part of the decomposition:
 * type "d", the detail of level k (1 <= k <= N; k = 0 gives zeros); any
 * other type, the approximation at level k (0 <= k <= N; k = 0 gives the
 * signal). `mode` decides as for waverec. */
KELDA_API void wrcoef(const double *coefs, int coefsLen, const double *lowR, const double *highR, int F,
                      const int *lengths, int lengthsLen, double *out, int L, const char *type, int level, int k,
                      int mode) KELDA_NOEXCEPT;
/* Percentages of the total sum of squares: *ea for the approximation
 * (eaLen >= 1), ed[0 .. N) for the details of levels N .. 1 (N = level). A
 * zero vector gives not-a-number. */
KELDA_API void wenergy(const double *coefs, int coefsLen, const int *lengths, int lengthsLen, double *ea,
                       int eaLen, double *ed, int level) KELDA_NOEXCEPT;
/* Runs max(level, 1) inverse levels from the n coefficients c alone (as
 * approximation with lowR when type is "a", as detail with highR otherwise;
 * every further level through lowR) and writes the central outLen samples
 * of the workLen that upcoef_len_cal gives (outLen <= workLen <= bufLen).
 * Levels whose lengths pass INT_MAX are refused before any work. */
KELDA_API void upcoef(const double *c, int n, const double *lowR, const double *highR, int F, double *out,
                      int outLen, int bufLen, const char *type, int level) KELDA_NOEXCEPT;

/* ---------------------------------------------------------------------- */
/* Two-dimensional transform                                               */
/* ---------------------------------------------------------------------- */

/* One level of the separable 2-D transform of an m x n matrix x (m n values)
 * with filters of F taps. The four subbands, each r x c (r = outRows,
 * c = outCols), come in the order cA (low-pass rows, low-pass columns), cH
 * (low-pass rows, high-pass columns), cV (high-pass rows, low-pass columns),
 * cD. The inverses take them in the same order and write an
 * outRows x outCols matrix.
 *
 * Every function checks its sizes first. A call it refuses (a null array,
 * sizes that contradict each other, a matrix too small for the mode, an
 * unknown mode, a size whose values leave int) or that cannot get scratch
 * memory writes nothing and says why in kelda_status(); a call that
 * completes clears the status. */

/* Forward level, rows first, then columns: element (i, j) of each subband is
 * element (2i + 1, 2j + 1) of the convolution of x, extended by F samples
 * on every side in `mode` (PER also repeats the last row or column of an odd
 * size), cropped to its central block. The complete level has
 * r = (m + F - 1) / 2 and c = (n + F - 1) / 2, or ceil(m / 2) and
 * ceil(n / 2) in PER; smaller r, c give the first r rows and c columns of
 * it. The subbands must not overlap x. */
KELDA_API void dwt2D_neo(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD, int outRows,
                         int outCols, const double *lowD, const double *highD, int F, int mode) KELDA_NOEXCEPT;
/* dwt2D_neo that decimates before it crops: of the Mr = (m + 2F + F - 1) / 2
 * odd rows of the full convolution (one more sample in PER with odd m), the
 * central outRows are kept, and likewise for the columns; outRows <= Mr.
 * With the complete level's sizes it equals dwt2D_neo in modes 0 to 7 for
 * even F. */
KELDA_API void dwt2D(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD, int outRows,
                     int outCols, const double *lowD, const double *highD, int F, int mode) KELDA_NOEXCEPT;
/* dwt2D_neo with one filter pair along the rows and another, of the same
 * length F, along the columns. */
KELDA_API void dwt2D_neo_a(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD,
                           int outRows, int outCols, const double *rowLow, const double *rowHigh,
                           const double *colLow, const double *colHigh, int F, int mode) KELDA_NOEXCEPT;
/* Inverse level of inRows x inCols subbands, columns first, then rows: each
 * line is upsampled, convolved in full (2 inRows + F samples) and cropped to
 * its central outRows (outRows <= 2 inRows + F, outCols likewise). With the
 * size of the decomposed matrix it inverts dwt2D_neo in modes 0 to 7. */
KELDA_API void idwt2D_neo(const double *cA, const double *cH, const double *cV, const double *cD, int inRows,
                          int inCols, const double *lowR, const double *highR, int F, double *out, int outRows,
                          int outCols) KELDA_NOEXCEPT;
/* idwt2D_neo of the four subbands each first extended by F - 1 on every side
 * in `mode` (outRows <= 2 (inRows + 2F - 2) + F). In PER odd subband sizes
 * are refused: invert a PER level with idwt2D_neo_per. */
KELDA_API void idwt2D(const double *cA, const double *cH, const double *cV, const double *cD, int inRows,
                      int inCols, const double *lowR, const double *highR, int F, double *out, int outRows,
                      int outCols, int mode) KELDA_NOEXCEPT;
/* idwt2D_neo with the row pair and the column pair of dwt2D_neo_a. */
KELDA_API void idwt2D_neo_a(const double *cA, const double *cH, const double *cV, const double *cD, int inRows,
                            int inCols, const double *rowLow, const double *rowHigh, const double *colLow,
                            const double *colHigh, int F, double *out, int outRows, int outCols) KELDA_NOEXCEPT;
/* Exact inverse of dwt2D_neo in PER: inRows = ceil(outRows / 2) and
 * inCols = ceil(outCols / 2), for even and odd output sizes
 * (outRows <= 2 inRows). */
KELDA_API void idwt2D_neo_per(const double *cA, const double *cH, const double *cV, const double *cD, int inRows,
                              int inCols, const double *lowR, const double *highR, int F, double *out, int outRows,
                              int outCols) KELDA_NOEXCEPT;

/* Multi-level. An N-level decomposition (N >= 1) of an m x n matrix is a
 * size table S and a packed vector C of T values. S holds N + 2 (rows,
 * columns) pairs, row k at S[2k], S[2k + 1]: row 0 the level-N approximation,
 * row k (1 .. N) the three details of level N - k + 1, row N + 1 the matrix.
 * Each row below N + 1 follows from the row above, on each side, as
 * s -> (s + F - 1) / 2, or s -> ceil(s / 2) in PER; row 0 repeats row 1.
 * C holds A_N, then H, V, D of levels N down to 1, each column-major, so
 * T = 4 |row 1| + 3 (|row 2| + ... + |row N|).
 *
 * Every function checks the whole table before it writes: its total against
 * T (which also bounds N before the table is read), row 0 against row 1, each
 * row against the one above it and the matrix, and every level against what
 * one level can do; a call that does not fit writes nothing at all, and
 * kelda_status() says why. A reconstruction inverts PER levels with the
 * exact periodic inverse: waverec2, waverec2a and wrcoef2 when their mode is
 * PER; appcoef2 and upwlev2 when the table can only be periodic (for filters
 * of four taps or more a table tells the two kinds apart), ordinarily when
 * it can only be ordinary, and as their mode (upwlev2: the current mode)
 * says only where both fit. */

/* *T = the total of an N-level table (rows 1 .. N read). */
KELDA_API void wave_mem_cal(const int *S, int N, int *T) KELDA_NOEXCEPT;
/* The N-level table of an m x n matrix for F taps in the current mode
 * (getdwtMode), into S (2 (N + 2) ints). */
KELDA_API void matrix_wavedec_len_cal(int m, int n, int N, int F, int *S) KELDA_NOEXCEPT;
/* Offsets in C of H, V, D of level N - i into h[i], v[i], d[i] (N ints each;
 * i = 0 the coarsest level). */
KELDA_API void matrix_locate(int N, const int *S, int *h, int *v, int *d) KELDA_NOEXCEPT;
/* N levels of dwt2D_neo of the m x n matrix x in `mode` into C (T values);
 * S must be the table of (m, n) for F taps in `mode`. */
KELDA_API void wavedec2(const double *x, int m, int n, const double *lowD, const double *highD, int F, const int *S,
                        double *C, int T, int N, int mode) KELDA_NOEXCEPT;
/* The outRows x outCols matrix (row N + 1 of S) from C (T values). */
KELDA_API void waverec2(const double *C, int T, const double *lowR, const double *highR, int F, double *out,
                        int outRows, int outCols, const int *S, int N, int mode) KELDA_NOEXCEPT;
/* Ea = energy of A_N and Ed[i] that of H, V, D of level N - i together, in
 * percent of the energy of all T values (EdLen = N). */
KELDA_API void wenergy_2output(const double *C, int T, const int *S, double *Ea, double *Ed, int EdLen,
                               int N) KELDA_NOEXCEPT;
/* wenergy_2output with H, V and D of each level apart: Eh[i], Ev[i], Ed[i]
 * (len = N values each). */
KELDA_API void wenergy_4output(const double *C, int T, const int *S, double *Ea, double *Eh, double *Ev,
                               double *Ed, int len, int N) KELDA_NOEXCEPT;
/* The detail block of `type` ("h", "v" or "d"; any other string takes the
 * block from the start of C) of a level in 1 .. N: outLen = |row N - level + 1|
 * values. */
KELDA_API void detcoef2(const double *C, int T, double *out, int outLen, const int *S, int N, int level,
                        const char *type) KELDA_NOEXCEPT;
/* The approximation of a level in 0 .. N, outRows x outCols = row
 * N - level + 1: A_N itself for level N, the full reconstruction for 0. */
KELDA_API void appcoef2(const double *C, int T, const double *lowR, const double *highR, int F, double *out,
                        int outRows, int outCols, const int *S, int N, int level, int mode) KELDA_NOEXCEPT;
/* The matrix (outRows x outCols = row N + 1) rebuilt from one kind of
 * coefficient alone: "h", "v" or "d" of a level in 1 .. N; "a" the
 * approximation with every detail coarser than a level in 0 .. N; any other
 * string a zero matrix (level in 0 .. N). */
KELDA_API void wrcoef2(const double *C, int T, const double *lowR, const double *highR, int F, double *out,
                       int outRows, int outCols, const int *S, int N, int level, const char *type,
                       int mode) KELDA_NOEXCEPT;
/* One level up: the (N - 1)-level decomposition whose approximation is that
 * of level N - 1. S has sRows = N + 2, sCols = 2; cA receives A_N
 * (cALen = |row 0|); NC (NCLen = |row 2| + T - 4 |row 1|) the rebuilt
 * approximation, then the details of levels N - 1 .. 1; NS (nsRows = N + 1,
 * nsCols = 2) the new table column-major: N + 1 row counts, then N + 1
 * column counts. */
KELDA_API void upwlev2(const double *C, int T, const double *lowR, const double *highR, int F, const int *S,
                       int sRows, int sCols, double *cA, int cALen, double *NC, int NCLen, int *NS, int nsRows,
                       int nsCols, int N) KELDA_NOEXCEPT;
/* The rows x cols matrix x taken as coefficients of `type` ("a", "h", "v",
 * "d"; any other string gives zeros) and reconstructed N levels up (N in
 * 1 .. 30) with the others zero: each level makes s -> 2s + F - 2 on each
 * side, and fullRows x fullCols must be the size reached; out receives its
 * central outRows x outCols block. */
KELDA_API void upcoef2(const double *x, int rows, int cols, const double *lowR, const double *highR, int F,
                       double *out, int outRows, int outCols, int fullRows, int fullCols, int N,
                       const char *type) KELDA_NOEXCEPT;
/* wavedec2 and waverec2 with one filter pair along the rows and another,
 * of the same length F, along the columns. */
KELDA_API void wavedec2a(const double *x, int m, int n, const double *rowLow, const double *rowHigh,
                         const double *colLow, const double *colHigh, int F, const int *S, double *C, int T, int N,
                         int mode) KELDA_NOEXCEPT;
KELDA_API void waverec2a(const double *C, int T, const double *rowLow, const double *rowHigh, const double *colLow,
                         const double *colHigh, int F, double *out, int outRows, int outCols, const int *S, int N,
                         int mode) KELDA_NOEXCEPT;

/* ---------------------------------------------------------------------- */
/* Three-dimensional transform                                             */
/* ---------------------------------------------------------------------- */

/* Volumes are column-major d1 x d2 x d3 (element (i1, i2, i3) at
 * i1 + d1 i2 + d1 d2 i3). The eight subbands of one level lie one after
 * another, subband m = 4 h2 + 2 h1 + h3 (hX = 1: high-pass along dimension
 * X). Each dimension has its own filter pair and length; the pairs come in
 * the order the dimensions are processed: 2, 1, 3 forward; 3, 1, 2 inverse.
 * Sizes are checked as in 2-D: a refused call writes nothing and sets
 * kelda_status(), a call that completes clears it. */

/* Forward level: every line along dimension 2, then 1, then 3 through the
 * dwt_neo level, in `mode`. out receives 8 o1 o2 o3 values, oX at most
 * (dX + FX - 1) / 2, or ceil(dX / 2) in PER (the complete level). outLen1 ..
 * outLen3 are not read. */
KELDA_API void dwt3(const double *in, int d1, int d2, int d3, double *out, int outLen1, int outLen2, int outLen3,
                    int o1, int o2, int o3, const double *low2, const double *high2, const double *low1,
                    const double *high1, const double *low3, const double *high3, int F2, int F1, int F3,
                    int mode) KELDA_NOEXCEPT;
/* Inverse level of eight d1 x d2 x d3 subbands (8 d1 d2 d3 values) into the
 * o1 x o2 x o3 volume, as idwt_neo along dimension 3, then 1, then 2
 * (oX <= 2 dX + FX). */
KELDA_API void idwt3(const double *in, int d1, int d2, int d3, double *out, int o1, int o2, int o3,
                     const double *low3, const double *high3, const double *low1, const double *high1,
                     const double *low2, const double *high2, int F3, int F1, int F2) KELDA_NOEXCEPT;
/* Exact inverse of dwt3 in PER: dX = ceil(oX / 2) (oX <= 2 dX). */
KELDA_API void idwt3_per(const double *in, int d1, int d2, int d3, double *out, int o1, int o2, int o3,
                         const double *low3, const double *high3, const double *low1, const double *high1,
                         const double *low2, const double *high2, int F3, int F1, int F2) KELDA_NOEXCEPT;
/* Each of K slices of c2 x c1 values (column-major) transposed into a
 * c1 x c2 slice. */
KELDA_API void dwt3d_tran(const double *in, int c1, int c2, int K, double *out) KELDA_NOEXCEPT;
/* dwt_neo on each of the a c lines of b samples of `in`: line i's e
 * approximation and e detail coefficients at approx + i e, detail + i e.
 * len1, len2 are not read. */
KELDA_API void dwt3d_line_forward(const double *in, int a, int b, int c, double *approx, double *detail, int len1,
                                  int e, int len2, const double *low, const double *high, int F,
                                  int mode) KELDA_NOEXCEPT;
/* idwt_neo of each of the a c line pairs of b coefficients into a line of
 * e samples (e <= 2b + F). len1, len2 are not read. */
KELDA_API void dwt3d_line_reverse(const double *approx, const double *detail, int a, int b, int c, double *out,
                                  int len1, int e, int len2, const double *low, const double *high,
                                  int F) KELDA_NOEXCEPT;
/* A b x a x c volume rearranged to c x b x a (the third dimension first). */
KELDA_API void dwt3d_tran_z(const double *in, int a, int b, int c, double *out) KELDA_NOEXCEPT;
/* The reverse of dwt3d_tran_z with the same a, b, c; len1 .. len3 are not read. */
KELDA_API void dwt3d_tran_z_inv(const double *in, int len1, int len2, int len3, double *out, int a, int b,
                                int c) KELDA_NOEXCEPT;
/* dwt3d_tran_z_inv of each of eight inputs into subband m of out (8 a b c values). */
KELDA_API void dwt3d_combine(const double *in0, const double *in1, const double *in2, const double *in3,
                             const double *in4, const double *in5, const double *in6, const double *in7, int len1,
                             int len2, int len3, double *out, int a, int b, int c) KELDA_NOEXCEPT;
/* dwt3d_tran_z of each of the eight a b c volumes of `in` into out0 .. out7. */
KELDA_API void dwt3d_split(const double *in, int a, int b, int c, double *out0, double *out1, double *out2,
                           double *out3, double *out4, double *out5, double *out6, double *out7) KELDA_NOEXCEPT;

/* ---------------------------------------------------------------------- */
/* Stationary transform                                                    */
/* ---------------------------------------------------------------------- */

/* The undecimated transform: level j filters circularly with the filters of
 * L taps dilated by d = 2^(j-1) (d - 1 zeros after each tap) and keeps all n
 * samples. N levels need an even n >= (L + 1) * 2^(N-1); in 2-D this holds
 * for the row count R and for the column count C. A call outside these
 * limits, or whose sizes do not match, writes nothing and sets
 * kelda_status(). Forward calls take the decomposition pair, inverse calls
 * the reconstruction pair; outputs must not overlap inputs. */

/* One circular level: approx and detail (n values each) are the circular
 * convolutions of signal (n values) with lo and hi (F taps, 1 <= F <= n),
 * read F samples ahead. The two ints are not read. */
KELDA_API void swt_conv(const double *signal, int n, double *approx, int approxLen, double *detail, int detailLen,
                        const double *lo, const double *hi, int F) KELDA_NOEXCEPT;
/* N levels of x (n samples) into the column-major (N + 1) x n matrix out:
 * row j - 1 holds the detail D_j, row N the approximation A_N. rows must be
 * N + 1 and cols n. */
KELDA_API void swt_out1(const double *x, int n, double *out, int rows, int cols, const double *lo, const double *hi,
                        int L, int N) KELDA_NOEXCEPT;
/* N levels of x into the column-major N x n matrices swa (row j - 1: A_j)
 * and swd (row j - 1: D_j). rows must be N and cols n. */
KELDA_API void swt_out2(const double *x, int n, double *swa, double *swd, int rows, int cols, const double *lo,
                        const double *hi, int L, int N) KELDA_NOEXCEPT;
/* The inverse of level `level`: A_(level-1) (n values, into out) from A and D
 * (n values each). outLen must be n. */
KELDA_API void iswt_conv_step(const double *A, const double *D, int n, double *out, int outLen, const double *lo,
                              const double *hi, int L, int level) KELDA_NOEXCEPT;
/* iswt_conv_step at level 1. */
KELDA_API void iswt_conv(const double *A, const double *D, int n, double *out, int outLen, const double *lo,
                         const double *hi, int L) KELDA_NOEXCEPT;
/* The n samples from the column-major rows x n matrix of swt_out1
 * (N = rows - 1 levels). The int is not read. */
KELDA_API void iswt_input1(const double *in, int rows, int n, double *out, int outLen, const double *lo,
                           const double *hi, int L) KELDA_NOEXCEPT;
/* The n samples from the N x n matrices of swt_out2; only row N - 1 of swa
 * is read. The int is not read. */
KELDA_API void iswt_input2(const double *swa, const double *swd, int N, int n, double *out, int outLen,
                           const double *lo, const double *hi, int L) KELDA_NOEXCEPT;

/* 2-D: matrices are column-major R x C; a stack of K matrices holds matrix k
 * at k*R*C. Subbands: A low-pass along rows and columns, H low-pass along
 * rows and high-pass along columns, V the other way round, D high-pass along
 * both. Each level filters the rows, then the columns. */
/* One level with dilation 2^index (index counts levels from 0) of the R x C
 * matrix given row by row (element (r, c) at r*C + c) into A, H, V, D (R*C
 * values each). scratchCols must be C; the first int is not read. */
KELDA_API void swt2_output4(const double *in, int R, int C, double *A, double *H, double *V, double *D,
                            int unused, int scratchCols, const double *lo, const double *hi, int L,
                            int index) KELDA_NOEXCEPT;
/* N levels of the matrix in into the stacks A, H, V, D (N*R*C values each,
 * matrix j - 1 for level j). scratchCols must be C; the first int is not read. */
KELDA_API void swt2_output4_step(const double *in, int R, int C, double *A, double *H, double *V, double *D,
                                 int unused, int scratchCols, const double *lo, const double *hi, int L,
                                 int N) KELDA_NOEXCEPT;
/* N levels into one stack of 3N + 1 matrices: H_1 .. H_N, V_1 .. V_N,
 * D_1 .. D_N, A_N. scratchCols must be C; the first int is not read. */
KELDA_API void swt2_output1_step(const double *in, int R, int C, double *out, int unused, int scratchCols,
                                 const double *lo, const double *hi, int L, int N) KELDA_NOEXCEPT;
/* The inverse of level `level`: A_(level-1) (R*C values, into out) from the
 * four R x C subbands of that level. The two ints are not read. */
KELDA_API void iswt2(const double *A, const double *H, const double *V, const double *D, int R, int C, double *out,
                     int unused1, int unused2, const double *lo, const double *hi, int L, int level) KELDA_NOEXCEPT;
/* The R x C matrix from the stacks of swt2_output4_step; only matrix N - 1
 * of A is read. The two ints are not read. */
KELDA_API void iswt2_input4_step(const double *A, const double *H, const double *V, const double *D, int R, int C,
                                 double *out, int unused1, int unused2, const double *lo, const double *hi, int L,
                                 int N) KELDA_NOEXCEPT;
/* The R x C matrix from the stack of swt2_output1_step (3N + 1 matrices).
 * The two ints are not read. */
KELDA_API void iswt2_input1_step(const double *in, int R, int C, double *out, int unused1, int unused2,
                                 const double *lo, const double *hi, int L, int N) KELDA_NOEXCEPT;


/* ---------------------------------------------------------------------- */
/* Continuous transform                                                    */
/* ---------------------------------------------------------------------- */

/* Mother wavelets. Each evaluates a wavelet at the n positions x[0 .. n-1]
 * and writes n values to psi (real wavelets) or to re and im (complex
 * ones); n <= 0 writes nothing. psiLen and outLen are not read. Every value
 * is divided by norm (a zero norm gives infinities or NaNs), except where a
 * function says norm is not read. */
/* -sin(2 pi x) / norm. */
KELDA_API void sinus(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
/* With t = 4x^2/9: (1 - t) / (pi (1 + t) norm). */
KELDA_API void poisson(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
/* Mexican hat: exp(-x^2/2) (1 - x^2) 0.8673250705840776 / norm. */
KELDA_API void mexihat(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
/* Morlet: exp(-x^2/2) cos(5x) / norm. */
KELDA_API void morlet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
/* Difference of Gaussians: exp(-x^2/2) / norm - exp(-x^2/8) / (2 norm). */
KELDA_API void DOGauss(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
/* GausN: the N-th derivative of exp(-x^2) scaled to unit energy,
 * P_N(x) exp(-x^2) / C_N (P_0 = 1, P_{k+1} = P_k' - 2x P_k). norm is not read. */
KELDA_API void Gaus1(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void Gaus2(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void Gaus3(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void Gaus4(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void Gaus5(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void Gaus6(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void Gaus7(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void Gaus8(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
/* GausN for order N = 1 .. 8; any other order writes nothing and sets
 * KELDA_STATUS_ARGUMENT. */
KELDA_API void Gauss(const double *x, int n, double *psi, int psiLen, int order, double norm) KELDA_NOEXCEPT;

/* cgauN: the N-th derivative of exp(-x^2 - i x) scaled to unit energy,
 * Q_N(x) exp(-x^2) (cos x - i sin x) / D_N (Q_0 = 1,
 * Q_{k+1} = Q_k' - (2x + i) Q_k). outLen and norm are not read. */
KELDA_API void cgau1(const double *x, int n, double *re, double *im, int outLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau2(const double *x, int n, double *re, double *im, int outLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau3(const double *x, int n, double *re, double *im, int outLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau4(const double *x, int n, double *re, double *im, int outLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau5(const double *x, int n, double *re, double *im, int outLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau6(const double *x, int n, double *re, double *im, int outLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau7(const double *x, int n, double *re, double *im, int outLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau8(const double *x, int n, double *re, double *im, int outLen, double norm) KELDA_NOEXCEPT;
/* cgauN for order N = 1 .. 8; any other order writes nothing and sets
 * KELDA_STATUS_ARGUMENT. */
KELDA_API void cgauss(const double *x, int n, int order, double *re, double *im, int outLen,
                      double norm) KELDA_NOEXCEPT;
/* Complex Morlet with bandwidth fb and centre frequency fc:
 * (pi fb)^(-1/2) exp(-x^2/fb) e^(2 pi i fc x) / norm. */
KELDA_API void cmorlet(const double *x, int n, double fb, double fc, double *re, double *im, int outLen,
                       double norm) KELDA_NOEXCEPT;
/* Shannon: sqrt(fb) s e^(2 pi i fc x) / norm, s = sin(pi fb x) / (pi fb x),
 * s = 1 at x = 0. */
KELDA_API void shanwavf(const double *x, int n, double fb, double fc, double *re, double *im, int outLen,
                        double norm) KELDA_NOEXCEPT;
/* Frequency B-spline: sqrt(fb) powof(s, order) e^(2 pi i fc x) / norm,
 * s = sin(pi fb x / order) / (pi fb x / order), s = 1 at x = 0. */
KELDA_API void fbspwavf(const double *x, int n, int order, double fb, double fc, double *re, double *im, int outLen,
                        double norm) KELDA_NOEXCEPT;
/* Cauchy, with e = 2 pi x b / a: re = (1 - e^2) / ((1 + e^2)^2 norm),
 * im = -2e / ((1 + e^2)^2 norm). */
KELDA_API void cauchy(const double *x, int n, double a, double b, double *re, double *im, int outLen,
                      double norm) KELDA_NOEXCEPT;
/* Cauchy, second form, with u = x^2 and d = 2 pi (4u + (1 - u)^2) norm:
 * re = (1 - u) / d, im = 2u / d. */
KELDA_API void cauchy_neo(const double *x, int n, double *re, double *im, int outLen, double norm) KELDA_NOEXCEPT;

/* Meyer scaling function: from the n frequencies w, its spectrum phi(w)
 * (1 below |w| = 2pi/3, cos(pi/2 meyeraux(3|w|/(2pi) - 1)) up to 4pi/3,
 * 0 beyond), modulated by e^(2 pi i t lb) with t = (2k - n) / (2n d),
 * d = (ub - lb) / n, divided by d, rotated by fftshift and brought back by
 * ifft: n complex time samples to re and im, each multiplied by norm (a
 * factor here). Single precision, as ifft. outLen is not read. */
KELDA_API void meyer_phi(const double *w, int n, double lb, double ub, double *re, double *im, int outLen,
                         double norm) KELDA_NOEXCEPT;
/* *out = 35x^4 - 84x^5 + 70x^6 - 20x^7, the Meyer auxiliary polynomial. */
KELDA_API void meyeraux(double x, double *out) KELDA_NOEXCEPT;
/* x^a for x >= 0 (0 when x is 0, also for a = 0); for x < 0 and integral a,
 * |x|^a negated for odd a; for x < 0 and any other a, prints one line on
 * standard error, returns 0 and sets KELDA_STATUS_ARGUMENT. */
KELDA_API double powof(double x, double a) KELDA_NOEXCEPT;
/* dst[i] = src[(i + ceil(n/2)) mod n] for i < n: the halves swap, the
 * middle value of an odd n moves to the end (0 1 2 3 4 -> 3 4 0 1 2).
 * dst may be src. Returns 0. */
KELDA_API int fftshift(const double *src, double *dst, int n) KELDA_NOEXCEPT;
/* Replaces the n complex values re[k] + i im[k] by
 * sum_j (re[j] + i im[j]) e^(+2 pi i jk / n), without division by n,
 * computed in single precision (KISS FFT, any n). m is not read. Returns 0. */
KELDA_API int ifft(int n, int m, double *re, double *im) KELDA_NOEXCEPT;

/* The continuous-wavelet registry: one row per named wavelet, 25 rows.
 * fun samples the wavelet at x[0 .. n-1], dividing by norm: a real
 * wavelet writes n values to psi, a complex one n real parts to psi[0 .. n-1]
 * and n imaginary parts to psi[n .. 2n-1] (psiLen is not read). The
 * wavelet is sampled over [lb, ub]. */
typedef struct {
  char wname[20];
  int type;   /* 0 real, 1 complex */
  int family; /* row of cif */
  int member; /* 1 in every row */
  double lb;
  double ub;
  double norm;
  void (*fun)(const double *x, int n, double *psi, int psiLen, double norm);
} cwt_identity;

typedef struct {
  char wname[20]; /* short family name, "cgau" */
  char type[20];  /* "REAL" or "COMPLEX" */
  char fname[20]; /* long family name, "CGAUSS" */
} cwt_family;

#define cwtIdentityNum 25
#define cwtFamilyNum 11
KELDA_API extern const cwt_identity ci[cwtIdentityNum];
KELDA_API extern const cwt_family cif[cwtFamilyNum];

/* Row index in ci of the wavelet named name (exact, case-sensitive); -1
 * when none is. */
KELDA_API void cwt_fun_parser(const char *name, int *index) KELDA_NOEXCEPT;

/* The registry's complex sampling functions: n real parts to psi[0 .. n-1],
 * n imaginary parts to psi[n .. 2n-1]. psiLen is not read. */
/* cmorlet with fb = 1, fc = 1. */
KELDA_API void cmorlet_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
/* shanwavf with fb = 1, fc = 1. */
KELDA_API void shanwavf_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
/* fbspwavf with order 1, fb = 1, fc = 1 (the same values as shanwavf_packet). */
KELDA_API void fbspwavf_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
/* cauchy_neo. */
KELDA_API void cauchy_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
/* cgauN; norm is not read. */
KELDA_API void cgau1_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau2_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau3_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau4_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau5_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau6_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau7_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;
KELDA_API void cgau8_packet(const double *x, int n, double *psi, int psiLen, double norm) KELDA_NOEXCEPT;

/* Samples the named wavelet over its whole support into f (fLen values).
 * A discrete wavelet of wi (F-tap filters): f[0] = 0, then the
 * len = 1024 + 1023 (F - 2) samples of ten cascade levels from one detail
 * coefficient, then zeros, all times (sqrt 2)^10; the cascade runs on the
 * synthesis pair of an orthogonal wavelet and is negated for coiflets,
 * symlets and dmey; for a biorthogonal one it runs on the analysis low-pass
 * filter reversed and its mirror, and is always negated. Needs
 * fLen >= len + 1. A wavelet of ci: fLen points of linspace(lb, ub) (fLen
 * >= 2) for a real one; for a complex one h = fLen / 2 points, real parts to
 * f[0 .. h-1] and imaginary parts to f[h .. 2h-1] (fLen >= 4; an odd fLen
 * leaves the last value unwritten). An unknown name writes nothing and sets
 * KELDA_STATUS_ARGUMENT. Fills the family's bank storage and clears the
 * registry's own filter arrays (filter_clear). */
KELDA_API void full_range_scalef(const char *wname, double *f, int fLen) KELDA_NOEXCEPT;
/* *len = n and *step = (srcLen - 1) / (n - 1): the step that picks n
 * samples from the first to the last of srcLen. Needs srcLen >= 1, n >= 2. */
KELDA_API void cwt_len_cal(int srcLen, int n, int *len, double *step) KELDA_NOEXCEPT;
/* dst[i] = src[floor(i step)] for i < n. Every index read must lie in
 * src (srcLen values): needs step >= 0 and floor((n - 1) step) < srcLen. */
KELDA_API void scale_real(const double *src, int srcLen, double step, double *dst, int n) KELDA_NOEXCEPT;
/* The correlation of sig (sigLen values) with wav (wavLen values), centred:
 * out[i] = c[i + (sigLen + wavLen - 1 - outLen) / 2] for i < outLen, where
 * c[k] = sum_j sig[k - j] wav[wavLen - 1 - j] (sig zero outside its range),
 * k < sigLen + wavLen - 1, is the full convolution of the signal with the
 * reversed wavelet. Needs sigLen, wavLen >= 1 and
 * 0 <= outLen <= sigLen + wavLen - 1. Outputs must not overlap inputs.
 * Exact (the accumulation order of conv) for wavelets of up to 256 values,
 * within rounding for longer ones. */
KELDA_API void cwt_conv_real(const double *sig, int sigLen, const double *wav, int wavLen, double *out,
                             int outLen) KELDA_NOEXCEPT;
/* cwt_conv_real with the signal taken as repeated twice (the full
 * convolution read from index wavLen on, as i_conv). Needs also
 * wavLen <= sigLen. */
KELDA_API void cwt_iconv_real(const double *sig, int sigLen, const double *wav, int wavLen, double *out,
                              int outLen) KELDA_NOEXCEPT;
/* cwt_conv_real of sig with wavRe into outRe and with wavIm into outIm. */
KELDA_API void cwt_conv_complex(const double *sig, int sigLen, const double *wavRe, const double *wavIm, int wavLen,
                                double *outRe, double *outIm, int outLen) KELDA_NOEXCEPT;
/* The correlation of a complex signal with a complex wavelet, without
 * conjugation: outRe = A - B, outIm = D + C, where A, B, C, D are
 * cwt_conv_real of (sigRe, wavRe), (sigIm, wavIm), (sigIm, wavRe),
 * (sigRe, wavIm). */
KELDA_API void cwt_conv_complex_complex(const double *sigRe, const double *sigIm, int sigLen, const double *wavRe,
                                        const double *wavIm, int wavLen, double *outRe, double *outIm,
                                        int outLen) KELDA_NOEXCEPT;

/* ---------------------------------------------------------------------- */
/* Dual-tree complex transform                                             */
/* ---------------------------------------------------------------------- */

/* Two real trees whose coefficients are the real and imaginary parts of
 * complex ones. Level 1 of a tree runs with its first-stage filters and
 * levels 2 .. N with its later-stage filters, all L taps; pairs are (low-pass,
 * high-pass): decomposition pairs as the analysis initializers deliver them,
 * reconstruction pairs as the synthesis initializers do (Farras "fa1"/"fa2"
 * for the first stage and Kingsbury Q-shift "ksq1"/"ksq2" for the later
 * stages: member 1 for tree 1, member 2 for tree 2). A tree's packed vector
 * has the layout of an N-level decomposition. Later-stage filters may be
 * null when N = 1. A call whose sizes do not match (see each function)
 * writes nothing and sets kelda_status(); outputs must not overlap inputs. */

/* Both trees of the signal x (n samples): C1 and C2 receive T values each,
 * T = lengths[0] + ... + lengths[N], the 1-D layout A_N, D_N, ..., D_1.
 * lengths (lengthsLen = N + 2 ints) is the length vector that
 * wave_dec_len_cal gives for (L, n, N) in `mode`; every level's input must
 * be long enough for the mode to extend it by L. */
KELDA_API void cowavedec(const double *x, int n, double *C1, double *C2, int T, const double *lowD1f,
                         const double *highD1f, const double *lowD2f, const double *highD2f, const double *lowD1,
                         const double *highD1, const double *lowD2, const double *highD2, int L, const int *lengths,
                         int lengthsLen, int N, int mode) KELDA_NOEXCEPT;
/* The n samples of the signal from both trees (T values each, sizes as for
 * cowavedec): the average of the two trees' reconstructions. In PER each
 * level is inverted periodically, exactly. C1 and C2 are only read. */
KELDA_API void cowaverec(const double *C1, const double *C2, int T, double *out, int n, const double *lowR1f,
                         const double *highR1f, const double *lowR2f, const double *highR2f, const double *lowR1,
                         const double *highR1, const double *lowR2, const double *highR2, int L, const int *lengths,
                         int lengthsLen, int N, int mode) KELDA_NOEXCEPT;
/* One 2-D tree of the m x n matrix x with the same filters along rows and
 * columns: C receives T values in the layout of wavedec2, T the total that
 * wave_mem_cal gives for the N-level size table of (m, n), L in `mode` (the
 * table matrix_wavedec_len_cal makes when `mode` is the current mode). The
 * seventh int is not read. */
KELDA_API void cowavedec2(const double *x, int m, int n, const double *lowDf, const double *highDf,
                          const double *lowD, const double *highD, int L, int unused, double *C, int T, int N,
                          int mode) KELDA_NOEXCEPT;
/* The m x n matrix from one 2-D tree (T values, sizes as for cowavedec2).
 * C is only read: the level-1 approximation is rebuilt in scratch. In PER
 * each level is inverted periodically, exactly. */
KELDA_API void cowaverec2(const double *C, int T, const double *lowRf, const double *highRf, const double *lowR,
                          const double *highR, int L, double *out, int m, int n, int unused, int N,
                          int mode) KELDA_NOEXCEPT;
/* cowavedec2 with separate row and column filters per stage: first-stage
 * row pair, first-stage column pair, later-stage row pair, later-stage
 * column pair (the layout of wavedec2a). */
KELDA_API void cowavedec2a(const double *x, int m, int n, const double *rowLowDf, const double *rowHighDf,
                           const double *colLowDf, const double *colHighDf, const double *rowLowD,
                           const double *rowHighD, const double *colLowD, const double *colHighD, int L, int unused,
                           double *C, int T, int N, int mode) KELDA_NOEXCEPT;
/* cowaverec2 with separate row and column filters, in cowavedec2a's order. */
KELDA_API void cowaverec2a(const double *C, int T, const double *rowLowRf, const double *rowHighRf,
                           const double *colLowRf, const double *colHighRf, const double *rowLowR,
                           const double *rowHighR, const double *colLowR, const double *colHighR, int L, double *out,
                           int m, int n, int unused, int N, int mode) KELDA_NOEXCEPT;
/* Combines two trees' vectors A and B (T values each) into P and Q (T values
 * each): the first r * c values (the approximation) are copied, A's to P and
 * B's to Q; each later i gives P[i] = (B[i] + A[i]) / 2, Q[i] = (A[i] - B[i]) / 2.
 * P and Q may be A and B themselves. Needs 0 <= r * c <= T. */
KELDA_API void copmd(const double *A, const double *B, int T, int r, int c, double *P, double *Q) KELDA_NOEXCEPT;
/* The inverse of copmd: P[i] = B[i] + A[i], Q[i] = A[i] - B[i] after the
 * first r * c values. */
KELDA_API void copmr(const double *A, const double *B, int T, int r, int c, double *P, double *Q) KELDA_NOEXCEPT;


/* ---------------------------------------------------------------------- */
/* Call status                                                             */
/* ---------------------------------------------------------------------- */

/* Why the last call of the computation library on this thread wrote
 * nothing. Every function clears it when it completes, and sets it when it
 * refuses its arguments (outputs untouched) or cannot get scratch memory. */
typedef enum {
  KELDA_STATUS_OK = 0,       /* the last call completed                      */
  KELDA_STATUS_SIZE = 1,     /* sizes that contradict each other or the mode */
  KELDA_STATUS_NULL = 2,     /* a null array of positive length, or null name */
  KELDA_STATUS_OVERFLOW = 3, /* a derived length does not fit an int         */
  KELDA_STATUS_ARGUMENT = 4, /* a level, mode, member or letter out of range */
  KELDA_STATUS_MEMORY = 5    /* scratch memory could not be had              */
} kelda_status_code;

/* The kelda_status_code of the last call on this thread. */
KELDA_API int kelda_status(void) KELDA_NOEXCEPT;
/* One line saying why, "" after a call that completed. Valid until the next
 * call on this thread. */
KELDA_API const char *kelda_status_message(void) KELDA_NOEXCEPT;


/* ====================================================================== */
/* libkelda_gwsupport: host wrappers, validation primitives, validators    */
/* ====================================================================== */

/* ---------------------------------------------------------------------- */
/* Host variable access                                                    */
/* ---------------------------------------------------------------------- */

/* Thin wrappers over the host's (Scilab's) gateway API. ctx is the host's API
 * context (a gateway's pvApiCtx), passed unchanged to every host call; fname
 * is the calling command's name, used in messages. Positions are 1-based
 * input positions; slots are 1-based output slots (host variable number
 * = number of inputs + slot). Every wrapper stops at the first failing host
 * call, lets the host print that error once, and returns
 * KELDA_GWSUPPORT_ERROR (null, or 0 for the two value queries). */
#define KELDA_GWSUPPORT_OK 1
#define KELDA_GWSUPPORT_ERROR 0

/* Readers. Data pointers point into the host's storage of the argument.
 * The three two-dimensional readers refuse (message through Scierror) an
 * argument that is not of type 1 or that has more than two dimensions. */
/* rows x cols real doubles (the real part of a complex argument). */
KELDA_API int kelda_gwsupport_GetRealMatrixOfDoubles(void *ctx, const char *fname, int position, int *rows,
                                                     int *cols, double **data) KELDA_NOEXCEPT;
/* rows x cols complex doubles as two arrays: real and imaginary parts. */
KELDA_API int kelda_gwsupport_GetComplexMatrixOfDoubles(void *ctx, const char *fname, int position, int *rows,
                                                        int *cols, double **re, double **im) KELDA_NOEXCEPT;
/* rows x cols doubles converted by the host to ints. */
KELDA_API int kelda_gwsupport_GetRealMatrixOfDoublesAsInteger(void *ctx, const char *fname, int position,
                                                              int *rows, int *cols, int **data) KELDA_NOEXCEPT;
/* An array of doubles of any number of dimensions: *ndims sizes at *dims,
 * their product of values at *data (both host-owned). fname is not read. */
KELDA_API int kelda_gwsupport_GetRealHypermatofdouble(void *ctx, const char *fname, int position, int **dims,
                                                      int *ndims, double **data) KELDA_NOEXCEPT;
/* A string matrix as rows*cols malloc'ed C strings in the host's order, or
 * null. The caller frees each string, then the array. On any failure
 * nothing stays allocated. fname is not read. */
KELDA_API char **kelda_gwsupport_GetMatrixOfString(void *ctx, const char *fname, int position, int *rows,
                                                   int *cols) KELDA_NOEXCEPT;
/* A single string, allocated by the host; the caller releases it through the
 * host API (freeAllocatedSingleString). */
KELDA_API int kelda_gwsupport_GetScalarString(void *ctx, const char *fname, int position,
                                              char **string) KELDA_NOEXCEPT;

/* Creators: a new rows x cols result at output slot `slot`, assigned as that
 * output; *data points into its host-owned storage, which the caller fills.
 * fname is not read. */
KELDA_API int kelda_gwsupport_AllocMatrixOfDoubles(void *ctx, const char *fname, int slot, int rows, int cols,
                                                   double **data) KELDA_NOEXCEPT;
KELDA_API int kelda_gwsupport_AllocComplexMatrixOfDoubles(void *ctx, const char *fname, int slot, int rows,
                                                          int cols, double **re, double **im) KELDA_NOEXCEPT;
KELDA_API int kelda_gwsupport_AllocMatrixOfDoublesAsInteger(void *ctx, const char *fname, int slot, int rows,
                                                            int cols, int **data) KELDA_NOEXCEPT;
KELDA_API int kelda_gwsupport_AllocMatrixOfUnsignedInteger16(void *ctx, const char *fname, int slot, int rows,
                                                             int cols, unsigned short **data) KELDA_NOEXCEPT;
KELDA_API int kelda_gwsupport_AllocMatrixOfInteger32(void *ctx, const char *fname, int slot, int rows, int cols,
                                                     int **data) KELDA_NOEXCEPT;
/* A rows x cols string result copied from strings[rows*cols]. On success the
 * pointer array (malloc'ed by the caller) is freed here and the strings stay
 * the caller's; on failure nothing is freed. */
KELDA_API int kelda_gwsupport_CreateMatrixOfString(void *ctx, const char *fname, int slot, int rows, int cols,
                                                   char **strings) KELDA_NOEXCEPT;
/* An N-dimensional array result copied from data (ndims sizes at dims). */
KELDA_API int kelda_gwsupport_CreateHypermatOfDouble(void *ctx, const char *fname, int slot, int *dims, int ndims,
                                                     double *data) KELDA_NOEXCEPT;

/* Queries. */
/* The host type code of the argument (1 doubles, 10 strings, 17 mlist), 0 on failure. */
KELDA_API int kelda_gwsupport_GetType(void *ctx, int position) KELDA_NOEXCEPT;
/* Rows and columns as the host reports them (for an array of more than two
 * dimensions, its first two). */
KELDA_API int kelda_gwsupport_GetMatrixdims(void *ctx, int position, int *rows, int *cols) KELDA_NOEXCEPT;
/* Nonzero for a complex argument; 0 for a real one and on failure. */
KELDA_API int kelda_gwsupport_IsVarComplex(void *ctx, int position) KELDA_NOEXCEPT;


/* ---------------------------------------------------------------------- */
/* Validation primitives and error notification                            */
/* ---------------------------------------------------------------------- */

/* Error codes a validator reports (0: accepted) and their messages. */
typedef struct {
  int errorCode;
  char message[152];
} error_notification;

#define errorNum 10
KELDA_API extern const error_notification strErrNoti[errorNum];

/* Argument kinds, asked of the host by 1-based input position. Shapes do not
 * overlap: a scalar is 1x1, a vector 1xn or nx1 with n > 1, a matrix at least
 * 2x2, an empty matrix 0x0; an argument of more than two dimensions is none
 * of them. A missing position is of no kind. */
/* Shape queries: return 1 and write 1 or 0 to *answer. */
KELDA_API int void_check(void *ctx, int position, int *answer) KELDA_NOEXCEPT;
KELDA_API int scalar_check(void *ctx, int position, int *answer) KELDA_NOEXCEPT;
KELDA_API int vector_check(void *ctx, int position, int *answer) KELDA_NOEXCEPT;
KELDA_API int matrix_check(void *ctx, int position, int *answer) KELDA_NOEXCEPT;
/* *answer = 1 when the argument is complex. */
KELDA_API int real_or_complex(void *ctx, int position, int *answer) KELDA_NOEXCEPT;

/* Kind predicates: 1 when the argument at position is of the kind, else 0. */
KELDA_API int sci_matrix_vector_real(void *ctx, int position) KELDA_NOEXCEPT;
KELDA_API int sci_matrix_vector_complex(void *ctx, int position) KELDA_NOEXCEPT;
KELDA_API int sci_matrix_matrix_real(void *ctx, int position) KELDA_NOEXCEPT;
KELDA_API int sci_matrix_matrix_complex(void *ctx, int position) KELDA_NOEXCEPT;
KELDA_API int sci_matrix_scalar_real(void *ctx, int position) KELDA_NOEXCEPT;
KELDA_API int sci_matrix_void(void *ctx, int position) KELDA_NOEXCEPT;
KELDA_API int sci_strings_scalar(void *ctx, int position) KELDA_NOEXCEPT;
KELDA_API int sci_strings_vector(void *ctx, int position) KELDA_NOEXCEPT;
/* The three-dimensional kind: an mlist (type 17), or a real array of doubles
 * with exactly three dimensions (how Scilab 6 hands over N-D arrays). */
KELDA_API int sci_mlist_check(void *ctx, int position) KELDA_NOEXCEPT;

/* Length and size checks; count = rows * cols of the argument. */
/* 1 when count(position) = n. */
KELDA_API int length_check(void *ctx, int position, int n) KELDA_NOEXCEPT;
/* 1 when count(a) = count(b). */
KELDA_API int vector_length_check(void *ctx, int a, int b) KELDA_NOEXCEPT;
/* 1 when a and b have the same rows and the same columns. */
KELDA_API int matrix_length_check(void *ctx, int a, int b) KELDA_NOEXCEPT;
/* 1 when rows(position) = n; 1 when cols(position) = n. */
KELDA_API int matrix_row_length_check(void *ctx, int position, int n) KELDA_NOEXCEPT;
KELDA_API int matrix_col_length_check(void *ctx, int position, int n) KELDA_NOEXCEPT;
/* Return 1; *order = 0 when n = count, 1 when n < count, -1 when n > count. */
KELDA_API int vector_length_compare(void *ctx, int position, int n, int *order) KELDA_NOEXCEPT;
/* Return 1; each order compares r with rows and c with cols the same way. */
KELDA_API int matrix_length_compare(void *ctx, int position, int r, int c, int *rowOrder,
                                    int *colOrder) KELDA_NOEXCEPT;

/* Text checks (a null text never matches). */
/* 1 when the first character of text is letter. */
KELDA_API int scalar_string_check(const char *text, char letter) KELDA_NOEXCEPT;
/* *found = 1 when name is exactly one of the 24 names of ei. */
KELDA_API void extension_check(const char *name, int *found) KELDA_NOEXCEPT;
/* *found = 1 when a row of wi has exactly this name and family number. */
KELDA_API void wavelet_family_check(const char *name, int family, int *found) KELDA_NOEXCEPT;
/* *code = 0 when name is a discrete wavelet of the families haar, db, coif,
 * sym, bior, beylkin, vaidyanathan, dmey, bath, legd or rbior, else 6. */
KELDA_API void wfilters_content_validate(void *ctx, int *code, const char *name) KELDA_NOEXCEPT;

/* Prints the message of code through the host console; nothing for 0 or a
 * code not in strErrNoti. */
KELDA_API void validate_print(int code) KELDA_NOEXCEPT;
/* Prints the current extension mode (getdwtMode) as a three-line banner. */
KELDA_API void dwt_print(void) KELDA_NOEXCEPT;


/* ---------------------------------------------------------------------- */
/* Validators: one-dimensional discrete functions and filter queries       */
/* ---------------------------------------------------------------------- */

/* Form validators write *code = 0 and the flow number of the first argument
 * layout that the call matches, or *code = 20 (flow untouched). Content
 * validators write *code = 0, then run the checks of the flow in order, each
 * failing check writing its code (6 wavelet name, 5 extension name, 1 level,
 * 4 option letter, 20 the "mode" literal), so the last failure stands. The
 * strings and ints are the call's arguments as the flow's kinds read them;
 * a flow reads only those it has; a null one fails its check. */

/* Single-form filter queries: orthfilt(RV), biorfilt(RV, RV),
 * dbwavf/coifwavf/symwavf/legdwavf/biorwavf/rbiorwavf(S); the content
 * validators accept a name of their family only (else 6). */
KELDA_API void orthfilt_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void biorfilt_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void dbwavf_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void dbwavf_content_validate(void *ctx, int *code, const char *name) KELDA_NOEXCEPT;
KELDA_API void coifwavf_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void coifwavf_content_validate(void *ctx, int *code, const char *name) KELDA_NOEXCEPT;
KELDA_API void symwavf_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void symwavf_content_validate(void *ctx, int *code, const char *name) KELDA_NOEXCEPT;
KELDA_API void legdwavf_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void legdwavf_content_validate(void *ctx, int *code, const char *name) KELDA_NOEXCEPT;
KELDA_API void biorwavf_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void biorwavf_content_validate(void *ctx, int *code, const char *name) KELDA_NOEXCEPT;
KELDA_API void rbiorwavf_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void rbiorwavf_content_validate(void *ctx, int *code, const char *name) KELDA_NOEXCEPT;

/* wfilters(name) with 4 outputs: flow 1; wfilters(name, option) with 2
 * outputs: flow 2, 3, 4, 5 for an option beginning with d, r, l, h. option is
 * argument 2 as read by the gateway. Content: wfilters_content_validate. */
KELDA_API void wfilters_form_validate(void *ctx, int *code, int *flow, const char *option, int nIn,
                                      int nOut) KELDA_NOEXCEPT;
/* wmaxlev(RS, S) or wmaxlev(two-element RV, S). */
KELDA_API void wmaxlev_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;

/* dwt: 1 (x, name), 2 (x, Lo, Hi), 3 (x, name, "mode", ext), 4 (x, Lo, Hi,
 * "mode", ext); s1..s3 are the call's strings in order of position. */
KELDA_API void dwt_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void dwt_content_validate(void *ctx, int *code, int flow, const char *s1, const char *s2,
                                    const char *s3) KELDA_NOEXCEPT;
/* idwt: (cA, cD, ...) with flows 1-8 after positions 3..7; one of cA, cD may
 * be empty. sK is the string and numK the integer at position K. */
KELDA_API void idwt_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void idwt_content_validate(void *ctx, int *code, int flow, const char *s3, int *num4, int *num5,
                                    const char *s4, const char *s5, const char *s6,
                                    const char *s7) KELDA_NOEXCEPT;
/* wavedec: 1 (x, N, name), 2 (x, N, Lo, Hi). */
KELDA_API void wavedec_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void wavedec_content_validate(void *ctx, int *code, int flow, int *level,
                                        const char *name) KELDA_NOEXCEPT;
/* waverec and upwlev: 1 (C, L, name), 2 (C, L, Lo, Hi). */
KELDA_API void waverec_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void waverec_content_validate(void *ctx, int *code, int flow, const char *name) KELDA_NOEXCEPT;
KELDA_API void upwlev_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void upwlev_content_validate(void *ctx, int *code, int flow, const char *name) KELDA_NOEXCEPT;
/* appcoef: 1 (C, L, name), 2 (C, L, name, N), 3 (C, L, Lo, Hi), 4 (C, L, Lo, Hi, N). */
KELDA_API void appcoef_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void appcoef_content_validate(void *ctx, int *code, int flow, const char *name) KELDA_NOEXCEPT;
/* detcoef: 1 (C, L), 2 (C, L, N). */
KELDA_API void detcoef_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
/* wenergy(C, L). */
KELDA_API void wenergy_form_validate(void *ctx, int *code, int nIn) KELDA_NOEXCEPT;
/* wrcoef: 1 (kind, C, L, name), 2 (.., name, N), 3 (kind, C, L, Lo, Hi),
 * 4 (.., Hi, N); kind begins with a or d. */
KELDA_API void wrcoef_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void wrcoef_content_validate(void *ctx, int *code, int flow, const char *kind, const char *name,
                                       int *num5, int *num6) KELDA_NOEXCEPT;
/* upcoef: flows 1-6 of (kind, x, name | Lo, Hi [, N [, L]]). */
KELDA_API void upcoef_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void upcoef_content_validate(void *ctx, int *code, int flow, const char *kind, const char *name,
                                       int *num4, int *num5, int *num6) KELDA_NOEXCEPT;


/* ---------------------------------------------------------------------- */
/* Validators: two- and three-dimensional discrete functions               */
/* ---------------------------------------------------------------------- */

/* Same conventions as the one-dimensional validators. sK is the string at
 * position K; zK points to the integers of the size vector at position K. */
/* dwt2: 1 (X, name), 2 (X, Lo, Hi), 3 (X, name, "mode", ext), 4 (X, Lo, Hi, "mode", ext). */
KELDA_API void dwt2_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void dwt2_content_validate(void *ctx, int *code, int flow, const char *s2, const char *s3,
                                     const char *s4, const char *s5) KELDA_NOEXCEPT;
/* idwt2: four subbands (real matrices of one size, or empty; at least one
 * matrix), then flows 1-8; size vectors must be positive (else 1). */
KELDA_API void idwt2_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void idwt2_content_validate(void *ctx, int *code, int flow, const char *s5, int *z6, const char *s6,
                                      int *z7, const char *s7, const char *s8, const char *s9) KELDA_NOEXCEPT;
/* wavedec2: 1 (X, N, name), 2 (X, N, Lo, Hi); the level is tested first. */
KELDA_API void wavedec2_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void wavedec2_content_validate(void *ctx, int *code, int flow, int *level,
                                         const char *name) KELDA_NOEXCEPT;
/* waverec2 and upwlev2: 1 (C, S, name), 2 (C, S, Lo, Hi); S has two columns. */
KELDA_API void waverec2_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void waverec2_content_validate(void *ctx, int *code, int flow, const char *name) KELDA_NOEXCEPT;
KELDA_API void upwlev2_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void upwlev2_content_validate(void *ctx, int *code, int flow, const char *name) KELDA_NOEXCEPT;
/* wenergy2(C, S): flow 1 with four outputs, flow 2 with two. */
KELDA_API void wenergy2_form_validate(void *ctx, int *code, int *flow, int nIn, int nOut) KELDA_NOEXCEPT;
/* detcoef2(option, C, S, N); flow is never written. option is one of "a",
 * "h", "v", "d", "c", "all", "compact" (else 4). */
KELDA_API void detcoef2_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void detcoef2_content_validate(void *ctx, int *code, int flow, const char *option) KELDA_NOEXCEPT;
/* appcoef2: 2 (C, S, name), 1 (C, S, name, N), 3 (C, S, Lo, Hi), 4 (.., Hi, N); N >= 0. */
KELDA_API void appcoef2_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void appcoef2_content_validate(void *ctx, int *code, int flow, const char *name, int *num4,
                                         int *num5) KELDA_NOEXCEPT;
/* wrcoef2: 3 (kind, C, S, name), 1 (.., name, N), 4 (kind, C, S, Lo, Hi),
 * 2 (.., Hi, N); kind begins with a, h, v or d. */
KELDA_API void wrcoef2_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void wrcoef2_content_validate(void *ctx, int *code, int flow, const char *kind, const char *name,
                                        int *num5, int *num6) KELDA_NOEXCEPT;
/* upcoef2: flows 1-6 of (kind, X, name | Lo, Hi [, N [, size]]); kind is
 * exactly "a", "h", "v" or "d". */
KELDA_API void upcoef2_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void upcoef2_content_validate(void *ctx, int *code, int flow, const char *kind, const char *name,
                                        int *num4, int *pair5, int *pair6) KELDA_NOEXCEPT;
/* dwt3: a three-dimensional array with one wavelet or filter pair, or one per
 * dimension, optionally followed by "mode", ext (flows 1-4, 6-8). */
KELDA_API void dwt3_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void dwt3_content_validate(void *ctx, int *code, int flow, const char *s2, const char *s3,
                                     const char *s4, const char *s5, const char *s6, const char *s8,
                                     const char *s9) KELDA_NOEXCEPT;
/* idwt3: the coefficient array with one wavelet or filter pair or one per
 * dimension, optionally followed by the output size (three positive integers, else 20). */
KELDA_API void idwt3_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void idwt3_content_validate(void *ctx, int *code, int flow, const char *s2, const char *s3, int *z3,
                                      const char *s4, int *z4, int *z5, int *z8) KELDA_NOEXCEPT;


/* ---------------------------------------------------------------------- */
/* Validators: utility functions                                           */
/* ---------------------------------------------------------------------- */

/* Same conventions; the form validators here take the flow pointer before the
 * code pointer. count(k), rows(k), cols(k) are the sizes of argument k. */
/* conv(RV|RS, RV|RS); wrev(RV); wrev2(RM, RS) with two inputs. */
KELDA_API void conv_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void wrev_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void wrev2_form_validate(void *ctx, int *code, int nIn) KELDA_NOEXCEPT;
/* qmf: 1 (x), 2 (x, p). */
KELDA_API void qmf_validate(void *ctx, int *flow, int *code, int nIn) KELDA_NOEXCEPT;
/* wnorm: 1 (X), 2 (X, a, b); X a real matrix or vector. */
KELDA_API void wnorm_form_validate(void *ctx, int *flow, int *code, int nIn) KELDA_NOEXCEPT;
/* dyaddown and dyadup: 1 (v), 3 (M), 2 (v, p), 5 (M, p), 4 (M, o), 6 (M, p, o),
 * 7 (M, o, p); the option o begins with r, c or m (else 4). */
KELDA_API void dyaddown_form_validate(void *ctx, int *flow, int *code, int nIn) KELDA_NOEXCEPT;
KELDA_API void dyaddown_content_validate(void *ctx, const char *option, int *code) KELDA_NOEXCEPT;
KELDA_API void dyadup_form_validate(void *ctx, int *flow, int *code, int nIn) KELDA_NOEXCEPT;
KELDA_API void dyadup_content_validate(void *ctx, const char *option, int *code) KELDA_NOEXCEPT;
/* wkeep: 1 (v, n), 2 (M, [r c]), 3 (v, n, side), 4 (v, n, first),
 * 5 (M, [r c], [first row, first col]). size and first point to the one or
 * two integers of positions 2 and 3; signal is not read. Sizes must be
 * positive (1) and fit argument 1 (2 for a vector, 3 for a matrix). */
KELDA_API void wkeep_form_validate(void *ctx, int *flow, int *code, int nIn) KELDA_NOEXCEPT;
KELDA_API void wkeep_content_validate(void *ctx, int flow, int *code, const double *signal, int *size,
                                      int *first) KELDA_NOEXCEPT;
/* Flow 3 only: size as above; side begins with r, l or c (else 4). */
KELDA_API void wkeep_content_validate_string(void *ctx, int flow, int *code, const double *signal, int *size,
                                             const char *side) KELDA_NOEXCEPT;
/* wextend(kind, mode, x, len [, loc]): flows 1-10; kind is the text of
 * argument 1 when it is a string, *kindNumber its value when it is a number
 * (each read only in that case). */
KELDA_API void wextend_form_validate(void *ctx, int *flow, int *code, const char *kind, int *kindNumber,
                                     int nIn) KELDA_NOEXCEPT;
/* mode must be an extension name (else 5, and nothing more is tested); len
 * points to the one or two lengths at position 4, loc is the string and locs
 * the two strings of position 5; input is not read. */
KELDA_API void wextend_content_validate(void *ctx, int flow, int *code, const char *mode, const double *input,
                                        int *len, const char *loc, const char *const *locs) KELDA_NOEXCEPT;
/* wcodemat: 1 (X), 2 (X, levels), 3 (X, levels, opt), 4 (X, levels, opt, abs);
 * content: 1 <= levels <= 512 in flows 2-4, else 20 (also for an unknown flow). */
KELDA_API void wcodemat_form_validate(void *ctx, int *flow, int *code, int nIn) KELDA_NOEXCEPT;
KELDA_API void wcodemat_content_validate(void *ctx, int *code, int flow, int *levels) KELDA_NOEXCEPT;


/* ---------------------------------------------------------------------- */
/* Validators: stationary, continuous and dual-tree functions              */
/* ---------------------------------------------------------------------- */

/* Validators: stationary                                                  */
/* swt: the output count decides first: one output (the stacked
 * coefficients) gives 1 (x, N, name) or 2 (x, N, Lo, Hi); two outputs give
 * 3 (x, N, name) or 4 (x, N, Lo, Hi); x a real vector. Content: flows 1 and
 * 3 test the name (6) and N > 0 (1); flows 2 and 4 test nothing. */
KELDA_API void swt_form_validate(void *ctx, int *code, int *flow, int nIn, int nOut) KELDA_NOEXCEPT;
KELDA_API void swt_content_validate(void *ctx, int *code, int flow, int *level, const char *name) KELDA_NOEXCEPT;
/* swt2: the same with a real matrix x and four outputs for flows 3 and 4. */
KELDA_API void swt2_form_validate(void *ctx, int *code, int *flow, int nIn, int nOut) KELDA_NOEXCEPT;
KELDA_API void swt2_content_validate(void *ctx, int *code, int flow, int *level, const char *name) KELDA_NOEXCEPT;
/* iswt: 1 (stack, name), 2 (cA, cD, name), 3 (stack, Lo, Hi), 4 (cA, cD, Lo,
 * Hi); cA and cD are two matrices of one size or two vectors of one length.
 * Content: the name at position 2 (flow 1) or 3 (flow 2). */
KELDA_API void iswt_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void iswt_content_validate(void *ctx, int *code, int flow, const char *s2, const char *s3) KELDA_NOEXCEPT;
/* iswt2: 1 (stacks, name), 2 (stacks, Lo, Hi) with the stacks one 3-D
 * array; 3 (A, H, V, D, name), 4 (A, H, V, D, Lo, Hi) with four 3-D arrays or
 * four matrices of one size. Content: the name at position 2 (flow 1) or 5
 * (flow 3). */
KELDA_API void iswt2_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
KELDA_API void iswt2_content_validate(void *ctx, int *code, int flow, const char *s2, const char *s5) KELDA_NOEXCEPT;

/* Validators: continuous                                                  */
/* Mother wavelets sampled at n points between two bounds: the form
 * validators (no count) give 0 when positions 1-3 (sinus, poisson, mexihat,
 * morlet, DOGauss, cauchy), 1-4 (Gauss) or 1-5 (cmorlet, shanwavf, fbspwavf)
 * are real scalars, else 20. The content validators give 20 unless
 * *a < *b (a NaN bound fails) and *n > 1; Gauss also needs the order *k <= 8,
 * fbspwavf the order *k > 0. */
KELDA_API void sinus_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void sinus_content_validate(void *ctx, int *code, const double *a, const double *b,
                                      const int *n) KELDA_NOEXCEPT;
KELDA_API void poisson_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void poisson_content_validate(void *ctx, int *code, const double *a, const double *b,
                                        const int *n) KELDA_NOEXCEPT;
KELDA_API void mexihat_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void mexihat_content_validate(void *ctx, int *code, const double *a, const double *b,
                                        const int *n) KELDA_NOEXCEPT;
KELDA_API void morlet_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void morlet_content_validate(void *ctx, int *code, const double *a, const double *b,
                                       const int *n) KELDA_NOEXCEPT;
KELDA_API void DOGauss_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void DOGauss_content_validate(void *ctx, int *code, const double *a, const double *b,
                                        const int *n) KELDA_NOEXCEPT;
KELDA_API void cauchy_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void cauchy_content_validate(void *ctx, int *code, const double *a, const double *b,
                                       const int *n) KELDA_NOEXCEPT;
KELDA_API void Gauss_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void Gauss_content_validate(void *ctx, int *code, const double *a, const double *b, const int *n,
                                      const int *k) KELDA_NOEXCEPT;
KELDA_API void cmorlet_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void cmorlet_content_validate(void *ctx, int *code, const double *a, const double *b,
                                        const int *n) KELDA_NOEXCEPT;
KELDA_API void shanwavf_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void shanwavf_content_validate(void *ctx, int *code, const double *a, const double *b,
                                         const int *n) KELDA_NOEXCEPT;
KELDA_API void fbspwavf_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void fbspwavf_content_validate(void *ctx, int *code, const double *a, const double *b, const int *n,
                                         const int *k) KELDA_NOEXCEPT;
/* wavefun and wavefun2 (name, iterations): form 0 when position 1 is a string
 * and position 2 a real scalar. Content: 20 when *iterations < 0 (the name
 * is then not looked at), or when the name is in neither wavelet table
 * (wavefun) or not in the discrete one (wavefun2). */
KELDA_API void wavefun_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void wavefun_content_validate(void *ctx, int *code, const char *name, int *iterations) KELDA_NOEXCEPT;
KELDA_API void wavefun2_form_validate(void *ctx, int *code) KELDA_NOEXCEPT;
KELDA_API void wavefun2_content_validate(void *ctx, int *code, const char *name, int *iterations) KELDA_NOEXCEPT;
/* cwt: 1 (real vector, scales as a real vector or scalar, name), 2 (complex
 * vector, real vector of scales, name). Content: 20 when the name is in
 * neither wavelet table, discrete or continuous. */
KELDA_API void cwt_form_validate(void *ctx, int *code, int *flow) KELDA_NOEXCEPT;
KELDA_API void cwt_content_validate(void *ctx, int *code, const char *name) KELDA_NOEXCEPT;

/* Validators: dual-tree                                                   */
/* Form validators only, one layout each: code 0 and flow 1 when it holds,
 * else code 20 (flow untouched). F1 and F2 are the first-stage and the
 * later-stage filters, real matrices of four rows with as many values each;
 * their values are not tested. */
/* dualtree(x real vector, N real scalar, F1, F2), 4 inputs. */
KELDA_API void dualtree_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
/* idualtree(C complex vector, lengths real vector, F1, F2), 4 inputs. */
KELDA_API void idualtree_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
/* dualtree2D(X real matrix, N real scalar, F1, F2), 4 inputs. */
KELDA_API void dualtree2D_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
/* idualtree2D(C complex vector, S real matrix of 2 columns, F1, F2), 4 inputs. */
KELDA_API void idualtree2D_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;
/* icplxdual2D(C1, C2 complex vectors of one length, S real matrix of 2
 * columns, F1, F2), 5 inputs. */
KELDA_API void icplxdual2D_form_validate(void *ctx, int *code, int *flow, int nIn) KELDA_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* KELDA_H */
