// The 2-D commands: known values, perfect reconstruction in every mode, the
// operations on a decomposition against each other, and every way of
// calling them wrongly.
exec(getenv("KELDA_TESTS") + "/common.sce", -1);

modes = ["zpd" "symh" "symw" "asymh" "asymw" "sp0" "sp1" "ppd" "per"];
r2 = sqrt(2);

// Haar by hand: cH responds to a change down the columns, cV along the rows.
[a, h, v, d] = dwt2([1 2; 3 4], "haar");
kelda_close([a h v d], [5 -2 -1 0], 1e-14, "Haar subbands of a 2x2 matrix");
[a2, h2, v2, d2] = dwt2([1 2; 3 4], [1 1] / r2, [-1 1] / r2);
kelda_close([a2 h2 v2 d2], [a h v d], 1e-14, "a filter pair gives what its name gives");
[a, h, v, d] = dwt2([1 2 3; 4 5 6; 7 8 9], "haar", "mode", "per");
kelda_close(a, [6 9; 15 18], 1e-14, "PER repeats the last row and column of odd sizes");
kelda_check(dwtmode("status") == "symh", "a mode argument leaves the current mode alone");

// Sizes: one level of 7x10 with 4 taps, and two levels of 16x20.
[a, h, v, d] = dwt2(rand(7, 10), "db2");
kelda_check(and(size(a) == [5 6]) & and(size(d) == [5 6]), "7x10, 4 taps: 5x6 subbands");
[a, h, v, d] = dwt2(rand(7, 10), "db2", "mode", "per");
kelda_check(and(size(a) == [4 5]), "7x10 in PER: 4x5 subbands");
X = rand(16, 20);
[C, S] = wavedec2(X, 2, "db2");
kelda_check(and(S == [6 7; 6 7; 9 11; 16 20]) & and(size(C) == [1 465]), "size table and length, symh");
dwtmode("per");
[C, S] = wavedec2(X, 2, "db2");
kelda_check(and(S == [4 5; 4 5; 8 10; 16 20]) & and(size(C) == [1 320]), "size table and length, per");
dwtmode("symh");

// Perfect reconstruction in every mode: one level by name and by filters,
// N levels, odd and even sizes.
rand("seed", 11);
[Lo_D, Hi_D, Lo_R, Hi_R] = wfilters("bior2.2");
for m = modes
    for sz = [16 21; 17 16]'
        X = rand(sz(1), sz(2));
        for w = ["db2" "sym4" "bior2.2"]
            [a, h, v, d] = dwt2(X, w, "mode", m);
            kelda_close(idwt2(a, h, v, d, w, size(X), "mode", m), X, 1e-10, "idwt2 " + w + " " + m);
        end
        [a, h, v, d] = dwt2(X, Lo_D, Hi_D, "mode", m);
        kelda_close(idwt2(a, h, v, d, Lo_R, Hi_R, size(X), "mode", m), X, 1e-10, "idwt2 filters " + m);
        dwtmode(m);
        [C, S] = wavedec2(X, 2, "db2");
        kelda_close(waverec2(C, S, "db2"), X, 1e-10, "waverec2 db2 " + m);
        [C, S] = wavedec2(X, 1, Lo_D, Hi_D);
        kelda_close(waverec2(C, S, Lo_R, Hi_R), X, 1e-10, "waverec2 filters " + m);
        dwtmode("symh");
    end
end
[a, h, v, d] = dwt2(rand(16, 16), "db2", "mode", "per");
kelda_check(and(size(idwt2(a, h, v, d, "db2", "mode", "per")) == [16 16]), "default size 2r in PER");
kelda_check(and(size(idwt2(a, h, v, d, "db2")) == [14 14]), "default size 2r - L + 2");
kelda_close(idwt2(a, [], [], [], "db2") + idwt2([], h, v, d, "db2"), idwt2(a, h, v, d, "db2"), 1e-13, ..
            "[] stands for zeros");

// A PER decomposition is reconstructed periodically whatever the mode is
// now, and the mode stays as it was.
X = rand(32, 40);
dwtmode("per"); [C, S] = wavedec2(X, 2, "sym4"); dwtmode("symw");
kelda_close(waverec2(C, S, "sym4"), X, 1e-10, "a PER table read in symw");
kelda_check(dwtmode("status") == "symw", "reconstructing leaves the mode");
dwtmode("symh");

// The operations on one decomposition agree with each other.
X = rand(32, 24);
[C, S] = wavedec2(X, 3, "db2");
kelda_close(appcoef2(C, S, "db2", 0), waverec2(C, S, "db2"), 1e-13, "appcoef2 level 0 is waverec2");
kelda_close(waverec2(C', S, "db2"), waverec2(C, S, "db2"), 0, "C as a column");
A3 = appcoef2(C, S, "db2");
kelda_close(A3, matrix(C(1:prod(S(1, :))), S(1, 1), S(1, 2)), 0, "appcoef2 level N is the first block");
kelda_close(detcoef2("a", C, S, 3), A3, 0, "detcoef2 a at level N");
[H, V, D] = detcoef2("all", C, S, 2);
kelda_close(detcoef2("compact", C, S, 2), [H(:)' V(:)' D(:)'], 0, "compact is the three blocks");
kelda_close(detcoef2("v", C, S, 2), V, 0, "detcoef2 v");
kelda_check(and(size(H) == S(3, :)), "level 2''s blocks have row 3''s size");
Y = wrcoef2("a", C, S, "db2", 3);
for k = 1:3
    for t = ["h" "v" "d"]
        Y = Y + wrcoef2(t, C, S, "db2", k);
    end
end
kelda_close(Y, X, 1e-12, "wrcoef2 parts add up to the matrix");
kelda_close(wrcoef2("approximation", C, S, "db2", 1), appcoef2(C, S, "db2", 0) - wrcoef2("h", C, S, "db2", 1) ..
            - wrcoef2("v", C, S, "db2", 1) - wrcoef2("d", C, S, "db2", 1), 1e-12, "wrcoef2 reads the first letter");
[Ea, Eh, Ev, Ed] = wenergy2(C, S);
kelda_close(Ea + sum(Eh + Ev + Ed), 100, 1e-10, "energies add up to 100");
kelda_close(Eh(1), 100 * sum(detcoef2("h", C, S, 1) .^ 2) / sum(C .^ 2), 1e-10, "entry 1 is level 1");
[Ea2, Ed2] = wenergy2(C, S);
kelda_close([Ea2 Ed2], [Ea Eh + Ev + Ed], 1e-10, "two outputs: the details of a level together");
[NC, NS, cA] = upwlev2(C, S, "db2");
kelda_check(and(NS == [S(3, :); S(3:$, :)]), "upwlev2''s table drops the coarsest level");
kelda_close(cA, A3, 0, "upwlev2 returns the old approximation");
kelda_close(NC(1:prod(NS(1, :))), matrix(appcoef2(C, S, "db2", 2), 1, -1), 1e-13, "the new approximation");
kelda_close(waverec2(NC, NS, "db2"), X, 1e-12, "waverec2 of upwlev2''s result");
[C1, S1] = wavedec2(X, 1, "db2");
[NC, NS] = upwlev2(C1, S1, "db2");
kelda_check(and(NS == [32 24; 32 24]), "upwlev2 of one level: the table of the matrix");
kelda_close(NC, X(:)', 1e-12, "upwlev2 of one level: the matrix, column by column");

// upcoef2: one level of a lone block is idwt2 with zeros elsewhere.
x = [1 2; 3 4];
kelda_check(and(size(upcoef2("a", x, "db2")) == [6 6]), "2x2 with 4 taps: 6x6");
kelda_close(upcoef2("a", x, "db2"), idwt2(x, [], [], [], "db2", [6 6]), 1e-14, "upcoef2 a");
kelda_close(upcoef2("v", x, "db2"), idwt2([], [], x, [], "db2", [6 6]), 1e-14, "upcoef2 v");
[Lo_D, Hi_D, Lo_R, Hi_R] = wfilters("db2");
kelda_close(upcoef2("d", x, Lo_R, Hi_R, 2, [8 8]), upcoef2("d", x, "db2", 2, [8 8]), 1e-14, "filters and a size");
kelda_check(and(size(upcoef2("h", 5, "db2", 2)) == [10 10]), "a scalar, two levels: 1 -> 4 -> 10");

// Wrong calls: the message, the session going on, the inputs unchanged.
X = rand(16, 20); X0 = X;
[C, S] = wavedec2(X, 2, "db2"); C0 = C; S0 = S;
[a, h, v, d] = dwt2(X, "db2"); a0 = a;
dwtmode("sp1");
U = "Unrecognized Input";
kelda_refused("dwt2(1:8, ""db2"")", "dwt2", U, "Unrecognized");
kelda_refused("dwt2(matrix(1:24, 2, 3, 4), ""db2"")", "dwt2", U, "Unrecognized");
kelda_refused("dwt2(X + %i, ""db2"")", "dwt2", U, "Unrecognized");
kelda_refused("dwt2(X, ""nope"")", "dwt2", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("dwt2(X, ""db2"", ""mode"", ""bogus"")", "dwt2", "Extension Method is not valid!", "Extension");
kelda_refused("dwt2(X, ""db2"", ""mod"", ""per"")", "dwt2", U, "Unrecognized");
kelda_refused("dwt2(X, [1 1], [1 -1 0])", "dwt2", U, "Unrecognized");
kelda_refused("[a, b, c, d, e] = dwt2(X, ""haar"")", "dwt2", "Output parameter quantity", "Output parameter");
kelda_refused("dwt2(rand(3, 9), ""db4"", ""mode"", ""symh"")", "dwt2", "", "each column of the matrix has 3 samples");
kelda_refused("dwt2(rand(9, 8), ""db4"", ""mode"", ""symw"")", "dwt2", "", "needs at least 9");
kelda_refused("idwt2([], [], [], [], ""db2"")", "idwt2", U, "Unrecognized");
kelda_refused("idwt2(ones(4, 4), ones(4, 5), [], [], ""db2"")", "idwt2", U, "Unrecognized");
kelda_refused("idwt2(a, h, v, d, ""db2"", [0 8])", "idwt2", "Input integer must be positive!", "Input integer");
kelda_refused("idwt2(a, h, v, d, ""db2"", [100 8])", "idwt2", "", "give 1 to 20");
kelda_refused("idwt2(a, h, v, d, ""db2"", [17 20], ""mode"", ""per"")", "idwt2", "", "in mode per");
kelda_refused("idwt2(a, h, v, d, ""db2"", [17 20 1])", "idwt2", U, "Unrecognized");
kelda_refused("wavedec2(X, 0, ""db2"")", "wavedec2", "Input integer must be positive!", "Input integer");
kelda_refused("wavedec2(X, 2.5, ""db2"")", "wavedec2", "", "must be an integer");
kelda_refused("wavedec2(X, 3, ""db2"")", "wavedec2", "Input signal is not valid for selected decompostion", ..
              "allow levels 1 to 2");
kelda_refused("wavedec2(X, 2, ""fa1"")", "wavedec2", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("wavedec2(1:16, 1, ""db2"")", "wavedec2", U, "Unrecognized");
kelda_refused("waverec2(C(1:$-1), S, ""db2"")", "waverec2", "", "describes 465 coefficients, the coefficient vector has 464");
kelda_refused("waverec2(C, S(2:$, :), ""db2"")", "waverec2", "", "first two rows");
kelda_refused("waverec2(C, S, ""db4"")", "waverec2", "", "not that of a decomposition with filters of length 8");
kelda_refused("waverec2(C, S + 0.5, ""db2"")", "waverec2", "", "positive integers");
kelda_refused("waverec2(C, [S(1:2, :); -S(3:$, :)], ""db2"")", "waverec2", "", "positive integers");
kelda_refused("waverec2(C, S'', ""db2"")", "waverec2", U, "Unrecognized");
kelda_refused("waverec2(C, S, [1 1], [1 -1 0])", "waverec2", U, "Unrecognized");
kelda_refused("waverec2(matrix([C C], 1, 465, 2), S, ""db2"")", "waverec2", U, "Unrecognized");
kelda_refused("waverec2(C, S, [1 1], [1 -1]'')", "waverec2", U, "Unrecognized");
kelda_refused("[a, b, c] = wenergy2(C, S)", "wenergy2", U, "Unrecognized");
kelda_refused("[a, b] = wenergy2(C(2:$), S)", "wenergy2", "", "describes 465 coefficients");
kelda_refused("detcoef2(""comp"", C, S, 1)", "detcoef2", "Optional Charactor Parameter is not valid!", "Optional");
kelda_refused("detcoef2(""h"", C, S, 3)", "detcoef2", "", "out of range");
kelda_refused("detcoef2(""a"", C, S, 1)", "detcoef2", "", "approximation of level 2 only");
kelda_refused("[p, q] = detcoef2(""h"", C, S, 1)", "detcoef2", "Output parameter quantity", "Output parameter");
kelda_refused("appcoef2(C, S, ""db2"", 3)", "appcoef2", "", "out of range");
kelda_refused("appcoef2(C, S, ""db2"", -1)", "appcoef2", "Input integer must be positive!", "Input integer");
kelda_refused("appcoef2(C, S, ""sym4"")", "appcoef2", "", "filters of length 8");
kelda_refused("wrcoef2(""x"", C, S, ""db2"")", "wrcoef2", "Optional Charactor Parameter is not valid!", "Optional");
kelda_refused("wrcoef2(""a"", C, S, ""db2"", 0)", "wrcoef2", "Input integer must be positive!", "Input integer");
kelda_refused("wrcoef2(""d"", C, S, ""db2"", 3)", "wrcoef2", "", "out of range");
kelda_refused("upwlev2(C, S, ""nope"")", "upwlev2", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("upwlev2(C, S(1:3, :), ""db2"")", "upwlev2", "", "describes");
kelda_refused("upcoef2(""ab"", x, ""db2"")", "upcoef2", "Optional Charactor Parameter is not valid!", "Optional");
kelda_refused("upcoef2(""a"", x, ""db2"", 1, [0 3])", "upcoef2", "Input integer must be positive!", "Input integer");
kelda_refused("upcoef2(""a"", x, ""db2"", 40)", "upcoef2", "", "would make more than");
kelda_refused("upcoef2(""a"", x, ""db2"", 1, [7 6])", "upcoef2", "", "larger than the 6-by-6");
kelda_check(and(X == X0) & and(C == C0) & and(S == S0) & and(a == a0), "refused calls leave the inputs alone");
kelda_check(dwtmode("status") == "sp1", "refused calls leave the mode alone");
dwtmode("symh");
mprintf("test_dwt2: all checks passed\n");
