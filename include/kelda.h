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
KELDA_API void orth_filt_group(const double *h, int n, double *out1, double *out2, double *out3, double *out4) KELDA_NOEXCEPT;
/* From the two scaling filters of a biorthogonal wavelet: out1 decomposition
 * low-pass and out4 reconstruction high-pass (nd values, from hd), out2
 * decomposition high-pass and out3 reconstruction low-pass (nr values, from hr). */
KELDA_API void bior_filt_group(const double *hd, int nd, const double *hr, int nr, double *out1, int len1,
                               double *out2, int len2, double *out3, int len3, double *out4, int len4) KELDA_NOEXCEPT;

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

/* (three-dimensional declarations follow) */

#ifdef __cplusplus
}
#endif

#endif /* KELDA_H */
