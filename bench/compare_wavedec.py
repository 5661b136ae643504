#!/usr/bin/env python3
"""Multi-level wavedec/waverec throughput: kelda against PyWavelets
(pywt.wavedec / pywt.waverec) on 2^20 samples at our deepest admissible level,
SYMH ~ 'symmetric' and PER ~ 'periodization'. Prints our throughput over
theirs; the 'both' rows time a decomposition followed by a reconstruction.

Both sides use the same filters (PyWavelets') and are timed side by side in
one process (see peer_race.py). The Google Benchmark binary bench_wavedec
times the same calls with the registry's filters.

usage: bench/compare_wavedec.py [build dir or path to libkeldalib.so]
"""
import ctypes
import warnings

import peer_race

lib = peer_race.start()

import numpy as np  # noqa: E402
import pywt  # noqa: E402

warnings.simplefilter("ignore")  # our deepest level is deeper than PyWavelets' own rule
c_int = ctypes.c_int
p, race = peer_race.p, peer_race.race
WAVELETS = ("db2", "db8", "db20", "sym8", "bior4.4")
MODES = {"symh": (1, "symmetric"), "per": (8, "periodization")}
N = 1 << 20

x = np.random.default_rng(1).standard_normal(N)
print(f"{'transform':<10}{'wavelet':<9}{'mode':<6}{'level':>6}{'kelda Ms/s':>12}{'pywt Ms/s':>11}{'ratio':>8}")
for name in WAVELETS:
    w = pywt.Wavelet(name)
    lowD, highD, lowR, highR = (np.ascontiguousarray(f, dtype=np.float64) for f in w.filter_bank)
    F = len(lowD)
    level, ok = c_int(), c_int()
    lib.wave_len_validate(N, F, ctypes.byref(level), ctypes.byref(ok))
    level = level.value
    for mode_name, (mode, pmode) in MODES.items():
        status = c_int()
        lib.dwt_write(mode_name.encode(), ctypes.byref(status))
        lengths = (c_int * (level + 2))()
        lib.wave_dec_len_cal(F, N, level, lengths)
        coefs = np.empty(sum(lengths[:level + 1]))
        out = np.empty(N)
        C, K = len(coefs), level + 2

        def ours_dec():
            lib.wavedec(p(x), N, p(coefs), C, p(lowD), p(highD), F, lengths, K, level, mode)

        def ours_rec():
            lib.waverec(p(coefs), C, p(out), N, p(lowR), p(highR), F, lengths, K, level, mode)

        ours_dec()
        ours_rec()
        assert np.max(np.abs(out - x)) < 1e-9
        coeffs = pywt.wavedec(x, w, mode=pmode, level=level)
        mine, theirs = {}, {}
        mine["wavedec"], theirs["wavedec"] = race(ours_dec, lambda: pywt.wavedec(x, w, mode=pmode, level=level))
        mine["waverec"], theirs["waverec"] = race(ours_rec, lambda: pywt.waverec(coeffs, w, mode=pmode))
        mine["both"] = mine["wavedec"] + mine["waverec"]
        theirs["both"] = theirs["wavedec"] + theirs["waverec"]
        for kind in ("wavedec", "waverec", "both"):
            t, q = mine[kind], theirs[kind]
            print(f"{kind:<10}{name:<9}{mode_name:<6}{level:>6}{N / t / 1e6:>12.1f}{N / q / 1e6:>11.1f}{q / t:>8.2f}",
                  flush=True)
lib.dwt_write(b"symh", ctypes.byref(c_int()))
