"""Single-level transform against PyWavelets' pywt.dwt.

dwt_neo is given PyWavelets' own decomposition filters (dec_lo, dec_hi) as its
low- and high-pass pair, so only the definitions of the transform are compared.

Where the two definitions agree (asserted to 1e-12):
  ZPD ~ 'zero', SYMH ~ 'symmetric', SYMW ~ 'reflect', ASYMH ~ 'antisymmetric',
  SP0 ~ 'constant', SP1 ~ 'smooth', PPD ~ 'periodic', PER ~ 'periodization'.
Where they differ:
  ASYMW vs 'antireflect': our ASYMW negates the whole-point mirror image
  (x[-k] = -x[k]), PyWavelets' antireflect reflects through the edge point
  (x[-k] = 2*x[0] - x[k]). The two coincide when both edge samples are zero,
  so ASYMW is compared on such signals, and shown to differ on the others
  (where the extension is reached: Haar on even lengths never reads it).
"""
import sys
import os

import numpy as np
import pywt

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "peer"))
from kelda_ctypes import ASYMW, MODES, PER, PYWT_MODE, Failures, arr, load, ptr  # noqa: E402

lib = load()
WAVELETS = ["haar", "db2", "db8", "sym5", "coif3", "bior3.5", "dmey"]
rng = np.random.default_rng(20261215)
fails = Failures()


def ours(x, w, mode):
    lo, hi = arr(w.dec_lo), arr(w.dec_hi)
    F, L = len(lo), len(x)
    n = (L + 1) // 2 if mode == PER else (L + F - 1) // 2
    cA, cD = np.full(n, np.nan), np.full(n, np.nan)
    lib.dwt_neo(ptr(x), L, ptr(lo), ptr(hi), F, ptr(cA), ptr(cD), n, mode)
    return cA, cD


for name in WAVELETS:
    w = pywt.Wavelet(name)
    F = len(w.dec_lo)
    for L in (F + 1, F + 2, 2 * F + 7, 2 * F + 8, 301, 512):
        x = arr(rng.standard_normal(L))
        for mode in range(9):
            cA, cD = ours(x, w, mode)
            pA, pD = pywt.dwt(x, w, mode=PYWT_MODE[mode])
            same_shape = cA.shape == pA.shape
            err = max(np.max(np.abs(cA - pA)), np.max(np.abs(cD - pD))) if same_shape else np.inf
            what = f"{name} L={L} mode={MODES[mode]} err={err:.3g}"
            if mode == ASYMW:
                if F > 2 or L % 2:
                    fails.check(same_shape and err > 1e-9, "ASYMW unexpectedly agrees with antireflect: " + what)
                z = x.copy()
                z[0] = z[-1] = 0.0
                cA, cD = ours(z, w, mode)
                pA, pD = pywt.dwt(z, w, mode="antireflect")
                err = max(np.max(np.abs(cA - pA)), np.max(np.abs(cD - pD)))
                fails.check(err <= 1e-12, f"{name} L={L} asymw with zero edges err={err:.3g}")
                continue
            fails.check(same_shape and err <= 1e-12, what)

fails.finish("peer_dwt")
