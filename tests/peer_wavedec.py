"""Multi-level decomposition and reconstruction against PyWavelets.

Transform definitions. wavedec and waverec are given PyWavelets' own filters
(our decomposition pair is its dec_lo, dec_hi in the same orientation, not
reversed; our reconstruction pair its rec_lo, rec_hi), so only the transforms
are compared, for every wavelet both libraries have, even and odd lengths and
every level up to the deepest that wave_len_validate admits:
  - the length vector from wave_dec_len_cal equals the lengths of
    pywt.wavedec's arrays in every mode;
  - the packed coefficients equal pywt.wavedec's, to 1e-12 relative to the
    largest coefficient, in ZPD ~ 'zero', SYMH ~ 'symmetric', SYMW ~
    'reflect', ASYMH ~ 'antisymmetric', SP0 ~ 'constant', SP1 ~ 'smooth',
    PPD ~ 'periodic', PER ~ 'periodization';
  - ASYMW differs from 'antireflect': ASYMW negates the whole-point mirror
    image (x[-k] = -x[k]) where PyWavelets reflects through the edge sample
    (x[-k] = 2 x[0] - x[k]); asserted to differ;
  - waverec of our coefficients equals pywt.waverec of the same coefficients
    (its first L samples: PyWavelets returns one extra sample for odd L) in
    all nine modes. Outside PER neither library's reconstruction depends on
    the mode, so ASYMW is compared here too; in PER this checks our periodic
    inverse against 'periodization'.
The level rules differ and are not compared: PyWavelets' dwt_max_level is
floor(log2(L / (F - 1))), ours counts the levels whose input has at least
2F samples.

Registry. The same comparison in SYMH and PER with the filters that our
registry hands out for each common name, so the chain name -> bank ->
transform is checked end to end. The bound grows with any difference
between the two libraries' tables (none at present).

upcoef. upcoef(c, type, level, outLen) equals pywt.upcoef(type, c, w, level,
take=outLen) for type 'a' and 'd', and the *workLen of upcoef_len_cal equals
the length of PyWavelets' untrimmed result (take=0): each level turns c values
into 2c + F - 2.
"""
import ctypes
import os
import sys
import warnings

import numpy as np
import pywt

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "peer"))
from kelda_ctypes import ASYMW, MODES, PER, PYWT_MODE, SYMH, Failures, arr, load, ptr  # noqa: E402

warnings.simplefilter("ignore")  # PyWavelets warns about levels deeper than its own rule
lib = load()
fails = Failures()
rng = np.random.default_rng(20261215)
c_int = ctypes.c_int


class FilterBank(ctypes.Structure):
    _fields_ = [("length", c_int), ("low", ctypes.POINTER(ctypes.c_double)),
                ("high", ctypes.POINTER(ctypes.c_double))]


Initializer = ctypes.CFUNCTYPE(None, c_int, ctypes.POINTER(FilterBank))


class WaveletIdentity(ctypes.Structure):
    _fields_ = [("wname", ctypes.c_char * 20), ("type", c_int), ("family", c_int), ("member", c_int),
                ("analysis", Initializer), ("synthesis", Initializer)]


wi = (WaveletIdentity * 153).in_dll(lib, "wi")  # waveletIdentityNum rows
rows = {row.wname.decode(): i for i, row in enumerate(wi)}
COMMON = [name for name in rows if name in pywt.wavelist(kind="discrete")]


def registry_filters(name):
    row = wi[rows[name]]
    out = []
    for init in (row.analysis, row.synthesis):
        bank = FilterBank()
        init(row.member, ctypes.byref(bank))
        out += [arr(bank.low[:bank.length]), arr(bank.high[:bank.length])]
    return out  # lowD, highD, lowR, highR


def set_mode(mode):
    status = c_int(-1)
    lib.dwt_write(MODES[mode].encode(), ctypes.byref(status))
    assert status.value == 0 and lib.getdwtMode() == mode


def max_level(L, F):
    level, ok = c_int(), c_int()
    lib.wave_len_validate(L, F, ctypes.byref(level), ctypes.byref(ok))
    return level.value


def decompose(x, filters, level, mode):
    lowD, highD = filters[0], filters[1]
    set_mode(mode)
    F, L = len(lowD), len(x)
    lengths = (c_int * (level + 2))()
    lib.wave_dec_len_cal(F, L, level, lengths)
    lengths = list(lengths)
    coefs = np.full(sum(lengths[:level + 1]), np.nan)
    lib.wavedec(ptr(x), L, ptr(coefs), len(coefs), ptr(lowD), ptr(highD), F,
                (c_int * len(lengths))(*lengths), len(lengths), level, mode)
    return lengths, coefs


def reconstruct(coefs, lengths, filters, level, mode):
    lowR, highR = filters[2], filters[3]
    L = lengths[-1]
    out = np.full(L, np.nan)
    lib.waverec(ptr(coefs), len(coefs), ptr(out), L, ptr(lowR), ptr(highR), len(lowR),
                (c_int * len(lengths))(*lengths), len(lengths), level, mode)
    return out


def rel(a, b):
    return np.max(np.abs(a - b)) / max(1.0, np.max(np.abs(b)))


# ------------------------------------------------ transform definitions ----
for name in COMMON:
    w = pywt.Wavelet(name)
    filters = [arr(f) for f in (w.dec_lo, w.dec_hi, w.rec_lo, w.rec_hi)]
    F = len(w.dec_lo)
    asymw_differs = False
    for L in (2 * F, 2 * F + 1, 4 * F + 10, 4 * F + 11):
        x = arr(rng.standard_normal(L))
        for level in range(1, max_level(L, F) + 1):
            for mode in range(9):
                where = f"{name} L={L} level={level} mode={MODES[mode]}"
                lengths, coefs = decompose(x, filters, level, mode)
                theirs = pywt.wavedec(x, w, mode=PYWT_MODE[mode], level=level)
                fails.check(lengths == [len(theirs[0])] + [len(d) for d in theirs[1:]] + [L],
                            f"lengths {where}: {lengths}")
                if len(coefs) != sum(len(p) for p in theirs):
                    continue
                err = rel(coefs, np.concatenate(theirs))
                if mode == ASYMW:
                    asymw_differs |= err > 1e-9
                else:
                    fails.check(err <= 1e-12, f"wavedec {where} err={err:.3g}")
                parts = np.split(coefs, np.cumsum(lengths[:level]))
                back = pywt.waverec(parts, w, mode=PYWT_MODE[mode])[:L]
                err = rel(reconstruct(coefs, lengths, filters, level, mode), back)
                fails.check(err <= 1e-12, f"waverec {where} err={err:.3g}")
    if F > 2:  # Haar on even-length inputs never reads the extension
        fails.check(asymw_differs, f"{name}: ASYMW unexpectedly agrees with antireflect")

# ------------------------------------------------------------- registry ----
for name in COMMON:
    w = pywt.Wavelet(name)
    ours = registry_filters(name)
    theirs_f = [arr(f) for f in (w.dec_lo, w.dec_hi, w.rec_lo, w.rec_hi)]
    if [len(f) for f in ours] != [len(f) for f in theirs_f]:
        fails.check(False, f"{name}: registry filter lengths {[len(f) for f in ours]}")
        continue
    table_diff = max(np.max(np.abs(a - b)) for a, b in zip(ours, theirs_f))
    F = len(ours[0])
    L = 6 * F + 5
    x = arr(rng.standard_normal(L))
    level = max_level(L, F)
    tol = 1e-12 + 100 * table_diff
    for mode in (SYMH, PER):
        lengths, coefs = decompose(x, ours, level, mode)
        theirs = pywt.wavedec(x, w, mode=PYWT_MODE[mode], level=level)
        err = rel(coefs, np.concatenate(theirs))
        fails.check(err <= tol, f"registry {name} mode={MODES[mode]} err={err:.3g} tol={tol:.3g}")

# --------------------------------------------------------------- upcoef ----
for name in ("haar", "db2", "db8", "sym5", "coif3", "bior3.5", "rbio2.8", "dmey"):
    w = pywt.Wavelet(name)
    lowR, highR = arr(w.rec_lo), arr(w.rec_hi)
    F = len(lowR)
    for n in (1, 5, 12):
        c = arr(rng.standard_normal(n))
        for level in (1, 2, 3):
            work, full = c_int(), c_int()
            lib.upcoef_len_cal(n, F, level, ctypes.byref(work), ctypes.byref(full))
            for part in ("a", "d"):
                fails.check(len(pywt.upcoef(part, c, w, level=level)) == work.value,
                            f"upcoef_len_cal {name} n={n} level={level}: {work.value}")
                for take in sorted({work.value, work.value - 3, 7}):
                    if not 1 <= take <= work.value:
                        continue
                    out = np.full(take, np.nan)
                    lib.upcoef(ptr(c), n, ptr(lowR), ptr(highR), F, ptr(out), take, work.value, part.encode(),
                               level)
                    theirs = pywt.upcoef(part, c, w, level=level, take=take)
                    err = rel(out, theirs) if len(theirs) == take else np.inf
                    fails.check(err <= 1e-12, f"upcoef {name} {part} n={n} level={level} take={take} err={err:.3g}")

set_mode(SYMH)
fails.finish("peer_wavedec")
