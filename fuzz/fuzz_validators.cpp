// Every form and content validator on the stand-in host, with random
// argument lists: any kind at any position (real, complex, empty, N-D,
// strings, string matrices, lists, mlists), missing positions, an input
// count that may disagree with the list, injected host failures, and any
// flow, names (of both wavelet tables), integers and bounds (NaN and
// infinities among them) for the content validators.
//
// Besides the sanitisers, the target traps when a validator leaves a code
// outside {0, 1, ..., 6, 20}, when a form validator that refuses writes a
// flow, or when anything other than the host's own error report is printed.
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.hpp"
#include "standin.hpp"

namespace {

using kelda::standin::Var;

// The kind is chosen first and its shape afterwards, so the meaning of later bytes depends on the
// case taken. Once the input is used up, range returns 0 and the result is the first kind.
Var random_var(fuzz::Input &in) {
  // The value 1 is listed twice to make scalars and vectors more frequent, and 0 yields empty
  // shapes. The maximum of 8 limits a string matrix to 64 names.
  auto dim = [&] { return static_cast<int>(in.pick<int>({0, 1, 1, 2, 3, 4, 5, 8})); };
  switch (in.range(0, 9)) {
    case 0: return kelda::standin::real(dim(), dim(), static_cast<double>(in.range(-3, 9)));
    // A 1 x 1 value taken from size(600): 0 to 600 seven times in eight, otherwise a hostile
    // integer such as INT_MIN or INT_MAX.
    case 1: return kelda::standin::real(1, 1, static_cast<double>(in.size(600)));
    case 2: return kelda::standin::real(1, dim());
    case 3: return kelda::standin::complex(dim(), dim());
    case 4: return kelda::standin::empty();
    case 5: {
      std::vector<int> dims(static_cast<std::size_t>(in.range(3, 4)));
      // A zero extent is allowed, so an N-D array can be empty. The largest has 3 x 3 x 3 x 3 = 81
      // elements.
      for (int &d : dims) d = static_cast<int>(in.range(0, 3));
      return kelda::standin::array(dims, in.flag());
    }
    case 6: return kelda::standin::str(in.name());
    case 7: {
      const int r = dim(), c = dim();
      std::vector<std::string> texts;
      // Exactly r x c names are drawn, so the list matches the shape; when either dimension is 0
      // it stays empty.
      for (long long i = 0; i < static_cast<long long>(r) * c; ++i) texts.push_back(in.name());
      return kelda::standin::strings(r, c, texts);
    }
    case 8: return kelda::standin::mlist();
    default: return kelda::standin::list();
  }
}

// The values a gateway would hand to a content validator.
struct Content {
  // This is the flow handed to content validators as input, separate from Call::flow, which form
  // validators write.
  int flow = 0;
  std::string text[10];
  // An entry points into text at the same index or is null. Copying a filled record would leave
  // the copy's pointers aimed at the original's strings, so the record is filled where it will be
  // used.
  const char *s[10] = {};
  // Ten slots of three ints. Entries that pass z[i] directly always give a valid pointer; those
  // that go through zp(i) may give null.
  int z[10][3] = {};
  const char *locs[2] = {};
  bool null_z[10] = {};
  double x[2] = {};
  const double *d[2] = {};  // bounds of a sampled wavelet, or null

  // z[i], or null now and then.
  int *zp(int i) { return null_z[i] ? nullptr : z[i]; }
};

// A name as fuzz::Input gives it, or now and then a row of the continuous
// wavelet table.
std::string any_name(fuzz::Input &in) {
  // A used-up input yields byte 0, which selects this branch and then row 0 of the table.
  if (in.byte() % 4 == 0) return ci[in.range(0, cwtIdentityNum - 1)].wname;
  return in.name();
}

// A bound: an array value, or a NaN, an infinity or the largest double.
double any_bound(fuzz::Input &in) {
  // Three of the eight outcomes are special values. A used-up input gives NaN, the first of them.
  switch (in.byte() % 8) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return in.flag() ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    // lowest() is the most negative double; min() would be the smallest positive normal one.
    case 2: return in.flag() ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
    default: return in.value();
  }
}

// Filled in place: the string and bound pointers point into the same record.
void random_content(fuzz::Input &in, Content &c) {
  // The range extends below zero and up to 12, so validators also meet flow numbers that no form
  // validator need have produced.
  c.flow = static_cast<int>(in.range(-2, 12));
  for (int i = 0; i < 10; ++i) {
    c.text[i] = any_name(in);
    // The pointer is taken after the string has its final value, because assigning to text[i]
    // again could invalidate it.
    c.s[i] = in.byte() % 8 == 0 ? nullptr : c.text[i].c_str();
    // Half of the integers come from size(20), hostile values included, and half lie in -2 to 2,
    // close to the usual limits of small arguments.
    for (int &v : c.z[i]) v = in.flag() ? in.size(20) : static_cast<int>(in.range(-2, 2));
    c.null_z[i] = in.byte() % 16 == 0;
  }
  // This has to follow the loop, which sets s[8] and s[9]. Either entry may be null, although locs
  // itself never is.
  c.locs[0] = c.s[8];
  c.locs[1] = c.s[9];
  for (int i = 0; i < 2; ++i) {
    c.x[i] = any_bound(in);
    // The bound is drawn even when the pointer is null, so x[i] always holds a value but the
    // validator sees it only through d[i].
    c.d[i] = in.byte() % 8 == 0 ? nullptr : &c.x[i];
  }
}

// Everything a table entry may need, so that validators with different signatures can all be
// called through one function type. Both results start at -1, which is not an accepted code, so a
// validator that never sets its code is caught by check.
struct Call {
  void *ctx;
  int nin, nout;
  Content c;
  int code = -1, flow = -1;
};

using Validator = void (*)(Call &);

// The flow stays -1 when a form is refused; the code is one of the table's.
void check(const Call &k, bool form) {
  // Code 20 is the refusal. For a form it requires flow to be still -1; for content validators,
  // and for form entries that are not given the flow pointer, only the code is tested.
  const int code = k.code;
  if (!((code >= 0 && code <= 6) || code == 20)) __builtin_trap();
  if (form && code == 20 && k.flow != -1) __builtin_trap();
}

// A lambda without captures converts to the plain function pointer that the tables hold, so
// whatever it needs has to come through k.
#define FORM(name) [](Call &k) { name(k.ctx, &k.code, &k.flow, k.nin); }
// The same arguments with flow ahead of code. Both are int pointers, so the compiler accepts the
// wrong macro, and check would then judge the flow as though it were the code.
#define FORM_FLOW_FIRST(name) [](Call &k) { name(k.ctx, &k.flow, &k.code, k.nin); }
#define FORM_CODE(name) [](Call &k) { name(k.ctx, &k.code); }
// Uses name slot 0, which is null one time in eight.
#define NAME_CONTENT(name) [](Call &k) { name(k.ctx, &k.code, k.c.s[0]); }
#define FLOW_NAME_CONTENT(name) [](Call &k) { name(k.ctx, &k.code, k.c.flow, k.c.s[0]); }
// A sampled mother wavelet's bounds, point count and (ORDER_CONTENT) order,
// each of them null now and then.
#define SAMPLING_CONTENT(name) [](Call &k) { name(k.ctx, &k.code, k.c.d[0], k.c.d[1], k.c.zp(1)); }
// The order comes from slot 2 and the point count from slot 1, so each can be null independently
// of the other.
#define ORDER_CONTENT(name) [](Call &k) { name(k.ctx, &k.code, k.c.d[0], k.c.d[1], k.c.zp(1), k.c.zp(2)); }
#define ITERATIONS_CONTENT(name) [](Call &k) { name(k.ctx, &k.code, k.c.s[0], k.c.zp(1)); }

// The fuzzer picks a row by a number modulo the table's length. Adding, removing or moving a row
// therefore makes a saved input reach a different validator. Entries written as lambdas are those
// whose argument lists fit none of the macros, for example because they also take nout or a name.
const Validator kForms[] = {
    FORM_CODE(orthfilt_form_validate),
    FORM_CODE(biorfilt_form_validate),
    FORM_CODE(dbwavf_form_validate),
    FORM_CODE(coifwavf_form_validate),
    FORM_CODE(symwavf_form_validate),
    FORM_CODE(legdwavf_form_validate),
    FORM_CODE(biorwavf_form_validate),
    FORM_CODE(rbiorwavf_form_validate),
    [](Call &k) { wfilters_form_validate(k.ctx, &k.code, &k.flow, k.c.s[0], k.nin, k.nout); },
    FORM_CODE(wmaxlev_form_validate),
    FORM(dwt_form_validate),
    FORM(idwt_form_validate),
    FORM(wavedec_form_validate),
    FORM(waverec_form_validate),
    FORM(upwlev_form_validate),
    FORM(appcoef_form_validate),
    FORM(detcoef_form_validate),
    [](Call &k) { wenergy_form_validate(k.ctx, &k.code, k.nin); },
    FORM(wrcoef_form_validate),
    FORM(upcoef_form_validate),
    FORM(dwt2_form_validate),
    FORM(idwt2_form_validate),
    FORM(wavedec2_form_validate),
    FORM(waverec2_form_validate),
    FORM(upwlev2_form_validate),
    [](Call &k) { wenergy2_form_validate(k.ctx, &k.code, &k.flow, k.nin, k.nout); },
    FORM(detcoef2_form_validate),
    FORM(appcoef2_form_validate),
    FORM(wrcoef2_form_validate),
    FORM(upcoef2_form_validate),
    FORM(dwt3_form_validate),
    FORM(idwt3_form_validate),
    FORM_CODE(conv_validate),
    FORM_CODE(wrev_validate),
    [](Call &k) { wrev2_form_validate(k.ctx, &k.code, k.nin); },
    FORM_FLOW_FIRST(qmf_validate),
    FORM_FLOW_FIRST(wnorm_form_validate),
    FORM_FLOW_FIRST(dyaddown_form_validate),
    FORM_FLOW_FIRST(dyadup_form_validate),
    FORM_FLOW_FIRST(wkeep_form_validate),
    [](Call &k) { wextend_form_validate(k.ctx, &k.flow, &k.code, k.c.s[0], k.c.z[0], k.nin); },
    FORM_FLOW_FIRST(wcodemat_form_validate),
    [](Call &k) { swt_form_validate(k.ctx, &k.code, &k.flow, k.nin, k.nout); },
    [](Call &k) { swt2_form_validate(k.ctx, &k.code, &k.flow, k.nin, k.nout); },
    FORM(iswt_form_validate),
    FORM(iswt2_form_validate),
    FORM(dualtree_form_validate),
    FORM(idualtree_form_validate),
    FORM(dualtree2D_form_validate),
    FORM(idualtree2D_form_validate),
    FORM(icplxdual2D_form_validate),
    FORM_CODE(sinus_form_validate),
    FORM_CODE(poisson_form_validate),
    FORM_CODE(mexihat_form_validate),
    FORM_CODE(morlet_form_validate),
    FORM_CODE(DOGauss_form_validate),
    FORM_CODE(cauchy_form_validate),
    FORM_CODE(Gauss_form_validate),
    FORM_CODE(cmorlet_form_validate),
    FORM_CODE(shanwavf_form_validate),
    FORM_CODE(fbspwavf_form_validate),
    FORM_CODE(wavefun_form_validate),
    FORM_CODE(wavefun2_form_validate),
    [](Call &k) { cwt_form_validate(k.ctx, &k.code, &k.flow); },
};

// Slot numbers differ between arguments of one call, so its names and integers vary independently.
// Any new entry must stay within the ten slots of s and z.
const Validator kContents[] = {
    NAME_CONTENT(wfilters_content_validate),
    NAME_CONTENT(dbwavf_content_validate),
    NAME_CONTENT(coifwavf_content_validate),
    NAME_CONTENT(symwavf_content_validate),
    NAME_CONTENT(legdwavf_content_validate),
    NAME_CONTENT(biorwavf_content_validate),
    NAME_CONTENT(rbiorwavf_content_validate),
    [](Call &k) { dwt_content_validate(k.ctx, &k.code, k.c.flow, k.c.s[1], k.c.s[2], k.c.s[3]); },
    [](Call &k) {
      auto &c = k.c;
      idwt_content_validate(k.ctx, &k.code, c.flow, c.s[3], c.z[4], c.z[5], c.s[4], c.s[5], c.s[6], c.s[7]);
    },
    [](Call &k) { wavedec_content_validate(k.ctx, &k.code, k.c.flow, k.c.z[2], k.c.s[3]); },
    FLOW_NAME_CONTENT(waverec_content_validate),
    FLOW_NAME_CONTENT(upwlev_content_validate),
    FLOW_NAME_CONTENT(appcoef_content_validate),
    [](Call &k) { wrcoef_content_validate(k.ctx, &k.code, k.c.flow, k.c.s[1], k.c.s[4], k.c.z[5], k.c.z[6]); },
    [](Call &k) {
      auto &c = k.c;
      upcoef_content_validate(k.ctx, &k.code, c.flow, c.s[1], c.s[3], c.z[4], c.z[5], c.z[6]);
    },
    [](Call &k) { dwt2_content_validate(k.ctx, &k.code, k.c.flow, k.c.s[2], k.c.s[3], k.c.s[4], k.c.s[5]); },
    [](Call &k) {
      auto &c = k.c;
      idwt2_content_validate(k.ctx, &k.code, c.flow, c.s[5], c.z[6], c.s[6], c.z[7], c.s[7], c.s[8], c.s[9]);
    },
    [](Call &k) { wavedec2_content_validate(k.ctx, &k.code, k.c.flow, k.c.z[2], k.c.s[3]); },
    FLOW_NAME_CONTENT(waverec2_content_validate),
    FLOW_NAME_CONTENT(upwlev2_content_validate),
    FLOW_NAME_CONTENT(detcoef2_content_validate),
    [](Call &k) { appcoef2_content_validate(k.ctx, &k.code, k.c.flow, k.c.s[3], k.c.z[4], k.c.z[5]); },
    [](Call &k) { wrcoef2_content_validate(k.ctx, &k.code, k.c.flow, k.c.s[1], k.c.s[4], k.c.z[5], k.c.z[6]); },
    [](Call &k) {
      auto &c = k.c;
      upcoef2_content_validate(k.ctx, &k.code, c.flow, c.s[1], c.s[3], c.z[4], c.z[5], c.z[6]);
    },
    [](Call &k) {
      auto &c = k.c;
      dwt3_content_validate(k.ctx, &k.code, c.flow, c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[8], c.s[9]);
    },
    [](Call &k) {
      auto &c = k.c;
      idwt3_content_validate(k.ctx, &k.code, c.flow, c.s[2], c.s[3], c.z[3], c.s[4], c.z[4], c.z[5], c.z[8]);
    },
    [](Call &k) { dyaddown_content_validate(k.ctx, k.c.s[1], &k.code); },
    [](Call &k) { dyadup_content_validate(k.ctx, k.c.s[1], &k.code); },
    [](Call &k) { wkeep_content_validate(k.ctx, k.c.flow, &k.code, nullptr, k.c.z[2], k.c.z[3]); },
    [](Call &k) { wkeep_content_validate_string(k.ctx, k.c.flow, &k.code, nullptr, k.c.z[2], k.c.s[3]); },
    [](Call &k) {
      // c.locs is an array of two names taken from slots 8 and 9, so this call can see a null
      // inside a valid array.
      auto &c = k.c;
      wextend_content_validate(k.ctx, c.flow, &k.code, c.s[2], nullptr, c.z[4], c.s[5], c.locs);
    },
    [](Call &k) { wcodemat_content_validate(k.ctx, &k.code, k.c.flow, k.c.z[2]); },
    [](Call &k) { swt_content_validate(k.ctx, &k.code, k.c.flow, k.c.z[2], k.c.s[3]); },
    [](Call &k) { swt2_content_validate(k.ctx, &k.code, k.c.flow, k.c.z[2], k.c.s[3]); },
    [](Call &k) { iswt_content_validate(k.ctx, &k.code, k.c.flow, k.c.s[2], k.c.s[3]); },
    [](Call &k) { iswt2_content_validate(k.ctx, &k.code, k.c.flow, k.c.s[2], k.c.s[5]); },
    SAMPLING_CONTENT(sinus_content_validate),
    SAMPLING_CONTENT(poisson_content_validate),
    SAMPLING_CONTENT(mexihat_content_validate),
    SAMPLING_CONTENT(morlet_content_validate),
    SAMPLING_CONTENT(DOGauss_content_validate),
    SAMPLING_CONTENT(cauchy_content_validate),
    SAMPLING_CONTENT(cmorlet_content_validate),
    SAMPLING_CONTENT(shanwavf_content_validate),
    ORDER_CONTENT(Gauss_content_validate),
    ORDER_CONTENT(fbspwavf_content_validate),
    ITERATIONS_CONTENT(wavefun_content_validate),
    ITERATIONS_CONTENT(wavefun2_content_validate),
    [](Call &k) { cwt_content_validate(k.ctx, &k.code, k.c.s[0]); },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  // Zero to nine positions. An optional left without a value stands for a missing argument, which
  // happens one time in eight for each position.
  std::vector<std::optional<Var>> args(static_cast<std::size_t>(in.range(0, 9)));
  for (auto &a : args)
    if (in.byte() % 8 != 0) a = random_var(in);
  // args is moved from here and must not be used afterwards. The host has to exist before its
  // ctx() and nin() are read for the call.
  kelda::standin::Host host(std::move(args));
  // One run in eight arms a failure, numbered 1 to 40, before the validator runs.
  if (in.byte() % 8 == 0) host.fail_call(static_cast<int>(in.range(1, 40)));
  // The console outlives a single input, and the last loop judges everything in it, so messages
  // from an earlier run have to be removed first.
  kelda::standin::clear_console();

  const bool form = in.flag();
  const std::size_t count = form ? std::size(kForms) : std::size(kContents);
  // The table and its count must follow the same flag, since the tables differ in length. The
  // index runs from 0 to count - 1.
  const Validator validate = (form ? kForms : kContents)[in.range(0, static_cast<long long>(count) - 1)];
  // nout is drawn from -1 to 5, so impossible output counts occur too. code and flow are omitted
  // and keep their initial -1.
  Call call{host.ctx(), host.nin(), static_cast<int>(in.range(-1, 5)), {}};
  // Replaces the true count one time in eight, so nin may be negative, or larger or smaller than
  // the number of positions the host holds.
  if (in.byte() % 8 == 0) call.nin = in.size(12);
  // Fills the record already inside call, because its pointers refer to that record's own strings
  // and bounds. It must run before validate, as some form validators also read names from it.
  random_content(in, call.c);
  validate(call);
  check(call, form);
  // Output on a channel other than PrintError traps, whatever code the validator left.
  for (const auto &p : kelda::standin::console())
    if (p.channel != kelda::standin::Channel::PrintError) __builtin_trap();
  return 0;
}
