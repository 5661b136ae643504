"""2-D transform against PyWavelets: dwt2D_neo against pywt.dwt2 and wavedec2
against pywt.wavedec2.

Our matrices are column-major; a numpy matrix X is passed as the C-ordered
copy of X.T. dwt2D_neo is given PyWavelets' decomposition filters (dec_lo,
dec_hi), so only the definitions of the transforms are compared. Subbands
correspond one to one: our cA, cH (low-pass rows, high-pass columns), cV, cD
are PyWavelets' cA, cH, cV, cD (detail along axis 0 for cH). wavedec2 packs
A_N, then H, V, D from level N down to 1, each column by column: the order of
pywt.wavedec2's list, flattened in Fortran order.

Where the two definitions agree (asserted to 1e-12):
  ZPD ~ 'zero', SYMH ~ 'symmetric', SYMW ~ 'reflect', ASYMH ~ 'antisymmetric',
  SP0 ~ 'constant', SP1 ~ 'smooth', PPD ~ 'periodic', PER ~ 'periodization'
  (odd sizes too: both first repeat the last row or column).
Where they differ:
  ASYMW vs 'antireflect': our ASYMW negates the whole-point mirror image
  (x[-k] = -x[k]), PyWavelets' antireflect reflects through the edge sample
  (x[-k] = 2*x[0] - x[k]). They coincide when the edge rows and columns are
  zero (the row pass then also gives zero edge rows), so ASYMW is compared on
  such matrices and shown to differ on the others.
"""
import ctypes
import os
import sys

import numpy as np
import pywt

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "peer"))
from kelda_ctypes import ASYMW, MODES, PER, PYWT_MODE, Failures, arr, load, ptr  # noqa: E402

lib = load()
rng = np.random.default_rng(20261216)
fails = Failures()
WAVELETS = ["haar", "db2", "db5", "sym4", "coif2", "bior2.4", "rbio3.3"]


def col_major(X):
    return np.ascontiguousarray(np.asarray(X, dtype=np.float64).T)


def from_col_major(buf, r, c):
    return buf.reshape(c, r).T


def out_size(n, F, mode):
    return (n + 1) // 2 if mode == PER else (n + F - 1) // 2


def dwt2(X, w, mode):
    lo, hi = arr(w.dec_lo), arr(w.dec_hi)
    F = len(lo)
    m, n = X.shape
    r, c = out_size(m, F, mode), out_size(n, F, mode)
    bands = [np.full(r * c, np.nan) for _ in range(4)]
    lib.dwt2D_neo(ptr(col_major(X)), m, n, *(ptr(b) for b in bands), r, c, ptr(lo), ptr(hi), F, mode)
    return [from_col_major(b, r, c) for b in bands]


def set_mode(mode):
    status = ctypes.c_int(-1)
    lib.dwt_write(MODES[mode].encode(), ctypes.byref(status))
    assert status.value == 0


def wavedec2(X, w, level, mode):
    lo, hi = arr(w.dec_lo), arr(w.dec_hi)
    F = len(lo)
    m, n = X.shape
    set_mode(mode)
    S = (ctypes.c_int * (2 * (level + 2)))()
    lib.matrix_wavedec_len_cal(m, n, level, F, S)
    T = ctypes.c_int(0)
    lib.wave_mem_cal(S, level, ctypes.byref(T))
    C = np.full(T.value, np.nan)
    lib.wavedec2(ptr(col_major(X)), m, n, ptr(lo), ptr(hi), F, S, ptr(C), T.value, level, mode)
    return C, list(S)


def pywt_packed(coeffs):
    parts = [coeffs[0].flatten(order="F")]
    for h, v, d in coeffs[1:]:
        parts += [h.flatten(order="F"), v.flatten(order="F"), d.flatten(order="F")]
    return np.concatenate(parts)


def max_err(ours, theirs):
    if any(a.shape != b.shape for a, b in zip(ours, theirs)):
        return np.inf
    return max(np.max(np.abs(a - b)) for a, b in zip(ours, theirs))


SIZES = [(1, 0), (2, 3), (9, 9), (16, 11)]  # added to F: odd and even, square and not
for name in WAVELETS:
    w = pywt.Wavelet(name)
    F = len(w.dec_lo)
    for dm, dn in SIZES:
        X = rng.standard_normal((F + dm, F + 2 * dn + 1))
        for mode in range(9):
            ours = dwt2(X, w, mode)
            pA, (pH, pV, pD) = pywt.dwt2(X, w, mode=PYWT_MODE[mode])
            err = max_err(ours, [pA, pH, pV, pD])
            what = f"dwt2 {name} {X.shape} mode={MODES[mode]} err={err:.3g}"
            if mode == ASYMW:
                fails.check(err > 1e-9, "ASYMW unexpectedly agrees with antireflect: " + what)
                Z = X.copy()
                Z[0, :] = Z[-1, :] = Z[:, 0] = Z[:, -1] = 0.0
                pA, (pH, pV, pD) = pywt.dwt2(Z, w, mode="antireflect")
                err = max_err(dwt2(Z, w, mode), [pA, pH, pV, pD])
                fails.check(err <= 1e-12, f"dwt2 {name} {X.shape} asymw with zero edges err={err:.3g}")
                continue
            fails.check(err <= 1e-12, what)

# Multi-level, up to PyWavelets' maximum level. Our extension takes at most
# as many samples as a side has (one fewer in SYMW, ASYMW), so a level whose
# sides are shorter than that is refused and leaves C untouched, where
# PyWavelets mirrors repeatedly. SP1 extrapolates and the coefficients of deep
# levels grow, so the bound is relative to the largest coefficient.
def shortest(F, mode):
    return {2: F + 1, 4: F + 1, 1: F, 3: F, 7: F, 8: F, 6: 2}.get(mode, 1)


for name in ["haar", "db4", "sym8", "bior3.5"]:
    w = pywt.Wavelet(name)
    F = len(w.dec_lo)
    for shape in [(64, 64), (75, 50), (33, 97)]:
        X = rng.standard_normal(shape)
        top = pywt.dwtn_max_level(shape, w)
        for mode in range(9):
            if mode == ASYMW:
                continue
            for level in range(1, top + 1):
                C, S = wavedec2(X, w, level, mode)
                decomposed = S[4:]  # the sides entering each level
                if min(decomposed) < shortest(F, mode):
                    fails.check(bool(np.all(np.isnan(C))), f"wavedec2 {name} {shape} mode={MODES[mode]} level={level}"
                                " should refuse sides too short for the mode")
                    continue
                theirs = pywt_packed(pywt.wavedec2(X, w, mode=PYWT_MODE[mode], level=level))
                err = np.max(np.abs(C - theirs)) if C.shape == theirs.shape else np.inf
                tol = 1e-12 * max(1.0, np.max(np.abs(theirs)))
                fails.check(err <= tol, f"wavedec2 {name} {shape} mode={MODES[mode]} level={level} err={err:.3g}")
set_mode(1)

fails.finish("peer_dwt2d")
