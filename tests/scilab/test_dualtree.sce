// The dual-tree commands: the filter matrices, known values against the
// discrete commands, perfect reconstruction in every mode, 1-D and 2-D, and
// every way of calling them wrongly.
exec(getenv("KELDA_TESTS") + "/common.sce", -1);

modes = ["zpd" "symh" "symw" "asymh" "asymw" "sp0" "sp1" "ppd" "per"];

// The filter matrices: four rows of 10 taps; Q-shift tree 2 is tree 1
// reversed; the low-pass filters sum to sqrt(2), the high-pass ones to 0.
[Fd, Fr] = dtfilters("fa");
[Kd, Kr] = dtfilters("ksq");
kelda_check(and(size(Fd) == [4 10]) & and(size(Kr) == [4 10]), "four rows of 10 taps");
kelda_close(Kd(3, :), Kd(1, $:-1:1), 0, "Q-shift tree 2 is tree 1 reversed");
kelda_close(sum([Fd; Kd], "c"), sqrt(2) * [1; 0; 1; 0; 1; 0; 1; 0], 1e-7, "low-pass sums sqrt(2), high-pass 0");

// Known values: tree 1 is the real part, tree 2 the imaginary part, level 1
// uses the first-stage rows and later levels the Q-shift rows.
x = sin((1:64) / 3) + (1:64) / 50;
[C, L] = dualtree(x, 2, Fd, Kd);
kelda_check(and(L == [22 22 36 64]) & and(size(C) == [1 80]) & ~isreal(C), "two levels of 64 samples");
for t = 1:2
    [a1, d1] = dwt(x, Fd(2 * t - 1, :), Fd(2 * t, :));
    [a2, d2] = dwt(a1, Kd(2 * t - 1, :), Kd(2 * t, :));
    part = real(C);
    if t == 2 then part = imag(C); end
    kelda_close(part, [a2 d2 d1], 1e-14, msprintf("tree %d is a discrete decomposition", t));
end
[C1, L1] = dualtree(x', 1, Fd, Kd);
kelda_check(size(C1, 2) == 1 & size(L1, 2) == 1, "a column signal gives columns");
[a1, d1] = dwt(x, Fd(1, :), Fd(2, :));
kelda_close(real(C1)', [a1 d1], 1e-14, "one level: [A_1 D_1]");

// 2-D: one level of each tree is dwt2 with that tree's rows; two trees are
// combined into half sums (real) and half differences (imaginary) after
// the approximation.
X = matrix(modulo((1:(40 * 44)) * 7, 13), 40, 44);
[Z, S] = dualtree2D(X, 1, Fd, Kd);
kelda_check(and(S == [24 26; 24 26; 40 44]) & and(size(Z) == [1 4 * 24 * 26]), "one level of 40x44");
[A1, S1] = wavedec2(X, 1, Fd(1, :), Fd(2, :));
[A2, S2] = wavedec2(X, 1, Fd(3, :), Fd(4, :));
head = 1:(24 * 26); rest = (24 * 26 + 1):$;
kelda_close(real(Z), [A1(head) (A1(rest) + A2(rest)) / 2], 1e-13, "two trees: real part");
kelda_close(imag(Z), [A2(head) (A1(rest) - A2(rest)) / 2], 1e-13, "two trees: imaginary part");
[Z1, Z2, S] = dualtree2D(X, 1, Fd, Kd);
kelda_close(real(Z1), real(Z), 1e-13, "four trees: tree 11 and 22 give the same sums as two trees");
kelda_close(real(Z2), imag(Z), 1e-13, "four trees: and the same differences");
// Three levels of 64x60 (each level still at least 20 samples wide).
[Z, S] = dualtree2D(rand(64, 60), 3, Fd, Kd);
kelda_check(and(S == [15 15; 15 15; 22 21; 36 34; 64 60]), "size table of three levels");
kelda_check(size(Z, "*") == 4 * 15 * 15 + 3 * (22 * 21 + 36 * 34), "T = 4 |row 1| + 3 (|row 2| + |row 3|)");

// Perfect reconstruction in every mode, odd and even sizes, the filters
// being given to within 1e-8 or so.
rand("seed", 5);
for m = modes
    dwtmode(m);
    for n = [101 128]
        x = rand(1, n);
        [C, L] = dualtree(x, 3, Fd, Kd);
        kelda_close(idualtree(C, L, Fr, Kr), x, 1e-7, "idualtree " + m + msprintf(" %d", n));
    end
    for sz = [40 37; 44 48]'
        X = rand(sz(1), sz(2));
        [C, S] = dualtree2D(X, 2, Fd, Kd);
        kelda_close(idualtree2D(C, S, Fr, Kr), X, 1e-7, "idualtree2D " + m);
        [C1, C2, S] = dualtree2D(X, 2, Fd, Kd);
        kelda_close(icplxdual2D(C1, C2, S, Fr, Kr), X, 1e-7, "icplxdual2D " + m);
    end
    kelda_check(dwtmode("status") == m, "the mode stays " + m);
end
dwtmode("symh");
// One level uses no Q-shift filter: any four-row matrix of ten taps does.
x = rand(1, 40);
[C, L] = dualtree(x, 1, Fd, zeros(4, 10));
kelda_close(idualtree(C, L, Fr, zeros(4, 10)), x, 1e-7, "one level needs no later filters");

// A PER decomposition is read periodically whatever the mode is now.
dwtmode("per");
x = rand(1, 101); X = rand(44, 48);
[C, L] = dualtree(x, 2, Fd, Kd);
[Z, S] = dualtree2D(X, 2, Fd, Kd);
dwtmode("symh");
kelda_close(idualtree(C, L, Fr, Kr), x, 1e-7, "a PER length vector in mode symh");
kelda_close(idualtree2D(Z, S, Fr, Kr), X, 1e-7, "a PER size table in mode symh");
kelda_check(dwtmode("status") == "symh", "the mode stays symh");

// Wrong calls: the message, the session going on, the inputs unchanged.
x = rand(1, 64); X = rand(40, 44); x0 = x; X0 = X; Fd0 = Fd; Kd0 = Kd;
[C, L] = dualtree(x, 2, Fd, Kd); C0 = C; L0 = L;
[Z, S] = dualtree2D(X, 2, Fd, Kd); Z0 = Z; S0 = S;
[Z1, Z2, S2] = dualtree2D(X, 2, Fd, Kd);
dwtmode("sp1");
U = "Unrecognized Input";
cases = [
    // one wrong call per form
    "dualtree(x, 2, Fd(1:3, :), Kd(1:3, :))", "dualtree", U, "Unrecognized"
    "dualtree(x, 2, Fd, [Kd zeros(4, 2)])", "dualtree", U, "Unrecognized"
    "dualtree(x, 2, Fd)", "dualtree", U, "Unrecognized"
    "dualtree(X, 2, Fd, Kd)", "dualtree", U, "Unrecognized"
    "idualtree(real(C), L, Fr, Kr)", "idualtree", U, "Unrecognized"
    "dualtree2D(X + %i, 2, Fd, Kd)", "dualtree2D", U, "Unrecognized"
    "idualtree2D(Z, S(:, 1), Fr, Kr)", "idualtree2D", U, "Unrecognized"
    "icplxdual2D(Z1, Z2(1:$-1), S2, Fr, Kr)", "icplxdual2D", U, "Unrecognized"
    "[a, b, c] = dualtree(x, 2, Fd, Kd)", "dualtree", "Output parameter quantity", "Output parameter"
    "[a, b, c, d] = dualtree2D(X, 2, Fd, Kd)", "dualtree2D", "Output parameter quantity", "Output parameter"
    // bad levels
    "dualtree(x, 0, Fd, Kd)", "dualtree", "Input signal is not valid", "level 0 is out of range"
    "dualtree(x, 4, Fd, Kd)", "dualtree", "Input signal is not valid", "allow levels 1 to 3"
    "dualtree(x, 2.5, Fd, Kd)", "dualtree", "", "must be an integer"
    "dualtree(1:10, 1, Fd, Kd)", "dualtree", "Input signal is not valid", "too few"
    "dualtree2D(X, 3, Fd, Kd)", "dualtree2D", "Input signal is not valid", "allow levels 1 to 2"
    "dualtree2D(X, -1, Fd, Kd)", "dualtree2D", "Input signal is not valid", "out of range"
    // tables that do not match the coefficients
    "idualtree(C, [L(1:$-1) 65], Fr, Kr)", "idualtree", "", "not that of a decomposition"
    "idualtree(C(1:$-1), L, Fr, Kr)", "idualtree", "", "does not describe"
    "idualtree(C, [1 1], Fr, Kr)", "idualtree", "", "at least 3 entries"
    "idualtree(C, L, Fr(:, 1:8), Kr(:, 1:8))", "idualtree", "", "not that of a decomposition"
    "idualtree2D(Z(1:$-1), S, Fr, Kr)", "idualtree2D", "", "describes 2960 coefficients"
    "idualtree2D(Z, [S(1:$-1, :); 41 44], Fr, Kr)", "idualtree2D", "", "not that of a decomposition"
    "idualtree2D(Z, [S; 80 88], Fr, Kr)", "idualtree2D", "", "describes 8240 coefficients"
    "icplxdual2D(Z1, Z2, S2([1 3 4], :), Fr, Kr)", "icplxdual2D", "", "first two rows"
    "dtfilters(""db2"")", "dtfilters", "", "unknown dual-tree filters"
    "dtfilters(3)", "dtfilters", U, "Unrecognized"
];
for k = 1:size(cases, 1)
    kelda_refused(cases(k, 1), cases(k, 2), cases(k, 3), cases(k, 4));
end
kelda_check(dwtmode("status") == "sp1", "refused calls leave the mode alone");
kelda_check(and(x == x0) & and(X == X0) & and(Fd == Fd0) & and(Kd == Kd0), "refused calls leave the inputs alone");
kelda_check(and(C == C0) & and(L == L0) & and(Z == Z0) & and(S == S0), "and the decompositions");
dwtmode("symh");
