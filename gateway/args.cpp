/*
 * Moves values between Scilab and the commands, and turns every bad call into a thrown Refusal. A
 * reader asks the host for an argument, checks its shape or value, and hands back either a view of
 * the host's data or an owned copy. Failures take two routes: a host call that fails throws an
 * empty Refusal, while rules checked here throw one carrying a message prefixed with the command
 * name. The filter and mode helpers at the end build on the same readers and refusals, and share
 * the library's current extension mode.
 */
#include "args.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include "api_scilab.h"
}

namespace kelda::gateway {

namespace {

// "<command>: <reason>" with a final newline, as Scilab prints errors.
std::string with_name(const char *fname, const char *reason) {
  std::string s = fname ? fname : "";
  s += ": ";
  s += reason;
  // Table messages may already end in a newline, as the fallback in code_message does, while those
  // formatted by refuse do not; both come out with one.
  if (s.empty() || s.back() != '\n') s += '\n';
  return s;
}

// The message of a validator code in the error table.
const char *code_message(int code) {
  for (const error_notification &row : strErrNoti)
    if (row.errorCode == code) return row.message;
  // A code without a row still gets a message, so check always has text to throw.
  return "Invalid arguments.\n";
}

// An integer value, or false when v is not one or does not fit [lo, hi].
bool as_int(double v, long long lo, long long hi, int &out) {
  // All tests come before the cast, since converting a NaN, an infinity or an out-of-range double
  // to int is undefined. With hi = INT_MAX, 2147483647 passes and 2147483648 is refused, as is
  // 2.5.
  if (!std::isfinite(v) || v != std::floor(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi))
    return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int Args::in() const { return nbInputArgument(ctx_); }
// A call without a left-hand side asks for one output (its answer, ans).
int Args::out() const { return std::max(1, nbOutputArgument(ctx_)); }

// The position test comes first, so the host is not asked about an argument beyond those given.
bool Args::is_string(int pos) const { return pos <= in() && sci_strings_scalar(ctx_, pos) == 1; }
bool Args::is_scalar(int pos) const { return pos <= in() && sci_matrix_scalar_real(ctx_, pos) == 1; }

Matrix Args::matrix(int pos) const {
  Matrix m;
  double *data = nullptr;
  if (kelda_gwsupport_GetRealMatrixOfDoubles(ctx_, fname_, pos, &m.rows, &m.cols, &data) != KELDA_GWSUPPORT_OK)
    throw Refusal{};
  if (kelda_gwsupport_IsVarComplex(ctx_, pos)) refuse("argument #%d must be real.", pos);
  m.data = data;
  return m;
}

Vector Args::vector(int pos) const {
  const Matrix m = matrix(pos);
  // The product is taken in long long so that two large dimensions cannot overflow. A zero product
  // passes, so a 0 x 0 argument becomes a vector with n = 0, while 2 x 3 is refused.
  if (m.rows != 1 && m.cols != 1 && m.rows * 1LL * m.cols != 0)
    refuse("argument #%d must be a vector, not a %d-by-%d matrix.", pos, m.rows, m.cols);
  Vector v;
  v.data = m.data;
  // Cannot overflow: here either one dimension is 1 or the product is 0.
  v.n = m.rows * m.cols;
  v.column = m.cols == 1 && m.rows > 1;
  return v;
}

ComplexVector Args::complex_vector(int pos) const {
  int rows = 0, cols = 0;
  double *re = nullptr, *im = nullptr;
  if (kelda_gwsupport_GetComplexMatrixOfDoubles(ctx_, fname_, pos, &rows, &cols, &re, &im) != KELDA_GWSUPPORT_OK)
    throw Refusal{};
  // Stricter than vector(): there is no exception for a zero product, so 0 x 0 is refused.
  if (rows != 1 && cols != 1) refuse("argument #%d must be a vector, not a %d-by-%d matrix.", pos, rows, cols);
  ComplexVector v;
  v.re = re;
  v.im = im;
  v.n = rows * cols;
  v.column = cols == 1 && rows > 1;
  return v;
}

double Args::number(int pos, const char *what) const {
  const Matrix m = matrix(pos);
  if (m.rows != 1 || m.cols != 1) refuse("%s (argument #%d) must be a real scalar.", what, pos);
  return m.data[0];
}

std::string Args::text(int pos) const {
  char *s = nullptr;
  if (kelda_gwsupport_GetScalarString(ctx_, fname_, pos, &s) != KELDA_GWSUPPORT_OK) throw Refusal{};
  // Copied before the host's string is freed on the next line; the caller owns the result.
  std::string copy = s ? s : "";
  freeAllocatedSingleString(s);
  return copy;
}

int Args::integer(int pos, const char *what) const {
  const Matrix m = matrix(pos);
  int v = 0;
  // The size tests short-circuit, so data[0] is not read from an empty matrix.
  if (m.rows != 1 || m.cols != 1 || !as_int(m.data[0], INT_MIN, INT_MAX, v))
    refuse("%s (argument #%d) must be an integer scalar.", what, pos);
  return v;
}

std::vector<int> Args::integers(int pos, const char *what, long long least) const {
  const Vector x = vector(pos);
  std::vector<int> out(static_cast<std::size_t>(x.n));
  // Entries are reported from 1, as Scilab counts: [4 2.5] is refused with "entry 2 is 2.5".
  for (int i = 0; i < x.n; ++i)
    if (!as_int(x.data[i], least, INT_MAX, out[static_cast<std::size_t>(i)]))
      refuse(least == 0 ? "%s (argument #%d) must hold non-negative integers; entry %d is %g."
                        : "%s (argument #%d) must hold integers; entry %d is %g.",
             what, pos, i + 1, x.data[i]);
  return out;
}

std::vector<std::string> Args::texts() const {
  // One extra element lets the index equal the argument position: three arguments give indices 0
  // to 3.
  std::vector<std::string> s(static_cast<std::size_t>(in()) + 1);
  for (int pos = 1; pos <= in(); ++pos)
    if (is_string(pos)) s[static_cast<std::size_t>(pos)] = text(pos);
  return s;
}

void Args::outputs(int most) const {
  if (out() > most) check(9);
}

double *Args::output(int slot, int rows, int cols) const {
  if (rows == 0 || cols == 0) rows = cols = 0;
  if (slot > out() && slot > 1) {
    // The extra element keeps the pointer non-null for a 0 x 0 output. Later growth of unused_
    // moves the inner vectors but not their heap storage, so pointers handed out earlier stay
    // valid as long as this Args lives.
    unused_.emplace_back(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) + 1);
    return unused_.back().data();
  }
  double *data = nullptr;
  if (kelda_gwsupport_AllocMatrixOfDoubles(ctx_, fname_, slot, rows, cols, &data) != KELDA_GWSUPPORT_OK)
    throw Refusal{};
  return data;
}

double *Args::output_vector(int slot, int n, bool column) const {
  return column ? output(slot, n, 1) : output(slot, 1, n);
}

void Args::output_vector(int slot, const std::vector<double> &v, bool column) const {
  const int n = static_cast<int>(v.size());
  double *o = output_vector(slot, n, column);
  for (int i = 0; i < n; ++i) o[i] = v[static_cast<std::size_t>(i)];
}

void Args::output_vector(int slot, const std::vector<int> &v, bool column) const {
  const int n = static_cast<int>(v.size());
  double *o = output_vector(slot, n, column);
  for (int i = 0; i < n; ++i) o[i] = v[static_cast<std::size_t>(i)];
}

void Args::output_text(int slot, const std::string &s) const {
  char **strings = static_cast<char **>(std::malloc(sizeof(char *)));
  if (!strings) refuse("out of memory.");
  strings[0] = const_cast<char *>(s.c_str());
  if (kelda_gwsupport_CreateMatrixOfString(ctx_, fname_, slot, 1, 1, strings) != KELDA_GWSUPPORT_OK) {
    std::free(strings);
    throw Refusal{};
  }
}

void Args::complex_output(int slot, int rows, int cols, double **re, double **im) const {
  if (rows == 0 || cols == 0) rows = cols = 0;
  if (slot > out() && slot > 1) {
    const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    // One buffer holds both parts, imaginary after real: a 2 x 3 output has n = 6, so 13 doubles
    // are reserved and *im starts at index 6.
    unused_.emplace_back(2 * n + 1);
    *re = unused_.back().data();
    *im = *re + n;
    return;
  }
  if (kelda_gwsupport_AllocComplexMatrixOfDoubles(ctx_, fname_, slot, rows, cols, re, im) != KELDA_GWSUPPORT_OK)
    throw Refusal{};
}

void Args::no_output() const { AssignOutputVariable(ctx_, 1) = 0; }

void Args::check(int code) const {
  if (code == 0) return;
  validate_print(code);
  throw Refusal{with_name(fname_, code_message(code))};
}

void Args::check_status() const {
  if (kelda_status() == KELDA_STATUS_OK) return;
  // The library's text goes through "%s" so that a percent sign in it is not read as a format.
  refuse("%s", kelda_status_message());
}

void Args::refuse(const char *fmt, ...) const {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  // Longer messages are cut to 511 characters plus the terminator.
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  throw Refusal{with_name(fname_, buf)};
}

namespace {

Bank named_bank(const Args &a, const std::string &wname, bool synthesis) {
  // Starts out of range, so a name for which the parser sets no row is refused before wi is
  // indexed.
  int row = -1;
  wavelet_fun_parser(wname.c_str(), &row);
  if (row < 0 || row >= waveletIdentityNum) a.refuse("unknown wavelet \"%s\".", wname.c_str());
  // Starts empty, so an initializer that fills nothing in is caught by the test after the call.
  filter_bank fb{0, nullptr, nullptr};
  const wavelet_identity &w = wi[row];
  (synthesis ? w.synthesis : w.analysis)(w.member, &fb);
  if (fb.length <= 0 || !fb.low || !fb.high) a.refuse("the filters of \"%s\" are not available.", wname.c_str());
  Bank b;
  b.low.assign(fb.low, fb.low + fb.length);
  b.high.assign(fb.high, fb.high + fb.length);
  return b;
}

}  // namespace

Bank analysis_bank(const Args &a, const std::string &wname) { return named_bank(a, wname, false); }
Bank synthesis_bank(const Args &a, const std::string &wname) { return named_bank(a, wname, true); }

Bank given_bank(const Args &a, int p) {
  const Vector lo = a.vector(p), hi = a.vector(p + 1);
  // Bank::length() reports the size of the low filter for both, so unequal filters would make a
  // computation read past the shorter one.
  if (lo.n != hi.n || lo.n < 1) a.refuse("the two filters (arguments #%d and #%d) must have the same length.", p, p + 1);
  Bank b;
  b.low.assign(lo.data, lo.data + lo.n);
  b.high.assign(hi.data, hi.data + hi.n);
  return b;
}

const char *mode_name(int mode) {
  for (const extension_identity &row : ei)
    if (row.mode == mode) return row.name;
  // An unlisted mode falls back to a valid name, so messages and ModeScope get a usable string.
  return "symh";
}

ModeScope::ModeScope() noexcept : saved_(getdwtMode()) {}

// Writes only when the mode has changed. The status goes unread because a destructor may run while
// a Refusal unwinds, and throwing from it would terminate the program.
ModeScope::~ModeScope() {
  if (getdwtMode() == saved_) return;
  int status = 0;
  dwt_write(mode_name(saved_), &status);
}

// Changes the library's current mode, so a command must call getdwtMode() after this, as cmd_dwt
// does, for its size checks to use the new mode.
void use_mode(const Args &a, const std::string &name) {
  int status = 0;
  dwt_write(name.c_str(), &status);
  if (status != 0) a.check(5);
}

}  // namespace kelda::gateway
