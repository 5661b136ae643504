"""Peer cross-check of the continuous wavelets against PyWavelets.

Mother wavelets: ours evaluated at the positions x that PyWavelets'
ContinuousWavelet(name).wavefun(length=N) returns, against its psi, to 1e-12.
Parameter mapping (PyWavelets name -> our call, norm = 1):

    mexh          -> mexihat
    morl          -> morlet
    gausN         -> (-1)^(N(N-1)/2) GausN: PyWavelets negates orders 2, 3, 6, 7
    cgauN         -> cgauN (re + i im), the same sign for every order
    cmorB-C       -> cmorlet(fb = B, fc = C); the registry's "cmor" is cmor1-1
    shanB-C       -> shanwavf(fb = B, fc = C); the registry's "shan" is shan1-1
    fbspM-B-C     -> fbspwavf(order = M, fb = B, fc = C); the registry's "fbsp" is fbsp1-1-1

Discrete wavelets sampled over their support: full_range_scalef(name, f,
len + 1), len = 1024 + 1023 (F - 2), against PyWavelets' wavefun(level=10),
the wavelet function (second output; fourth, the reconstruction one, for a
biorthogonal wavelet). Both are ten cascade levels from one detail
coefficient times (sqrt 2)^10 after one leading zero, so for i <= len

    db2:            f[i] =  psi[i]
    sym4, coif3:    f[i] = -psi[i]   (we negate symlets, coiflets, dmey; PyWavelets does not)
    bior3.5:        f[i] = -psi_r[i] of the wavelet whose reconstruction pair is
                    lo = dec_lo reversed and hi[i] = (-1)^(F-1-i) lo[i]
                    (our cascade for a biorthogonal name: the analysis low-pass
                    reversed and its own mirror, negated)

and PyWavelets' arrays go on past len with zeros (checked). Tolerance 1e-12.

Run by ctest with KELDA_LIB set to the built libkeldalib.so; exits non-zero
on any mismatch.
"""
import ctypes
import os
import sys

import numpy as np
import pywt

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "peer"))
from kelda_ctypes import Failures, arr, load, ptr  # noqa: E402

lib = load()
c_d, c_i = ctypes.c_double, ctypes.c_int
TOL = 1e-12
failures = Failures()


def real(fn, x):
    psi = np.zeros(len(x))
    getattr(lib, fn)(ptr(x), len(x), ptr(psi), len(x), c_d(1))
    return psi


def complex_(fn, x, *params):
    re, im = np.zeros(len(x)), np.zeros(len(x))
    n = len(x)
    if fn.startswith("cgau"):
        getattr(lib, fn)(ptr(x), n, ptr(re), ptr(im), n, c_d(1))
    elif fn == "fbspwavf":
        M, B, C = params
        lib.fbspwavf(ptr(x), n, c_i(M), c_d(B), c_d(C), ptr(re), ptr(im), n, c_d(1))
    else:
        B, C = params
        getattr(lib, fn)(ptr(x), n, c_d(B), c_d(C), ptr(re), ptr(im), n, c_d(1))
    return re + 1j * im


def packet(fn, x):
    psi = np.zeros(2 * len(x))
    getattr(lib, fn)(ptr(x), len(x), ptr(psi), 2 * len(x), c_d(1))
    return psi[:len(x)] + 1j * psi[len(x):]


def peer(name, length=1025):
    out = pywt.ContinuousWavelet(name).wavefun(length=length)
    return out[0], arr(out[-1])


def compare(what, ours, theirs):
    err = np.max(np.abs(ours - theirs))
    failures.check(err <= TOL, f"{what}: max error {err:.3g}")


# ---------------------------------------------------------------- mother wavelets
for name, fn in (("mexh", "mexihat"), ("morl", "morlet")):
    psi, x = peer(name)
    compare(name, real(fn, x), psi)

for N in range(1, 9):
    psi, x = peer(f"gaus{N}")
    sign = -1 if (N * (N - 1) // 2) % 2 else 1
    compare(f"gaus{N}", sign * real(f"Gaus{N}", x), psi)
    psi, x = peer(f"cgau{N}")
    compare(f"cgau{N}", complex_(f"cgau{N}", x), psi)
    compare(f"cgau{N}_packet", packet(f"cgau{N}_packet", x), psi)

for B, C in ((1.0, 1.0), (1.5, 1.0), (0.5, 2.5)):
    psi, x = peer(f"cmor{B}-{C}")
    compare(f"cmor{B}-{C}", complex_("cmorlet", x, B, C), psi)
    psi, x = peer(f"shan{B}-{C}")
    compare(f"shan{B}-{C}", complex_("shanwavf", x, B, C), psi)
    for M in (1, 2, 3):
        psi, x = peer(f"fbsp{M}-{B}-{C}")
        compare(f"fbsp{M}-{B}-{C}", complex_("fbspwavf", x, M, B, C), psi)

# The registry's fixed-parameter samplers.
for name, fn in (("cmor1.0-1.0", "cmorlet_packet"), ("shan1.0-1.0", "shanwavf_packet"),
                 ("fbsp1-1.0-1.0", "fbspwavf_packet")):
    psi, x = peer(name)
    compare(fn, packet(fn, x), psi)

# ---------------------------------------------------------------- discrete wavelets over their support
for name, sign in (("db2", 1), ("sym4", -1), ("coif3", -1), ("bior3.5", -1)):
    w = pywt.Wavelet(name)
    F = w.dec_len
    n = 1024 + 1023 * (F - 2) + 1
    f = np.full(n, np.nan)
    lib.full_range_scalef(name.encode(), ptr(f), n)
    if w.orthogonal:
        theirs = w.wavefun(level=10)[1]
    else:
        lo = np.array(w.dec_lo)[::-1]
        hi = np.array([(-1) ** (F - 1 - i) * lo[i] for i in range(F)])
        bank = [lo[::-1].tolist(), hi[::-1].tolist(), lo.tolist(), hi.tolist()]
        theirs = pywt.Wavelet(name + "-mirror", filter_bank=bank).wavefun(level=10)[3]
    failures.check(len(theirs) >= n, f"{name}: PyWavelets gives {len(theirs)} samples, fewer than {n}")
    compare(f"full_range_scalef {name}", f, sign * theirs[:n])
    failures.check(np.all(theirs[n:] == 0), f"{name}: PyWavelets' samples past {n} are not all zero")

failures.finish("peer_cwt")
