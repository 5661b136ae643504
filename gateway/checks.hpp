// Checks that the discrete commands share, with their messages: each ends
// the command (Args::refuse) when the computation could not serve the call.
#pragma once

#include <vector>

#include "args.hpp"
#include "rules.hpp"

namespace kelda::gateway {

// A forward level of `samples` values (`what`: "the signal", "the rows")
// with filters of length F in `mode`.
inline void require_forward(const Args &a, long long samples, int F, int mode, const char *what) {
  const int least = rules::forward_min_length(F, mode);
  if (samples < least)
    a.refuse("%s has %lld samples; mode %s with filters of length %d needs at least %d.", what, samples,
             mode_name(mode), F, least);
}

// A level count for a decomposition of `samples` values with filters of
// length F: at least 1 and at most what wave_len_validate admits (code 7).
inline void require_level(const Args &a, int level, int samples, int F) {
  int most = 0, ok = 0;
  wave_len_validate(samples, F, &most, &ok);
  if (level < 1 || !ok || level > most) {
    validate_print(7);
    if (ok)
      a.refuse("level %d is out of range: %d samples with filters of length %d allow levels 1 to %d.", level,
               samples, F, most);
    a.refuse("%d samples are too few for filters of length %d: at least %d are needed for one level.", samples,
             F, 2 * F);
  }
}

// A length vector (the bookkeeping of a decomposition, argument `pos`) that
// describes `count` coefficients with filters of length F in `mode`.
inline void require_length_vector(const Args &a, const std::vector<int> &lv, int pos, long long count, int F,
                                  int mode) {
  if (lv.size() < 3)
    a.refuse("the length vector (argument #%d) needs at least 3 entries, it has %zu.", pos, lv.size());
  long long total = 0;
  const int k = rules::length_vector_break(lv, F, mode, total);
  if (k >= 0)
    a.refuse("the length vector (argument #%d) is not that of a decomposition with filters of length %d in mode "
             "%s: entry %d does not follow.", pos, F, mode_name(mode), k + 1);
  if (total != count)
    a.refuse("the length vector (argument #%d) describes %lld coefficients, the coefficient vector has %lld.", pos,
             total, count);
}

}  // namespace kelda::gateway
