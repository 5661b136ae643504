// The registry's lookups and every filter initializer: names (null, rows of
// the tables, near misses, raw bytes), member numbers in and out of the
// families, and banks that already hold another family's filters.
#include "fuzz_input.hpp"

namespace {

using Init = void (*)(int, filter_bank *);

// A bank is valid when its filters are readable for its length: touching
// every coefficient lets AddressSanitizer see a stale one.
double touch(const filter_bank &b) {
  double s = 0;
  for (int i = 0; i < b.length; ++i) s += b.low[i] + b.high[i];
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::string name = in.name();
  const char *p = in.byte() % 16 == 0 ? nullptr : name.c_str();
  switch (in.range(0, 4)) {
    case 0: {
      int status = -7;
      const int before = getdwtMode();
      dwt_write(p, &status);
      if (status == 0 ? kelda_status() != KELDA_STATUS_OK : status != 20 || getdwtMode() != before) __builtin_trap();
      char buf[8] = "";
      char *out = buf;
      dwt_parse(&out);
      break;
    }
    case 1: {
      int family = -7, member = -7;
      wavelet_parser(p, &family, &member);
      if ((family == 99) != (kelda_status() != KELDA_STATUS_OK)) __builtin_trap();
      break;
    }
    case 2: {
      int index = -7;
      wavelet_fun_parser(p, &index);
      if (index < -1 || index >= waveletIdentityNum) __builtin_trap();
      break;
    }
    default: {
      // A bank filled by one row, then an initializer (any) with any member.
      filter_bank bank{0, nullptr, nullptr};
      const wavelet_identity &w = wi[in.range(0, waveletIdentityNum - 1)];
      (in.flag() ? w.analysis : w.synthesis)(w.member, &bank);
      const filter_bank before = bank;
      const wavelet_identity &v = wi[in.range(0, waveletIdentityNum - 1)];
      const Init init = in.flag() ? v.analysis : v.synthesis;
      const int member = in.flag() ? v.member : in.size(700);
      init(member, &bank);
      if (kelda_status() != KELDA_STATUS_OK &&
          (bank.length != before.length || bank.low != before.low || bank.high != before.high))
        __builtin_trap();
      volatile double sink = touch(bank);
      (void)sink;
      break;
    }
  }
  return 0;
}
