#!/usr/bin/env python3
"""The continuous transform as a gateway chains it, against pywt.cwt
(method "conv"), on the same 4096-sample signal and scales 1 .. 128, in one
run, for morl and cgau2. Prints both times and their ratio.

Our chain: full_range_scalef once (1024 points, the sampling PyWavelets'
integrate_wavelet(precision=10) uses), then per scale cwt_len_cal,
scale_real and cwt_conv_real (morl) or cwt_conv_complex (cgau2, both parts
in one pass) keeping 4096 samples. Each scale's wavelet has the length
PyWavelets convolves with at that scale, floor(a (ub - lb)) + 1 over
PyWavelets' support (16a + 1 for morl, 10a + 1 for cgau2), so
both sides do the same multiply-adds. Timed with peer_race (alternating
batches in CPU time, fastest kept; ctypes calls included on our side).

usage: bench/compare_cwt.py [libkeldalib.so or build dir]
"""
import ctypes

import peer_race

lib = peer_race.start()

import numpy as np  # noqa: E402
import pywt  # noqa: E402

p = peer_race.p
c_d = ctypes.c_double
N, SCALES, POINTS = 4096, np.arange(1, 129), 1024
x = np.random.default_rng(3).standard_normal(N)


def ours(name, lengths, complex_):
    f = np.zeros(2 * POINTS if complex_ else POINTS)
    lib.full_range_scalef(name.encode(), p(f), len(f))
    out = np.zeros((len(lengths), N)), np.zeros((len(lengths), N))
    wav = np.zeros(max(lengths)), np.zeros(max(lengths))
    n_ = ctypes.c_int()
    step = c_d()

    def run():
        for k, n in enumerate(lengths):
            lib.cwt_len_cal(POINTS, n, ctypes.byref(n_), ctypes.byref(step))
            lib.scale_real(p(f), POINTS, step, p(wav[0]), n)
            if complex_:
                lib.scale_real(p(f[POINTS:]), POINTS, step, p(wav[1]), n)
                lib.cwt_conv_complex(p(x), N, p(wav[0]), p(wav[1]), n, p(out[0][k]), p(out[1][k]), N)
            else:
                lib.cwt_conv_real(p(x), N, p(wav[0]), n, p(out[0][k]), N)
    return run


print(f"{'wavelet':<8}{'scales':>7}{'kelda ms':>10}{'pywt ms':>10}{'ratio':>8}")
for name in ("morl", "cgau2"):
    w = pywt.ContinuousWavelet(name)
    lengths = [int(a * (w.upper_bound - w.lower_bound)) + 1 for a in SCALES]
    a, b = peer_race.race(ours(name, lengths, name.startswith("c")),
                          lambda: pywt.cwt(x, SCALES, name, method="conv"), rounds=3)
    print(f"{name:<8}{len(SCALES):>7}{a * 1e3:>10.1f}{b * 1e3:>10.1f}{b / a:>8.2f}", flush=True)
