// Turning a fuzzer's bytes into the arguments of a library call: sizes that
// are mostly small and sometimes hostile (negative, zero, huge, INT_MAX),
// modes, levels, length vectors and size tables, names, and the caller's
// arrays as exact-size heap blocks, so that AddressSanitizer sees the first
// double read or written outside them.
//
// A target reads what it needs and calls the library; then
//   fuzz::check(inputs, outputs)
// traps when an input changed, or when the call was refused (kelda_status()
// not OK) yet an output no longer holds the guard values it was filled with.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "kelda.h"

namespace fuzz {

class Input {
 public:
  Input(const std::uint8_t *data, std::size_t size) : p_(data), end_(data + size) {}

  bool empty() const { return p_ == end_; }

  // The next byte, 0 once the input is used up.
  std::uint8_t byte() { return p_ == end_ ? 0 : *p_++; }
  bool flag() { return byte() & 1; }

  // An integer in [lo, hi] (lo when the input is used up).
  long long range(long long lo, long long hi) {
    if (hi <= lo) return lo;
    const unsigned long long span = static_cast<unsigned long long>(hi - lo) + 1;
    unsigned long long v = 0;
    for (unsigned long long s = span - 1; s != 0; s >>= 8) v = v << 8 | byte();
    return lo + static_cast<long long>(v % span);
  }

  // One of the given values.
  template <class T>
  T pick(std::initializer_list<T> values) {
    return values.begin()[range(0, static_cast<long long>(values.size()) - 1)];
  }

  // A size: in [0, small] seven times in eight, else a hostile value.
  int size(int small = 64) {
    if (byte() % 8 != 0) return static_cast<int>(range(0, small));
    return pick<int>({-1, -2, -5, INT_MIN, 0, 1, INT_MAX, INT_MAX - 1, INT_MAX / 2 + 1, 46341, 65536,
                      1 << 20, static_cast<int>(range(-1000, 1000))});
  }

  // The length of a caller's array: in [0, small] fifteen times in sixteen,
  // else negative (the array is then empty). An array's length argument must
  // not exceed the array; hostile large values go into the sizes that
  // describe arrays (length vectors, size tables, levels).
  int length(int small = 64) {
    if (byte() % 16 != 0) return static_cast<int>(range(0, small));
    return pick<int>({-1, -3, INT_MIN});
  }

  // A size in [lo, hi] seven times in eight, else a hostile value.
  int size_in(int lo, int hi) {
    if (byte() % 8 != 0) return static_cast<int>(range(lo, hi));
    return size(hi);
  }

  // An extension mode: ZPD .. PER, now and then a number that names none.
  int mode() {
    if (byte() % 16 != 0) return static_cast<int>(range(ZPD, PER));
    return pick<int>({-1, 9, INT_MIN, INT_MAX});
  }

  // A level: small, or hostile.
  int level() { return size(12); }

  // count ints, each a size (a length vector or a size table).
  std::vector<int> ints(int count, int small = 64) {
    std::vector<int> v(count > 0 ? count : 0);
    for (int &x : v) x = size(small);
    return v;
  }

  // A value for an array: small integers and fractions, zeros, infinities.
  double value() {
    switch (byte() % 16) {
      case 0: return 0.0;
      case 1: return 1e300;
      case 2: return -1e-300;
      default: return static_cast<double>(static_cast<int>(range(-1000, 1000))) / 64.0;
    }
  }

  // A name: a row of the wavelet or mode tables, a near miss, or raw bytes.
  std::string name() {
    switch (byte() % 4) {
      case 0: return wi[range(0, waveletIdentityNum - 1)].wname;
      case 1: return ei[range(0, extensionIdentityNum - 1)].name;
      case 2: return pick<const char *>({"", "a", "d", "h", "v", "aa", "A", "haar ", "db0", "db39", "bior9.9"});
      default: {
        std::string s;
        for (int n = static_cast<int>(range(0, 24)); n > 0; --n) s.push_back(static_cast<char>(byte()));
        return s;
      }
    }
  }

 private:
  const std::uint8_t *p_, *end_;
};

// A caller's array of n doubles (n <= 0: a zero-size block) in its own heap
// block of exactly that size, or a null pointer when made with null().
class Array {
 public:
  Array() = default;
  // An input array filled from the fuzzer's bytes.
  static Array input(Input &in, long long n) {
    Array a(n);
    for (long long i = 0; i < a.n_; ++i) a.p_[i] = in.value();
    a.keep();
    return a;
  }
  // An output array filled with guard values.
  static Array output(long long n) {
    Array a(n);
    for (long long i = 0; i < a.n_; ++i) a.p_[i] = kGuard;
    a.keep();
    return a;
  }
  // An input array holding a copy of p[0 .. n).
  static Array copy(const double *p, long long n) {
    Array a(n);
    if (a.n_ > 0) std::memcpy(a.p_.get(), p, static_cast<std::size_t>(a.n_) * sizeof(double));
    a.keep();
    return a;
  }
  static Array null() { return Array(); }

  double *data() const { return p_.get(); }
  operator double *() const { return p_.get(); }
  long long size() const { return n_; }
  // Contents equal to those at creation (bit for bit).
  bool unchanged() const {
    return n_ == 0 || std::memcmp(p_.get(), copy_.data(), static_cast<std::size_t>(n_) * sizeof(double)) == 0;
  }

  // The largest array made; a target skips a call that would need more.
  static constexpr long long kMax = 1 << 18;

 private:
  static constexpr double kGuard = -7.25e-123;
  explicit Array(long long n) : n_(n < 0 ? 0 : n), p_(new double[n_]) {
    if (n_ > kMax) __builtin_trap();  // a target asked for more than it may
  }
  void keep() { copy_.assign(p_.get(), p_.get() + n_); }

  long long n_ = 0;
  std::unique_ptr<double[]> p_;
  std::vector<double> copy_;
};

// The length of the array for a claimed count of values (a product of
// sizes): the count itself, 0 for a negative one, and a single value when
// the count leaves int (the call must refuse before reading the array).
// False when the count fits an int but not the fuzzer's limit: the target
// skips the call, which could rightly read that many values.
inline bool claimed(long long count, long long &len) {
  if (count < 0 || count > INT_MAX) {
    len = count < 0 ? 0 : 1;
    return true;
  }
  len = count;
  return count <= Array::kMax;
}

// Traps when an input changed, or when a refused call touched an output.
inline void check(std::initializer_list<const Array *> inputs, std::initializer_list<const Array *> outputs) {
  for (const Array *a : inputs)
    if (!a->unchanged()) __builtin_trap();
  if (kelda_status() != KELDA_STATUS_OK)
    for (const Array *a : outputs)
      if (!a->unchanged()) __builtin_trap();
}

// The analysis and synthesis banks of a row of wi; the row is picked by the
// input. The banks point into the family's storage, as the library hands them out.
struct Banks {
  filter_bank analysis{0, nullptr, nullptr};
  filter_bank synthesis{0, nullptr, nullptr};
  int F() const { return analysis.length; }
};
inline Banks banks(Input &in) {
  const wavelet_identity &w = wi[in.range(0, waveletIdentityNum - 1)];
  Banks b;
  w.analysis(w.member, &b.analysis);
  w.synthesis(w.member, &b.synthesis);
  return b;
}

// A filter pair: a registry bank's (analysis or synthesis), or `most` taps
// at most of random values.
struct Filters {
  Array low, high;
  int F;
};
inline Filters filters(Input &in, bool synthesis, int most = 40) {
  if (in.flag()) {
    const Banks b = banks(in);
    const filter_bank &k = synthesis ? b.synthesis : b.analysis;
    return {Array::copy(k.low, k.length), Array::copy(k.high, k.length), k.length};
  }
  const int F = in.length(most);
  return {Array::input(in, F), Array::input(in, F), F};
}

}  // namespace fuzz
