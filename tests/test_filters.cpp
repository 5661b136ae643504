// The filter families: every row of the wavelet registry yields banks of the
// right length with the properties of its family, and the documented values
// and corner cases of each family hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "kelda.h"

namespace {

// Low-pass taps sum to sqrt(2) in the normalisation used here, so this constant is both the
// expected sum and the scale of the closed-form taps below.
constexpr double r2 = std::numbers::sqrt2;

using vec = std::vector<double>;

// Copies the taps out of the bank. The bank itself only points at storage that a later initialize
// call may refill, so tests that compare banks across calls keep these copies.
vec low(const filter_bank &b) { return vec(b.low, b.low + b.length); }
vec high(const filter_bank &b) { return vec(b.high, b.high + b.length); }
vec reversed(vec v) { return vec(v.rbegin(), v.rend()); }

double sum(const vec &v) {
  double s = 0;
  for (double x : v) s += x;
  return s;
}

// Largest |sum_k a[k] s[k + 2m] - delta(m)| over all shifts m.
double biorthogonality_error(const vec &a, const vec &s) {
  // Both filters must have the same length, since n is taken from the first and also bounds the
  // index into the second.
  const int n = static_cast<int>(a.size());
  double worst = 0;
  // Shifts of more than n / 2 would move the filters by over n taps, where nothing overlaps. For
  // Haar, m = 0 gives 1/2 + 1/2 = 1, and m = 1 or -1 has no overlapping taps and gives 0.
  for (int m = -(n / 2); m <= n / 2; ++m) {
    double acc = 0;
    for (int k = 0; k < n; ++k)
      if (k + 2 * m >= 0 && k + 2 * m < n) acc += a[k] * s[k + 2 * m];
    worst = std::max(worst, std::abs(acc - (m == 0 ? 1.0 : 0.0)));
  }
  return worst;
}

struct banks {
  // Value-initialised to length 0 and null pointers, so a bank that an initializer leaves alone is
  // recognisably empty.
  filter_bank analysis{}, synthesis{};
};

// Goes through the function pointers of the registry row, handing them that row's member number.
// The returned records hold pointers and not taps, so another call for a family that shares the
// storage can change what they show.
banks banks_of(int row) {
  banks b;
  wi[row].analysis(wi[row].member, &b.analysis);
  wi[row].synthesis(wi[row].member, &b.synthesis);
  return b;
}

banks banks_of(const char *name) {
  // Registry rows start at 0, so -1 reports a name that the parser did not resolve.
  int row = -1;
  wavelet_fun_parser(name, &row);
  EXPECT_GE(row, 0) << name;
  return banks_of(row);
}

// With the default tolerance of 0 the taps must be equal. The size check comes first because the
// loop indexes both vectors by the length of want; ASSERT_EQ leaves only this helper, and the
// calling test carries on.
void expect_values(const vec &got, const vec &want, double tol = 0) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "tap " << i;
}

// ---------------------------------------------------------------------------
// Every registry row.

// Filter length of each bior/rbior member.
int spline_length(int member) {
  // Member numbers are the two orders written together: 13 stands for 1.3 and 68 for 6.8.
  // Different orders can share a length because the shorter filter of a pair is padded with zeros
  // to the longer one.
  switch (member) {
    case 11: return 2;
    case 13: case 22: return 6;
    case 15: case 24: case 44: return 10;
    case 26: return 14;
    case 28: case 68: return 18;
    case 31: return 4;
    case 33: return 8;
    case 35: case 55: return 12;
    case 37: return 16;
    case 39: return 20;
    // No bank has length -1, so an unlisted member fails the length check instead of slipping
    // through.
    default: return -1;
  }
}

// The family's filter length for a member number of it.
int expected_length(const std::string &family, int member) {
  if (family == "haar") return 2;
  if (family == "db" || family == "sym" || family == "legd") return 2 * member;
  if (family == "coif") return 6 * member;
  if (family == "bior" || family == "rbior") return spline_length(member);
  if (family == "beylkin") return 18;
  if (family == "vaidyanathan") return 24;
  if (family == "dmey") return 62;
  // The tap count is the leading digit of the member number: 49 (bath4.9) gives 49 / 10 = 4, and
  // 412 (bath4.12) gives 412 / 100 = 4.
  if (family == "bath") return member < 100 ? member / 10 : member / 100;
  if (family == "fa" || family == "ksq") return 10;
  return -1;
}

// How closely a table meets the sums and orthogonality, by its precision.
struct tolerance {
  double low_sum;   // |sum(low) - sqrt(2)|
  double high_sum;  // |sum(high)|
  double orth;      // double-shift (bi)orthogonality; < 0: not orthonormal
};

// The family decides the tolerance; the full name matters only for bath, where single members
// deviate more than the rest.
tolerance tolerance_of(const std::string &family, const std::string &name) {
  if (family == "beylkin") return {1e-10, 1e-10, 1e-9};  // 12 decimals
  // 12 decimals; the filter has no zero at z = -1 (its alternating sum is
  // -1.28e-4), so its low-pass sum falls 5.8e-9 short of sqrt(2).
  if (family == "vaidyanathan") return {1e-8, 2e-4, 1e-9};
  // The FIR approximation has no exact zero at z = -1 (alternating sum
  // 1.09e-3) and its squares sum to 1.00224.
  if (family == "dmey") return {1e-14, 2e-3, 3e-3};
  // The negative last entry switches off the double-shift check, because these filters are not
  // orthonormal: the squares of legd2 sum to 0.53125, not 1.
  if (family == "legd") return {1e-14, 1e-14, -1};
  if (family == "ksq") return {3e-8, 3e-8, 3e-8};  // 8 decimals
  if (family == "bath") {
    // 8 decimals, used as stored; four members are off by more than their
    // rounding (bath4.3's last tap by 4e-4).
    if (name == "bath4.3") return {5e-4, 5e-4, 5e-4};
    if (name == "bath4.4") return {3e-6, 3e-6, 3e-6};
    if (name == "bath4.14") return {5e-7, 5e-7, 5e-7};
    if (name == "bath4.1") return {1e-7, 1e-7, 1e-7};
    return {3e-8, 3e-8, 3e-8};
  }
  if (family == "fa") return {1e-13, 1e-13, 1e-12};  // 14 decimals
  // The published symlet tables hold about 11 correct digits (sym20's
  // double-shift orthogonality error is 1.4e-11, high-pass sums reach 1e-11).
  if (family == "sym") return {1e-14, 2e-11, 2e-11};
  // The tabulated spline duals 4.4, 5.5 and 6.8 hold about 12 correct digits
  // (the 4.4 high-pass sums to -1.4e-12); the others are exact fractions.
  if (family == "bior" || family == "rbior") return {1e-14, 2e-12, 1e-12};
  return {1e-14, 1e-14, 1e-12};                      // full double precision
}

// Member number from the name: the digits after the family name, without
// the decimal point; 0 when there are none.
int member_from_name(const std::string &name, const std::string &family) {
  std::string digits;
  // Dropping the point turns "bior1.3" into 13 and "bath4.12" into 412, while "haar" leaves no
  // digits and yields 0.
  for (char c : name.substr(family.size()))
    if (c != '.') digits += c;
  return digits.empty() ? 0 : std::atoi(digits.c_str());
}

// The parameter is an index into the registry wi, so each row becomes a test of its own.
class EveryWavelet : public testing::TestWithParam<int> {};

TEST_P(EveryWavelet, NameResolvesToItsFamilyAndMember) {
  const wavelet_identity &row = wi[GetParam()];
  const std::string family = wif[row.family].wname;
  const std::string name = row.wname;
  // Fatal on purpose: member_from_name cuts off family.size() characters, which is meaningful only
  // when the name really starts with the family name.
  ASSERT_EQ(name.compare(0, family.size(), family), 0) << name << " in family " << family;
  EXPECT_EQ(row.member, member_from_name(name, family));
  EXPECT_EQ(row.type, std::strcmp(wif[row.family].type, "BIORTH") == 0 ? 1 : 0);

  // Starting from -2, which is no valid index, family or member, shows up a parser that leaves one
  // of its outputs unset.
  int index = -2, fam = -2, member = -2;
  wavelet_fun_parser(row.wname, &index);
  // The two parsers are checked against the same row: one yields the registry index, the other the
  // family and member that the row itself stores.
  wavelet_parser(row.wname, &fam, &member);
  EXPECT_EQ(index, GetParam());
  EXPECT_EQ(fam, row.family);
  EXPECT_EQ(member, row.member);
}

TEST_P(EveryWavelet, BanksHaveTheFamilyLengthAndSums) {
  const wavelet_identity &row = wi[GetParam()];
  const std::string family = wif[row.family].wname;
  const tolerance tol = tolerance_of(family, row.wname);
  const banks b = banks_of(GetParam());
  const int n = expected_length(family, row.member);
  // Fatal, because the sums below read as many taps as the bank claims to have.
  ASSERT_EQ(b.analysis.length, n);
  ASSERT_EQ(b.synthesis.length, n);
  for (const filter_bank *bank : {&b.analysis, &b.synthesis}) {
    // A low-pass sum of sqrt(2) and a high-pass sum of 0 mean that a constant signal passes
    // entirely into the low band; the tolerances allow for how many digits each table holds.
    EXPECT_NEAR(sum(low(*bank)), r2, tol.low_sum);
    EXPECT_NEAR(sum(high(*bank)), 0.0, tol.high_sum);
  }
}

TEST_P(EveryWavelet, FiltersAreOrthonormalOrBiorthogonal) {
  const wavelet_identity &row = wi[GetParam()];
  const std::string family = wif[row.family].wname;
  const tolerance tol = tolerance_of(family, row.wname);
  const banks b = banks_of(GetParam());
  const vec sl = low(b.synthesis), sh = high(b.synthesis);
  const vec al = low(b.analysis), ah = high(b.analysis);
  if (row.type == 1) {
    // The analysis low-pass is applied reversed; in its own orientation it
    // is biorthogonal to the synthesis low-pass.
    EXPECT_LE(biorthogonality_error(reversed(al), sl), 1e-12);
    // The checks below tie both low-pass filters to a single filter, which a biorthogonal pair
    // does not satisfy.
    return;
  }
  // Orthogonal: the decomposition filters are the exact time reverses of the
  // reconstruction filters, and the high-pass is the quadrature mirror of
  // the low-pass (with the opposite sign for the dual-tree first stages).
  EXPECT_EQ(al, reversed(sl));
  EXPECT_EQ(ah, reversed(sh));
  const int n = b.synthesis.length;
  // Both fa members and ksq1 carry the opposite sign on the high-pass; ksq2 follows the ordinary
  // rule.
  const bool negated = family == "fa" || (family == "ksq" && row.member == 1);
  for (int i = 0; i < n; ++i) {
    // Reverses the low-pass and flips the sign of every odd tap. For db2, high[0] = low[3] =
    // -0.1294 and high[1] = -low[2] = -0.2241. A sign change does not round, so the comparison can
    // be exact.
    const double mirror = (i % 2 == 0 ? 1.0 : -1.0) * sl[n - 1 - i];
    EXPECT_EQ(sh[i], negated ? -mirror : mirror) << "tap " << i;
  }
  if (tol.orth >= 0) EXPECT_LE(biorthogonality_error(sl, sl), tol.orth);
}

// Range excludes its upper end, so the parameters run from 0 to waveletIdentityNum - 1.
INSTANTIATE_TEST_SUITE_P(Registry, EveryWavelet, testing::Range(0, waveletIdentityNum),
                         [](const testing::TestParamInfo<int> &info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so bior1.3 is listed as bior1_3.
                           std::string name = wi[info.param].wname;
                           for (char &c : name)
                             if (c == '.') c = '_';
                           return name;
                         });

// ---------------------------------------------------------------------------
// A member the family does not hold: the notice, the status, the caller's
// bank and the family's storage as they were, and the process goes on.

struct unavailable_case {
  void (*analysis)(int, filter_bank *);
  void (*synthesis)(int, filter_bank *);
  // Fills the family's storage before the refused calls, so that there are known taps to find
  // unchanged afterwards.
  int good_member;
  int bad_member;
  // The complete text that each of the two refused calls must print, newline included.
  const char *notice;
};

class UnavailableMember : public testing::TestWithParam<unavailable_case> {};

TEST_P(UnavailableMember, PrintsTheNoticeAndLeavesTheBankAsItWas) {
  const unavailable_case &c = GetParam();
  filter_bank good_a{}, good_s{};
  c.analysis(c.good_member, &good_a);
  c.synthesis(c.good_member, &good_s);
  // Copies of the taps, not of the pointers: a refused call that wrote into the storage would
  // change good_a and good_s along with it and go unnoticed otherwise.
  const vec held_a = low(good_a), held_s = low(good_s);

  // Two different starting states, a filled bank and one with length -1 and null pointers, show
  // that a refusal neither clears nor completes the record it is given.
  filter_bank bad_a = good_a, bad_s{-1, nullptr, nullptr};
  // Output is captured separately for each call, so each one must print the notice exactly once by
  // itself.
  testing::internal::CaptureStdout();
  c.analysis(c.bad_member, &bad_a);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), c.notice);
  // Read straight after the analysis call, before the synthesis call can set the status again.
  EXPECT_EQ(kelda_status(), KELDA_STATUS_ARGUMENT);
  testing::internal::CaptureStdout();
  c.synthesis(c.bad_member, &bad_s);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), c.notice);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_ARGUMENT);

  EXPECT_EQ(bad_a.length, good_a.length);
  // Compares addresses: the record must still point at the same arrays. The contents of those
  // arrays are checked at the end through the held copies.
  EXPECT_EQ(bad_a.low, good_a.low);
  EXPECT_EQ(bad_a.high, good_a.high);
  EXPECT_EQ(bad_s.length, -1);
  EXPECT_EQ(bad_s.low, nullptr);
  EXPECT_EQ(bad_s.high, nullptr);
  EXPECT_EQ(low(good_a), held_a);
  EXPECT_EQ(low(good_s), held_s);
}

// The refused members lie mostly just outside a family's range, such as db0 and db39 around db1 to
// db38. For bath the encoding matters too: bath6.9 is member 69, so 609 must not be taken for it,
// and 416 follows the last four-tap member, 415.
INSTANTIATE_TEST_SUITE_P(
    Families, UnavailableMember,
    testing::Values(
        unavailable_case{daubechies_analysis_initialize, daubechies_synthesis_initialize, 4, 0, "db0 is not available!\n"},
        unavailable_case{daubechies_analysis_initialize, daubechies_synthesis_initialize, 4, 39, "db39 is not available!\n"},
        unavailable_case{symlets_analysis_initialize, symlets_synthesis_initialize, 4, 1, "sym1 is not available!\n"},
        unavailable_case{symlets_analysis_initialize, symlets_synthesis_initialize, 4, 21, "sym21 is not available!\n"},
        unavailable_case{coiflets_analysis_initialize, coiflets_synthesis_initialize, 2, 18, "coif18 is not available!\n"},
        unavailable_case{coiflets_analysis_initialize, coiflets_synthesis_initialize, 2, 0, "coif0 is not available!\n"},
        unavailable_case{bathlets_analysis_initialize, bathlets_synthesis_initialize, 412, 50, "bath50 is not available!\n"},
        unavailable_case{bathlets_analysis_initialize, bathlets_synthesis_initialize, 412, 416, "bath416 is not available!\n"},
        unavailable_case{bathlets_analysis_initialize, bathlets_synthesis_initialize, 60, 609, "bath609 is not available!\n"},
        unavailable_case{legendre_analysis_initialize, legendre_synthesis_initialize, 3, 0, "legd0 is not available!\n"},
        unavailable_case{legendre_analysis_initialize, legendre_synthesis_initialize, 3, 10, "legd10 is not available!\n"},
        unavailable_case{farras_analysis_initialize, farras_synthesis_initialize, 1, 3, "fa3 is not available!\n"},
        unavailable_case{kingsburyq_analysis_initialize, kingsburyq_synthesis_initialize, 2, 3, "ksq3 is not available!\n"}));

// ---------------------------------------------------------------------------
// Orthogonal families.

// haar, db1, bior1.1 and rbior1.1 are the same Haar bank.
TEST(Haar, HaarShapedNamesGiveTheSameBank) {
  // Each of the four names must give this very double, since expect_values runs with zero
  // tolerance.
  const double a = r2 / 2;  // 1/sqrt(2), correctly rounded
  for (const char *name : {"haar", "db1", "bior1.1", "rbior1.1"}) {
    const banks b = banks_of(name);
    expect_values(low(b.analysis), {a, a});
    expect_values(high(b.analysis), {-a, a});
    expect_values(low(b.synthesis), {a, a});
    expect_values(high(b.synthesis), {a, -a});
  }
}

TEST(Daubechies, Db2BanksAreExact) {
  const banks b = banks_of("db2");
  // The analysis low-pass is the synthesis low-pass read backwards, so the largest-index tap here,
  // 0.48296, is the first one there.
  EXPECT_EQ(low(b.analysis), (vec{-0.12940952255126037, 0.2241438680420134, 0.8365163037378079, 0.48296291314453416}));
  EXPECT_EQ(high(b.analysis),
            (vec{-0.48296291314453416, 0.8365163037378079, -0.2241438680420134, -0.12940952255126037}));
  EXPECT_EQ(low(b.synthesis), (vec{0.48296291314453416, 0.8365163037378079, 0.2241438680420134, -0.12940952255126037}));
  EXPECT_EQ(high(b.synthesis),
            (vec{-0.12940952255126037, -0.2241438680420134, 0.8365163037378079, -0.48296291314453416}));
  // the closed forms (1 + sqrt3, 3 + sqrt3, 3 - sqrt3, 1 - sqrt3) / (4 sqrt2)
  const double s3 = std::sqrt(3.0), d = 4 * r2;
  // The closed forms are evaluated in floating point and pick up rounding of their own, hence a
  // tolerance of a few units in the last place instead of equality.
  expect_values(low(b.synthesis), {(1 + s3) / d, (3 + s3) / d, (3 - s3) / d, (1 - s3) / d}, 3e-16);
}

TEST(Daubechies, ASecondAnalysisCallRefillsTheSameArrays) {
  filter_bank db4{}, db2{};
  daubechies_analysis_initialize(4, &db4);
  // Both records now point at the same arrays, which hold db2. The db4 record keeps its length of
  // 8, but its first four taps are those of db2.
  daubechies_analysis_initialize(2, &db2);
  EXPECT_EQ(db4.low, db2.low);
  EXPECT_EQ(db4.high, db2.high);
  EXPECT_EQ(db4.length, 8);  // the record itself is the caller's
  EXPECT_EQ(vec(db4.low, db4.low + 4), low(db2));
  EXPECT_DOUBLE_EQ(db2.low[3], 0.48296291314453416);
}

TEST(Daubechies, AnalysisAndSynthesisBanksAndOtherFamiliesDoNotShareStorage) {
  filter_bank a{}, s{}, other{};
  daubechies_analysis_initialize(3, &a);
  daubechies_synthesis_initialize(5, &s);
  symlets_analysis_initialize(5, &other);
  EXPECT_NE(a.low, s.low);
  EXPECT_NE(a.low, other.low);
  // The call for db3 refills the analysis arrays with the same taps that a already shows, so the
  // result does not depend on which operand is evaluated first.
  EXPECT_EQ(low(a), reversed(low(banks_of("db3").synthesis)));
  EXPECT_EQ(s.length, 10);
}

TEST(Daubechies, ExportedTablesAreTheScalingFilters) {
  filter_bank b{};
  // Synthesis banks hold the table in its stored order, two taps per member number: 52 for db26
  // and 76 for db38.
  daubechies_synthesis_initialize(26, &b);
  EXPECT_EQ(low(b), vec(db26, db26 + 52));
  daubechies_synthesis_initialize(38, &b);
  EXPECT_EQ(low(b), vec(db38, db38 + 76));
  // The first and last taps pin down the direction of the table as well as its values.
  EXPECT_EQ(db38[0], 1.4257766416741318e-06);
  EXPECT_EQ(db38[75], -1.7161524510887442e-18);
}

TEST(Symlets, Sym2AndSym3CoincideWithDb2AndDb3) {
  // The tolerance follows the symlet tables, which hold about 11 correct digits; the Daubechies
  // side is good to double precision.
  expect_values(low(banks_of("sym2").synthesis), low(banks_of("db2").synthesis), 1e-11);
  expect_values(low(banks_of("sym3").synthesis), low(banks_of("db3").synthesis), 1e-11);
}

TEST(Symlets, Sym4MatchesThePublishedTable) {
  expect_values(low(banks_of("sym4").synthesis),
                {0.0322231006040427, -0.012603967262037833, -0.09921954357684722, 0.29785779560527736,
                 0.8037387518059161, 0.49761866763201545, -0.02963552764599851, -0.07576571478927333},
                0.0);
}

TEST(Coiflets, Coif1AndTheEndsOfCoif17) {
  EXPECT_EQ(low(banks_of("coif1").synthesis),
            (vec{-0.07273261951252645, 0.3378976624574818, 0.8525720202116004, 0.3848648468648578,
                 -0.07273261951252645, -0.015655728135791993}));
  const vec c17 = low(banks_of("coif17").synthesis);
  // Must hold before front() and back() are used; 6 * 17 = 102 taps.
  ASSERT_EQ(c17.size(), 102u);
  EXPECT_EQ(c17.front(), -9.193044901647832e-12);
  EXPECT_EQ(c17.back(), -1.4925731767051474e-22);
}

TEST(Coiflets, MembersLongerThan80TapsYieldTheirFullBanks) {
  // Member 14 is the first one past 80 taps: 6 * 13 = 78, but 6 * 14 = 84.
  for (int member : {14, 15, 16, 17}) {
    filter_bank a{}, s{};
    coiflets_analysis_initialize(member, &a);
    coiflets_synthesis_initialize(member, &s);
    ASSERT_EQ(a.length, 6 * member);
    EXPECT_EQ(low(a), reversed(low(s)));
    EXPECT_LE(biorthogonality_error(low(s), low(s)), 1e-12) << "coif" << member;
  }
}

TEST(Beylkin, AnyMemberNumberGivesTheSameBank) {
  filter_bank b{};
  beylkin_synthesis_initialize(0, &b);
  // A copy, because the calls in the loop below may refill the arrays that b points at.
  const vec h = low(b);
  ASSERT_EQ(h.size(), 18u);
  EXPECT_EQ(h.front(), 0.099305765374);
  EXPECT_EQ(h.back(), 0.000640485329);
  // Negative, ordinary and very large numbers alike are accepted, unlike in the families that
  // refuse unknown members.
  for (int member : {-3, 7, 1000}) {
    filter_bank other{};
    beylkin_synthesis_initialize(member, &other);
    EXPECT_EQ(low(other), h);
  }
}

TEST(Vaidyanathan, EndsOfThePublishedFilter) {
  const vec h = low(banks_of("vaidyanathan").synthesis);
  ASSERT_EQ(h.size(), 24u);
  // The tiny tap comes first and the larger one last, which fixes the direction of the filter.
  EXPECT_EQ(h.front(), -6.2906118e-05);
  EXPECT_EQ(h.back(), 0.045799334111);
}

TEST(Dmey, SymmetricWithATrailingZero) {
  const banks b = banks_of("dmey");
  const vec s = low(b.synthesis), a = low(b.analysis);
  ASSERT_EQ(s.size(), 62u);
  // The 61 symmetric taps are padded to an even 62. The padding sits last in the synthesis filter,
  // so time reversal brings it to the front of the analysis filter.
  EXPECT_EQ(s[61], 0.0);
  EXPECT_EQ(a[0], 0.0);
  EXPECT_EQ(s[30], 0.7445855923188063);
  EXPECT_EQ(s[0], -1.009999956941423e-12);
  EXPECT_EQ(s[60], -1.009999956941423e-12);
  // The symmetry is about tap 30, not about the middle of the padded array; tap 61 stays outside
  // the mirror.
  for (int k = 0; k <= 60; ++k) EXPECT_EQ(s[k], s[60 - k]);
  double squares = 0;
  for (double x : s) squares += x * x;
  // An orthonormal filter would give 1. The excess of 0.00224 is why dmey gets an orthogonality
  // tolerance of 3e-3.
  EXPECT_NEAR(squares, 1.00224, 1e-5);
}

// ---------------------------------------------------------------------------
// Spline biorthogonal families.

TEST(SplineBiorthogonal, Bior13AndRbior13) {
  const double a = r2 / 2, b = r2 / 16;
  const banks bi = banks_of("bior1.3");
  // The outer taps cancel in pairs, so the sum is 2a = sqrt(2).
  expect_values(low(bi.analysis), {-b, b, a, a, b, -b});
  expect_values(high(bi.analysis), {0, 0, -a, a, 0, 0});
  // The two-tap Haar filter is padded with zeros on both sides to the six taps of its partner,
  // keeping the two centred on each other.
  expect_values(low(bi.synthesis), {0, 0, a, a, 0, 0});
  expect_values(high(bi.synthesis), {-b, -b, a, -a, b, b});
  // Both families refill the same arrays, so the bior1.3 checks have to be finished before this
  // call.
  const banks rb = banks_of("rbior1.3");
  expect_values(low(rb.analysis), {0, 0, a, a, 0, 0});
  expect_values(high(rb.analysis), {b, b, -a, a, -b, -b});
  expect_values(low(rb.synthesis), {-b, b, a, a, b, -b});
  expect_values(high(rb.synthesis), {0, 0, a, -a, 0, 0});
}

TEST(SplineBiorthogonal, Bior22PutsTheZeroTapOfTheDualFirst) {
  const banks b = banks_of("bior2.2");
  expect_values(low(b.analysis), {0, -r2 / 8, r2 / 4, 3 * r2 / 4, r2 / 4, -r2 / 8});
  // The position of the zeros matters for the pairing. Reversing the analysis filter aligns its
  // 1/4, 3/4, 1/4 with the 1/4, 1/2, 1/4 here, and the product sum is 2 * (1/16 + 3/8 + 1/16) = 1.
  expect_values(low(b.synthesis), {0, r2 / 4, r2 / 2, r2 / 4, 0, 0});
}

TEST(SplineBiorthogonal, Bior55Positions) {
  const banks b = banks_of("bior5.5");
  const vec s = low(b.synthesis), a = low(b.analysis);
  ASSERT_EQ(s.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    // The synthesis filter has 11 taps, at 0 to 10, and the analysis filter 9, at 2 to 10; both
    // are padded to 12.
    EXPECT_EQ(s[i] != 0, i <= 10) << "synthesis tap " << i;
    EXPECT_EQ(a[i] != 0, i >= 2 && i <= 10) << "analysis tap " << i;
  }
}

TEST(SplineBiorthogonal, RbiorSwapsTheRolesOfTheTwoFilters) {
  // Relies on the registry order: rows 75 to 89 are the bior members and rows 90 to 104 the rbior
  // members in the same sequence. The assertion on the member numbers catches a registry that was
  // rearranged.
  for (int row = 75; row < 90; ++row) {
    ASSERT_EQ(wi[row].member, wi[row + 15].member);
    // one storage for both families: copy each bank before the next call
    const banks bior = banks_of(row);
    const vec bior_a = low(bior.analysis), bior_s = low(bior.synthesis);
    const banks rbior = banks_of(row + 15);
    EXPECT_EQ(bior_a, reversed(low(rbior.synthesis))) << wi[row].wname;
    EXPECT_EQ(bior_s, reversed(low(rbior.analysis))) << wi[row].wname;
  }
}

TEST(SplineBiorthogonal, BothFamiliesShareOneStorage) {
  filter_bank bi{}, rb{};
  sp_bior_analysis_initialize(35, &bi);
  sp_rbior_analysis_initialize(35, &rb);
  // Equal addresses mean that a bior bank is overwritten as soon as an rbior bank of the same kind
  // is requested.
  EXPECT_EQ(bi.low, rb.low);
  EXPECT_EQ(bi.high, rb.high);
}

TEST(SplineBiorthogonal, AnUnknownMemberChangesNothingAndPrintsNothing) {
  filter_bank a{}, s{};
  sp_bior_analysis_initialize(33, &a);
  sp_rbior_synthesis_initialize(33, &s);
  const vec held_a = low(a), held_s = low(s);
  // Odd lengths that no spline filter has, so an assignment by the refused call could not go
  // unseen.
  filter_bank bad_a{5, nullptr, nullptr}, bad_s{7, nullptr, nullptr};
  testing::internal::CaptureStdout();
  sp_bior_analysis_initialize(12, &bad_a);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_ARGUMENT);
  sp_rbior_synthesis_initialize(12, &bad_s);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_ARGUMENT);
  // Here the refusal is reported through the status alone. The families in UnavailableMember print
  // a notice as well, which is why the spline families are tested apart from them.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(bad_a.length, 5);
  EXPECT_EQ(bad_s.length, 7);
  EXPECT_EQ(bad_a.low, nullptr);
  EXPECT_EQ(bad_s.low, nullptr);
  EXPECT_EQ(low(a), held_a);
  EXPECT_EQ(low(s), held_s);
}

// A bank filled by one family stays that family's bank when another family
// is asked for a member it does not hold: its length still matches the
// storage its filters point into.
TEST(SplineBiorthogonal, AStaleBankStaysValid) {
  filter_bank b{};
  daubechies_analysis_initialize(38, &b);
  // Copies the record for the later comparison. Inside this test the name hides the exported table
  // db38.
  const filter_bank db38 = b;
  ASSERT_EQ(db38.length, 76);
  sp_bior_analysis_initialize(12, &b);
  // If a refused call set only the length, b would pair a spline length with Daubechies arrays,
  // and readers of the bank would take the wrong number of taps.
  EXPECT_EQ(b.length, db38.length);
  EXPECT_EQ(b.low, db38.low);
  EXPECT_EQ(b.high, db38.high);
}

// ---------------------------------------------------------------------------
// Bathlets, Legendre, Farras and Kingsbury filters.

TEST(Bathlets, Bath40IsDb2To8Decimals) {
  const banks bath = banks_of("bath4.0"), db = banks_of("db2");
  // Half a unit in the eighth decimal, the largest difference that rounding to 8 decimals can
  // cause.
  expect_values(low(bath.analysis), low(db.analysis), 5e-9);
  expect_values(high(bath.analysis), high(db.analysis), 5e-9);
  expect_values(low(bath.synthesis), low(db.synthesis), 5e-9);
  expect_values(high(bath.synthesis), high(db.synthesis), 5e-9);
}

TEST(Bathlets, EachMemberUsesItsOwnTable) {
  struct row {
    const char *name;
    vec h;
  };
  // The rows sit on both sides of the change from two-digit to three-digit members, 49 against 410
  // and 69 against 610, where a mix-up of the encoding would pick a neighbouring table.
  const row rows[] = {
      {"bath4.9", {0.57003174, 0.80426075, 0.13707504, -0.09715397}},
      {"bath4.10", {0.57860227, 0.80004303, 0.12850451, -0.09293625}},
      {"bath4.15", {0.61167674, 0.78177335, 0.09543005, -0.07466658}},
      {"bath6.0", {0.44841478, 0.77552168, 0.39119223, -0.14502791, -0.13250022, 0.07661301}},
      {"bath6.9", {-0.08163489, 0.29893998, 0.84849656, 0.42448474, -0.05975489, -0.01631794}},
      {"bath6.10", {-0.08134182, 0.29631466, 0.84810454, 0.42716837, -0.05965593, -0.01637625}},
      {"bath6.15", {-0.07954693, 0.26995392, 0.84338655, 0.45387025, -0.05673284, -0.01671738}},
  };
  for (const row &r : rows) {
    const banks b = banks_of(r.name);
    // Equality holds because the 8-decimal values are used as stored, without rescaling.
    EXPECT_EQ(low(b.synthesis), r.h) << r.name;
    EXPECT_EQ(low(b.analysis), reversed(r.h)) << r.name;
  }
}

TEST(Legendre, Legd1IsHaarAndLegd2) {
  const banks l1 = banks_of("legd1"), haar = banks_of("haar");
  EXPECT_EQ(low(l1.analysis), low(haar.analysis));
  EXPECT_EQ(high(l1.analysis), high(haar.analysis));
  EXPECT_EQ(low(l1.synthesis), low(haar.synthesis));
  EXPECT_EQ(high(l1.synthesis), high(haar.synthesis));
  // These taps are the binomial value below for N = 2, C(6, 3) / 2^6 = 20 / 64 = 5/16, and 3/16
  // for the inner pair, times sqrt(2).
  expect_values(low(banks_of("legd2").synthesis), {5 * r2 / 16, 3 * r2 / 16, 3 * r2 / 16, 5 * r2 / 16});
}

TEST(Legendre, OutermostTapAndSumOfSquares) {
  // Above any sum of squares met here, so the first comparison in the loop passes for legd1, whose
  // sum is 1.
  double previous = 2;
  for (int n = 1; n <= 9; ++n) {
    filter_bank b{};
    legendre_synthesis_initialize(n, &b);
    // C(4N-2, 2N-1) / 2^(4N-2)
    double outer = 1;
    // Builds the binomial and the power of two together, dividing by 4 in each of the 2n - 1
    // steps, so no large intermediate value arises. For n = 2: 4/1/4 = 1, then 1 * 5/2/4 = 0.625,
    // then 0.625 * 6/3/4 = 0.3125 = 5/16.
    for (int k = 1; k <= 2 * n - 1; ++k) outer = outer * (2 * n - 1 + k) / k / 4;
    EXPECT_NEAR(b.low[0] / r2, outer, 1e-15) << "legd" << n;
    EXPECT_EQ(b.low[0], b.low[b.length - 1]);
    double squares = 0;
    for (double x : low(b)) squares += x * x;
    // The sum of squares falls with each longer member, moving further from the orthonormal value
    // 1.
    EXPECT_LT(squares, previous) << "legd" << n;
    previous = squares;
    if (n == 1) EXPECT_NEAR(squares, 1.0, 1e-15);
    // 2 * (25 + 9 + 9 + 25) / 256 = 136 / 256 = 0.53125.
    if (n == 2) EXPECT_NEAR(squares, 0.53125, 1e-15);
    if (n == 8) EXPECT_NEAR(squares, 0.159, 5e-4);
  }
}

// In the low-pass filters the b taps cancel, which leaves 2 * (a + c) = 2 * 0.70710678 = sqrt(2)
// to the digits given.
constexpr double fa_a = 0.01122679215254, fa_b = 0.08838834764832, fa_c = 0.69587998903400;

TEST(Farras, AnalysisBanksOfBothMembers) {
  const double a = fa_a, b = fa_b, c = fa_c;
  const banks f1 = banks_of("fa1");
  EXPECT_EQ(low(f1.analysis), (vec{0, -b, b, c, c, b, -b, a, a, 0}));
  EXPECT_EQ(high(f1.analysis), (vec{0, -a, a, b, b, -c, c, -b, -b, 0}));
  const banks f2 = banks_of("fa2");
  // Apart from its padding, the fa2 low-pass is the fa1 low-pass reversed in time and moved one
  // tap to the left.
  EXPECT_EQ(low(f2.analysis), (vec{a, a, -b, b, c, c, b, -b, 0, 0}));
  // synthesis high[i] = (-1)^(i+1) h[9 - i]
  const vec h = low(f2.synthesis), sh = high(f2.synthesis);
  // The sign pattern is the reverse of the usual mirror: high[0] = -h[9] and high[1] = h[8].
  for (int i = 0; i < 10; ++i) EXPECT_EQ(sh[i], (i % 2 ? 1.0 : -1.0) * h[9 - i]);
}

TEST(Kingsbury, AnalysisBanksOfBothMembers) {
  // both members share the module's storage: copy before the second call
  const banks k1 = banks_of("ksq1");
  const vec low1 = low(k1.analysis), high1 = high(k1.analysis);
  const banks k2 = banks_of("ksq2");
  EXPECT_EQ(high1, (vec{0, 0, -0.11430184, 0, 0.5875183, -0.76027237, 0.23389032, 0.08832942, 0, -0.03516384}));
  EXPECT_EQ(high(k2.analysis),
            (vec{-0.03516384, 0, 0.08832942, 0.23389032, -0.76027237, 0.5875183, 0, -0.11430184, 0, 0}));
  // The two members are time reverses of each other. The same holds for the high-pass values
  // above, with no change of sign.
  EXPECT_EQ(low1, reversed(low(k2.analysis)));
}

}  // namespace
