// The sampled mother wavelets, wavefun, wavefun2 and cwt: values by hand,
// shapes, cwt against its definition written out in Scilab, and every way
// of calling them wrongly.
exec(getenv("KELDA_TESTS") + "/common.sce", -1);

// ---------------------------------------------------------------- mother wavelets
// Each case: the call, the index of the point looked at, the value there.
g = exp(-1);
cases = list( ..
    list("sinus(-0.25, 0.25, 3)", 3, -1), ..
    list("poisson(-1.5, 1.5, 3)", 2, 1 / %pi), ..
    list("poisson(-1.5, 1.5, 3)", 3, 0), ..
    list("mexihat(-5, 5, 5)", 3, 0.8673250705840776), ..
    list("mexihat(-1, 1, 3)", 3, 0), ..
    list("morlet(-4, 4, 3)", 2, 1), ..
    list("DOGauss(-1, 1, 3)", 2, 0.5), ..
    list("Gauss(-1, 1, 3, 1)", 3, -2 * g / 1.1195151349202477), ..
    list("Gauss(-1, 1, 3, 2)", 2, -2 / 1.9390570935241955), ..
    list("Gauss(-1, 1, 3, 8)", 2, 1680 / 1593.8943155654806), ..
    list("cmorlet(-1, 1, 3, 1, 1)", 2, 1 / sqrt(%pi)), ..
    list("cmorlet(-1, 1, 3, 2, 0.25)", 3, %i * exp(-0.5) / sqrt(2 * %pi)), ..
    list("shanwavf(-1, 1, 3, 1, 1)", 2, 1), ..
    list("shanwavf(-0.5, 0.5, 3, 4, 0)", 3, 0), ..
    list("fbspwavf(-1, 1, 3, 2, 1, 1)", 2, 1), ..
    list("fbspwavf(-1, 1, 3, 2, 1, 0)", 3, 4 / %pi^2), ..
    list("cauchy(-1, 1, 3)", 2, 1 / (2 * %pi)), ..
    list("cauchy(-1, 1, 3)", 3, %i * 2 / (8 * %pi)));
for k = 1:size(cases)
    [code, i, want] = cases(k)(:);
    execstr("[psi, x] = " + code + ";");
    kelda_close(psi(i), want, 1e-15, code + msprintf(" at point %d", i));
end

// Shapes and points: rows of n values, the points those of linspace; one
// output is the wavelet alone.
calls = ["sinus(-2, 3, 7)", "poisson(-2, 3, 7)", "mexihat(-2, 3, 7)", "morlet(-2, 3, 7)", "DOGauss(-2, 3, 7)", ..
         "Gauss(-2, 3, 7, 4)", "cmorlet(-2, 3, 7, 1.5, 1)", "shanwavf(-2, 3, 7, 1.5, 1)", ..
         "fbspwavf(-2, 3, 7, 3, 1.5, 1)", "cauchy(-2, 3, 7)"];
for c = calls
    execstr("[psi, x] = " + c + "; p1 = " + c + ";");
    kelda_check(and(size(psi) == [1 7]), c + ": a row of 7 values");
    kelda_close(x, linspace(-2, 3, 7), 1e-15, c + ": the points");
    kelda_check(and(p1 == psi), c + ": one output is the wavelet");
end
[psi, x] = Gauss(-2, 3, 7, 1);
kelda_close(psi, -2 * x .* exp(-x.^2) / 1.1195151349202477, 1e-15, "Gauss order 1 at every point");
[psi, x] = cmorlet(-2, 3, 7, 1.5, 0.75);
kelda_close(psi, exp(-x.^2 / 1.5) .* exp(2 * %i * %pi * 0.75 * x) / sqrt(%pi * 1.5), 1e-15, "cmorlet at every point");
kelda_check(isreal(mexihat(-1, 1, 4)) & ~isreal(cauchy(-1, 1, 4)), "real and complex wavelets");

// ---------------------------------------------------------------- wavefun
// Haar by hand: two levels give four samples per unit after a leading zero.
[phi, psi, x] = wavefun("haar", 2);
kelda_close([phi; psi; x], [0 1 1 1 1; 0 1 1 -1 -1; 0 0.25 0.5 0.75 1], 1e-15, "Haar, two levels");
// The cascade's properties: (F - 1) 2^iter + 1 points over [0, F - 1], a
// scaling function of integral 1, a wavelet of integral 0.
for w = ["db2", "sym4", "coif2", "db10"]
    [Lo_D, Hi_D, Lo_R, Hi_R] = wfilters(w);
    F = length(Lo_D);
    [phi, psi, x] = wavefun(w, 6);
    kelda_check(size(x, "*") == (F - 1) * 64 + 1 & x($) == F - 1 & and(size(phi) == size(x)), w + ": the grid");
    kelda_close(sum(phi) / 64, 1, 1e-10, w + ": the integral of phi");
    kelda_close(sum(psi) / 64, 0, 1e-10, w + ": the integral of psi");
end
// A biorthogonal wavelet: decomposition then reconstruction functions.
[phi1, psi1, phi2, psi2, x] = wavefun("bior2.2", 5);
kelda_check(size(x, "*") == 5 * 32 + 1, "bior2.2: the grid");
kelda_close([sum(phi1) sum(phi2)] / 32, [1 1], 1e-10, "bior2.2: both scaling functions integrate to 1");
// Continuous wavelets: their table's support at 2^iter points.
[psi, x] = wavefun("mexh", 4);
[want, xw] = mexihat(-5, 5, 16);
kelda_check(and(psi == want) & and(x == xw), "wavefun mexh is mexihat over [-5, 5]");
[psi, x] = wavefun("DOG", 3);
kelda_close(psi, DOGauss(-5, 5, 8) / 0.6455109, 1e-15, "wavefun DOG carries the normalisation of the table");
kelda_close(wavefun("cmor", 5), cmorlet(-8, 8, 32, 1, 1), 1e-15, "wavefun cmor is cmorlet(fb = 1, fc = 1) over [-8, 8]");
kelda_check(and(wavefun("gaus3", 5) == Gauss(-5, 5, 32, 3)), "wavefun gaus3 is Gauss order 3 over [-5, 5]");
kelda_check(and(size(wavefun("cgau4", 3)) == [1 8]) & ~isreal(wavefun("cgau4", 3)), "wavefun cgau4 is complex");

// ---------------------------------------------------------------- wavefun2
[phi, psi, x] = wavefun("db2", 3);
[S, W1, W2, W3, xy] = wavefun2("db2", 3);
kelda_check(and(S == phi' * phi) & and(W1 == psi' * phi) & and(W2 == phi' * psi) & and(W3 == psi' * psi) & ..
            and(xy == x), "wavefun2: tensor products of phi and psi");
[phi1, psi1, phi2, psi2] = wavefun("bior3.5", 3);
[S, W1] = wavefun2("bior3.5", 3);
kelda_check(and(S == phi2' * phi2) & and(W1 == psi2' * phi2), "wavefun2 of a biorthogonal wavelet: reconstruction side");

// ---------------------------------------------------------------- cwt
// The definition written out: the running integral of the sampled wavelet,
// one tap per sample at scale a, the full correlation (convolution with
// the taps reversed), its centred difference times -sqrt(a).
function c = cwt_by_definition(x, scales, psi, xval)
    dx = xval(2) - xval(1);
    I = cumsum(psi) * dx;
    if ~isreal(psi) then I = conj(I); end
    W = xval($) - xval(1);
    n = size(x, "*");
    for k = 1:size(scales, "*")
        a = scales(k);
        j = floor((0:ceil(a * W + 1) - 1) / (a * dx));
        j = j(j < size(psi, "*"));
        g = I(j + 1);
        full = conv(matrix(x, 1, -1), g($:-1:1));
        s = floor((size(j, "*") - 2) / 2);
        d = -sqrt(a) * (full(2:$) - full(1:$-1));
        c(k, :) = d(s + 1:s + n);
    end
endfunction

rand("seed", 5);
x = rand(1, 40) - 0.5 + sin((1:40) / 4);
scales = [1 1.7 3 8 25 60];   // 25 and 60: wavelets longer than twice the signal
for w = ["gaus2", "mexh", "morl", "cgau3", "cmor", "shan", "db2", "sym4", "bior2.2"]
    if or(w == ["db2", "sym4"]) then
        [phi, psi, xval] = wavefun(w, 10);
    elseif w == "bior2.2" then
        [phi, psi, phi2, psi2, xval] = wavefun(w, 10);   // the decomposition wavelet
    else
        [psi, xval] = wavefun(w, 10);
    end
    kelda_close(cwt(x, scales, w), cwt_by_definition(x, scales, psi, xval), 1e-11, "cwt " + w + " by its definition");
end
// Linearity in a complex signal, a column signal as a row, a scalar scale.
y = cos((1:40) / 3);
for w = ["mexh", "cgau1"]
    kelda_close(cwt(x + %i * y, scales, w), cwt(x, scales, w) + %i * cwt(y, scales, w), 1e-12, "cwt " + w + " of a complex signal");
end
kelda_check(and(cwt(x', scales, "gaus1") == cwt(x, scales, "gaus1")), "a column signal");
kelda_check(and(cwt(x, 3, "gaus1") == cwt(x, [1 3], "gaus1")(2, :)), "a scalar scale is one row");
// Scalograms: the magnitudes and the shares of energy.
[c, sc, e] = cwt(x + %i * y, scales, "cmor");
kelda_close(sc, abs(c), 1e-15, "the scalogram is |coefs|");
kelda_close(e, 100 * abs(c).^2 / sum(abs(c).^2), 1e-12, "the energy shares");
[c, sc, e] = cwt(zeros(1, 16), [1 2], "mexh");
kelda_check(and(c == 0) & and(sc == 0) & and(e == 0), "a zero signal has no energy and no NaN");
[c, sc, e] = cwt([1 2 %nan 4 5 6 7 8], [1 2], "mexh");
kelda_check(or(isnan(c)) & and(isnan(e)), "a NaN sample spreads to the coefficients it meets and to the shares");

// ---------------------------------------------------------------- wrong calls
x = rand(1, 32); x0 = x; s = [1 2 4]; s0 = s;
U = "Unrecognized Input";
refusals = list( ..
    list("mexihat(1, 1, 5)", "mexihat", U, "Unrecognized"), ..
    list("mexihat(2, 1, 5)", "mexihat", U, "Unrecognized"), ..
    list("mexihat(%nan, 1, 5)", "mexihat", U, "Unrecognized"), ..
    list("mexihat(-%inf, 1, 5)", "mexihat", "", "the bounds must be finite"), ..
    list("mexihat(-1, 1, 1)", "mexihat", U, "Unrecognized"), ..
    list("mexihat(-1, 1, 2.5)", "mexihat", "", "the number of points (argument #3) must be an integer"), ..
    list("mexihat(-1, 1, 1e12)", "mexihat", "", "must be an integer"), ..
    list("mexihat(-1, 1, 2^30)", "mexihat", "", "more than a sampled wavelet may have"), ..
    list("mexihat(-1, 1)", "mexihat", U, "Unrecognized"), ..
    list("mexihat(-1, 1, 5, 2)", "mexihat", U, "Unrecognized"), ..
    list("mexihat(-1, ""a"", 5)", "mexihat", U, "Unrecognized"), ..
    list("mexihat([-1 0], 1, 5)", "mexihat", U, "Unrecognized"), ..
    list("[p, q, r] = mexihat(-1, 1, 5)", "mexihat", "Output parameter quantity", "Output parameter"), ..
    list("sinus(0, 0, 5)", "sinus", U, "Unrecognized"), ..
    list("Gauss(-1, 1, 5, 9)", "Gauss", U, "Unrecognized"), ..
    list("Gauss(-1, 1, 5, 0)", "Gauss", "", "the order is 0; it must be 1 to 8"), ..
    list("Gauss(-1, 1, 5)", "Gauss", U, "Unrecognized"), ..
    list("fbspwavf(-1, 1, 5, 0, 1, 1)", "fbspwavf", U, "Unrecognized"), ..
    list("fbspwavf(-1, 1, 5, 2, 1)", "fbspwavf", U, "Unrecognized"), ..
    list("fbspwavf(-1, 1, 5, 2, 1, %nan)", "fbspwavf", "", "the centre frequency (argument #6) must be finite"), ..
    list("fbspwavf(-1, 1, 5, 2, 1, [1 2])", "fbspwavf", "", "must be a real scalar"), ..
    list("cmorlet(-1, 1, 5, 0, 1)", "cmorlet", "", "the bandwidth (argument #4) must be positive"), ..
    list("shanwavf(-1, 1, 5, -1, 1)", "shanwavf", "", "the bandwidth (argument #4) must be positive"), ..
    list("cauchy(-1, 1, %i)", "cauchy", U, "Unrecognized"), ..
    list("wavefun(""nope"", 4)", "wavefun", U, "Unrecognized"), ..
    list("wavefun(""db2"", -1)", "wavefun", U, "Unrecognized"), ..
    list("wavefun(""db2"", 0)", "wavefun", "", "a discrete wavelet needs at least 1"), ..
    list("wavefun(""db2"", 40)", "wavefun", "", "more values than a result may hold"), ..
    list("wavefun(""mexh"", 0)", "wavefun", "", "a continuous wavelet takes 1 to 27"), ..
    list("wavefun(""mexh"", 28)", "wavefun", "", "a continuous wavelet takes 1 to 27"), ..
    list("wavefun(""db2"", 2.5)", "wavefun", "", "must be an integer"), ..
    list("wavefun(""db2"")", "wavefun", U, "Unrecognized"), ..
    list("[a, b, c, d] = wavefun(""db2"", 3)", "wavefun", "Output parameter quantity", "Output parameter"), ..
    list("[a, b, c] = wavefun(""mexh"", 3)", "wavefun", "Output parameter quantity", "Output parameter"), ..
    list("[a, b, c, d, e, f] = wavefun(""bior2.2"", 3)", "wavefun", "Output parameter quantity", "Output parameter"), ..
    list("wavefun2(""mexh"", 3)", "wavefun2", U, "Unrecognized"), ..
    list("wavefun2(""db2"", 13)", "wavefun2", "", "more values than a result may hold"), ..
    list("cwt(x, s, ""nope"")", "cwt", U, "Unrecognized"), ..
    list("cwt(x, [1 0 2], ""mexh"")", "cwt", "", "the scales must be positive and finite; one is 0"), ..
    list("cwt(x, -1, ""mexh"")", "cwt", "", "one is -1"), ..
    list("cwt(x, [1 %nan], ""mexh"")", "cwt", "", "one is nan"), ..
    list("cwt(x, %inf, ""mexh"")", "cwt", "", "one is inf"), ..
    list("cwt(x, 0.05, ""mexh"")", "cwt", "", "scale 0.05 is too small for ""mexh"""), ..
    list("cwt(x, 1e12, ""mexh"")", "cwt", "", "scale 1e+12 is too large"), ..
    list("cwt(x, ones(1, 2^23), ""mexh"")", "cwt", "", "more coefficients than a result may hold"), ..
    list("cwt(x + %i, 2, ""mexh"")", "cwt", U, "Unrecognized"), ..
    list("cwt([], s, ""mexh"")", "cwt", U, "Unrecognized"), ..
    list("cwt(x, [], ""mexh"")", "cwt", U, "Unrecognized"), ..
    list("mexihat([], 1, 5)", "mexihat", U, "Unrecognized"), ..
    list("cwt(rand(4, 4), s, ""mexh"")", "cwt", U, "Unrecognized"), ..
    list("cwt(x, s + %i, ""mexh"")", "cwt", U, "Unrecognized"), ..
    list("cwt(x, s)", "cwt", U, "Unrecognized"), ..
    list("cwt(x, s, ""mexh"", 1)", "cwt", U, "Unrecognized"), ..
    list("[a, b, c, d] = cwt(x, s, ""mexh"")", "cwt", "Output parameter quantity", "Output parameter"));
for k = 1:size(refusals)
    [code, cmd, shown, reason] = refusals(k)(:);
    kelda_refused(code, cmd, shown, reason);
end
kelda_check(and(x == x0) & and(s == s0), "refused calls leave the inputs alone");
kelda_check(size(cwt(x, s, "mexh"), 1) == 3, "the session goes on");
mprintf("test_continuous: all checks passed\n");
