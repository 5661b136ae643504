// Three-dimensional discrete transform commands, on Scilab's 3-D arrays.
// One level makes eight o1 x o2 x o3 subbands, which dwt3 returns in one
// 2o1 x 2o2 x 2o3 array: the subband high-pass along dimension k lies in
// the upper half along k. idwt3 takes that array back. Each dimension may
// have its own wavelet or filter pair.
#include <cstring>

#include "args.hpp"
#include "checks.hpp"
#include "volume.hpp"

namespace kelda::gateway {

namespace {

// The three filter pairs of a flow: at positions p[0], p[1], p[2] (a wavelet
// name, or a pair at p and p + 1), for dimensions 1, 2 and 3.
struct Banks {
  Bank dim[3];
};
Banks banks_at(const Args &a, const int p[3], bool synthesis) {
  Banks b;
  for (int k = 0; k < 3; ++k) {
    if (!a.is_string(p[k])) {
      b.dim[k] = given_bank(a, p[k]);
    } else {
      const std::string w = a.text(p[k]);
      b.dim[k] = synthesis ? synthesis_bank(a, w) : analysis_bank(a, w);
    }
  }
  return b;
}

// Subband m = 4 h2 + 2 h1 + h3 (hk = 1: high-pass along dimension k) of the
// library's set (eight o-volumes one after another) lies in the octant of
// the 2o-array that is the upper half along each dimension k with hk = 1.
// Copies the set into the array (`to_array`) or the array into the set.
void octants(const double *from, double *to, const long long o[3], bool to_array) {
  const long long V = o[0] * o[1] * o[2], D1 = 2 * o[0], D12 = 4 * o[0] * o[1];
  for (int m = 0; m < 8; ++m) {
    const long long h1 = (m >> 1) & 1, h2 = (m >> 2) & 1, h3 = m & 1;
    for (long long i3 = 0; i3 < o[2]; ++i3)
      for (long long i2 = 0; i2 < o[1]; ++i2) {
        const long long in_set = m * V + o[0] * (i2 + o[1] * i3);
        const long long in_array = h1 * o[0] + D1 * (h2 * o[1] + i2) + D12 * (h3 * o[2] + i3);
        std::memcpy(to + (to_array ? in_array : in_set), from + (to_array ? in_set : in_array),
                    static_cast<std::size_t>(o[0]) * sizeof(double));
      }
  }
}

}  // namespace

// Y = dwt3(X, wname | Lo_D, Hi_D | w1, w2, w3 | Lo1, Hi1, Lo2, Hi2, Lo3, Hi3 [, "mode", ext])
void cmd_dwt3(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  dwt3_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  // Three names without a mode have the form of one name with a mode.
  if (flow == 3 && s[3] != "mode") flow = 5;
  auto at = [&](int pos) { return pos < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(pos)].c_str() : ""; };
  dwt3_content_validate(a.ctx(), &code, flow, at(2), at(3), at(4), at(5), at(6), at(8), at(9));
  a.check(code);
  const int literal = flow == 3 ? 3 : flow == 4 ? 4 : flow == 7 ? 5 : flow == 8 ? 8 : 0;
  if (literal) use_mode(a, s[static_cast<std::size_t>(literal + 1)]);

  const int one[3] = {2, 2, 2}, names[3] = {2, 3, 4}, pairs[3] = {2, 4, 6};
  const Banks b = banks_at(a, flow == 5 || flow == 7 ? names : flow == 6 || flow == 8 ? pairs : one, false);
  const Volume x = volume_at(a, 1);
  const int mode = getdwtMode();
  static const char *const what[3] = {"dimension 1 of the array", "dimension 2 of the array",
                                      "dimension 3 of the array"};
  long long o[3], d2[3];
  for (int k = 0; k < 3; ++k) {
    require_forward(a, x.d[k], b.dim[k].length(), mode, what[k]);
    o[k] = sizes::dwt_len(x.d[k], b.dim[k].length(), mode);
    d2[k] = 2 * o[k];
  }
  std::vector<double> set(static_cast<std::size_t>(volume_count(a, d2)));
  const Bank &b1 = b.dim[0], &b2 = b.dim[1], &b3 = b.dim[2];
  dwt3(x.data, x.d[0], x.d[1], x.d[2], set.data(), 0, 0, 0, static_cast<int>(o[0]), static_cast<int>(o[1]),
       static_cast<int>(o[2]), b2.low.data(), b2.high.data(), b1.low.data(), b1.high.data(), b3.low.data(),
       b3.high.data(), b2.length(), b1.length(), b3.length(), mode);
  a.check_status();
  std::vector<double> y(set.size());
  octants(set.data(), y.data(), o, true);
  output_volume(a, 1, d2, y);
}

// X = idwt3(Y, wname | Lo_R, Hi_R | w1, w2, w3 | Lo1, Hi1, Lo2, Hi2, Lo3, Hi3 [, S])
void cmd_idwt3(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  idwt3_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  auto at = [&](int pos) { return pos < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(pos)].c_str() : ""; };
  // The size [d1, d2, d3] of the result, by flow (0: absent).
  static constexpr int size_pos[9] = {0, 0, 3, 0, 4, 0, 5, 0, 8};
  const int sp = size_pos[flow];
  std::vector<int> size{1, 1, 1}, unused{1, 1, 1};
  if (sp) size = a.integers(sp, "the size");
  idwt3_content_validate(a.ctx(), &code, flow, at(2), at(3), sp == 3 ? size.data() : unused.data(), at(4),
                         sp == 4 ? size.data() : unused.data(), sp == 5 ? size.data() : unused.data(),
                         sp == 8 ? size.data() : unused.data());
  a.check(code);

  const int one[3] = {2, 2, 2}, names[3] = {2, 3, 4}, pairs[3] = {2, 4, 6};
  const Banks b = banks_at(a, flow == 5 || flow == 6 ? names : flow == 7 || flow == 8 ? pairs : one, true);
  const Volume y = volume_at(a, 1);
  const bool periodic = getdwtMode() == PER;
  long long o[3], d[3];
  for (int k = 0; k < 3; ++k) {
    if (y.d[k] % 2 != 0)
      a.refuse("the coefficients must have even sizes (eight subbands as dwt3 lays them out); dimension %d has %d.",
               k + 1, y.d[k]);
    o[k] = y.d[k] / 2;
    const int F = b.dim[k].length();
    d[k] = sp ? size[static_cast<std::size_t>(k)] : periodic ? 2 * o[k] : 2 * o[k] - F + 2;
    if (periodic && d[k] != 2 * o[k] && d[k] != 2 * o[k] - 1)
      a.refuse("in mode per, %lld coefficients along dimension %d give %lld or %lld values, not %lld.", o[k], k + 1,
               2 * o[k] - 1, 2 * o[k], d[k]);
    if (!periodic && (d[k] < 1 || d[k] > 2 * o[k] + F - 2))
      a.refuse("%lld coefficients along dimension %d with filters of length %d give 1 to %lld values, not %lld.",
               o[k], k + 1, F, 2 * o[k] + F - 2, d[k]);
  }
  std::vector<double> set(static_cast<std::size_t>(y.d[0]) * y.d[1] * y.d[2]);
  octants(y.data, set.data(), o, false);
  std::vector<double> x(static_cast<std::size_t>(volume_count(a, d)));
  const Bank &b1 = b.dim[0], &b2 = b.dim[1], &b3 = b.dim[2];
  (periodic ? idwt3_per : idwt3)(set.data(), static_cast<int>(o[0]), static_cast<int>(o[1]), static_cast<int>(o[2]),
                                 x.data(), static_cast<int>(d[0]), static_cast<int>(d[1]), static_cast<int>(d[2]),
                                 b3.low.data(), b3.high.data(), b1.low.data(), b1.high.data(), b2.low.data(),
                                 b2.high.data(), b3.length(), b1.length(), b2.length());
  a.check_status();
  output_volume(a, 1, d, x);
}

}  // namespace kelda::gateway
