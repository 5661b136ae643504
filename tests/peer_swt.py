"""Stationary transform against PyWavelets: swt_out2 against pywt.swt and
swt2_output4_step against pywt.swt2, and our inverses on PyWavelets'
coefficients.

Both sides are given PyWavelets' decomposition filters (dec_lo, dec_hi), so
only the definitions are compared. Our level j is the circular convolution
with the filter dilated by 2^(j-1), read Lj = L*2^(j-1) samples ahead;
PyWavelets' reads Lj/2 samples ahead. So each level of PyWavelets lags ours
by L*2^(j-2) more, and level j of PyWavelets is ours circularly shifted by

    m_j = L/2 * (2^j - 1)        (1, 3, 7 for haar; 4, 12, 28 for db4)

towards higher indices: pywt A_j = np.roll(A_j, m_j), the same for D_j, and
in 2-D for every subband along both axes (np.roll(., (m_j, m_j), (0, 1))).
Subbands correspond one to one: our H (low-pass along rows, high-pass along
columns) is PyWavelets' cH, and so on. Asserted to 1e-12 for signal lengths
that PyWavelets accepts (multiples of 2^N) and every wavelet below; every
PyWavelets wavelet has an even length, so m_j is whole. The inverses agree the
same way: iswt_input2 (iswt2_input4_step) of PyWavelets' coefficients shifted
back by m_j is pywt.iswt (pywt.iswt2), even for dmey, whose truncated filters
reconstruct only to about 1e-2.
"""
import os
import sys

import numpy as np
import pywt

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "peer"))
from kelda_ctypes import Failures, arr, load, ptr  # noqa: E402

lib = load()
rng = np.random.default_rng(20261215)
fails = Failures()
WAVELETS = ["haar", "db2", "db4", "sym5", "coif2", "bior2.4", "rbio3.3", "dmey"]
TOL = 1e-12


def shift(j, L):
    return L // 2 * (2 ** j - 1)


def fits(n, L, N):
    reach = (L + 1) * 2 ** (N - 1)
    return n % 2 == 0 and n >= reach + reach % 2


def close(a, b):
    return np.max(np.abs(a - b)) <= TOL * max(1.0, np.max(np.abs(b)))


def check_1d(name, n, N):
    w = pywt.Wavelet(name)
    lo, hi = arr(w.dec_lo), arr(w.dec_hi)
    L = len(lo)
    x = rng.standard_normal(n)
    swa, swd = np.full(N * n, np.nan), np.full(N * n, np.nan)
    lib.swt_out2(ptr(x), n, ptr(swa), ptr(swd), N, n, ptr(lo), ptr(hi), L, N)
    A, D = swa.reshape(n, N).T, swd.reshape(n, N).T  # row j - 1: level j
    theirs = pywt.swt(x, w, level=N)  # coarsest level first
    where = f"{name} n={n} N={N}"
    for j in range(1, N + 1):
        pa, pd = theirs[N - j]
        m = shift(j, L)
        fails.check(close(np.roll(A[j - 1], m), pa), f"{where}: A_{j} shifted by {m} is not pywt's")
        fails.check(close(np.roll(D[j - 1], m), pd), f"{where}: D_{j} shifted by {m} is not pywt's")
    # Our inverse of PyWavelets' coefficients, shifted back.
    back = [(np.roll(pa, -shift(N - k, L)), np.roll(pd, -shift(N - k, L))) for k, (pa, pd) in enumerate(theirs)]
    ua = np.ascontiguousarray(np.array([a for a, _ in back[::-1]]).T)  # N x n column-major
    ud = np.ascontiguousarray(np.array([d for _, d in back[::-1]]).T)
    y = np.full(n, np.nan)
    lib.iswt_input2(ptr(ua), ptr(ud), N, n, ptr(y), n, ptr(arr(w.rec_lo)), ptr(arr(w.rec_hi)), L)
    fails.check(close(y, pywt.iswt(theirs, w)), f"{where}: our inverse of pywt's coefficients is not pywt.iswt")


def check_2d(name, R, C, N):
    w = pywt.Wavelet(name)
    lo, hi = arr(w.dec_lo), arr(w.dec_hi)
    L = len(lo)
    X = rng.standard_normal((R, C))
    stacks = [np.full(N * R * C, np.nan) for _ in range(4)]
    lib.swt2_output4_step(ptr(np.ascontiguousarray(X.T)), R, C, *(ptr(s) for s in stacks), 0, C, ptr(lo), ptr(hi),
                          L, N)
    theirs = pywt.swt2(X, w, level=N)
    where = f"{name} {R}x{C} N={N}"
    for j in range(1, N + 1):
        pa, (ph, pv, pd) = theirs[N - j]
        m = shift(j, L)
        for band, s, p in zip("AHVD", stacks, (pa, ph, pv, pd)):
            ours = s[(j - 1) * R * C:j * R * C].reshape(C, R).T
            fails.check(close(np.roll(ours, (m, m), axis=(0, 1)), p), f"{where}: {band}_{j} shifted by {m}")
    # Our inverse of PyWavelets' subbands, shifted back.
    back = [np.empty(N * R * C) for _ in range(4)]
    for j in range(1, N + 1):
        pa, details = theirs[N - j]
        m = shift(j, L)
        for b, p in zip(back, (pa,) + tuple(details)):
            b[(j - 1) * R * C:j * R * C] = np.roll(p, (-m, -m), axis=(0, 1)).T.ravel()
    y = np.full(R * C, np.nan)
    lib.iswt2_input4_step(*(ptr(b) for b in back), R, C, ptr(y), 0, 0, ptr(arr(w.rec_lo)), ptr(arr(w.rec_hi)), L, N)
    fails.check(close(y.reshape(C, R).T, pywt.iswt2(theirs, w)),
                f"{where}: our inverse of pywt's subbands is not pywt.iswt2")


for name in WAVELETS:
    L = pywt.Wavelet(name).dec_len
    for N in range(1, 5):
        for n in (512, 96 * 2 ** N):
            if fits(n, L, N):
                check_1d(name, n, N)
    for N in range(1, 4):
        R, C = 32 * 2 ** N, 40 * 2 ** N
        if fits(R, L, N):
            check_2d(name, R, C, N)

fails.finish("peer_swt")
