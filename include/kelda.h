/*
 * kelda — wavelet analysis for Scilab: the C interface of libkeldalib and
 * libkelda_gwsupport.
 *
 * Conventions: a vector is a double array with its int length beside it; a
 * matrix is stored column by column (element (i, j) of an R-row matrix at
 * i + j*R) and passed as pointer, rows, columns. Every output array is
 * allocated by the caller at the size documented for the function; size
 * arguments documented as unread stay in the signatures. No function of the
 * computation library reports an error: checking is the validators' job.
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

/* in is read as n rows by m columns; out receives its m-by-n transpose. */
KELDA_API void matrix_tran(const double *in, int m, int n, double *out, int outRows, int outCols) KELDA_NOEXCEPT;
KELDA_API void wrev(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void qmf_odd(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void qmf_even(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void qmf_wrev(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void verbatim_copy(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;

KELDA_API void dyaddown_1D_keep_odd(const double *in, int inLen, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void dyaddown_1D_keep_even(const double *in, int inLen, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void dyadup_1D_feed_odd(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;
KELDA_API void dyadup_1D_feed_even(const double *in, int n, double *out, int outLen) KELDA_NOEXCEPT;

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

KELDA_API void wkeep_1D_center(const double *in, int L, double *out, int n) KELDA_NOEXCEPT;
KELDA_API void wkeep_1D_left(const double *in, int L, double *out, int n) KELDA_NOEXCEPT;
KELDA_API void wkeep_1D_right(const double *in, int L, double *out, int n) KELDA_NOEXCEPT;
KELDA_API void wkeep_1D_index(const double *in, int L, double *out, int n, int first) KELDA_NOEXCEPT;
KELDA_API void wkeep_2D_center(const double *in, int R, int C, double *out, int outR, int outC) KELDA_NOEXCEPT;
KELDA_API void wkeep_2D_index(const double *in, int R, int C, double *out, int outR, int outC, int firstRow,
                              int firstCol) KELDA_NOEXCEPT;

KELDA_API void conv(const double *in, int L, double *out, int n, const double *f, int F) KELDA_NOEXCEPT;
KELDA_API void i_conv(const double *in, int L, double *out, int n, const double *f, int F) KELDA_NOEXCEPT;

KELDA_API void linspace(double a, double b, int n, double *out) KELDA_NOEXCEPT;
KELDA_API void kelda_exp2(int n, int *out) KELDA_NOEXCEPT;
KELDA_API double kelda_abs(double x) KELDA_NOEXCEPT;
KELDA_API void kelda_min(const double *x, int n, double *out) KELDA_NOEXCEPT;
KELDA_API void kelda_max(const double *x, int n, double *out) KELDA_NOEXCEPT;
KELDA_API void kelda_min_abs(const double *x, int n, double *out) KELDA_NOEXCEPT;
KELDA_API void kelda_max_abs(const double *x, int n, double *out) KELDA_NOEXCEPT;

/* ---------------------------------------------------------------------- */
/* Signal extension                                                        */
/* ---------------------------------------------------------------------- */

KELDA_API void extend_method_parse(const char *name, int *mode) KELDA_NOEXCEPT;
KELDA_API void wextend_1D_center(const double *in, int L, double *out, int Lo, int mode) KELDA_NOEXCEPT;
KELDA_API void wextend_1D_left(const double *in, int L, double *out, int Lo, int mode) KELDA_NOEXCEPT;
KELDA_API void wextend_1D_right(const double *in, int L, double *out, int Lo, int mode) KELDA_NOEXCEPT;
KELDA_API void wextend_2D(const double *in, int R, int C, double *out, int outR, int outC, int mode,
                          const char *rowWay, const char *colWay) KELDA_NOEXCEPT;
KELDA_API void wextend_2D_col(const double *in, int R, int C, double *out, int outR, int outC, int mode,
                              const char *way) KELDA_NOEXCEPT;
KELDA_API void wextend_2D_row(const double *in, int R, int C, double *out, int outR, int outC, int mode,
                              const char *way) KELDA_NOEXCEPT;

/* ---------------------------------------------------------------------- */
/* Coefficient coding                                                      */
/* ---------------------------------------------------------------------- */

KELDA_API void wcodemat(const double *x, int n, double *out, int outLen, int low, int high) KELDA_NOEXCEPT;
KELDA_API void wcodemat_abs(const double *x, int n, double *out, int outLen, int low, int high) KELDA_NOEXCEPT;
KELDA_API void wcodematd(const double *x, int n, double *out, int outLen, double low, double high) KELDA_NOEXCEPT;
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
/* *status = 0 and the mode set when name is a row of ei, else 20 and nothing changed. */
KELDA_API void dwt_write(const char *name, int *status) KELDA_NOEXCEPT;
/* Copies the lower-case name of the current mode into *name (>= 6 bytes). */
KELDA_API void dwt_parse(char **name) KELDA_NOEXCEPT;
/* family and member of the row of wi named name; 99 and 99 when none is. */
KELDA_API void wavelet_parser(const char *name, int *family, int *member) KELDA_NOEXCEPT;
/* Row index in wi of the wavelet named name; -1 when none is. */
KELDA_API void wavelet_fun_parser(const char *name, int *index) KELDA_NOEXCEPT;
KELDA_API void filter_clear(void) KELDA_NOEXCEPT;
/* From an orthogonal scaling filter h: out1 reconstruction low-pass,
 * out2 decomposition low-pass, out3 reconstruction high-pass,
 * out4 decomposition high-pass, n values each. */
KELDA_API void orth_filt_group(const double *h, int n, double *out1, double *out2, double *out3,
                               double *out4) KELDA_NOEXCEPT;
/* From the two scaling filters of a biorthogonal wavelet: out1 decomposition
 * low-pass and out4 reconstruction high-pass (nd values, from hd), out2
 * decomposition high-pass and out3 reconstruction low-pass (nr values, from hr). */
KELDA_API void bior_filt_group(const double *hd, int nd, const double *hr, int nr, double *out1, int len1,
                               double *out2, int len2, double *out3, int len3, double *out4,
                               int len4) KELDA_NOEXCEPT;

/* Filter families. An analysis initializer fills bank with the decomposition
 * pair of the member, a synthesis initializer with the reconstruction pair;
 * low and high point into storage of the family's module, valid until the
 * same direction of the same module runs again. A member number the family
 * does not hold prints "<family><member> is not available!" and leaves an
 * empty bank (length 0); the spline biorthogonal initializers instead leave
 * length and contents as they were. */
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

KELDA_API void dwt_neo(const double *x, int L, const double *lowD, const double *highD, int F, double *cA,
                       double *cD, int n, int mode) KELDA_NOEXCEPT;
KELDA_API void dwt(const double *x, int L, const double *lowD, const double *highD, int F, double *cA, double *cD,
                   int n, int mode) KELDA_NOEXCEPT;
KELDA_API void dwt_nex(const double *x, int L, const double *lowD, const double *highD, int F, double *cA,
                       double *cD, int n) KELDA_NOEXCEPT;
KELDA_API void dwt_no_extension(const double *x, int L, const double *lowD, const double *highD, int F,
                                double *cA, double *cD, int n) KELDA_NOEXCEPT;
KELDA_API void dwt_conv(const double *x, int L, const double *lowD, const double *highD, int F, double *outLow,
                        double *outHigh, int n) KELDA_NOEXCEPT;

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
 * for even and odd m. */
KELDA_API void idwt_neo_per(const double *cA, const double *cD, int n, const double *lowR, const double *highR,
                            int F, double *out, int m) KELDA_NOEXCEPT;

/* (multi-level one-dimensional declarations follow) */

/* ---------------------------------------------------------------------- */
/* Multi-level one-dimensional decomposition and reconstruction            */
/* ---------------------------------------------------------------------- */

/* A level-N decomposition of L samples is a packed coefficient vector (the
 * level-N approximation, then the details of levels N, N-1, ..., 1) and a
 * length vector of N + 2 ints: approximation length, the N detail lengths
 * coarsest first, L. Reconstructions of a PER decomposition wrap around:
 * waverec and wrcoef know the mode from their argument, appcoef and upwlev
 * from getdwtMode(), the mode that wave_dec_len_cal used. */
KELDA_API void wave_len_validate(int L, int F, int *maxLevel, int *ok) KELDA_NOEXCEPT;
KELDA_API void wave_dec_len_cal(int F, int L, int level, int *lengths) KELDA_NOEXCEPT;
KELDA_API void upcoef_len_cal(int n, int F, int level, int *workLen, int *fullLen) KELDA_NOEXCEPT;
KELDA_API void wavedec(const double *x, int L, double *coefs, int coefsLen, const double *lowD, const double *highD,
                       int F, const int *lengths, int lengthsLen, int level, int mode) KELDA_NOEXCEPT;
KELDA_API void waverec(const double *coefs, int coefsLen, double *out, int L, const double *lowR,
                       const double *highR, int F, const int *lengths, int lengthsLen, int level,
                       int mode) KELDA_NOEXCEPT;
KELDA_API void upwlev(const double *coefs, int coefsLen, const int *lengths, int lengthsLen, const double *lowR,
                      const double *highR, int F, double *newCoefs, int newCoefsLen, int *newLengths,
                      int newLengthsLen, double *cA, int cALen) KELDA_NOEXCEPT;
KELDA_API void detcoef(const double *coefs, int coefsLen, const int *lengths, int lengthsLen, double *out,
                       int outLen, int level, int k) KELDA_NOEXCEPT;
KELDA_API void appcoef(const double *coefs, int coefsLen, double *out, int outLen, const double *lowR,
                       const double *highR, int F, const int *lengths, int lengthsLen, int level,
                       int k) KELDA_NOEXCEPT;
KELDA_API void wrcoef(const double *coefs, int coefsLen, const double *lowR, const double *highR, int F,
                      const int *lengths, int lengthsLen, double *out, int L, const char *type, int level, int k,
                      int mode) KELDA_NOEXCEPT;
KELDA_API void wenergy(const double *coefs, int coefsLen, const int *lengths, int lengthsLen, double *ea,
                       int eaLen, double *ed, int level) KELDA_NOEXCEPT;
KELDA_API void upcoef(const double *c, int n, const double *lowR, const double *highR, int F, double *out,
                      int outLen, int bufLen, const char *type, int level) KELDA_NOEXCEPT;

/* (two-dimensional declarations follow) */

/* ---------------------------------------------------------------------- */
/* Two-dimensional transform                                               */
/* ---------------------------------------------------------------------- */

/* Subbands come in the order cA, cH (low-pass rows, high-pass columns), cV
 * (high-pass rows, low-pass columns), cD. dwt2D_neo gives a complete level
 * with outRows = (m + L - 1) / 2 and outCols = (n + L - 1) / 2, or
 * ceil(m / 2) and ceil(n / 2) in PER. A matrix too small for the mode leaves
 * the outputs untouched. */
KELDA_API void dwt2D_neo(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD, int outRows,
                         int outCols, const double *lowD, const double *highD, int L, int mode) KELDA_NOEXCEPT;
KELDA_API void dwt2D(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD, int outRows,
                     int outCols, const double *lowD, const double *highD, int L, int mode) KELDA_NOEXCEPT;
KELDA_API void dwt2D_neo_a(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD,
                           int outRows, int outCols, const double *rowLow, const double *rowHigh,
                           const double *colLow, const double *colHigh, int L, int mode) KELDA_NOEXCEPT;
KELDA_API void idwt2D_neo(const double *cA, const double *cH, const double *cV, const double *cD, int inRows,
                          int inCols, const double *lowR, const double *highR, int L, double *out, int outRows,
                          int outCols) KELDA_NOEXCEPT;
/* In PER mode odd subband sizes are refused (output untouched): invert a PER
 * level with idwt2D_neo_per. */
KELDA_API void idwt2D(const double *cA, const double *cH, const double *cV, const double *cD, int inRows,
                      int inCols, const double *lowR, const double *highR, int L, double *out, int outRows,
                      int outCols, int mode) KELDA_NOEXCEPT;
KELDA_API void idwt2D_neo_a(const double *cA, const double *cH, const double *cV, const double *cD, int inRows,
                            int inCols, const double *rowLow, const double *rowHigh, const double *colLow,
                            const double *colHigh, int L, double *out, int outRows, int outCols) KELDA_NOEXCEPT;
/* Exact inverse of dwt2D_neo in PER mode: inRows = ceil(outRows / 2),
 * inCols = ceil(outCols / 2), for even and odd output sizes. */
KELDA_API void idwt2D_neo_per(const double *cA, const double *cH, const double *cV, const double *cD, int inRows,
                              int inCols, const double *lowR, const double *highR, int L, double *out, int outRows,
                              int outCols) KELDA_NOEXCEPT;

/* Multi-level. S is the size table of N + 2 (rows, columns) pairs: row 0 the
 * level-N approximation, row k (1..N) the details of level N - k + 1, row
 * N + 1 the decomposed matrix. C packs A_N, then H, V, D of levels N down to
 * 1, each column-major. Reconstructions that are told the mode (waverec2,
 * waverec2a, appcoef2, wrcoef2 through their mode argument, upwlev2 through
 * the current mode) invert a PER decomposition exactly. */
KELDA_API void wave_mem_cal(const int *S, int N, int *T) KELDA_NOEXCEPT;
KELDA_API void matrix_wavedec_len_cal(int m, int n, int N, int L, int *S) KELDA_NOEXCEPT;
KELDA_API void matrix_locate(int N, const int *S, int *h, int *v, int *d) KELDA_NOEXCEPT;
KELDA_API void wavedec2(const double *x, int m, int n, const double *lowD, const double *highD, int L, const int *S,
                        double *C, int T, int N, int mode) KELDA_NOEXCEPT;
KELDA_API void waverec2(const double *C, int T, const double *lowR, const double *highR, int L, double *out,
                        int outRows, int outCols, const int *S, int N, int mode) KELDA_NOEXCEPT;
KELDA_API void wenergy_2output(const double *C, int T, const int *S, double *Ea, double *Ed, int EdLen,
                               int N) KELDA_NOEXCEPT;
KELDA_API void wenergy_4output(const double *C, int T, const int *S, double *Ea, double *Eh, double *Ev,
                               double *Ed, int len, int N) KELDA_NOEXCEPT;
KELDA_API void detcoef2(const double *C, int T, double *out, int outLen, const int *S, int N, int level,
                        const char *type) KELDA_NOEXCEPT;
KELDA_API void appcoef2(const double *C, int T, const double *lowR, const double *highR, int L, double *out,
                        int outRows, int outCols, const int *S, int N, int level, int mode) KELDA_NOEXCEPT;
KELDA_API void wrcoef2(const double *C, int T, const double *lowR, const double *highR, int L, double *out,
                       int outRows, int outCols, const int *S, int N, int level, const char *type,
                       int mode) KELDA_NOEXCEPT;
/* NS receives the new size table column-major: N + 1 row counts, then N + 1
 * column counts. */
KELDA_API void upwlev2(const double *C, int T, const double *lowR, const double *highR, int L, const int *S,
                       int sRows, int sCols, double *cA, int cALen, double *NC, int NCLen, int *NS, int nsRows,
                       int nsCols, int N) KELDA_NOEXCEPT;
KELDA_API void upcoef2(const double *x, int rows, int cols, const double *lowR, const double *highR, int L,
                       double *out, int outRows, int outCols, int fullRows, int fullCols, int N,
                       const char *type) KELDA_NOEXCEPT;
KELDA_API void wavedec2a(const double *x, int m, int n, const double *rowLow, const double *rowHigh,
                         const double *colLow, const double *colHigh, int L, const int *S, double *C, int T, int N,
                         int mode) KELDA_NOEXCEPT;
KELDA_API void waverec2a(const double *C, int T, const double *rowLow, const double *rowHigh, const double *colLow,
                         const double *colHigh, int L, double *out, int outRows, int outCols, const int *S, int N,
                         int mode) KELDA_NOEXCEPT;

/* (three-dimensional declarations follow) */

/* ---------------------------------------------------------------------- */
/* Three-dimensional transform                                             */
/* ---------------------------------------------------------------------- */

/* Volumes are column-major d1 x d2 x d3. The eight subbands of one level lie
 * one after another, subband m = 4*h2 + 2*h1 + h3 (hX = 1: high-pass along
 * dimension X). Filter pairs come in the order the dimensions are processed:
 * 2, 1, 3 forward; 3, 1, 2 inverse. */
KELDA_API void dwt3(const double *in, int d1, int d2, int d3, double *out, int outLen1, int outLen2, int outLen3,
                    int o1, int o2, int o3, const double *low2, const double *high2, const double *low1,
                    const double *high1, const double *low3, const double *high3, int L2, int L1, int L3,
                    int mode) KELDA_NOEXCEPT;
KELDA_API void idwt3(const double *in, int d1, int d2, int d3, double *out, int o1, int o2, int o3,
                     const double *low3, const double *high3, const double *low1, const double *high1,
                     const double *low2, const double *high2, int L3, int L1, int L2) KELDA_NOEXCEPT;
/* Exact inverse of dwt3 in PER mode: dX = ceil(oX / 2). */
KELDA_API void idwt3_per(const double *in, int d1, int d2, int d3, double *out, int o1, int o2, int o3,
                         const double *low3, const double *high3, const double *low1, const double *high1,
                         const double *low2, const double *high2, int L3, int L1, int L2) KELDA_NOEXCEPT;
KELDA_API void dwt3d_tran(const double *in, int c1, int c2, int K, double *out) KELDA_NOEXCEPT;
KELDA_API void dwt3d_line_forward(const double *in, int a, int b, int c, double *approx, double *detail, int len1,
                                  int e, int len2, const double *low, const double *high, int L,
                                  int mode) KELDA_NOEXCEPT;
KELDA_API void dwt3d_line_reverse(const double *approx, const double *detail, int a, int b, int c, double *out,
                                  int len1, int e, int len2, const double *low, const double *high,
                                  int L) KELDA_NOEXCEPT;
KELDA_API void dwt3d_tran_z(const double *in, int a, int b, int c, double *out) KELDA_NOEXCEPT;
KELDA_API void dwt3d_tran_z_inv(const double *in, int len1, int len2, int len3, double *out, int a, int b,
                                int c) KELDA_NOEXCEPT;
KELDA_API void dwt3d_combine(const double *in0, const double *in1, const double *in2, const double *in3,
                             const double *in4, const double *in5, const double *in6, const double *in7, int len1,
                             int len2, int len3, double *out, int a, int b, int c) KELDA_NOEXCEPT;
KELDA_API void dwt3d_split(const double *in, int a, int b, int c, double *out0, double *out1, double *out2,
                           double *out3, double *out4, double *out5, double *out6, double *out7) KELDA_NOEXCEPT;

/* ---------------------------------------------------------------------- */
/* Stationary transform                                                    */
/* ---------------------------------------------------------------------- */


/* ---------------------------------------------------------------------- */
/* Continuous transform                                                    */
/* ---------------------------------------------------------------------- */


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


/* ---------------------------------------------------------------------- */
/* Validation primitives and error notification                            */
/* ---------------------------------------------------------------------- */


/* ---------------------------------------------------------------------- */
/* Validators: one-dimensional discrete functions and filter queries       */
/* ---------------------------------------------------------------------- */


/* ---------------------------------------------------------------------- */
/* Validators: two- and three-dimensional discrete functions               */
/* ---------------------------------------------------------------------- */


/* ---------------------------------------------------------------------- */
/* Validators: utility functions                                           */
/* ---------------------------------------------------------------------- */


/* ---------------------------------------------------------------------- */
/* Validators: stationary, continuous and dual-tree functions              */
/* ---------------------------------------------------------------------- */


#ifdef __cplusplus
}
#endif

#endif /* KELDA_H */
