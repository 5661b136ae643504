// kelda demo: wavelet denoising of a noisy signal, then the energy of the
// subbands of a two-dimensional decomposition of a generated image, and
// pictures of the image, its decomposition and the signal's scalogram.
//
// scripts/demo.sh runs it in scilab-cli. It reads the environment:
//   KELDA_LOADER        the toolbox's loader.sce (required)
//   KELDA_DEMO_WAVELET  wavelet name (default sym8)
//   KELDA_DEMO_MODE     extension mode name (default symh)
//   KELDA_DEMO_OUT      folder for the pictures (default kelda-pictures in
//                       the current folder; scripts/demo.sh: build/pictures)

loader = getenv("KELDA_LOADER", "");
if loader == "" | ~isfile(loader) then
    error("kelda demo: set KELDA_LOADER to the toolbox''s loader.sce");
end
exec(loader, -1);

wname = getenv("KELDA_DEMO_WAVELET", "sym8");
mode = getenv("KELDA_DEMO_MODE", "symh");
dwtmode(mode);
dwtmode();

out = getenv("KELDA_DEMO_OUT", pwd() + "/kelda-pictures");
if ~isdir(out) then
    mkdir(out);
end

// ------------------------------------------------------------ denoising
// HeaviSine: two sine arcs with two jumps, 2048 samples, plus white noise
// of standard deviation 0.5 (a fixed seed, so every run prints the same).
n = 2048;
t = (0:n-1) / n;
x = 4 * sin(4 * %pi * t) - sign(t - 0.3) - sign(0.72 - t);
grand("setsd", 20261215);
y = x + grand(1, n, "nor", 0, 0.5);

function r = snr_db(reference, estimate)
    r = 10 * log10(sum(reference .^ 2) / sum((reference - estimate) .^ 2));
endfunction

level = min(5, wmaxlev(n, wname));
[C, L] = wavedec(y, level, wname);

// The noise level from the finest details (median absolute deviation), and
// the universal threshold sigma * sqrt(2 log n).
sigma = median(abs(detcoef(C, L, 1))) / 0.6745;
thr = sigma * sqrt(2 * log(n));

// Soft thresholding of every detail; the approximation is kept as it is.
Cs = C;
first = L(1) + 1;
d = C(first:$);
Cs(first:$) = sign(d) .* max(abs(d) - thr, 0);
xd = waverec(Cs, L, wname);

mprintf("\nDenoising HeaviSine (%d samples, noise sigma 0.5) with %s, %d levels, mode %s\n", ..
        n, wname, level, mode);
mprintf("  estimated noise sigma   %7.4f\n", sigma);
mprintf("  threshold (soft)        %7.4f\n", thr);
mprintf("  SNR of the noisy signal %7.2f dB\n", snr_db(x, y));
mprintf("  SNR after denoising     %7.2f dB\n", snr_db(x, xd));

[Ea, Ed] = wenergy(C, L);
[Eas, Eds] = wenergy(Cs, L);
mprintf("\n  energy per level (%% of the total)\n");
mprintf("  part      coefficients     noisy   denoised   kept\n");
mprintf("  A%-2d      %12d  %8.3f  %9.3f  %5d\n", level, L(1), Ea, Eas, L(1));
for k = level:-1:1
    dk = detcoef(C, L, k);
    dks = detcoef(Cs, L, k);
    mprintf("  D%-2d      %12d  %8.3f  %9.3f  %5d\n", k, size(dk, "*"), Ed(k), Eds(k), ..
            sum(dks <> 0));
end

// ------------------------------------------------------------ image subbands
// A 256 x 256 test image: a brightness ramp, a disk, a rectangle with
// horizontal edges, and a patch of fine vertical stripes.
m = 256;
[J, I] = meshgrid(1:m, 1:m);
X = 0.2 * J / m;
X = X + 1.0 * ((I - 90) .^ 2 + (J - 80) .^ 2 < 40 ^ 2);
X = X + 0.6 * (I > 150 & I < 170 & J > 30 & J < 120);
X = X + 0.8 * (I > 160 & I < 240 & J > 150 & J < 240) .* (modulo(J, 4) < 2);

N2 = 3;
[C2, S2] = wavedec2(X, N2, wname);
[Ea2, Eh2, Ev2, Ed2] = wenergy2(C2, S2);
X2 = waverec2(C2, S2, wname);

mprintf("\nImage %d x %d, %d levels of %s: %d coefficients\n", m, m, N2, wname, size(C2, "*"));
mprintf("  largest reconstruction error %.2e\n", max(abs(X2 - X)));
mprintf("\n  energy per subband (%% of the total)\n");
mprintf("  level   subband size   horizontal   vertical   diagonal\n");
mprintf("  A%-2d     %5d x %-5d   %10.4f (approximation)\n", N2, S2(1, 1), S2(1, 2), Ea2);
for k = N2:-1:1
    r = S2(N2 - k + 2, :);
    mprintf("  %-5d   %5d x %-5d   %10.4f %10.4f %10.4f\n", k, r(1), r(2), Eh2(k), Ev2(k), Ed2(k));
end

A = appcoef2(C2, S2, wname, N2);
V1 = detcoef2("v", C2, S2, 1);
mprintf("\n  appcoef2: level-%d approximation %d x %d; detcoef2: level-1 vertical detail %d x %d\n", ..
        N2, size(A, 1), size(A, 2), size(V1, 1), size(V1, 2));
mprintf("  the stripes are vertical edges: the level-1 vertical detail holds %.1f%% of the energy\n", ..
        100 * sum(V1 .^ 2) / sum(C2 .^ 2));

// ------------------------------------------------------------ pictures
// The test image, and its decomposition as the usual square mosaic: the
// level-N2 approximation at the top left, then for each level from N2 down
// to 1 the horizontal details to the right of what is already there, the
// vertical ones below it and the diagonal ones diagonally across. Each
// subband is coded on its own (wcodemat of its absolute values onto
// 1 .. 256), so that the weak details of the coarse levels show as well as
// the strong ones; white lines part the subbands, black fills the corners
// that the non-periodic modes leave (their subbands are a little more than
// half their parent's size).
function c = subband_codes(M)
    if max(abs(M)) == min(abs(M)) then
        c = ones(M);
    else
        c = wcodemat(M, 256, "mat", 1);
    end
endfunction

function M = mosaic(C, S, N, wname)
    M = subband_codes(appcoef2(C, S, wname, N));
    for k = N:-1:1
        H = subband_codes(detcoef2("h", C, S, k));
        V = subband_codes(detcoef2("v", C, S, k));
        D = subband_codes(detcoef2("d", C, S, k));
        h = max(size(M, 1), size(H, 1));
        w = max(size(M, 2), size(V, 2));
        B = ones(h + 1 + size(V, 1), w + 1 + size(H, 2));
        B(h + 1, :) = 256;
        B(:, w + 1) = 256;
        B(1:size(M, 1), 1:size(M, 2)) = M;
        B(1:size(H, 1), w + 2:$) = H;
        B(h + 2:$, 1:size(V, 2)) = V;
        B(h + 2:$, w + 2:$) = D;
        M = B;
    end
endfunction

wimwrite(X, out + "/image.png");
Mo = mosaic(C2, S2, N2, wname);
wimwrite(Mo, out + "/decomposition.png");

// The scalogram of the noisy signal: |cwt| with the complex Morlet wavelet
// at the scales 2, 4, ..., 512, one row per scale (the smallest at the top),
// each column the mean of four samples so that the picture is 512 wide.
// The two jumps show as cones narrowing to their positions at the small
// scales, the two sine periods as the bright band at the large ones, the
// noise as the speckle along the top.
scales = 2:2:512;
[cf, sc] = cwt(y, scales, "cmor");
sc4 = (sc(:, 1:4:$) + sc(:, 2:4:$) + sc(:, 3:4:$) + sc(:, 4:4:$)) / 4;
wimwrite(sc4, out + "/scalogram.png", "jet");

mprintf("\nPictures in %s\n", out);
mprintf("  image.png           the %d x %d test image (grey)\n", m, m);
mprintf("  decomposition.png   its %d-level %s decomposition, %d x %d (grey)\n", N2, wname, ..
        size(Mo, 1), size(Mo, 2));
mprintf("  scalogram.png       |cwt| of the noisy signal, cmor at scales %d to %d (rows) by time, %d x %d (jet)\n", ..
        scales(1), scales($), size(sc4, 1), size(sc4, 2));
