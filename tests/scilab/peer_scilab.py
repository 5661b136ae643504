"""The toolbox's commands in scilab-cli against PyWavelets on the same data.

Writes the inputs and a list of cases into a temporary folder, runs
peer_scilab.sce in scilab-cli (which writes every result there), and compares
each result with PyWavelets', to 1e-12 relative to the largest value of the
result:

  wfilters(name)                  = filter_bank (dec_lo, dec_hi, rec_lo, rec_hi)
  dwt(x, name, "mode", m)         = pywt.dwt
  [C, L] = wavedec(x, N, name)    = pywt.wavedec, flattened; L = the lengths
  waverec(C', L, name)            = pywt.waverec of the same C' (its first
                                    len(x) samples; PyWavelets keeps one more
                                    for odd lengths)
  dwt2(X, name, "mode", m)        = pywt.dwt2 (cH: detail along axis 0)
  [C, S] = wavedec2(X, N, name)   = pywt.wavedec2, each block column by
                                    column; S = the shapes, then size(X)
  waverec2(C', S, name)           = pywt.waverec2 of the same C'
  [swa, swd] = swt(x, N, name)    = pywt.swt, level j rolled back by
  swc = swt(x, N, name)             m_j = L/2 (2^j - 1) samples (L the
                                    filter length): PyWavelets reads each
                                    level's circular convolution L 2^(j-2)
                                    samples later than we do, so its level j
                                    is ours rolled forward by m_j
  iswt(swa', swd', name)          = pywt.iswt, swa' and swd' PyWavelets'
                                    coefficients rolled back by m_j
  [A, H, V, D] = swt2(X, N, name) = pywt.swt2 (H = cH, V = cV), rolled back
  swc = swt2(X, N, name)            by m_j along both axes; swc the pages
                                    H_1..H_N, V_1..V_N, D_1..D_N, A_N
  iswt2(A', H', V', D', name)     = pywt.iswt2, the primed arrays
                                    PyWavelets' subbands rolled back
  mexihat, morlet, Gauss, cmorlet,= ContinuousWavelet(...).wavefun at the
  shanwavf, fbspwavf over PyWavelets' support and point count: mexh,
    PyWavelets' support             morl; gausN = (-1)^(N(N-1)/2) Gauss(.., N)
                                    (PyWavelets negates orders 2, 3, 6, 7);
                                    cmorB-C = cmorlet(.., B, C); shanB-C =
                                    shanwavf(.., B, C); fbspM-B-C =
                                    fbspwavf(.., M, B, C)
  wavefun(name, iter)             = Wavelet(name).wavefun(level=iter):
                                    orthogonal phi, psi, x (psi negated for
                                    symlets and coiflets); biorthogonal
                                    phi1 = phi_d, phi2 = phi_r, psi2 = psi_r,
                                    psi1 = -psi_r of the wavelet whose
                                    reconstruction pair is dec_lo reversed and
                                    its mirror (PyWavelets stops one point
                                    short of the support's end F - 1, where
                                    ours are 0); a continuous name (gausN,
                                    cgauN) = its wavefun(length=2^iter)
  cwt(x, scales, name)            = pywt.cwt(x, scales, wavelet) (method
                                    "conv"), real and complex signals, on our
                                    table's support: mexh [-5, 5] and morl
                                    [-4, 4] set on PyWavelets' wavelet; gausN
                                    signed as above; cmor = cmor1.0-1.0, shan =
                                    shan1.0-1.0, fbsp = fbsp1-1.0-1.0

Complex results are compared as their real parts stacked over their
imaginary parts. The multi-level cases go 3 (1-D) or 2 (2-D) levels deep, or as deep as
wmaxlev allows; the stationary ones up to 3 levels, as deep as the
stationary rule allows (an even length of at least (L + 1) 2^(N-1); the
inputs' sizes are multiples of 8, as PyWavelets needs). C' is C with coefficient i (from 1) scaled by 1 + sin(i) / 4. The modes are
those whose definitions agree: zpd ~ zero, symh ~ symmetric, symw ~ reflect,
asymh ~ antisymmetric, sp0 ~ constant, sp1 ~ smooth, ppd ~ periodic, per ~
periodization. (asymw negates the mirror image where PyWavelets' antireflect
reflects through the edge sample; the library's own peer tests show the
difference.) The multi-level commands take the mode set by dwtmode.

Environment (set by ctest): KELDA_LOADER, the toolbox's loader.sce;
KELDA_SCILAB, the scilab-cli to run.
"""
import os
import subprocess
import sys
import tempfile
import warnings

import numpy as np
import pywt

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "peer"))
from kelda_ctypes import Failures  # noqa: E402

warnings.simplefilter("ignore")  # PyWavelets warns about levels deeper than its own rule
HERE = os.path.dirname(os.path.abspath(__file__))
TOL = 1e-12
PYWT_MODE = {"zpd": "zero", "symh": "symmetric", "symw": "reflect", "asymh": "antisymmetric",
             "sp0": "constant", "sp1": "smooth", "ppd": "periodic", "per": "periodization"}
WAVELETS = ["haar", "db2", "db7", "sym4", "coif3", "bior2.2", "bior3.5", "rbior3.1"]
SWT_WAVELETS = ["haar", "db2", "db4", "sym5", "coif2", "bior2.4", "rbior3.3", "dmey"]
rng = np.random.default_rng(20261215)
INPUTS = {
    "x64": rng.standard_normal((1, 64)),
    "x51": rng.standard_normal((1, 51)),
    "X40x48": rng.standard_normal((40, 48)),
    "X39x45": rng.standard_normal((39, 45)),
    "z64_re": rng.standard_normal((1, 64)),
    "z64_im": rng.standard_normal((1, 64)),
}
CWT_SCALES = np.array([1, 1.5, 2, 3.7, 6, 10, 25, 41])  # 25 and 41: wavelets longer than twice x64
# Our continuous names and PyWavelets' wavelet on the same support.
CWT_WAVELETS = {"mexh": ("mexh", (-5, 5)), "morl": ("morl", (-4, 4)), "gaus1": ("gaus1", None),
                "gaus2": ("gaus2", None), "gaus7": ("gaus7", None), "cgau1": ("cgau1", None),
                "cgau6": ("cgau6", None), "cmor": ("cmor1.0-1.0", None), "shan": ("shan1.0-1.0", None),
                "fbsp": ("fbsp1-1.0-1.0", None)}


def pywt_name(name):
    return name.replace("rbior", "rbio")


def perturbed(c):
    return c * (1 + np.sin(np.arange(1, c.size + 1)) / 4)


def flat(blocks):
    return np.concatenate([np.asarray(b).flatten("F") for b in blocks])


def stationary_levels(n, name, most=3):
    """The deepest level up to `most` that n samples serve (0: none)."""
    L = pywt.Wavelet(pywt_name(name)).dec_len
    fits = [N for N in range(1, most + 1) if n % 2 == 0 and n >= (L + 1) * 2 ** (N - 1)]
    return max(fits, default=0)


def shift(j, L):
    return L // 2 * (2 ** j - 1)


def gaus_sign(name):
    """PyWavelets' gausN is (-1)^(N(N-1)/2) times ours."""
    if not name.startswith("gaus"):
        return 1
    N = int(name[4:])
    return -1 if (N * (N - 1) // 2) % 2 else 1


def mother_cases():
    """(PyWavelets' name, the Scilab call over PyWavelets' support and points)."""
    n = 1025
    for name, call in (("mexh", "mexihat"), ("morl", "morlet")):
        w = pywt.ContinuousWavelet(name)
        yield name, f"{call}({w.lower_bound:g},{w.upper_bound:g},{n})"
    for N in range(1, 9):
        yield f"gaus{N}", f"Gauss(-5,5,{n},{N})"
    for B, C in ((1.0, 1.0), (1.5, 1.0), (0.5, 2.5)):
        yield f"cmor{B}-{C}", f"cmorlet(-8,8,{n},{B:g},{C:g})"
        yield f"shan{B}-{C}", f"shanwavf(-20,20,{n},{B:g},{C:g})"
        for M in (1, 2, 3):
            yield f"fbsp{M}-{B}-{C}", f"fbspwavf(-20,20,{n},{M},{B:g},{C:g})"


def cwt_wavelet(name):
    pyname, support = CWT_WAVELETS[name]
    w = pywt.ContinuousWavelet(pyname)
    if support:
        w.lower_bound, w.upper_bound = support
    return w


def cases():
    for w in WAVELETS:
        yield ("wfilters", w)
    for name, call in mother_cases():
        yield ("mother", name, call)
    for w, level in (("db2", "8"), ("db7", "6"), ("sym4", "7"), ("coif3", "6"), ("bior3.5", "6"),
                     ("rbior2.4", "5"), ("gaus3", "10"), ("cgau5", "9")):
        kind = ("continuous" if w in pywt.wavelist(kind="continuous")
                else "orthogonal" if pywt.Wavelet(pywt_name(w)).orthogonal else "biorthogonal")
        yield ("wavefun", w, level, kind)
    for w in CWT_WAVELETS:
        yield ("cwt", w, "x64")
        yield ("cwt", w, "z64")
    for w in SWT_WAVELETS:
        if stationary_levels(64, w):
            yield ("swt", w, "x64", str(stationary_levels(64, w)))
        if stationary_levels(40, w):
            yield ("swt2", w, "X40x48", str(stationary_levels(40, w)))
    for w in WAVELETS:
        for m in PYWT_MODE:
            for x in ("x64", "x51"):
                yield ("dwt", w, m, x)
                yield ("wavedec", w, m, x, "3")
            for X in ("X40x48", "X39x45"):
                yield ("dwt2", w, m, X)
                yield ("wavedec2", w, m, X, "2")


def expected(case, level):
    """PyWavelets' results of one case, by the name the Scilab half gives them;
    `level` is the depth of a multi-level case."""
    kind, name = case[0], pywt_name(case[1])
    if kind in ("mother", "wavefun", "cwt"):
        return continuous_expected(case)
    w = pywt.Wavelet(name)
    if kind == "wfilters":
        return {"filters": np.array(w.filter_bank)}
    if kind in ("swt", "swt2"):
        return stationary_expected(case, w)
    mode, x = PYWT_MODE[case[2]], INPUTS[case[3]]
    if kind == "dwt":
        cA, cD = pywt.dwt(x[0], w, mode=mode)
        return {"cA": cA, "cD": cD}
    if kind == "dwt2":
        cA, (cH, cV, cD) = pywt.dwt2(x, w, mode=mode)
        return {"cA": cA, "cH": cH, "cV": cV, "cD": cD}
    if kind == "wavedec":
        coeffs = pywt.wavedec(x[0], w, mode=mode, level=level)
        C = np.concatenate(coeffs)
        lengths = [len(c) for c in coeffs] + [x.size]
        parts = np.split(perturbed(C), np.cumsum(lengths[:-2]))
        rec = pywt.waverec(parts, w, mode=mode)[: x.size]
        return {"C": C, "L": np.array(lengths, dtype=float), "rec": rec}
    coeffs = pywt.wavedec2(x, w, mode=mode, level=level)
    blocks = [coeffs[0]] + [b for level_blocks in coeffs[1:] for b in level_blocks]
    C = flat(blocks)
    S = np.array([coeffs[0].shape] + [lv[0].shape for lv in coeffs[1:]] + [x.shape], dtype=float)
    Cp, parts, at = perturbed(C), [], 0
    for b in blocks:
        parts.append(Cp[at: at + b.size].reshape(b.shape, order="F"))
        at += b.size
    rebuilt = [parts[0]] + [tuple(parts[1 + 3 * i: 4 + 3 * i]) for i in range(len(coeffs) - 1)]
    rec = pywt.waverec2(rebuilt, w, mode=mode)[: x.shape[0], : x.shape[1]]
    return {"C": C, "S": S, "rec": rec}


def stationary_expected(case, w):
    """PyWavelets' stationary coefficients in our layouts (rolled back by
    m_j), which are also the inputs of our inverse, and its inverse."""
    x, N, L = INPUTS[case[2]], int(case[3]), w.dec_len
    if case[0] == "swt":
        theirs = pywt.swt(x[0], w, level=N)  # coarsest level first
        A = np.array([np.roll(theirs[N - j][0], -shift(j, L)) for j in range(1, N + 1)])
        D = np.array([np.roll(theirs[N - j][1], -shift(j, L)) for j in range(1, N + 1)])
        return {"swa": A, "swd": D, "swc": np.vstack([D, A[-1:]]), "rec": pywt.iswt(theirs, w)}
    theirs = pywt.swt2(x, w, level=N)
    R, C = x.shape
    bands = [[], [], [], []]  # A, H, V, D, level 1 first
    for j in range(1, N + 1):
        pa, details = theirs[N - j]
        for b, p in zip(bands, (pa,) + tuple(details)):
            b.append(np.roll(p, (-shift(j, L),) * 2, axis=(0, 1)))
    # R x C x pages, written as R x (C pages) column by column, as Scilab's
    # matrix(M, R, -1) lays an array out.
    flat = lambda pages: np.stack(pages, axis=2).reshape((R, -1), order="F")  # noqa: E731
    out = {band: flat(b) for band, b in zip("AHVD", bands)}
    out["swc"] = flat(bands[1] + bands[2] + bands[3] + bands[0][-1:])
    out["rec"] = pywt.iswt2(theirs, w)
    return out


def stacked(M):
    """A complex result as its real parts over its imaginary parts."""
    M = np.atleast_2d(M)
    return np.vstack([M.real, M.imag]) if np.iscomplexobj(M) else M


def continuous_expected(case):
    kind, name = case[0], pywt_name(case[1])
    if kind == "mother":
        psi, _ = pywt.ContinuousWavelet(name).wavefun(length=1025)
        return {"psi": stacked(gaus_sign(name) * psi)}
    if kind == "cwt":
        x = INPUTS["x64"] if case[2] == "x64" else INPUTS["z64_re"] + 1j * INPUTS["z64_im"]
        coefs, _ = pywt.cwt(x[0], CWT_SCALES, cwt_wavelet(name), method="conv")
        return {"coefs": stacked(gaus_sign(name) * coefs)}
    level = int(case[2])
    if name in pywt.wavelist(kind="continuous"):
        psi, x = pywt.ContinuousWavelet(name).wavefun(length=2 ** level)
        return {"psi": stacked(gaus_sign(name) * psi), "x": x}
    w = pywt.Wavelet(name)
    if w.orthogonal:
        phi, psi, x = w.wavefun(level=level)
        sign = -1 if w.family_name in ("Symlets", "Coiflets") else 1
        return {"phi": phi, "psi": sign * psi, "x": x}
    phi_d, _, phi_r, psi_r, x = w.wavefun(level=level)
    lo = np.array(w.dec_lo)[::-1]
    F = lo.size
    hi = np.array([(-1) ** (F - 1 - i) * lo[i] for i in range(F)])
    mirror = pywt.Wavelet(name + "-mirror", filter_bank=[lo[::-1], hi[::-1], lo, hi])
    # PyWavelets stops one point short of F - 1; ours ends there, every function at 0.
    out = {"phi1": phi_d, "psi1": -mirror.wavefun(level=level)[3], "phi2": phi_r, "psi2": psi_r}
    out = {what: np.append(v, 0.0) for what, v in out.items()}
    out["x"] = np.append(x, F - 1)
    return out


def depth(d, k, case):
    """The level a multi-level case went to: its bookkeeping has level + 2 rows."""
    table = {"wavedec": "L", "wavedec2": "S"}.get(case[0])
    if table is None:
        return 0
    path = os.path.join(d, f"case{k}_{table}.txt")
    if not os.path.exists(path):
        return 1
    t = np.loadtxt(path, ndmin=2)
    return (t.size if case[0] == "wavedec" else t.shape[0]) - 2


def main():
    fails = Failures()
    all_cases = list(cases())
    with tempfile.TemporaryDirectory() as d:
        for name, X in INPUTS.items():
            np.savetxt(os.path.join(d, name + ".txt"), X, fmt="%.17g")
        np.savetxt(os.path.join(d, "scales.txt"), CWT_SCALES[None, :], fmt="%.17g")
        with open(os.path.join(d, "cases.txt"), "w") as f:
            f.writelines(" ".join(c) + "\n" for c in all_cases)
        # The stationary inverses run on PyWavelets' coefficients.
        for k, case in enumerate(all_cases, start=1):
            if case[0] in ("swt", "swt2"):
                for what, M in stationary_expected(case, pywt.Wavelet(pywt_name(case[1]))).items():
                    if what in ("swa", "swd", "A", "H", "V", "D"):
                        np.savetxt(os.path.join(d, f"case{k}_in_{what}.txt"), np.atleast_2d(M), fmt="%.17g")
        env = dict(os.environ, KELDA_PEER_DIR=d)
        run = subprocess.run([os.environ.get("KELDA_SCILAB", "scilab-cli"), "-nb", "-quit", "-f",
                              os.path.join(HERE, "peer_scilab.sce")], env=env, capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            raise SystemExit("peer_scilab.sce failed")
        for k, case in enumerate(all_cases, start=1):
            for what, want in expected(case, depth(d, k, case)).items():
                path = os.path.join(d, f"case{k}_{what}.txt")
                label = f"{' '.join(case)}: {what}"
                if not os.path.exists(path):
                    fails.check(False, f"{label}: no result")
                    continue
                got = np.loadtxt(path, ndmin=2)
                want = np.atleast_2d(want)
                if got.shape != want.shape:
                    fails.check(False, f"{label}: shape {got.shape}, PyWavelets {want.shape}")
                    continue
                scale = max(np.max(np.abs(want)), 1e-300)
                err = np.max(np.abs(got - want)) / scale
                fails.check(err <= TOL, f"{label}: relative difference {err:.2e}")
    fails.finish("peer_scilab")


main()
