// dwt3 and idwt3 on Scilab's 3-D arrays: the octant layout by hand,
// perfect reconstruction with a different wavelet per dimension in every
// mode, and every way of calling them wrongly.
exec(getenv("KELDA_TESTS") + "/common.sce", -1);

modes = ["zpd" "symh" "symw" "asymh" "asymw" "sp0" "sp1" "ppd" "per"];
r8 = 2 ^ 1.5;

// Haar by hand on a 2x2x2 array: steps of 1, 2 and 4 along dimensions 1, 2
// and 3; the subband high-pass along dimension k lies in the upper half
// along k.
Y = dwt3(matrix(1:8, 2, 2, 2), "haar");
kelda_check(and(size(Y) == [2 2 2]), "eight 1x1x1 subbands");
kelda_close(Y(:), [36; -4; -8; 0; -16; 0; 0; 0] / r8, 1e-13, "Haar subbands in their octants");

// One level of 4x4x4 with 2 taps: eight 2x2x2 subbands in every mode.
for m = modes
    kelda_check(and(size(dwt3(rand(4, 4, 4), "db1", "mode", m)) == [4 4 4]), "4x4x4 with 2 taps, " + m);
end

// Perfect reconstruction: 2, 4 and 6 taps on dimensions 1, 2, 3 of an
// 8x7x9 array, by names and by filters, in every mode.
rand("seed", 5);
X = rand(8, 7, 9);
[l1, h1, L1, H1] = wfilters("db1");
[l2, h2, L2, H2] = wfilters("db2");
[l3, h3, L3, H3] = wfilters("db3");
for m = modes
    Y = dwt3(X, "db1", "db2", "db3", "mode", m);
    if m == "per" then
        o = [4 4 5];
    else
        o = [4 5 7];
    end
    kelda_check(and(size(Y) == 2 * o), "dwt3 sizes, " + m);
    dwtmode(m);
    kelda_close(idwt3(Y, "db1", "db2", "db3", size(X)), X, 1e-12, "idwt3 by names, " + m);
    kelda_close(dwt3(X, "db1", "db2", "db3"), Y, 0, "three names without a mode use the current one, " + m);
    Yf = dwt3(X, l1, h1, l2, h2, l3, h3, "mode", m);
    kelda_close(Yf, Y, 1e-14, "filters give what names give, " + m);
    kelda_close(idwt3(Yf, L1, H1, L2, H2, L3, H3, size(X)), X, 1e-12, "idwt3 by filters, " + m);
    dwtmode("symh");
end
Y = dwt3(X, "db2", "mode", "per");
dwtmode("per");
kelda_check(and(size(idwt3(Y, "db2")) == [8 8 10]), "default size 2o in PER");
kelda_close(idwt3(Y, "db2", size(X)), X, 1e-12, "one wavelet, PER, odd sizes");
dwtmode("symh");
kelda_close(dwt3(X, l2, h2, "mode", "ppd"), dwt3(X, "db2", "mode", "ppd"), 1e-14, "one filter pair with a mode");
Y = dwt3(X, l2, h2);
kelda_close(idwt3(Y, L2, H2, size(X)), X, 1e-12, "one filter pair");
kelda_check(and(size(idwt3(Y, "db2")) == size(Y) - 2), "default size 2o - L + 2");

// A volume constant along dimension k has no detail along k: the upper
// half along k is zero (an orthogonal wavelet in symh).
V = rand(6, 6, 6);
for k = 1:3
    C = V;
    if k == 1 then C = repmat(V(1, :, :), [6 1 1]); end
    if k == 2 then C = repmat(V(:, 1, :), [1 6 1]); end
    if k == 3 then C = repmat(V(:, :, 1), [1 1 6]); end
    Y = dwt3(C, "db2");
    o = size(Y, k) / 2;
    if k == 1 then U = Y(o+1:$, :, :); end
    if k == 2 then U = Y(:, o+1:$, :); end
    if k == 3 then U = Y(:, :, o+1:$); end
    kelda_check(max(abs(U)) < 1e-12, msprintf("constant along dimension %d: no detail there", k));
end

// Wrong calls: the message, the session going on, the inputs unchanged.
X = rand(8, 8, 8); X0 = X;
Y = dwt3(X, "db2"); Y0 = Y;
dwtmode("asymh");
U = "Unrecognized Input";
kelda_refused("dwt3(rand(4, 4), ""db1"")", "dwt3", U, "Unrecognized");
kelda_refused("dwt3(rand(4, 4, 4, 2), ""db1"")", "dwt3", U, "Unrecognized");
kelda_refused("dwt3(X + %i, ""db1"")", "dwt3", U, "Unrecognized");
kelda_refused("dwt3(X, ""nope"")", "dwt3", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("dwt3(X, ""db2"", ""sym4"", ""fa1"", ""mode"", ""per"")", "dwt3", "Wavelet Name is not valid!", "Wavelet");
kelda_refused("dwt3(X, ""db2"", ""sym4"", ""nope"")", "dwt3", "Wavelet Name is not valid!", "Wavelet");
kelda_refused("dwt3(X, ""db2"", ""mode"", ""bogus"")", "dwt3", "Extension Method is not valid!", "Extension");
kelda_refused("dwt3(X, [1 1], [1 -1 0])", "dwt3", U, "Unrecognized");
kelda_refused("[p, q] = dwt3(X, ""db1"")", "dwt3", "Output parameter quantity", "Output parameter");
kelda_refused("dwt3(rand(3, 9, 9), ""db4"")", "dwt3", "", "dimension 1 of the array has 3 samples");
kelda_refused("dwt3(rand(9, 9, 8), ""db4"", ""mode"", ""symw"")", "dwt3", "", "needs at least 9");
kelda_refused("idwt3(rand(3, 4, 4), ""db1"")", "idwt3", "", "even sizes");
kelda_refused("idwt3(Y, ""db2"", [8 8 0])", "idwt3", U, "Unrecognized");
kelda_refused("idwt3(Y, ""db2"", [8 8])", "idwt3", U, "Unrecognized");
kelda_refused("idwt3(Y, ""db2"", [8 8 100])", "idwt3", "", "give 1 to 12 values, not 100");
kelda_refused("idwt3(Y, ""db2"", ""db2"", ""fa1"")", "idwt3", "Wavelet Name is not valid!", "Wavelet");
kelda_refused("idwt3(rand(4, 4), ""db1"")", "idwt3", U, "Unrecognized");
dwtmode("per");
kelda_refused("idwt3(Y, ""db2"", [8 8 8])", "idwt3", "", "in mode per");
kelda_check(and(X == X0) & and(Y == Y0), "refused calls leave the inputs alone");
kelda_check(dwtmode("status") == "per", "refused calls leave the mode alone");
dwtmode("symh");
mprintf("test_dwt3: all checks passed\n");
