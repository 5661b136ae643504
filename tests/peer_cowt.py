"""The dual tree beside Debian's dtcwt, an independent dual-tree library.

Two figures say how well a dual tree does what it exists for:
  - analyticity: the level-3 wavelets of the two trees (the reconstruction
    of one detail coefficient of level 3, mid-signal, with each tree's
    filters) form psi1 + i psi2; the share of its spectral energy at negative
    frequencies (bins above n/2, the Nyquist bin counted half) is near 0 for
    a Hilbert pair and near 1/2 for two unrelated wavelets;
  - shift sensitivity: a unit step moved through 16 positions of a
    256-sample signal (SYMH); the spread (max - min) / mean of the level-3
    detail energy, for tree 1 alone and for the complex coefficients
    (|tree 1|^2 + |tree 2|^2).

They are computed for
  1. our transform with the registry's filters (Farras first stage,
     Kingsbury Q-shift later stages),
  2. dtcwt's own Transform1d with its default filters (near_sym_a first
     stage, qshift_a later stages),
  3. our transform with the Farras first stage and dtcwt's qshift_a later
     stages (h0a, h1a for tree 1, h0b, h1b for tree 2).
All are printed. The assertion is on 3 against 2: given dtcwt's Q-shift
filters, our two trees are as analytic and as shift-invariant as dtcwt is
(within a factor of two), which a wrong delay between the trees, a wrong
filter orientation or a tree mixed up at some level would break.
"""
import ctypes
import os
import sys

import dtcwt
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "peer"))
from kelda_ctypes import SYMH, ZPD, Failures, arr, load, ptr  # noqa: E402

lib = load()
fails = Failures()
c_int = ctypes.c_int
F = 10  # every filter of the dual tree


class FilterBank(ctypes.Structure):
    _fields_ = [("length", c_int), ("low", ctypes.POINTER(ctypes.c_double)),
                ("high", ctypes.POINTER(ctypes.c_double))]


def family(name):
    """Per tree (member 1, 2): [lowD, highD, lowR, highR] of a registry family."""
    trees = []
    for member in (1, 2):
        tree = []
        for direction in ("analysis", "synthesis"):
            bank = FilterBank()
            getattr(lib, f"{name}_{direction}_initialize")(member, ctypes.byref(bank))
            tree += [arr(bank.low[:bank.length]), arr(bank.high[:bank.length])]
        trees.append(tree)
    return trees


def set_mode(mode):
    status = c_int()
    lib.dwt_write({ZPD: b"zpd", SYMH: b"symh"}[mode], ctypes.byref(status))
    assert status.value == 0


def lengths(n, N, mode):
    set_mode(mode)  # wave_dec_len_cal reads the current mode
    table = np.zeros(N + 2, dtype=np.int32)
    lib.wave_dec_len_cal(F, n, N, table.ctypes.data_as(ctypes.POINTER(c_int)))
    return table


def filter_ptrs(first, later, k):
    return [ptr(first[t][k + j]) for t in (0, 1) for j in (0, 1)] + \
           [ptr(later[t][k + j]) for t in (0, 1) for j in (0, 1)]


def decompose(x, N, mode, first, later):
    table = lengths(len(x), N, mode)
    T = int(table[:-1].sum())
    C1, C2 = np.zeros(T), np.zeros(T)
    lib.cowavedec(ptr(arr(x)), len(x), ptr(C1), ptr(C2), T, *filter_ptrs(first, later, 0), F,
                  table.ctypes.data_as(ctypes.POINTER(c_int)), N + 2, N, mode)
    assert lib.kelda_status() == 0
    return C1, C2, table


def reconstruct(C1, C2, table, N, mode, first, later):
    y = np.zeros(int(table[-1]))
    lib.cowaverec(ptr(C1), ptr(C2), len(C1), ptr(y), len(y), *filter_ptrs(first, later, 2), F,
                  table.ctypes.data_as(ctypes.POINTER(c_int)), N + 2, N, mode)
    assert lib.kelda_status() == 0
    return y


def negative_share(z):
    s = np.abs(np.fft.fft(z)) ** 2
    k = np.arange(len(z))
    return (s[2 * k > len(z)].sum() + s[2 * k == len(z)].sum() / 2) / s.sum()


def spread(e):
    e = np.asarray(e)
    return (e.max() - e.min()) / e.mean()


def steps():
    for s in range(16):
        x = np.zeros(256)
        x[100 + s:] = 1.0
        yield x


def ours(first, later, J=3):
    """(negative share, real spread, complex spread) of our transform."""
    C1, _, table = decompose(np.zeros(512), J, ZPD, first, later)
    unit, zero = np.zeros_like(C1), np.zeros_like(C1)
    unit[table[0] + table[1] // 2] = 1.0  # D_J follows A_J
    # cowaverec averages the trees: a tree's wavelet is twice the
    # reconstruction with the other tree's coefficients zero.
    psi1 = 2 * reconstruct(unit, zero, table, J, ZPD, first, later)
    psi2 = 2 * reconstruct(zero, unit, table, J, ZPD, first, later)
    real, cplx = [], []
    for x in steps():
        C1, C2, t = decompose(x, J, SYMH, first, later)
        block = slice(t[0], t[0] + t[1])
        e1, e2 = (C1[block] ** 2).sum(), (C2[block] ** 2).sum()
        real.append(e1)
        cplx.append(e1 + e2)
    return negative_share(psi1 + 1j * psi2), spread(real), spread(cplx)


def theirs(J=3):
    """The same three figures for dtcwt's Transform1d (near_sym_a, qshift_a)."""
    t = dtcwt.Transform1d(biort="near_sym_a", qshift="qshift_a")
    p = t.forward(np.zeros(512), nlevels=J)
    k = len(p.highpasses[J - 1]) // 2

    def wavelet(c):
        hp = [np.zeros_like(h) for h in p.highpasses]
        hp[J - 1][k] = c  # the real part is tree a, the imaginary part tree b
        return t.inverse(dtcwt.Pyramid(np.zeros_like(p.lowpass), tuple(hp)))

    real, cplx = [], []
    for x in steps():
        h = t.forward(x, nlevels=J).highpasses[J - 1]
        real.append((h.real ** 2).sum())
        cplx.append((np.abs(h) ** 2).sum())
    return negative_share(wavelet(1) + 1j * wavelet(1j)), spread(real), spread(cplx)


farras = family("farras")
h0a, h0b, g0a, g0b, h1a, h1b, g1a, g1b = (arr(np.ravel(c)) for c in dtcwt.coeffs.qshift("qshift_a"))
figures = {
    "ours (Farras + Kingsbury Q-shift)": ours(farras, family("kingsburyq")),
    "dtcwt (near_sym_a + qshift_a)": theirs(),
    "ours (Farras + dtcwt qshift_a)": ours(farras, [[h0a, h1a, g0a, g1a], [h0b, h1b, g0b, g1b]]),
}
print(f"{'':38} {'negative share':>15} {'spread tree 1':>14} {'spread complex':>15}")
for name, (share, real, cplx) in figures.items():
    print(f"{name:38} {share:15.3g} {real:14.3g} {cplx:15.3g}")

peer, mixed = figures["dtcwt (near_sym_a + qshift_a)"], figures["ours (Farras + dtcwt qshift_a)"]
fails.check(mixed[0] < 2 * peer[0], f"negative share {mixed[0]:.3g} against dtcwt's {peer[0]:.3g}")
fails.check(mixed[2] < 2 * peer[2], f"complex spread {mixed[2]:.3g} against dtcwt's {peer[2]:.3g}")
fails.check(mixed[2] < mixed[1] / 3, f"complex spread {mixed[2]:.3g}, tree 1 alone {mixed[1]:.3g}")
fails.finish("peer_cowt")
