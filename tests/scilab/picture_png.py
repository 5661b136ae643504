"""wimwrite's pictures read back pixel by pixel.

Writes a few matrices into a temporary folder, has scilab-cli draw each with
wimwrite, decodes the PNG files here (zlib and the five PNG row filters, no
image library) and compares every pixel with the coding worked out
independently: code = round(255 (x - min) / (max - min)), 128 for a constant
matrix; grey is the code, "jet" and "hot" the colour of code / 255. Row 1 of
the matrix must be the top row of the picture.

Environment (set by ctest): KELDA_LOADER, the toolbox's loader.sce;
KELDA_SCILAB, the scilab-cli to run.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "peer"))
from kelda_ctypes import Failures  # noqa: E402

rng = np.random.default_rng(20261216)
CASES = {  # name: (matrix, map)
    "grey": (rng.standard_normal((7, 11)) * 40 - 3, "grey"),
    "ramp_jet": (np.add.outer(np.arange(5.0), np.arange(9.0)), "jet"),
    "hot": (rng.random((6, 4)), "hot"),
    "constant": (np.full((3, 4), 2.5), "grey"),
    "constant_jet": (np.full((2, 2), -1.0), "jet"),
    "large": (rng.standard_normal((90, 160)), "jet"),
}


def round_half_up(v):
    return np.floor(v + 0.5)


def codes(X):
    mn, mx = X.min(), X.max()
    if mn == mx:
        return np.full(X.shape, 128.0)
    return round_half_up(((X - mn) / (mx - mn)) * 255)


def colours(code, name):
    t = code / 255
    if name == "jet":
        rgb = [1.5 - np.abs(4 * t - 3), 1.5 - np.abs(4 * t - 2), 1.5 - np.abs(4 * t - 1)]
    else:
        rgb = [3 * t, 3 * t - 1, 3 * t - 2]
    return np.stack([round_half_up(255 * np.clip(c, 0, 1)) for c in rgb], axis=-1)


def expected(X, name):
    c = codes(X)
    return c[:, :, None] if name in ("grey", "gray") else colours(c, name)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def read_png(path):
    """(height x width x channels array of the 8-bit samples, IHDR fields)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "PNG signature"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos: pos + 4])
        kind, body = data[pos + 4: pos + 8], data[pos + 8: pos + 8 + n]
        (crc,) = struct.unpack(">I", data[pos + 8 + n: pos + 12 + n])
        assert zlib.crc32(kind + body) == crc, f"CRC of {kind}"
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    width, height, depth, ctype, _, _, interlace = header
    assert depth == 8 and ctype in (0, 2) and interlace == 0, f"header {header}"
    bpp = 1 if ctype == 0 else 3
    stride = width * bpp
    raw = zlib.decompress(idat)
    assert len(raw) == height * (stride + 1), "image data length"
    rows, prev = [], bytearray(stride)
    for r in range(height):
        kind, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1: (r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 255
        rows.append(line)
        prev = line
    return np.array(rows, dtype=float).reshape(height, width, bpp), header


SCILAB = """
exec(getenv("KELDA_LOADER"), -1);
d = getenv("KELDA_PICTURE_DIR");
cases = mgetl(d + "/cases.txt");
for k = 1:size(cases, "*")
    f = strsplit(cases(k), " ");
    wimwrite(fscanfMat(d + "/" + f(1) + ".txt"), d + "/" + f(1) + ".png", f(2));
end
"""


def main():
    fails = Failures()
    with tempfile.TemporaryDirectory() as d:
        for name, (X, _) in CASES.items():
            np.savetxt(os.path.join(d, name + ".txt"), X, fmt="%.17g")
        with open(os.path.join(d, "cases.txt"), "w") as f:
            f.writelines(f"{name} {m}\n" for name, (_, m) in CASES.items())
        env = dict(os.environ, KELDA_PICTURE_DIR=d)
        run = subprocess.run([os.environ.get("KELDA_SCILAB", "scilab-cli"), "-nb", "-quit", "-e", SCILAB],
                             env=env, capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            raise SystemExit("scilab-cli failed")
        for name, (X, m) in CASES.items():
            got, header = read_png(os.path.join(d, name + ".png"))
            want = expected(X, m)
            if got.shape != want.shape:
                fails.check(False, f"{name}: picture {got.shape}, expected {want.shape} (IHDR {header})")
                continue
            bad = np.argwhere(got != want)
            fails.check(bad.size == 0, f"{name}: {len(bad)} pixels differ, first at {bad[:1].tolist()}")
    fails.finish("picture_png")


main()
