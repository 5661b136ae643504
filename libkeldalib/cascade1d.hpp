// The multi-level 1-D decomposition in one pass over the signal.
//
// Level by level, every approximation would go to memory and come back for
// the next level. Here the levels run as a cascade instead: level 1 reads the
// signal a block at a time, and each block of its approximation lands in a
// small window of level 2's input, which computes its own block as soon as it
// has the samples, and so on down; details go straight to their place in the
// caller's coefficient vector, the deepest approximation to its start. The
// windows stay in the cache, so a decomposition moves about the data of one
// pass over the signal. With two-tap filters three levels at a time are
// computed in one pass of the kernel, each level's approximation feeding the
// next in registers, so that the levels below the first cost little more
// than their stores.
//
// Each coefficient is computed by the forward kernel from the same samples
// with the same terms in the same order as dwt_neo gives it on the whole
// level: the results are bit-identical to the level-by-level decomposition.
// The ends of each level are where the cascade differs: the left extension
// of a level needs only its first samples, the right one its last (known
// when the level above has finished). In PPD and PER the left extension is
// made of the level's LAST samples, so below the first level the
// coefficients that read it (and those of the next level that read such
// coefficients) wait and are computed at the end from the kept first
// samples and the just-built extension.
#pragma once

namespace kelda::cascade1d {

// Coefficients per kernel call, and per hand-over from a level to the next.
// Measured on a 2^20-sample haar decomposition: 1024 took 1.3 times as long
// as level by level, 16384 and more the same; a window of a level is then
// 512 KiB at most.
constexpr long kBlock = 16384;

// Scratch doubles that decompose() needs for these N levels: per level a
// window of a few blocks (or the whole level, if shorter), its first samples
// and its extensions, however long the signal.
long scratch_length(const int *lengths, int N, int F, int mode, long block) noexcept;

// wavedec's result: x (lengths[N + 1] samples) decomposed over N levels with
// the F-tap filters lowD, highD in `mode`, into coefs, packed as the length
// vector says. The caller has checked the length vector against F and the
// mode (every level serves its input) and passes scratch_length() doubles
// of scratch and the block size it was sized for (at least 1).
void decompose(const double *x, const double *lowD, const double *highD, int F, const int *lengths, int N, int mode,
               double *coefs, long block, double *scratch) noexcept;

}  // namespace kelda::cascade1d
