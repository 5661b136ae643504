// Filter queries: known banks, the scaling-filter and filter-group commands
// against wfilters, wmaxlev against the level rule, and wrong calls.
exec(getenv("KELDA_TESTS") + "/common.sce", -1);

// The db2 bank (the published values, decomposition low-pass first).
s3 = sqrt(3); k = 1 / (4 * sqrt(2));
loR = k * [1 + s3, 3 + s3, 3 - s3, 1 - s3];
[Lo_D, Hi_D, Lo_R, Hi_R] = wfilters("db2");
kelda_close(Lo_R, loR, 1e-15, "db2 reconstruction low-pass");
kelda_close(Lo_D, loR($:-1:1), 1e-15, "db2 decomposition low-pass");
kelda_close(Hi_R, k * [1 - s3, -(3 - s3), 3 + s3, -(1 + s3)], 1e-15, "db2 reconstruction high-pass");
kelda_close(Hi_D, Hi_R($:-1:1), 1e-15, "db2 decomposition high-pass");
[Lo_D, Hi_D, Lo_R, Hi_R] = wfilters("haar");
kelda_close([Lo_D; Hi_D; Lo_R; Hi_R], [1 1; -1 1; 1 1; 1 -1] / sqrt(2), 1e-15, "the Haar bank");

// The two-output options pick from the four filters.
for w = ["db4" "bior3.5" "legd3" "bath4.0"]
    [Lo_D, Hi_D, Lo_R, Hi_R] = wfilters(w);
    [a, b] = wfilters(w, "d"); kelda_check(a == Lo_D & b == Hi_D, w + " option d");
    [a, b] = wfilters(w, "r"); kelda_check(a == Lo_R & b == Hi_R, w + " option r");
    [a, b] = wfilters(w, "low"); kelda_check(a == Lo_D & b == Lo_R, w + " option l");
    [a, b] = wfilters(w, "h"); kelda_check(a == Hi_D & b == Hi_R, w + " option h");
    kelda_check(size(Lo_D, 1) == 1, w + " filters are rows");
end

// Scaling filters have sum 1 and give back the bank through the filter groups.
Q = [["dbwavf" "db4"]; ["symwavf" "sym6"]; ["coifwavf" "coif3"]; ["legdwavf" "legd4"]];
for i = 1:size(Q, 1)
    q = Q(i, :);
    execstr("F = " + q(1) + "(""" + q(2) + """);");
    kelda_close(sum(F), 1, 1e-14, q(1) + " sums to 1");
    [a, b, c, d] = orthfilt(F);
    [Lo_D, Hi_D, Lo_R, Hi_R] = wfilters(q(2));
    kelda_close([a; b; c; d], [Lo_D; Hi_D; Lo_R; Hi_R], 1e-14, "orthfilt of " + q(2));
    [a, b, c, d] = orthfilt(3 * F');
    kelda_close([a; b; c; d], [Lo_D; Hi_D; Lo_R; Hi_R], 1e-14, "orthfilt scales any sum, takes columns");
end
Q = [["biorwavf" "bior3.5"]; ["biorwavf" "bior1.1"]; ["rbiorwavf" "rbior2.4"]];
for i = 1:size(Q, 1)
    q = Q(i, :);
    execstr("[RF, DF] = " + q(1) + "(""" + q(2) + """);");
    kelda_close([sum(RF) sum(DF)], [1 1], 1e-14, q(1) + " filters sum to 1");
    [a, b, c, d] = biorfilt(DF, RF);
    [Lo_D, Hi_D, Lo_R, Hi_R] = wfilters(q(2));
    kelda_close([a; b; c; d], [Lo_D; Hi_D; Lo_R; Hi_R], 1e-14, "biorfilt of " + q(2));
end
[a, b, c, d] = biorfilt([1 2 1], [1 1]);
kelda_check(length(a) == 3 & length(b) == 2 & length(c) == 2 & length(d) == 3, "biorfilt of unequal lengths");

// wmaxlev is the deepest level wavedec accepts.
cases = [100 4 5; 8 4 1; 8 2 2; 7 4 0; 1024 2 9];
for i = 1:size(cases, 1)
    w = "db" + string(cases(i, 2) / 2);
    kelda_check(wmaxlev(cases(i, 1), w) == cases(i, 3), msprintf("wmaxlev(%d, %s)", cases(i, 1), w));
end
kelda_check(wmaxlev([100 1024], "db2") == 5, "wmaxlev of a size takes the smaller side");
kelda_check(wmaxlev(1000, "db4") == wmaxlev(1000, "sym4"), "wmaxlev depends on the filter length");

// Wrong calls.
x = [1 2 3]; x0 = x;
kelda_refused("dbwavf(""sym4"")", "dbwavf", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("symwavf(""db4"")", "symwavf", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("coifwavf(""coif18"")", "coifwavf", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("legdwavf(""legd10"")", "legdwavf", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("biorwavf(""rbior3.5"")", "biorwavf", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("rbiorwavf(""bior3.5"")", "rbiorwavf", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("dbwavf(4)", "dbwavf", "Unrecognized Input", "Unrecognized");
kelda_refused("orthfilt(1)", "orthfilt", "Unrecognized Input", "Unrecognized");
kelda_refused("orthfilt([1 -1])", "orthfilt", "", "non-zero sum");
kelda_refused("orthfilt(""db2"")", "orthfilt", "Unrecognized Input", "Unrecognized");
kelda_refused("biorfilt(x, 1)", "biorfilt", "Unrecognized Input", "Unrecognized");
kelda_refused("biorfilt(x, [1 -1])", "biorfilt", "", "non-zero sum");
kelda_refused("F = wfilters(""db2"")", "wfilters", "Unrecognized Input", "Unrecognized");
kelda_refused("[a, b] = wfilters(""db2"")", "wfilters", "Unrecognized Input", "Unrecognized");
kelda_refused("[a, b] = wfilters(""db2"", ""x"")", "wfilters", "Unrecognized Input", "Unrecognized");
kelda_refused("[a, b] = wfilters(""db2"", 3)", "wfilters", "Unrecognized Input", "Unrecognized");
kelda_refused("[a, b, c, d] = wfilters(""fa1"")", "wfilters", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("[a, b, c, d] = wfilters(""morl"")", "wfilters", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("wmaxlev(100, ""nope"")", "wmaxlev", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("wmaxlev(x, ""db2"")", "wmaxlev", "Unrecognized Input", "Unrecognized");
kelda_refused("wmaxlev(-3, ""db2"")", "wmaxlev", "", "non-negative integers");
kelda_refused("wmaxlev(10.5, ""db2"")", "wmaxlev", "", "non-negative integers");
kelda_refused("[a, b] = dbwavf(""db2"")", "dbwavf", "Output parameter quantity", "Output parameter");
kelda_check(isequal(x, x0), "refused calls leave their inputs alone");
mprintf("test_filters: passed\n");
