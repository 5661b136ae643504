// Cohen-Daubechies-Feauveau spline biorthogonal filters: the families bior
// and rbior, which share one module and one bank storage.
//
// A member 10*Nr + Nd has two filters of a common even length L: P (for
// Nr <= 3 the B-spline of order Nr), which bior reconstructs with, and its
// dual D, which bior decomposes with; rbior swaps their roles. Both are held
// zero-padded to L so that the two filters of a bank line up; the padding
// offsets below are part of the tables.
#include <array>
#include <initializer_list>
#include <numbers>

#include "family.hpp"

namespace {

using kelda::filters::table;
constexpr int kLongest = 20;  // member 39
using taps = std::array<double, kLongest>;

// sqrt(2) * numerator / denominator from position `first` on (the
// denominators are powers of two, so the order of the two steps is immaterial).
constexpr taps rational(int first, std::initializer_list<long> numerators, double denominator) {
  taps t{};
  for (const long n : numerators) t[first++] = std::numbers::sqrt2 * static_cast<double>(n) / denominator;
  return t;
}

// A symmetric filter of odd length from its first half and centre tap.
constexpr taps symmetric(int first, std::initializer_list<double> half) {
  taps t{};
  const int n = static_cast<int>(half.size());
  int i = 0;
  for (const double v : half) {
    t[first + i] = v;
    t[first + 2 * (n - 1) - i] = v;
    ++i;
  }
  return t;
}

struct spline_member {
  int member;
  int length;  // L
  taps P;
  taps D;
};

// P of Nr = 1, 2, 3 sits at L/2-1 .. L/2, L/2-2 .. L/2 and L/2-2 .. L/2+1.
constexpr taps spline1(int L) { return rational(L / 2 - 1, {1, 1}, 2); }
constexpr taps spline2(int L) { return rational(L / 2 - 2, {1, 2, 1}, 4); }
constexpr taps spline3(int L) { return rational(L / 2 - 2, {1, 3, 3, 1}, 8); }

constexpr spline_member members[] = {
    {11, 2, spline1(2), rational(0, {1, 1}, 2)},
    {13, 6, spline1(6), rational(0, {-1, 1, 8, 8, 1, -1}, 16)},
    {15, 10, spline1(10), rational(0, {3, -3, -22, 22, 128, 128, 22, -22, -3, 3}, 256)},
    {22, 6, spline2(6), rational(0, {-1, 2, 6, 2, -1}, 8)},
    {24, 10, spline2(10), rational(0, {3, -6, -16, 38, 90, 38, -16, -6, 3}, 128)},
    {26, 14, spline2(14), rational(0, {-5, 10, 34, -78, -123, 324, 700, 324, -123, -78, 34, 10, -5}, 1024)},
    {28, 18, spline2(18),
     rational(0, {35, -70, -300, 670, 1228, -3126, -3796, 10718, 22050, 10718, -3796, -3126, 1228, 670, -300, -70, 35},
              32768)},
    {31, 4, spline3(4), rational(0, {-1, 3, 3, -1}, 4)},
    {33, 8, spline3(8), rational(0, {3, -9, -7, 45, 45, -7, -9, 3}, 64)},
    {35, 12, spline3(12), rational(0, {-5, 15, 19, -97, -26, 350, 350, -26, -97, 19, 15, -5}, 512)},
    {37, 16, spline3(16),
     rational(0, {35, -105, -195, 865, 363, -3489, -307, 11025, 11025, -307, -3489, 363, 865, -195, -105, 35}, 16384)},
    {39, 20, spline3(20),
     rational(0, {-63, 189, 469, -1911, -1308, 9188, 1140, -29676, 190, 87318, 87318, 190, -29676, 1140, 9188, -1308,
                  -1911, 469, 189, -63},
              131072)},
    {44, 10,
     symmetric(1, {-0.06453888262869706, -0.04068941760916406, 0.41809227322161724, 0.7884856164055829}),
     symmetric(0, {0.03782845550726404, -0.023849465019556843, -0.11062440441843718, 0.37740285561283066,
                   0.8526986790088938})},
    {55, 12,
     symmetric(0, {0.013456709459118716, -0.002694966880111507, -0.13670658466432914, -0.09350469740093886,
                   0.47680326579848425, 0.8995061097486484}),
     symmetric(1, {0.03968708834740544, 0.007948108637240322, -0.05446378846823691, 0.34560528195603346,
                   0.7366601814282105})},
    {68, 18,
     symmetric(3, {0.014426282505624435, 0.014467504896790148, -0.07872200106262882, -0.04036797903033992,
                   0.41784910915027457, 0.7589077294536541}),
     symmetric(0, {0.0019088317364812906, -0.0019142861290887667, -0.016990639867602342, 0.01193456527972926,
                   0.04973290349094079, -0.07726317316720414, -0.09405920349573646, 0.4207962846098268,
                   0.8259229974584023})},
};

kelda::filters::bank_storage<kLongest> storage;

const spline_member *find(int member) {
  for (const spline_member &m : members)
    if (m.member == member) return &m;
  return nullptr;
}

table P(const spline_member &m) { return {m.P.data(), static_cast<std::size_t>(m.length)}; }
table D(const spline_member &m) { return {m.D.data(), static_cast<std::size_t>(m.length)}; }

// A member the module does not hold: the caller's bank stays entirely as it
// was (no notice for these two families).
bool unknown(int member) {
  return kelda::status::refuse(KELDA_STATUS_ARGUMENT, "spline biorthogonal member %d is not available", member);
}

}  // namespace

extern "C" {

void sp_bior_analysis_initialize(int member, filter_bank *bank) noexcept {
  if (const spline_member *m = find(member)) storage.analysis(D(*m), P(*m), bank);
  else unknown(member);
}

void sp_bior_synthesis_initialize(int member, filter_bank *bank) noexcept {
  if (const spline_member *m = find(member)) storage.synthesis(P(*m), D(*m), bank);
  else unknown(member);
}

void sp_rbior_analysis_initialize(int member, filter_bank *bank) noexcept {
  if (const spline_member *m = find(member)) storage.analysis(P(*m), D(*m), bank);
  else unknown(member);
}

void sp_rbior_synthesis_initialize(int member, filter_bank *bank) noexcept {
  if (const spline_member *m = find(member)) storage.synthesis(D(*m), P(*m), bank);
  else unknown(member);
}

}  // extern "C"
