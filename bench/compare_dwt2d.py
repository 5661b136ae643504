#!/usr/bin/env python3
"""Multi-level 2-D and single-level 3-D throughput: kelda against PyWavelets on
the same inputs, mode SYMH ~ 'symmetric':

  wavedec2 / waverec2   2048 x 2048, level 5, db4 and sym8
  dwt3 / idwt3          128 x 128 x 128, db2 (pywt.dwtn / pywt.idwtn)

Both sides use PyWavelets' filters and are timed side by side in one process
(see peer_race.py).

The Google Benchmark binary bench_dwt2d times the same calls with the
registry's filters; its median and the peak scratch memory it counted during
one call (over the size of the input matrix or volume) are printed beside.

usage: bench/compare_dwt2d.py [build-dir]   (default: build)
"""
import ctypes
import json
import os
import subprocess
import sys

import peer_race

lib = peer_race.start()

import numpy as np  # noqa: E402
import pywt  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build")
c_int = ctypes.c_int
p, race = peer_race.p, peer_race.race
SYMH, SIDE, LEVEL, CUBE = 1, 2048, 5, 128


def filters(name):
    return [np.ascontiguousarray(f, dtype=np.float64) for f in pywt.Wavelet(name).filter_bank]


results = []  # (kind, wavelet, samples, ours, theirs)
rng = np.random.default_rng(1)
X = rng.standard_normal((SIDE, SIDE))
xcol = np.ascontiguousarray(X.T)  # column-major storage of X
lib.dwt_write(b"symh", ctypes.byref(c_int()))
for name in ("db4", "sym8"):
    lowD, highD, lowR, highR = filters(name)
    F = len(lowD)
    S = (c_int * (2 * (LEVEL + 2)))()
    lib.matrix_wavedec_len_cal(SIDE, SIDE, LEVEL, F, S)
    T = c_int()
    lib.wave_mem_cal(S, LEVEL, ctypes.byref(T))
    C, out = np.empty(T.value), np.empty(SIDE * SIDE)

    def ours_dec():
        lib.wavedec2(p(xcol), SIDE, SIDE, p(lowD), p(highD), F, S, p(C), T.value, LEVEL, SYMH)

    def ours_rec():
        lib.waverec2(p(C), T.value, p(lowR), p(highR), F, p(out), SIDE, SIDE, S, LEVEL, SYMH)

    ours_dec()
    ours_rec()
    assert np.max(np.abs(out - xcol.ravel())) < 1e-9
    coeffs = pywt.wavedec2(X, name, mode="symmetric", level=LEVEL)
    t, q = race(ours_dec, lambda: pywt.wavedec2(X, name, mode="symmetric", level=LEVEL))
    results.append(("wavedec2", name, X.size, t, q))
    t, q = race(ours_rec, lambda: pywt.waverec2(coeffs, name, mode="symmetric"))
    results.append(("waverec2", name, X.size, t, q))

V = rng.standard_normal((CUBE, CUBE, CUBE))
vcol = np.ascontiguousarray(V.flatten(order="F"))
lowD, highD, lowR, highR = filters("db2")
o = (CUBE + len(lowD) - 1) // 2
bands, back = np.empty(8 * o ** 3), np.empty(CUBE ** 3)


def ours_dwt3():
    lib.dwt3(p(vcol), CUBE, CUBE, CUBE, p(bands), 0, 0, 0, o, o, o, p(lowD), p(highD), p(lowD), p(highD), p(lowD),
             p(highD), 4, 4, 4, SYMH)


def ours_idwt3():
    lib.idwt3(p(bands), o, o, o, p(back), CUBE, CUBE, CUBE, p(lowR), p(highR), p(lowR), p(highR), p(lowR), p(highR),
              4, 4, 4)


ours_dwt3()
ours_idwt3()
assert np.max(np.abs(back - vcol)) < 1e-9
pbands = pywt.dwtn(V, "db2", mode="symmetric")
t, q = race(ours_dwt3, lambda: pywt.dwtn(V, "db2", mode="symmetric"))
results.append(("dwt3", "db2", V.size, t, q))
t, q = race(ours_idwt3, lambda: pywt.idwtn(pbands, "db2", mode="symmetric"))
results.append(("idwt3", "db2", V.size, t, q))

gb = subprocess.run([os.path.join(build, "bench", "bench_dwt2d"), "--benchmark_format=json",
                     "--benchmark_min_time=0.2", "--benchmark_repetitions=5",
                     "--benchmark_report_aggregates_only=true"],
                    check=True, capture_output=True, text=True).stdout
bench = {}
for b in json.loads(gb)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        kind, wavelet, side = b["run_name"].replace("BM_", "").split("/")
        if int(side) == (CUBE if kind.endswith("3") else SIDE):
            names = ("db2", "db4") if kind.endswith("3") else ("db4", "sym8")
            bench[(kind, names[int(wavelet)])] = (b["real_time"], b["peak_scratch_over_input"])

print(f"{'transform':<10}{'wavelet':<8}{'size':>11}{'kelda ms':>10}{'pywt ms':>9}{'kelda Ms/s':>12}{'pywt Ms/s':>11}"
      f"{'ratio':>7}{'bench ms':>10}{'scratch/input':>15}")
for kind, name, n, t, q in results:
    size = "128^3" if kind.endswith("3") else "2048^2 L5"
    ms, mem = bench[(kind, name)]
    print(f"{kind:<10}{name:<8}{size:>11}{t * 1e3:>10.1f}{q * 1e3:>9.1f}{n / t / 1e6:>12.1f}{n / q / 1e6:>11.1f}"
          f"{q / t:>7.2f}{ms:>10.1f}{mem:>15.2f}", flush=True)
