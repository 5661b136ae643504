"""Peer cross-check of the filter banks against PyWavelets.

Every registry name that PyWavelets also knows (haar, db*, sym*, coif*, dmey,
bior*, and rbior* under PyWavelets' name rbio*) must give, through the
registry's own initializers:

    analysis low  = dec_lo    analysis high  = dec_hi
    synthesis low = rec_lo    synthesis high = rec_hi

No rearrangement is needed: the orientation, sign convention and zero
padding of both libraries agree for every such wavelet (only the sign of
some exact zeros differs, which a numeric comparison ignores).

Tolerance 1e-15 for every family. (The published symlet tables that both
libraries carry hold about 11 correct digits: their double-shift
orthogonality error reaches 1.4e-11 for sym20. The registry test checks them
to that precision.)

Run by ctest with KELDA_LIB set to the built libkeldalib.so; exits non-zero
on any mismatch.
"""
import ctypes
import os
import sys

import numpy as np
import pywt


class FilterBank(ctypes.Structure):
    _fields_ = [('length', ctypes.c_int),
                ('low', ctypes.POINTER(ctypes.c_double)),
                ('high', ctypes.POINTER(ctypes.c_double))]


INITIALIZER = ctypes.CFUNCTYPE(None, ctypes.c_int, ctypes.POINTER(FilterBank))


class WaveletIdentity(ctypes.Structure):
    _fields_ = [('wname', ctypes.c_char * 20),
                ('type', ctypes.c_int),
                ('family', ctypes.c_int),
                ('member', ctypes.c_int),
                ('analysis', INITIALIZER),
                ('synthesis', INITIALIZER)]


def peer_name(name):
    if name.startswith('rbior'):
        return 'rbio' + name[len('rbior'):]
    return name


def bank(initializer, member):
    b = FilterBank()
    initializer(member, ctypes.byref(b))
    return (np.ctypeslib.as_array(b.low, (b.length,)).copy(),
            np.ctypeslib.as_array(b.high, (b.length,)).copy())


def main():
    lib = ctypes.CDLL(os.environ['KELDA_LIB'])
    wi = (WaveletIdentity * 153).in_dll(lib, 'wi')  # waveletIdentityNum rows
    peers = set(pywt.wavelist(kind='discrete'))

    failures, compared, worst = [], 0, {}
    for row in wi:
        name = row.wname.decode()
        pname = peer_name(name)
        if pname not in peers:
            continue
        w = pywt.Wavelet(pname)
        a_lo, a_hi = bank(row.analysis, row.member)
        s_lo, s_hi = bank(row.synthesis, row.member)
        tol = 1e-15
        for label, ours, theirs in (('analysis low/dec_lo', a_lo, w.dec_lo),
                                    ('analysis high/dec_hi', a_hi, w.dec_hi),
                                    ('synthesis low/rec_lo', s_lo, w.rec_lo),
                                    ('synthesis high/rec_hi', s_hi, w.rec_hi)):
            theirs = np.asarray(theirs)
            if ours.shape != theirs.shape:
                failures.append('%s %s: length %d, PyWavelets %d' % (name, label, len(ours), len(theirs)))
                continue
            d = float(np.max(np.abs(ours - theirs)))
            family = name.rstrip('0123456789.')
            worst[family] = max(worst.get(family, 0.0), d)
            if d > tol:
                failures.append('%s %s: differs by %.3g > %g' % (name, label, d, tol))
        compared += 1

    expected = 1 + 38 + 19 + 17 + 1 + 15 + 15
    if compared != expected:
        failures.append('compared %d wavelets, expected %d' % (compared, expected))
    for family in sorted(worst):
        print('%-6s largest difference from PyWavelets %.3g' % (family, worst[family]))
    for f in failures:
        print('FAIL', f)
    failed = len({f.split()[0] for f in failures})
    print('%d passed, %d failed' % (compared - failed, failed))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
