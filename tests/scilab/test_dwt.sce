// dwtmode, dwt and idwt: known values, perfect reconstruction in every mode,
// and every way of calling them wrongly.
exec(getenv("KELDA_TESTS") + "/common.sce", -1);

modes = ["zpd" "symh" "symw" "asymh" "asymw" "sp0" "sp1" "ppd" "per"];
r2 = sqrt(2);

// dwtmode: banner, status, set; a bad name changes nothing.
kelda_check(dwtmode("status") == "symh", "the toolbox starts in symh");
for m = modes
    dwtmode(m);
    kelda_check(dwtmode("status") == m, "dwtmode sets " + m);
end
dwtmode("SYMW");
kelda_check(dwtmode("status") == "symw", "upper-case mode names");
kelda_refused("dwtmode(""bogus"")", "dwtmode", "Extension Method is not valid!", "Extension Method is not valid");
kelda_refused("dwtmode(3)", "dwtmode", "Unrecognized Input", "Unrecognized");
kelda_refused("dwtmode(""per"", ""symh"")", "dwtmode", "Unrecognized Input", "Unrecognized");
kelda_check(dwtmode("status") == "symw", "a refused dwtmode keeps the mode");
dwtmode("per");
f = TMPDIR + "/kelda_banner.txt";
id = diary(f, "new"); dwtmode(); diary(id, "close");
kelda_check(or(mgetl(f) == "**    DWT Extension Mode: Periodization     **"), "the banner names the mode");
dwtmode("symh");

// Haar by hand.
x = [1 2 3 4];
[a, d] = dwt(x, "haar");
kelda_close(a, [3 7] / r2, 1e-15, "Haar approximation");
kelda_close(d, [-1 -1] / r2, 1e-15, "Haar detail");
kelda_close(idwt(a, d, "haar"), x, 1e-14, "Haar inverse");
[a2, d2] = dwt(x, [1 1] / r2, [-1 1] / r2);
kelda_close([a2 d2], [a d], 1e-14, "a filter pair gives what its name gives");
[a, d] = dwt([1 2 3], "haar", "mode", "per");
kelda_close(a, [3 6] / r2, 1e-15, "PER repeats the last sample of an odd signal");
kelda_close(d, [-1 0] / r2, 1e-15, "PER detail of an odd signal");
kelda_check(dwtmode("status") == "symh", "a mode argument leaves the current mode alone");
kelda_close(idwt(a, d, "haar", 3, "mode", "per"), [1 2 3], 1e-14, "PER inverse of an odd signal");

// Orientation follows the input; empty cA or cD stands for zeros.
[a, d] = dwt(x', "db2");
kelda_check(size(a, 2) == 1 & size(d, 2) == 1, "a column in, columns out");
kelda_check(size(idwt(a, d, "db2"), 2) == 1, "idwt of columns is a column");
kelda_close(idwt(a, [], "db2") + idwt([], d, "db2"), idwt(a, d, "db2"), 1e-13, "[] stands for zeros");

// Perfect reconstruction in every mode, even and odd lengths, orthogonal and
// biorthogonal wavelets, by name and by filters.
rand("seed", 7);
for w = ["haar" "db4" "sym5" "coif2" "bior3.5" "rbior2.4" "db10"]
    for n = [64 65]
        x = rand(1, n);
        for m = modes
            [a, d] = dwt(x, w, "mode", m);
            kelda_close(idwt(a, d, w, n, "mode", m), x, 1e-10, w + " " + m + msprintf(" n=%d", n));
        end
    end
end
x = rand(1, 33);
[a, d] = dwt(x, [1 1] / r2, [-1 1] / r2, "mode", "asymw");
kelda_close(idwt(a, d, [1 1] / r2, [1 -1] / r2, 33, "mode", "asymw"), x, 1e-14, "filters with a mode");
kelda_close(idwt(a, d, [1 1] / r2, [1 -1] / r2, 33), x, 1e-14, "filters and a length");
kelda_check(length(idwt(a, d, [1 1] / r2, [1 -1] / r2)) == 2 * length(a), "default length 2n - F + 2");

// Wrong calls: the message, the session going on, the inputs unchanged.
x = 1:16; x0 = x;
kelda_refused("dwt(x, ""nope"")", "dwt", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("dwt(x, ""fa1"")", "dwt", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("dwt(5, ""db2"")", "dwt", "Unrecognized Input", "Unrecognized");
kelda_refused("dwt([1 2; 3 4], ""db2"")", "dwt", "Unrecognized Input", "Unrecognized");
kelda_refused("dwt(x + %i, ""db2"")", "dwt", "Unrecognized Input", "Unrecognized");
kelda_refused("dwt(matrix(1:24, 2, 3, 4), ""db2"")", "dwt", "Unrecognized Input", "Unrecognized");
kelda_refused("dwt(x, [1 2], [1 2 3])", "dwt", "Unrecognized Input", "Unrecognized");
kelda_refused("dwt(x, ""db2"", ""mode"", ""bogus"")", "dwt", "Extension Method is not valid!", "Extension");
kelda_refused("dwt(x, ""db2"", ""mod"", ""per"")", "dwt", "Unrecognized Input", "Unrecognized");
kelda_refused("dwt(x, [1 1], [1 -1], ""mode"", ""nope"")", "dwt", "Extension Method is not valid!", "Extension");
kelda_refused("[a, b, c] = dwt(x, ""haar"")", "dwt", "Output parameter quantity", "Output parameter");
kelda_refused("dwt(1:7, ""db4"")", "dwt", "", "needs at least 8");
kelda_refused("dwt(1:8, ""db4"", ""mode"", ""symw"")", "dwt", "", "needs at least 9");
kelda_refused("dwt(1, [1 1], [1 -1])", "dwt", "Unrecognized Input", "Unrecognized");
[a, d] = dwt(x, "db2"); a0 = a; d0 = d;
kelda_refused("idwt([], [], ""db2"")", "idwt", "Unrecognized Input", "Unrecognized");
kelda_refused("idwt(a, d(1:3), ""db2"")", "idwt", "Unrecognized Input", "Unrecognized");
kelda_refused("idwt(a, d, ""nope"")", "idwt", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("idwt(a, d, ""db2"", 0)", "idwt", "Input integer must be positive!", "positive");
kelda_refused("idwt(a, d, ""db2"", 2.5)", "idwt", "", "must be an integer");
kelda_refused("idwt(a, d, ""db2"", 100)", "idwt", "", "at most 20 samples");
kelda_refused("idwt(a, d, ""db2"", 16, ""mode"", ""per"")", "idwt", "", "in mode per");
kelda_refused("idwt(a, d, ""db2"", ""mode"", ""bad"")", "idwt", "Extension Method is not valid!", "Extension");
kelda_refused("idwt(a, d, ""db2"", ""mod"", ""per"")", "idwt", "Unrecognized Input", "Unrecognized");
kelda_refused("idwt(1, 2, ""db2"")", "idwt", "Unrecognized Input", "Unrecognized");
kelda_refused("idwt([1 2], [3 4], ""db4"")", "idwt", "", "too few");
kelda_check(isequal(x, x0) & isequal(a, a0) & isequal(d, d0), "refused calls leave their inputs alone");
kelda_check(dwtmode("status") == "symh", "refused calls leave the mode alone");
mprintf("test_dwt: passed\n");
