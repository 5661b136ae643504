// The shared argument layer of the toolbox's Scilab commands.
//
// A command is a function `void cmd_NAME(Args &a)` listed in commands.def.
// It runs the form validator of its command, reads the arguments of the
// flow found, runs the content validator, checks with the size rules what
// the computation trusts, creates its outputs and computes. Anything wrong
// throws Refusal through a method of Args; the one entry wrapper (entry.cpp)
// turns it into a Scilab error, so `try`/`catch` works and nothing reaches
// Scilab as a C++ exception. Inputs are only read; the current extension
// mode is restored on the way out of every command but dwtmode.
#pragma once

#include <string>
#include <vector>

#include "kelda.h"

namespace kelda::gateway {

// Why a command stopped. An empty message: the host has already reported
// the error (a wrapper of the gateway-support library printed it).
struct Refusal {
  std::string message;
};

// A real vector, scalar or empty argument: n values, and whether it is a
// column (n x 1 with n > 1), so that outputs can take the same orientation.
struct Vector {
  const double *data = nullptr;
  int n = 0;
  bool column = false;
};

// A complex vector argument: real and imaginary parts of n values each.
struct ComplexVector {
  const double *re = nullptr, *im = nullptr;
  int n = 0;
  bool column = false;
};

// A real matrix, column-major.
struct Matrix {
  const double *data = nullptr;
  int rows = 0;
  int cols = 0;
};

class Args {
 public:
  Args(char *fname, void *ctx) noexcept : fname_(fname), ctx_(ctx) {}

  const char *name() const { return fname_; }
  void *ctx() const { return ctx_; }
  int in() const;   // number of input arguments
  int out() const;  // number of output arguments asked for (at least 1)

  // Argument kinds, as the validators see them.
  bool is_string(int pos) const;  // a single string
  bool is_scalar(int pos) const;  // a real 1 x 1

  // Readers. Each refuses (with the host's or our own message) an argument
  // that is not of its kind, including arrays of more than two dimensions.
  Vector vector(int pos) const;  // real vector, scalar or []
  Matrix matrix(int pos) const;  // any real 2-D matrix
  ComplexVector complex_vector(int pos) const;
  // A real 1 x 1 value; `what` names it in the message ("the bound").
  double number(int pos, const char *what) const;
  std::string text(int pos) const;
  // A real scalar holding an integer that fits an int; `what` names it in
  // the message ("the level").
  int integer(int pos, const char *what) const;
  // Every value of a real vector or scalar, each an integer in
  // least .. INT_MAX (least >= INT_MIN).
  std::vector<int> integers(int pos, const char *what, long long least = 0) const;
  // The single-string arguments of the call by position (index 0 unused),
  // "" where the argument is not a single string.
  std::vector<std::string> texts() const;

  // Refuses a call asking for more than `most` outputs (code 9).
  void outputs(int most) const;
  // Creators: output `slot` (1-based) as a rows x cols real matrix, whose
  // storage the command fills; 0 x 0 when either size is 0. A slot that the
  // call does not ask for gets scratch storage, discarded at the end.
  double *output(int slot, int rows, int cols) const;
  // n values as a row, or as a column when `column`.
  double *output_vector(int slot, int n, bool column) const;
  void output_vector(int slot, const std::vector<double> &v, bool column) const;
  void output_vector(int slot, const std::vector<int> &v, bool column) const;
  void output_text(int slot, const std::string &s) const;
  // Output `slot` as a complex rows x cols matrix; *re and *im receive the
  // storage of its parts, which the command fills.
  void complex_output(int slot, int rows, int cols, double **re, double **im) const;
  void complex_output_vector(int slot, int n, bool column, double **re, double **im) const {
    complex_output(slot, column ? n : 1, column ? 1 : n, re, im);
  }
  // A command that returns nothing.
  void no_output() const;

  // A validator's code: 0 passes; otherwise its message is printed
  // (validate_print) and the command ends with a Scilab error.
  void check(int code) const;
  // The same for a validator that does not look at the input count: a
  // call with other than `inputs` arguments is refused with code 20.
  void check(int code, int inputs) const { check(code == 0 && in() != inputs ? 20 : code); }
  // After a computation call: a refusal of the library (kelda_status) ends
  // the command with an error naming it and the library's reason.
  void check_status() const;
  // Ends the command: "<command>: <reason>".
  [[noreturn]] void refuse(const char *fmt, ...) const __attribute__((format(printf, 2, 3)));

 private:
  char *fname_;
  void *ctx_;
  mutable std::vector<std::vector<double>> unused_;
};

// The filters of a wavelet named in the wavelet table (the content
// validator has accepted the name): the decomposition pair as the analysis
// initializer gives it, or the reconstruction pair. Copied, so that later
// initializer calls cannot change them.
struct Bank {
  std::vector<double> low, high;
  int length() const { return static_cast<int>(low.size()); }
};
Bank analysis_bank(const Args &a, const std::string &wname);
Bank synthesis_bank(const Args &a, const std::string &wname);
// A filter pair given as two vectors at positions p and p + 1 (the
// validator has checked their lengths are equal).
Bank given_bank(const Args &a, int p);

// Sets the extension mode by name for the rest of the command (the entry
// wrapper puts the previous mode back when the command ends); a name not in
// the mode table is refused with code 5.
void use_mode(const Args &a, const std::string &name);

// Keeps the current extension mode of a command's start and restores it
// when the command ends, also when it is refused.
class ModeScope {
 public:
  ModeScope() noexcept;
  ~ModeScope();
  ModeScope(const ModeScope &) = delete;
  ModeScope &operator=(const ModeScope &) = delete;
  // Keeps the mode as it is now (dwtmode).
  void release() noexcept { saved_ = getdwtMode(); }

 private:
  int saved_;
};

// The name of an extension mode ("symh", "per", ...).
const char *mode_name(int mode);

}  // namespace kelda::gateway
