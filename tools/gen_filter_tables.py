#!/usr/bin/python3
"""Writes the coefficient tables of the orthogonal filter families.

Run from anywhere with Debian's interpreter:

    /usr/bin/python3 tools/gen_filter_tables.py

Needs python3-mpmath and python3-pywt (Debian packages). It writes
libkeldalib/filters/<family>_tables.inc for daubechies, symlets, coiflets,
dmey, beylkin and vaidyanathan; the generated files are committed, so the
build itself needs no Python.

Every table is the scaling (synthesis low-pass) filter h[0..N-1] in the order
in which it is used for reconstruction, normalised to sum sqrt(2).

Sources:
  db1..db38    Daubechies extremal-phase filters, computed here by spectral
               factorisation at 80 significant digits: the N-1 roots y of
               P(y) = sum_k C(N-1+k, k) y^k give the zero pairs z, 1/z of
               z + 1/z = 2 - 4y; the minimum-phase factor keeps the zero inside
               the unit circle, H(z) = c (1 + 1/z)^N prod(1 - r/z). The result
               is rounded once to double and must equal PyWavelets' table
               bit for bit.
  sym2..sym20  The published least-asymmetric tables (PyWavelets' sym<N>),
               taken as they stand so that sym4 is exactly the documented
               figure. The published values carry about 11 correct digits:
               their double-shift orthogonality error reaches 1.4e-11 (sym20).
               The generator cross-checks each against a least-asymmetric
               filter recomputed here by the same factorisation at 80 digits
               (the zero of each pair nearer a zero of the published filter)
               and refuses a table that strays more than 2e-11 from it.
  coif1..coif17, dmey
               PyWavelets' tables (rec_lo), already at full double precision
               (orthonormal to 5e-16; dmey is the 62-tap FIR approximation
               whose squares sum to 1.00224).
  beylkin, vaidyanathan
               The published 12-decimal filters in tools/data/*.txt, one value
               a line.

Each table is checked against the figures that the library documents for it
(closed forms of db2, end values of db38 and coif17, sym4, coif1, dmey's
centre, ends and trailing zero, ...); on any mismatch nothing is written and
the script exits with status 1.
"""
import math
import os
import sys

import mpmath as mp
import numpy as np
import pywt

mp.mp.dps = 80
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'libkeldalib', 'filters')
SQRT2 = math.sqrt(2.0)

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


# ---------------------------------------------------------------- factorisation

def zero_pairs(n):
    """The zero pairs (z, 1/z) of the Daubechies product filter of order n."""
    if n == 1:
        return []
    coeffs = [mp.binomial(n - 1 + k, k) for k in range(n)][::-1]
    ys = mp.polyroots(coeffs, maxsteps=2000, extraprec=400)
    pairs = []
    for y in ys:
        b = 2 - 4 * y
        d = mp.sqrt(b * b - 4)
        pairs.append(((b + d) / 2, (b - d) / 2))
    return pairs


def scaling_filter(n, zeros):
    """Coefficients of c (1 + 1/z)^n prod(1 - r/z), normalised to sum sqrt(2)."""
    poly = [mp.mpc(1)]
    for r in [-1] * n + list(zeros):
        nxt = [mp.mpc(0)] * (len(poly) + 1)
        for i, c in enumerate(poly):
            nxt[i] += c
            nxt[i + 1] -= c * r
        poly = nxt
    h = [mp.re(c) for c in poly]
    s = mp.fsum(h)
    return [float(x * mp.sqrt(2) / s) for x in h]


def daubechies(n):
    zs = [z1 if abs(z1) < 1 else z2 for z1, z2 in zero_pairs(n)]
    return scaling_filter(n, zs)


def symlet(n):
    published = np.array(pywt.Wavelet('sym%d' % n).rec_lo)
    ref = np.roots(published)
    ref = ref[np.abs(ref + 1) > 1e-2]  # drop the cluster of zeros at z = -1
    zs = []
    for z1, z2 in zero_pairs(n):
        d1 = min(abs(complex(z1) - r) for r in ref)
        d2 = min(abs(complex(z2) - r) for r in ref)
        # the published filter must point clearly at one zero of the pair
        check(min(d1, d2) < 1e-4 and max(d1, d2) > 100 * min(d1, d2),
              'sym%d: ambiguous zero choice (%g, %g)' % (n, d1, d2))
        zs.append(z1 if d1 < d2 else z2)
    return scaling_filter(n, zs)


# ---------------------------------------------------------------- checks

def orthogonality_error(h):
    h = [mp.mpf(x) for x in h]
    worst = mp.mpf(0)
    for m in range(len(h) // 2):
        s = mp.fsum(h[k] * h[k + 2 * m] for k in range(len(h) - 2 * m))
        worst = max(worst, abs(s - (1 if m == 0 else 0)))
    return float(worst)


def sum_error(h):
    return float(abs(mp.fsum(mp.mpf(x) for x in h) - mp.sqrt(2)))


def check_orthonormal(name, h, tol_orth, tol_sum):
    e = orthogonality_error(h)
    check(e <= tol_orth, '%s: double-shift orthogonality error %g > %g' % (name, e, tol_orth))
    s = sum_error(h)
    check(s <= tol_sum, '%s: sum differs from sqrt(2) by %g' % (name, s))


def check_equal(name, got, want):
    check(len(got) == len(want) and all(a == b for a, b in zip(got, want)),
          '%s: %r differs from %r' % (name, got, want))


def check_close(name, got, want, tol):
    d = max(abs(a - b) for a, b in zip(got, want)) if len(got) == len(want) else float('inf')
    check(d <= tol, '%s: differs by %g > %g' % (name, d, tol))


# ---------------------------------------------------------------- families

def build_daubechies():
    tables = {}
    for n in range(1, 39):
        h = daubechies(n)
        check_equal('db%d vs PyWavelets' % n, h, list(pywt.Wavelet('db%d' % n).rec_lo))
        check_orthonormal('db%d' % n, h, 1e-15, 1e-15)
        check(len(h) == 2 * n, 'db%d: length' % n)
        tables['db%d' % n] = h
    check_equal('db1', tables['db1'], [float(1 / mp.sqrt(2))] * 2)
    check_equal('db2', tables['db2'],
                [0.48296291314453416, 0.8365163037378079, 0.2241438680420134, -0.12940952255126037])
    s3, d = mp.sqrt(3), 4 * mp.sqrt(2)
    check_equal('db2 closed forms', tables['db2'],
                [float((1 + s3) / d), float((3 + s3) / d), float((3 - s3) / d), float((1 - s3) / d)])
    check_equal('db38 ends', [tables['db38'][0], tables['db38'][-1]],
                [1.4257766416741318e-06, -1.7161524510887442e-18])
    return tables


def build_symlets(db):
    tables = {}
    for n in range(2, 21):
        h = [float(v) for v in pywt.Wavelet('sym%d' % n).rec_lo]
        check_close('sym%d vs recomputed' % n, h, symlet(n), 2e-11)
        check_orthonormal('sym%d' % n, h, 2e-11, 1e-14)
        check(len(h) == 2 * n, 'sym%d: length' % n)
        tables['sym%d' % n] = h
    check_close('sym2 vs db2', tables['sym2'], db['db2'], 1e-11)
    check_close('sym3 vs db3', tables['sym3'], db['db3'], 1e-11)
    check_equal('sym4', tables['sym4'],
                [0.0322231006040427, -0.012603967262037833, -0.09921954357684722, 0.29785779560527736,
                 0.8037387518059161, 0.49761866763201545, -0.02963552764599851, -0.07576571478927333])
    return tables


def build_coiflets():
    tables = {}
    for n in range(1, 18):
        h = list(pywt.Wavelet('coif%d' % n).rec_lo)
        check(len(h) == 6 * n, 'coif%d: length' % n)
        check_orthonormal('coif%d' % n, h, 1e-15, 1e-15)
        tables['coif%d' % n] = h
    check_equal('coif1', tables['coif1'],
                [-0.07273261951252645, 0.3378976624574818, 0.8525720202116004, 0.3848648468648578,
                 -0.07273261951252645, -0.015655728135791993])
    check_equal('coif17 ends', [tables['coif17'][0], tables['coif17'][-1]],
                [-9.193044901647832e-12, -1.4925731767051474e-22])
    return tables


def build_dmey():
    h = list(pywt.Wavelet('dmey').rec_lo)
    check(len(h) == 62, 'dmey: length %d' % len(h))
    check(h[30] == 0.7445855923188063, 'dmey: centre %r' % h[30])
    check(h[0] == -1.009999956941423e-12 and h[60] == -1.009999956941423e-12, 'dmey: end values')
    check(h[61] == 0.0, 'dmey: trailing zero')
    check(all(h[k] == h[60 - k] for k in range(61)), 'dmey: symmetry about index 30')
    sq = math.fsum(x * x for x in h)
    check(abs(sq - 1.00224) < 1e-5, 'dmey: sum of squares %r' % sq)
    check(sum_error(h) <= 1e-15, 'dmey: sum')
    return {'dmey': h}


def read_published(name, length, first, last, tol_sum):
    with open(os.path.join(HERE, 'data', name + '.txt')) as f:
        h = [float(line) for line in f if line.strip()]
    check(len(h) == length, '%s: %d values' % (name, len(h)))
    check(h[0] == first and h[-1] == last, '%s: end values' % name)
    # 12 decimals: orthonormal to the stored digits
    check_orthonormal(name, h, 1e-9, tol_sum)
    return {name: h}


# ---------------------------------------------------------------- output

def c_table(name, h, exported):
    body = ',\n'.join('    ' + ', '.join(repr(x) for x in h[i:i + 3]) for i in range(0, len(h), 3))
    if exported:
        return 'extern "C" const double %s[%d] = {\n%s};\n' % (name, len(h), body)
    return 'static constexpr double %s[%d] = {\n%s};\n' % (name, len(h), body)


def write(family, tables, exported=(), member_list=None):
    lines = ['// Generated by tools/gen_filter_tables.py; do not edit.',
             '// Scaling (synthesis low-pass) filters in reconstruction order.',
             '']
    for name, h in tables.items():
        lines.append(c_table(name, h, name in exported))
    if member_list:
        lines.append('static constexpr std::span<const double> %s[] = {\n    %s};' %
                     (member_list, ',\n    '.join(tables.keys())))
    path = os.path.join(OUT, family + '_tables.inc')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    print('wrote', os.path.relpath(path))


def main():
    db = build_daubechies()
    sym = build_symlets(db)
    coif = build_coiflets()
    dmey = build_dmey()
    beylkin = read_published('beylkin', 18, 0.099305765374, 0.000640485329, 1e-11)
    # Vaidyanathan's filter has no zero at z = -1: its alternating sum is
    # -1.28e-4, so its plain sum falls short of sqrt(2) by 5.8e-9.
    vaid = read_published('vaidyanathan', 24, -6.2906118e-05, 0.045799334111, 1e-8)
    if failures:
        for f in failures:
            print('mismatch:', f, file=sys.stderr)
        print('nothing written', file=sys.stderr)
        return 1
    write('daubechies', db, exported={'db%d' % n for n in range(26, 39)}, member_list='db_members')
    write('symlets', sym, member_list='sym_members')
    write('coiflets', coif, member_list='coif_members')
    write('dmey', dmey)
    write('beylkin', beylkin)
    write('vaidyanathan', vaid)
    return 0


if __name__ == '__main__':
    sys.exit(main())
