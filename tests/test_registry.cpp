// The current extension mode, name lookups in the wavelet registry and the
// filter-group builders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "kelda.h"

namespace {

// Read when the library is loaded, before any test can change the mode.
const int mode_at_load = getdwtMode();

// Returns the mode name that dwt_parse writes through the pointer. The buffer starts full of x, so
// a name written without its terminator would come back with x's on the end and fail the
// comparison. Eight bytes leave room for the longest names, five letters such as asymh, plus the
// terminator.
std::string parsed_mode() {
  char buffer[8] = "xxxxxxx";
  char *p = buffer;
  dwt_parse(&p);
  return buffer;
}

TEST(ExtensionModeState, StartsAtSymh) {
  EXPECT_EQ(mode_at_load, SYMH);
}

TEST(ExtensionModeState, EveryNameOfTheModeTableRoundTrips) {
  // Indexed by the mode's value, not by the position of a row in ei, so the entries must keep the
  // order of the mode constants. A mode whose value is 9 or more would read past the end until its
  // name is added here.
  const char *lower[] = {"zpd", "symh", "symw", "asymh", "asymw", "sp0", "sp1", "ppd", "per"};
  for (const extension_identity &row : ei) {
    // Starting at -1 means the 0 expected below has to come from dwt_write itself.
    int status = -1;
    dwt_write(row.name, &status);
    EXPECT_EQ(status, 0) << row.name;
    EXPECT_EQ(getdwtMode(), row.mode) << row.name;
    EXPECT_EQ(parsed_mode(), lower[row.mode]) << row.name;
  }
}

TEST(ExtensionModeState, AliasesNameTheirMode) {
  int status = -1;
  dwt_write("SPD", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(getdwtMode(), SP1);
  EXPECT_EQ(parsed_mode(), "sp1");
  dwt_write("sym", &status);
  EXPECT_EQ(getdwtMode(), SYMH);
  EXPECT_EQ(parsed_mode(), "symh");
}

TEST(ExtensionModeState, UnknownOrMixedCaseNamesLeaveTheModeAlone) {
  int status = -1;
  dwt_write("ppd", &status);
  // PPD differs from the mode at load, so a rejected name that fell back to the default would show
  // up in the loop. ASSERT stops here because the later comparisons mean nothing if this mode was
  // not set.
  ASSERT_EQ(getdwtMode(), PPD);
  // Besides mixed case, the list tries a longer word that begins with a valid name and a valid
  // name with a trailing space, so prefix matching or trimming would fail.
  for (const char *name : {"Per", "Symh", "sYm", "pEr", "", "periodic", "zpd "}) {
    status = -1;
    dwt_write(name, &status);
    EXPECT_EQ(status, 20) << '"' << name << '"';
    EXPECT_EQ(getdwtMode(), PPD) << '"' << name << '"';
  }
  // The mode is shared by the whole process, so it is put back for the tests that run afterwards.
  dwt_write("symh", &status);
}

TEST(WaveletParser, ResolvesFamilyAndMember) {
  struct row {
    const char *name;
    int family, member;
  };
  // The member code is the number with its dot dropped: bior3.5 gives 35, and bath6.10 gives 610,
  // distinct from 60 for bath6.0. A name without a number gives 0, and an unresolved one gives 99
  // for both outputs. Unlike the mode names, an all-capitals name such as DB4 is not accepted.
  for (const row &r : {row{"bior3.5", 4, 35}, row{"rbior6.8", 10, 68}, row{"bath6.10", 8, 610},
                       row{"bath4.12", 8, 412}, row{"bath6.0", 8, 60}, row{"haar", 0, 0}, row{"ksq2", 12, 2},
                       row{"db0", 99, 99}, row{"DB4", 99, 99}, row{"morl", 99, 99}, row{"", 99, 99}}) {
    int family = -5, member = -5;
    wavelet_parser(r.name, &family, &member);
    EXPECT_EQ(family, r.family) << r.name;
    EXPECT_EQ(member, r.member) << r.name;
  }
}

TEST(WaveletParser, FunParserGivesTheRowIndex) {
  struct row {
    const char *name;
    int index;
  };
  // Indices count rows across all families: haar takes row 0, db38 lands on 38 and coif1 follows
  // at 39. Inserting a wavelet in the middle therefore shifts every later number. A failed lookup
  // gives -1 here, not 99.
  for (const row &r : {row{"haar", 0}, row{"db38", 38}, row{"coif1", 39}, row{"sym2", 56}, row{"bior1.1", 75},
                       row{"rbior1.1", 90}, row{"beylkin", 105}, row{"dmey", 107}, row{"bath4.0", 108},
                       row{"legd1", 140}, row{"ksq2", 152}, row{"morl", -1}, row{"Haar", -1}}) {
    int index = -5;
    wavelet_fun_parser(r.name, &index);
    EXPECT_EQ(index, r.index) << r.name;
  }
}

TEST(WaveletTables, NamesAreUniqueAndFamiliesNamed) {
  for (int i = 0; i < waveletIdentityNum; ++i)
    for (int j = i + 1; j < waveletIdentityNum; ++j) EXPECT_STRNE(wi[i].wname, wi[j].wname);
  // The position in this list is the family code that wavelet_parser returns, for example 4 for
  // bior and 10 for rbior.
  const char *families[] = {"haar", "db", "coif", "sym", "bior", "beylkin", "vaidyanathan",
                            "dmey", "bath", "legd", "rbior", "fa", "ksq"};
  for (int f = 0; f < waveletFamilyIdentityNum; ++f) {
    EXPECT_STREQ(wif[f].wname, families[f]);
    EXPECT_STREQ(wif[f].type, f == 4 || f == 10 ? "BIORTH" : "ORTH");
  }
  EXPECT_STREQ(wif[4].fname, "SPLINE_BIORTH");
  EXPECT_STREQ(wif[10].fname, "SPLINE_RBIORTH");
  EXPECT_STREQ(wif[12].fname, "KINGSBURYQ");
}

TEST(FilterGroups, OrthFiltGroupOfHaar) {
  const double a = 1 / std::numbers::sqrt2;
  const double h[] = {a, a};
  double o1[2], o2[2], o3[2], o4[2];
  orth_filt_group(h, 2, o1, o2, o3, o4);
  // Exact comparison works because the outputs are only reordered or negated taps. Haar's two
  // low-pass taps are equal, so o1 and o2 look alike here; the six-tap test below tells them
  // apart.
  EXPECT_EQ(std::vector<double>(o1, o1 + 2), (std::vector<double>{a, a}));
  EXPECT_EQ(std::vector<double>(o2, o2 + 2), (std::vector<double>{a, a}));
  EXPECT_EQ(std::vector<double>(o3, o3 + 2), (std::vector<double>{a, -a}));
  EXPECT_EQ(std::vector<double>(o4, o4 + 2), (std::vector<double>{-a, a}));
}

TEST(FilterGroups, OrthFiltGroupGivesTheFamilyBanks) {
  filter_bank a{}, s{};
  daubechies_analysis_initialize(3, &a);
  daubechies_synthesis_initialize(3, &s);
  std::vector<double> o1(6), o2(6), o3(6), o4(6);
  // The synthesis low-pass filter goes in, and the outputs come in the order synthesis low,
  // analysis low, synthesis high, analysis high.
  orth_filt_group(s.low, 6, o1.data(), o2.data(), o3.data(), o4.data());
  EXPECT_EQ(o1, std::vector<double>(s.low, s.low + 6));
  EXPECT_EQ(o2, std::vector<double>(a.low, a.low + 6));
  EXPECT_EQ(o3, std::vector<double>(s.high, s.high + 6));
  EXPECT_EQ(o4, std::vector<double>(a.high, a.high + 6));
}

TEST(FilterGroups, BiorFiltGroupGivesTheSplineBanks) {
  // bior2.2: the dual D (analysis side) and the spline P, zero-padded to 6.
  const double r = std::numbers::sqrt2;
  // Both filters keep their centre tap at index 2, which is why P has a leading zero, and the taps
  // of each sum to sqrt(2).
  const double D[] = {-r / 8, 2 * r / 8, 6 * r / 8, 2 * r / 8, -r / 8, 0};
  const double P[] = {0, r / 4, 2 * r / 4, r / 4, 0, 0};
  std::vector<double> o1(6), o2(6), o3(6), o4(6);
  bior_filt_group(D, 6, P, 6, o1.data(), 6, o2.data(), 6, o3.data(), 6, o4.data(), 6);
  filter_bank a{}, s{};
  sp_bior_analysis_initialize(22, &a);
  sp_bior_synthesis_initialize(22, &s);
  // The order differs from orth_filt_group: both analysis filters come first, then both synthesis
  // filters.
  EXPECT_EQ(o1, std::vector<double>(a.low, a.low + 6));
  EXPECT_EQ(o2, std::vector<double>(a.high, a.high + 6));
  EXPECT_EQ(o3, std::vector<double>(s.low, s.low + 6));
  EXPECT_EQ(o4, std::vector<double>(s.high, s.high + 6));
}

TEST(FilterGroups, FilterClearLeavesFamilyBanksAlone) {
  filter_bank b{};
  daubechies_synthesis_initialize(2, &b);
  // The taps are copied before filter_clear runs, so the comparison does not depend on storage
  // that the call might touch.
  const std::vector<double> before(b.low, b.low + 4);
  filter_clear();
  EXPECT_EQ(std::vector<double>(b.low, b.low + 4), before);
}

}  // namespace
