// Multi-level 1-D commands: Haar by hand, perfect reconstruction in every
// mode, the operations on a decomposition against each other, and wrong calls.
exec(getenv("KELDA_TESTS") + "/common.sce", -1);

modes = ["zpd" "symh" "symw" "asymh" "asymw" "sp0" "sp1" "ppd" "per"];
r2 = sqrt(2);

// Haar by hand: 1:8 to level 2.
[C, L] = wavedec(1:8, 2, "haar");
kelda_close(C, [5, 13, -2, -2, -ones(1, 4) / r2], 1e-14, "Haar level-2 coefficients");
kelda_check(L == [2 2 4 8], "Haar level-2 lengths");
[C, L] = wavedec((1:8)', 2, "haar");
kelda_check(size(C, 2) == 1 & size(L, 2) == 1, "a column in, columns out");

// Perfect reconstruction in every mode; a level-N decomposition in one mode
// is read back whatever the current mode.
rand("seed", 3);
x = rand(1, 101);
for w = ["db3" "sym4" "bior2.2" "coif1"]
    for m = modes
        dwtmode(m);
        [C, L] = wavedec(x, 3, w);
        dwtmode("symh");
        kelda_close(waverec(C, L, w), x, 1e-10, "waverec " + w + " " + m);
        kelda_close(appcoef(C, L, w, 0), x, 1e-10, "appcoef level 0 " + w + " " + m);
        s = wrcoef("a", C, L, w);
        for k = 1:3
            s = s + wrcoef("d", C, L, w, k);
        end
        kelda_close(s, x, 1e-10, "wrcoef parts add up " + w + " " + m);
    end
end
dwtmode("per");
[C, L] = wavedec(x, 3, "db2");
dwtmode("symh");
kelda_check(L == [13 13 26 51 101], "PER lengths");
[NC, NL, cA] = upwlev(C, L, "db2");
kelda_check(dwtmode("status") == "symh", "upwlev leaves the mode alone");
dwtmode("per"); [C2, L2] = wavedec(x, 2, "db2"); dwtmode("symh");
kelda_close(NC, C2, 1e-12, "upwlev of a PER decomposition");
kelda_check(NL == L2, "the PER lengths of upwlev");

// The operations against each other (filters given by name and as vectors).
[C, L] = wavedec(x, 4, "db2");
[Lo_D, Hi_D, Lo_R, Hi_R] = wfilters("db2");
[C2, L2] = wavedec(x, 4, Lo_D, Hi_D);
kelda_check(isequal(C2, C) & isequal(L2, L), "wavedec with filters");
kelda_close(waverec(C, L, Lo_R, Hi_R), x, 1e-10, "waverec with filters");
[a1, d1] = dwt(x, "db2");
kelda_close(appcoef(C, L, "db2", 1), a1, 1e-12, "appcoef level 1 is the approximation of dwt");
kelda_close(appcoef(C, L, Lo_R, Hi_R, 1), a1, 1e-12, "appcoef with filters");
kelda_check(appcoef(C, L, "db2") == C(1:L(1)), "appcoef at the deepest level");
kelda_check(detcoef(C, L, 1) == d1, "detcoef level 1 is the detail of dwt");
kelda_check(detcoef(C, L) == C(L(1) + 1:2 * L(1)), "detcoef defaults to the deepest level");
[Ea, Ed] = wenergy(C, L);
kelda_close(Ea + sum(Ed), 100, 1e-10, "wenergy adds up to 100");
kelda_close(Ed(1), 100 * sum(d1 .^ 2) / sum(C .^ 2), 1e-10, "Ed(1) is the finest level");
[NC, NL, cA] = upwlev(C, L, "db2");
[C3, L3] = wavedec(x, 3, "db2");
kelda_close(NC, C3, 1e-12, "upwlev gives the shallower decomposition");
kelda_check(isequal(NL, L3) & isequal(cA, C(1:L(1))), "the lengths and approximation of upwlev");
kelda_close(wrcoef("d", C, L, Lo_R, Hi_R, 2), wrcoef("d", C, L, "db2", 2), 1e-14, "wrcoef with filters");
kelda_close(upcoef("a", a1, "db2", 1, 101), idwt(a1, [], "db2", 101), 1e-13, "upcoef one level");
kelda_close(upcoef("d", d1, Lo_R, Hi_R, 1, 101), idwt([], d1, "db2", 101), 1e-13, "upcoef of a detail");
kelda_check(length(upcoef("a", [1 2 3], "db2", 2)) == 18, "the full length of upcoef");
kelda_close(upcoef("d", 1, "haar"), [1 -1] / r2, 1e-15, "upcoef of one Haar detail");
n = wmaxlev(101, "db3");
[C, L] = wavedec(x, n, "db3");
kelda_check(length(L) == n + 2, "wavedec to the level of wmaxlev");

// Wrong calls.
[C, L] = wavedec(x, 3, "db2"); x0 = x; C0 = C; L0 = L;
kelda_refused("wavedec(x, 0, ""db2"")", "wavedec", "Input integer must be positive!", "positive");
kelda_refused("wavedec(x, 2, ""fa1"")", "wavedec", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("wavedec(x, 6, ""db2"")", "wavedec", "Input signal is not valid for selected decompostion level", "levels 1 to 5");
kelda_refused("wavedec(x, n + 1, ""db3"")", "wavedec", "Input signal is not valid", "out of range");
kelda_refused("wavedec(1:7, 1, ""db2"")", "wavedec", "Input signal is not valid", "at least 8");
kelda_refused("wavedec(x, 2.5, ""db2"")", "wavedec", "", "must be an integer");
kelda_refused("wavedec(x, [1 2], ""db2"")", "wavedec", "Unrecognized Input", "Unrecognized");
kelda_refused("wavedec(x, 2, [1 1], [1 1 1])", "wavedec", "Unrecognized Input", "Unrecognized");
kelda_refused("wavedec(matrix(1:24, 2, 3, 4), 1, ""db2"")", "wavedec", "Unrecognized Input", "Unrecognized");
kelda_refused("waverec(C, L(2:$), ""db2"")", "waverec", "", "length vector");
kelda_refused("waverec(C(2:$), L, ""db2"")", "waverec", "", "does not describe");
kelda_refused("waverec(C, L, ""db4"")", "waverec", "", "filters of length 8");
kelda_refused("waverec(C, [L(1:$-1) 100.5], ""db2"")", "waverec", "", "non-negative integers");
kelda_refused("waverec(C, L, ""nope"")", "waverec", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("waverec(C, L)", "waverec", "Unrecognized Input", "Unrecognized");
kelda_refused("appcoef(C, L, ""db2"", 4)", "appcoef", "", "levels 0 to 3");
kelda_refused("appcoef(C, L, ""db2"", -1)", "appcoef", "", "levels 0 to 3");
kelda_refused("appcoef(C, L, ""nope"")", "appcoef", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("detcoef(C, L, 0)", "detcoef", "", "levels 1 to 3");
kelda_refused("detcoef(C, L, 4)", "detcoef", "", "levels 1 to 3");
kelda_refused("detcoef(C, [L 5])", "detcoef", "", "does not describe");
kelda_refused("detcoef(C)", "detcoef", "Unrecognized Input", "Unrecognized");
kelda_refused("wenergy(C, [1 2])", "wenergy", "", "at least 3 entries");
kelda_refused("wenergy(C, L, 1)", "wenergy", "Unrecognized Input", "Unrecognized");
kelda_refused("wrcoef(""x"", C, L, ""db2"")", "wrcoef", "Unrecognized Input", "Unrecognized");
kelda_refused("wrcoef(""x"", C, L, Lo_R, Hi_R)", "wrcoef", "Optional Charactor Parameter is not valid!", "Optional");
kelda_refused("wrcoef(""d"", C, L, ""db2"", 0)", "wrcoef", "Unrecognized Input", "Unrecognized");
kelda_refused("wrcoef(""a"", C, L, ""db2"", 4)", "wrcoef", "", "levels 0 to 3");
kelda_refused("wrcoef(""a"", C, L, ""ksq1"")", "wrcoef", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("upcoef(""x"", [1 2], ""db2"")", "upcoef", "Optional Charactor Parameter is not valid!", "Optional");
kelda_refused("upcoef(""a"", [1 2], ""db2"", 0)", "upcoef", "Input integer must be positive!", "positive");
kelda_refused("upcoef(""a"", [1 2], ""db2"", 1, 100)", "upcoef", "", "give 6 samples, not 100");
kelda_refused("upcoef(""a"", [1 2], ""db2"", 40)", "upcoef", "", "int");
kelda_refused("upcoef(""a"", [1 2], ""nope"", 1)", "upcoef", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("upwlev(C, L, ""nope"")", "upwlev", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("upwlev(C, L(2:$), ""db2"")", "upwlev", "", "length vector");
kelda_refused("[a, b, c, d] = upwlev(C, L, ""db2"")", "upwlev", "Output parameter quantity", "Output parameter");
kelda_check(isequal(x, x0) & isequal(C, C0) & isequal(L, L0), "refused calls leave their inputs alone");
kelda_check(dwtmode("status") == "symh", "refused calls leave the mode alone");
mprintf("test_1d: passed\n");
