// The stand-in host functions over the in-memory argument list of a Host.
// They model what the gateway-support library relies on in Scilab 6: type
// codes, dimensions (an N-D array reports its first two to getVarDimension
// and to the matrix readers), complexity, the three-step string read,
// host-allocated single strings, result creation at input count + slot.
#include "standin.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kelda::standin {

namespace {

// These three are shared by all Host objects, because the printing functions and the allocator
// receive no context. Text and counts therefore carry over from one test to the next until
// cleared.
std::vector<Printed> g_console;
int g_alloc_fail_at = 0;
int g_allocations = 0;

SciErr ok() { return SciErr{0, ""}; }
SciErr error(const char *what) { return SciErr{999, what}; }

// Formats in two passes: the first only measures, the second writes. The measuring pass consumes
// its argument list, hence the copy. A formatting error (negative n) gives an empty string.
std::string vformat(const char *fmt, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(s.data(), s.size() + 1, fmt, ap);
  return s;
}

Host *host(void *ctx) { return static_cast<Host *>(ctx); }

// The values are placeholders: 1.0 for real parts and 0.5 for imaginary ones, so the two arrays
// can be told apart.
Var doubles(std::vector<int> dims, bool is_complex) {
  Var v;
  v.type = Doubles;
  v.dims = std::move(dims);
  v.complex = is_complex;
  const auto n = static_cast<size_t>(v.count());
  v.re.assign(n, 1.0);
  if (is_complex) v.im.assign(n, 0.5);
  return v;
}

}  // namespace

// The product of the sizes: {2, 3, 4} gives 24 and {0, 0} gives 0. An empty dims list gives 1.
long long Var::count() const {
  long long n = 1;
  for (int d : dims) n *= d;
  return n;
}

Var real(int rows, int cols, double fill) {
  Var v = doubles({rows, cols}, false);
  for (double &x : v.re) x = fill;
  return v;
}
// Values go in column by column. Surplus ones are dropped and missing ones keep the fill of
// doubles(): real(2, 2, {5, 6}) holds 5, 6, 1, 1.
Var real(int rows, int cols, std::initializer_list<double> values) {
  Var v = doubles({rows, cols}, false);
  size_t i = 0;
  for (double x : values)
    if (i < v.re.size()) v.re[i++] = x;
  return v;
}
Var complex(int rows, int cols) { return doubles({rows, cols}, true); }
Var empty() { return doubles({0, 0}, false); }
Var array(std::vector<int> dims, bool is_complex) { return doubles(std::move(dims), is_complex); }
Var str(const std::string &text) { return strings(1, 1, {text}); }
Var strings(int rows, int cols, std::vector<std::string> texts) {
  Var v;
  v.type = Strings;
  v.dims = {rows, cols};
  // Cuts or pads the list to the matrix size, so strings(1, 3, {"a"}) holds "a", "s", "s".
  texts.resize(static_cast<size_t>(v.count()), "s");
  v.strings = std::move(texts);
  return v;
}
Var mlist() {
  Var v;
  v.type = Mlist;
  v.dims = {1, 3};
  return v;
}
Var list() {
  Var v;
  v.type = List;
  v.dims = {0, 0};
  return v;
}

std::vector<Printed> &console() { return g_console; }
std::string console_text() {
  std::string s;
  for (const auto &p : g_console) s += p.text;
  return s;
}
void clear_console() { g_console.clear(); }
// Restarting the count makes nth relative to this call. 0 disables the fault, because the counter
// is incremented before it is compared.
void fail_allocation(int nth) {
  g_alloc_fail_at = nth;
  g_allocations = 0;
}
int allocations() { return g_allocations; }

Host::Host(std::initializer_list<std::optional<Var>> inputs) : inputs_(inputs) {
  // Missing positions count as inputs too, so result positions begin after them.
  nin_ = static_cast<int>(inputs_.size());
}
Host::Host(std::vector<std::optional<Var>> inputs) : inputs_(std::move(inputs)) {
  nin_ = static_cast<int>(inputs_.size());
}

const Var *Host::created(int position) const {
  auto it = created_.find(position);
  return it == created_.end() ? nullptr : &it->second;
}
int Host::assigned(int slot) const {
  auto it = assigned_.find(slot);
  return it == assigned_.end() ? 0 : it->second;
}

// Logs and counts the call before comparing, so the failing call also appears in log() and
// calls(). The equality test makes a single call fail; the calls after it work again.
bool Host::fails(const char *name) {
  log_.emplace_back(name);
  return ++calls_ == fail_at_;
}

// A handle is the address of the Var itself under an int pointer type, so it must go back through
// resolve() and never be read as an int. A missing input falls through to created_, where create()
// puts nothing at input positions, and gives null.
int *Host::handle_of(int position) {
  if (position >= 1 && position <= static_cast<int>(inputs_.size()) && inputs_[position - 1])
    return reinterpret_cast<int *>(&*inputs_[position - 1]);
  auto it = created_.find(position);
  return it == created_.end() ? nullptr : reinterpret_cast<int *>(&it->second);
}

// Compares the handle with the address of every variable held instead of casting it back, so a
// handle from elsewhere yields null and is never dereferenced. Handles to results stay valid as
// more are created, because map nodes do not move.
Var *Host::resolve(int *handle) {
  if (!handle) return nullptr;
  for (auto &v : inputs_)
    if (v && reinterpret_cast<int *>(&*v) == handle) return &*v;
  for (auto &[p, v] : created_)
    if (reinterpret_cast<int *>(&v) == handle) return &v;
  return nullptr;
}

// Results live above the inputs: with 2 inputs, output slot 1 is position 3. Creating at a used
// position replaces the earlier variable, so data pointers taken from it must not be used
// afterwards.
SciErr Host::create(int position, Var v, Var **out) {
  if (position <= nin_) return error("createVariable: position is an input argument");
  for (int d : v.dims)
    if (d < 0) return error("createVariable: negative dimension");
  created_[position] = std::move(v);
  *out = &created_[position];
  return ok();
}

}  // namespace kelda::standin

using namespace kelda::standin;

namespace {
// Common first half of the double readers. The injected failure is tested first, so the call is
// counted even when the handle is bad. A complex argument is accepted when want_complex is false,
// and the caller then sees only its real part.
SciErr read_doubles(void *ctx, const char *name, int *handle, bool want_complex, Var **out) {
  if (host(ctx)->fails(name)) return error("injected failure of a double reader");
  Var *v = host(ctx)->resolve(handle);
  if (!v) return error("double reader: invalid handle");
  if (v->type != Doubles) return error("double reader: not a matrix of doubles");
  if (want_complex && !v->complex) return error("complex reader: the matrix is real");
  *out = v;
  return ok();
}
}  // namespace

namespace {
// Common body of the single-array creators. The storage argument is a pointer to member that
// selects which vector of the Var receives the zero-filled values, and proto supplies the type
// code.
template <class T>
SciErr alloc_matrix(void *ctx, const char *name, int position, int rows, int cols, Var proto,
                    std::vector<T> Var::*storage, T **data) {
  if (host(ctx)->fails(name)) return error("injected failure of a creator");
  // Must come before the size is computed: cast to size_t, a negative dimension would become a
  // huge count.
  if (rows < 0 || cols < 0) return error("creator: negative dimension");
  proto.dims = {rows, cols};
  (proto.*storage).assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), T{});
  // The data pointer has to come from the stored variable, since proto is moved away by create().
  Var *v = nullptr;
  SciErr e = host(ctx)->create(position, std::move(proto), &v);
  if (e.iErr) return e;
  *data = (v->*storage).data();
  return ok();
}
Var of_type(int type, bool is_complex = false) {
  Var v;
  v.type = type;
  v.complex = is_complex;
  return v;
}
}  // namespace

extern "C" {

void *kelda_standin_malloc(unsigned long bytes) {
  // A failed request is counted as well, so the request after it succeeds.
  if (++g_allocations == g_alloc_fail_at) return nullptr;
  return std::malloc(bytes);
}

SciErr getVarAddressFromPosition(void *ctx, int position, int **handle) {
  if (host(ctx)->fails("getVarAddressFromPosition")) return error("getVarAddressFromPosition: injected failure");
  int *h = host(ctx)->handle_of(position);
  if (!h) return error("getVarAddressFromPosition: no variable at this position");
  *handle = h;
  return ok();
}

SciErr getVarType(void *ctx, int *handle, int *type) {
  if (host(ctx)->fails("getVarType")) return error("getVarType: injected failure");
  const Var *v = host(ctx)->resolve(handle);
  if (!v) return error("getVarType: invalid handle");
  *type = v->type;
  return ok();
}

SciErr getVarDimension(void *ctx, int *handle, int *rows, int *cols) {
  if (host(ctx)->fails("getVarDimension")) return error("getVarDimension: injected failure");
  const Var *v = host(ctx)->resolve(handle);
  if (!v) return error("getVarDimension: invalid handle");
  if (v->type == List || v->type == Mlist) return error("getVarDimension: not a matrix");
  *rows = v->dims[0];
  *cols = v->dims[1];
  return ok();
}

// An injected failure that falls on this call is used up without effect. A bad handle reads as
// real.
int isVarComplex(void *ctx, int *handle) {
  host(ctx)->fails("isVarComplex");  // counted, never fails: the host has no error path here
  const Var *v = host(ctx)->resolve(handle);
  return v && v->complex ? 1 : 0;
}

SciErr getHypermatDimensions(void *ctx, int *handle, int **dims, int *ndims) {
  if (host(ctx)->fails("getHypermatDimensions")) return error("getHypermatDimensions: injected failure");
  Var *v = host(ctx)->resolve(handle);
  if (!v) return error("getHypermatDimensions: invalid handle");
  // Unlike getVarDimension, a list is no error here: the call succeeds with zero dimensions and
  // leaves *dims unwritten.
  if (v->type == List || v->type == Mlist) {
    *ndims = 0;
    return ok();
  }
  *dims = v->dims.data();
  *ndims = static_cast<int>(v->dims.size());
  return ok();
}


// For an array of more than two dimensions the data pointer still covers every value: a 2x3x4
// array reports 2 by 3 with 24 values behind it.
SciErr getMatrixOfDouble(void *ctx, int *handle, int *rows, int *cols, double **data) {
  Var *v = nullptr;
  SciErr e = read_doubles(ctx, "getMatrixOfDouble", handle, false, &v);
  if (e.iErr) return e;
  *rows = v->dims[0];
  *cols = v->dims[1];
  *data = v->re.data();
  return ok();
}

SciErr getComplexMatrixOfDouble(void *ctx, int *handle, int *rows, int *cols, double **re, double **im) {
  Var *v = nullptr;
  SciErr e = read_doubles(ctx, "getComplexMatrixOfDouble", handle, true, &v);
  if (e.iErr) return e;
  *rows = v->dims[0];
  *cols = v->dims[1];
  *re = v->re.data();
  *im = v->im.data();
  return ok();
}

SciErr getMatrixOfDoubleAsInteger(void *ctx, int *handle, int *rows, int *cols, int **data) {
  Var *v = nullptr;
  SciErr e = read_doubles(ctx, "getMatrixOfDoubleAsInteger", handle, false, &v);
  if (e.iErr) return e;
  // The converted copy is kept in the Var, so the returned pointer outlives this call.
  v->as_int.assign(v->re.size(), 0);
  for (size_t i = 0; i < v->re.size(); ++i) {
    const double x = v->re[i];
    // Saturating conversion: NaN gives 0, 3e9 gives 2147483647, and -2.7 gives -2. The range tests
    // precede the cast because casting an out-of-range double is undefined.
    v->as_int[i] = x != x ? 0 : x >= 2147483647.0 ? 2147483647 : x <= -2147483648.0 ? -2147483647 - 1
                                                                                       : static_cast<int>(x);
  }
  *rows = v->dims[0];
  *cols = v->dims[1];
  *data = v->as_int.data();
  return ok();
}

SciErr getHypermatOfDouble(void *ctx, int *handle, int **dims, int *ndims, double **data) {
  Var *v = nullptr;
  SciErr e = read_doubles(ctx, "getHypermatOfDouble", handle, false, &v);
  if (e.iErr) return e;
  *dims = v->dims.data();
  *ndims = static_cast<int>(v->dims.size());
  *data = v->re.data();
  return ok();
}

// The null arguments select the step: no lengths reports the dimensions only, lengths without
// strings fills the lengths, and both copy the text.
SciErr getMatrixOfString(void *ctx, int *handle, int *rows, int *cols, int *lengths, char **strings) {
  if (host(ctx)->fails("getMatrixOfString")) return error("getMatrixOfString: injected failure");
  const Var *v = host(ctx)->resolve(handle);
  if (!v) return error("getMatrixOfString: invalid handle");
  if (v->type != Strings) return error("getMatrixOfString: not a matrix of strings");
  *rows = v->dims[0];
  *cols = v->dims[1];
  if (!lengths) return ok();
  for (size_t i = 0; i < v->strings.size(); ++i) {
    if (!strings) {
      // The length leaves out the terminator, but the copy below includes it: "ab" reports 2 and
      // needs a buffer of 3 bytes.
      lengths[i] = static_cast<int>(v->strings[i].size());
    } else {
      if (!strings[i]) return error("getMatrixOfString: null buffer");
      std::memcpy(strings[i], v->strings[i].c_str(), v->strings[i].size() + 1);
    }
  }
  return ok();
}

// Returns nonzero on failure, the reverse of the wrappers' convention. It uses plain malloc, so
// fail_allocation does not reach it, and the caller releases the text with
// freeAllocatedSingleString.
int getAllocatedSingleString(void *ctx, int *handle, char **string) {
  if (host(ctx)->fails("getAllocatedSingleString")) return 1;
  const Var *v = host(ctx)->resolve(handle);
  if (!v || v->type != Strings || v->count() != 1) return 1;
  *string = static_cast<char *>(std::malloc(v->strings[0].size() + 1));
  if (!*string) return 1;
  std::memcpy(*string, v->strings[0].c_str(), v->strings[0].size() + 1);
  return 0;
}

void freeAllocatedSingleString(char *string) { std::free(string); }


SciErr allocMatrixOfDouble(void *ctx, int position, int rows, int cols, double **data) {
  return alloc_matrix(ctx, "allocMatrixOfDouble", position, rows, cols, of_type(Doubles), &Var::re, data);
}

SciErr allocComplexMatrixOfDouble(void *ctx, int position, int rows, int cols, double **re, double **im) {
  if (host(ctx)->fails("allocComplexMatrixOfDouble")) return error("allocComplexMatrixOfDouble: injected failure");
  if (rows < 0 || cols < 0) return error("allocComplexMatrixOfDouble: negative dimension");
  Var proto = of_type(Doubles, true);
  proto.dims = {rows, cols};
  proto.re.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), 0.0);
  // Copies the zeroed real part so that both arrays have the same length.
  proto.im = proto.re;
  Var *v = nullptr;
  SciErr e = host(ctx)->create(position, std::move(proto), &v);
  if (e.iErr) return e;
  *re = v->re.data();
  *im = v->im.data();
  return ok();
}

// The result has the type code of doubles, but its values go to as_int and re stays empty; a test
// must look there.
SciErr allocMatrixOfDoubleAsInteger(void *ctx, int position, int rows, int cols, int **data) {
  return alloc_matrix(ctx, "allocMatrixOfDoubleAsInteger", position, rows, cols, of_type(Doubles), &Var::as_int,
                      data);
}

// Both integer creators use the one type code Int; the vector that is filled, uint16 or int32,
// shows the width.
SciErr allocMatrixOfUnsignedInteger16(void *ctx, int position, int rows, int cols, unsigned short **data) {
  return alloc_matrix(ctx, "allocMatrixOfUnsignedInteger16", position, rows, cols, of_type(Int), &Var::uint16,
                      data);
}

SciErr allocMatrixOfInteger32(void *ctx, int position, int rows, int cols, int **data) {
  return alloc_matrix(ctx, "allocMatrixOfInteger32", position, rows, cols, of_type(Int), &Var::int32, data);
}

SciErr createMatrixOfString(void *ctx, int position, int rows, int cols, const char *const *strings) {
  if (host(ctx)->fails("createMatrixOfString")) return error("createMatrixOfString: injected failure");
  if (rows < 0 || cols < 0) return error("createMatrixOfString: negative dimension");
  Var v = of_type(Strings);
  v.dims = {rows, cols};
  // Each string is copied, so the caller keeps its own. A null entry returns before create(),
  // leaving no partial result, and an empty matrix may come with a null array.
  for (long long i = 0; i < v.count(); ++i) {
    if (!strings || !strings[i]) return error("createMatrixOfString: null string");
    v.strings.emplace_back(strings[i]);
  }
  Var *out = nullptr;
  return host(ctx)->create(position, std::move(v), &out);
}

SciErr createHypermatOfDouble(void *ctx, int position, int *dims, int ndims, const double *data) {
  if (host(ctx)->fails("createHypermatOfDouble")) return error("createHypermatOfDouble: injected failure");
  if (ndims < 0 || (ndims > 0 && !dims)) return error("createHypermatOfDouble: bad dimensions");
  Var v = of_type(Doubles);
  v.dims.assign(dims, dims + ndims);
  // Checked before count() is used, because two negative sizes would multiply to a positive count:
  // -2 and -3 give 6.
  for (int d : v.dims)
    if (d < 0) return error("createHypermatOfDouble: negative dimension");
  if (v.count() > 0 && !data) return error("createHypermatOfDouble: null data");
  v.re.assign(data, data + v.count());
  Var *out = nullptr;
  return host(ctx)->create(position, std::move(v), &out);
}

int *getNbInputArgument(void *ctx) { return host(ctx)->nin_ptr(); }
// Returns a place for the caller to write the host position into. The map creates the entry as 0,
// so assigned() reports 0 until that write.
int *assignOutputVariable(void *ctx, int slot) { return host(ctx)->assign_ptr(slot); }

// Accepts a null record or a null text and records just a newline then. The second argument is
// ignored.
int printError(SciErr *err, int) {
  g_console.push_back({Channel::PrintError, 0, std::string(err && err->what ? err->what : "") + "\n"});
  return 0;
}

int Scierror(int code, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  // The text is formatted at once, so the record does not depend on the caller's arguments
  // afterwards.
  g_console.push_back({Channel::Scierror, code, vformat(format, ap)});
  va_end(ap);
  return 0;
}

void sciprint(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  g_console.push_back({Channel::Sciprint, 0, vformat(format, ap)});
  va_end(ap);
}

}  // extern "C"
