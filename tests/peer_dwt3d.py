"""3-D transform against PyWavelets: dwt3 against pywt.dwtn, with a different
wavelet along each dimension.

Our volumes are column-major d1 x d2 x d3, a numpy array of that shape in
Fortran order. Subband m = 4*h2 + 2*h1 + h3 (hX = 1: high-pass along
dimension X) is PyWavelets' key whose letter for axis X - 1 is 'd' when hX is
1 and 'a' otherwise; m = 2 (high-pass along dimension 1 only) is 'daa'.

The modes agree as for the 2-D transform (asserted to 1e-12); ASYMW and
'antireflect' differ (x[-k] = -x[k] against 2*x[0] - x[k]) and are compared
on volumes whose six faces are zero, where they coincide.
"""
import os
import sys

import numpy as np
import pywt

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "peer"))
from kelda_ctypes import ASYMW, MODES, PER, PYWT_MODE, Failures, arr, load, ptr  # noqa: E402

lib = load()
rng = np.random.default_rng(20261217)
fails = Failures()


def out_size(n, F, mode):
    return (n + 1) // 2 if mode == PER else (n + F - 1) // 2


def dwt3(V, w1, w2, w3, mode):
    d1, d2, d3 = V.shape
    f = {k: (arr(w.dec_lo), arr(w.dec_hi)) for k, w in ((1, w1), (2, w2), (3, w3))}
    o1, o2, o3 = (out_size(d, len(f[k][0]), mode) for k, d in ((1, d1), (2, d2), (3, d3)))
    out = np.full(8 * o1 * o2 * o3, np.nan)
    src = np.ascontiguousarray(V.flatten(order="F"))
    lib.dwt3(ptr(src), d1, d2, d3, ptr(out), 0, 0, 0, o1, o2, o3, ptr(f[2][0]), ptr(f[2][1]), ptr(f[1][0]),
             ptr(f[1][1]), ptr(f[3][0]), ptr(f[3][1]), len(f[2][0]), len(f[1][0]), len(f[3][0]), mode)
    size = o1 * o2 * o3
    return {m: out[m * size:(m + 1) * size].reshape((o1, o2, o3), order="F") for m in range(8)}


def key(m):
    h2, h1, h3 = (m >> 2) & 1, (m >> 1) & 1, m & 1
    return "".join("d" if h else "a" for h in (h1, h2, h3))


def max_err(ours, theirs):
    errs = []
    for m in range(8):
        a, b = ours[m], theirs[key(m)]
        if a.shape != b.shape:
            return np.inf
        errs.append(np.max(np.abs(a - b)))
    return max(errs)


CASES = [(("haar", "db2", "sym3"), (8, 7, 9)),   # 2, 4 and 6 taps
         (("db3", "coif1", "bior2.2"), (11, 14, 10)),
         (("sym4", "haar", "db2"), (12, 9, 16))]
for names, shape in CASES:
    ws = [pywt.Wavelet(n) for n in names]
    for mode in range(9):
        V = rng.standard_normal(shape)
        ours = dwt3(V, *ws, mode)
        if mode == ASYMW:
            theirs = pywt.dwtn(V, ws, mode="antireflect")
            fails.check(max_err(ours, theirs) > 1e-9, f"ASYMW unexpectedly agrees with antireflect: {names}")
            Z = V.copy()
            Z[[0, -1], :, :] = 0.0
            Z[:, [0, -1], :] = 0.0
            Z[:, :, [0, -1]] = 0.0
            err = max_err(dwt3(Z, *ws, mode), pywt.dwtn(Z, ws, mode="antireflect"))
            fails.check(err <= 1e-12, f"dwt3 {names} {shape} asymw with zero faces err={err:.3g}")
            continue
        err = max_err(ours, pywt.dwtn(V, ws, mode=PYWT_MODE[mode]))
        fails.check(err <= 1e-12, f"dwt3 {names} {shape} mode={MODES[mode]} err={err:.3g}")

fails.finish("peer_dwt3d")
