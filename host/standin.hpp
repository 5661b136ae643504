// The stand-in host's control side: an in-memory argument list that a test
// or the fuzzer builds, the host variables the wrappers create, failure
// injection for every host call and for the string reader's allocations,
// and a record of everything printed through printError, Scierror and
// sciprint. A Host object is the API context the wrappers receive.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "standin_host.h"

namespace kelda::standin {

enum Type { Doubles = 1, Int = 8, Strings = 10, List = 15, Mlist = 17 };

struct Var {
  int type = Doubles;
  std::vector<int> dims{0, 0};  // two or more dimensions
  bool complex = false;
  std::vector<double> re, im;
  std::vector<int> as_int;  // getMatrixOfDoubleAsInteger's conversion
  std::vector<int> int32;
  std::vector<unsigned short> uint16;
  std::vector<std::string> strings;

  long long count() const;
};

// Builders of arguments.
Var real(int rows, int cols, double fill = 1.0);
Var real(int rows, int cols, std::initializer_list<double> values);
Var complex(int rows, int cols);
Var empty();
Var array(std::vector<int> dims, bool is_complex = false);  // N-D doubles
Var str(const std::string &text);
Var strings(int rows, int cols, std::vector<std::string> texts = {});
Var mlist();
Var list();

enum class Channel { PrintError, Scierror, Sciprint };
struct Printed {
  Channel channel;
  int code;  // Scierror's code; 0 otherwise
  std::string text;
};

// Everything printed since the last clear (sciprint has no context).
std::vector<Printed> &console();
std::string console_text();
void clear_console();

// Allocation faults of kelda_standin_malloc: the n-th allocation from now
// fails (0: none), and how many were made.
void fail_allocation(int nth);
int allocations();

class Host {
 public:
  Host() = default;
  // Missing positions are std::nullopt.
  Host(std::initializer_list<std::optional<Var>> inputs);
  explicit Host(std::vector<std::optional<Var>> inputs);

  void *ctx() { return this; }
  int nin() const { return nin_; }

  // The n-th host call from now fails (its error record, or a nonzero int
  // result); 0: none.
  void fail_call(int nth) { fail_at_ = nth; }
  int calls() const { return calls_; }
  const std::vector<std::string> &log() const { return log_; }

  // What the wrappers created: the variable at host position p, and the
  // position assigned to output slot k (0 when none).
  const Var *created(int position) const;
  int assigned(int slot) const;

  // Implementation side of the host functions.
  bool fails(const char *name);
  Var *resolve(int *handle);
  int *handle_of(int position);
  SciErr create(int position, Var v, Var **out);
  int *nin_ptr() { return &nin_; }
  int *assign_ptr(int slot) { return &assigned_[slot]; }

 private:
  std::vector<std::optional<Var>> inputs_;
  std::map<int, Var> created_;
  std::map<int, int> assigned_;
  int nin_ = 0;
  int calls_ = 0;
  int fail_at_ = 0;
  std::vector<std::string> log_;
};

}  // namespace kelda::standin
