// swt, iswt, swt2 and iswt2: Haar by hand, perfect reconstruction in 1-D
// and 2-D in both layouts, and every way of calling them wrongly.
exec(getenv("KELDA_TESTS") + "/common.sce", -1);

r2 = sqrt(2);

// Haar by hand: level j is circular, with the filter dilated by 2^(j-1) and
// read L 2^(j-1) samples ahead, so A_j(i) = (A_(j-1)(i + d) + A_(j-1)(i + 2d))
// / sqrt(2) with d = 2^(j-1), indices modulo n.
[a, d] = swt([1 2 3 4], 1, "haar");
kelda_close(a, [5 7 5 3] / r2, 1e-14, "Haar level 1 approximation");
kelda_close(d, [-1 -1 3 -1] / r2, 1e-14, "Haar level 1 detail");
swc = swt(1:8, 2, "haar");
kelda_close(swc, [[-1 -1 -1 -1 -1 -1 7 -1] / r2; -2 -2 2 6 2 -2 -2 -2; 11 13 11 9 7 5 7 9], 1e-13, ..
            "Haar over two levels: D_1, D_2, A_2");
[a, d] = swt(1:8, 2, "haar");
kelda_close(a(2, :), swc(3, :), 0, "both layouts agree on A_2");
kelda_close(d, swc(1:2, :), 0, "both layouts agree on the details");

// A constant signal: no detail, and an approximation of c 2^(j/2) at level j.
[a, d] = swt(3 * ones(1, 32), 3, "db2");
kelda_check(max(abs(d)) < 1e-12, "a constant has no detail");
c = 3 * r2 .^ (1:3);
kelda_close(a, c(:) * ones(1, 32), 1e-12, "the approximations of a constant");

// Perfect reconstruction, by names and by filters, in both layouts; 18
// samples serve two levels of db2 though 18 is no multiple of 4.
rand("seed", 3);
cases = list(list(rand(1, 18), 2, "db2"), list(rand(64, 1), 3, "sym4"), list(rand(1, 10), 1, "haar"), ..
             list(rand(1, 40), 2, "bior2.2"));
for k = 1:size(cases)
    [x, N, w] = cases(k)(:);
    [Lo_D, Hi_D, Lo_R, Hi_R] = wfilters(w);
    what = msprintf("%s over %d levels of %d samples", w, N, length(x));
    swc = swt(x, N, w);
    kelda_check(and(size(swc) == [N + 1, length(x)]), "swt sizes, " + what);
    kelda_close(swt(x, N, Lo_D, Hi_D), swc, 0, "filters give what names give, " + what);
    kelda_close(iswt(swc, w), matrix(x, 1, -1), 1e-12, "iswt of one matrix, " + what);
    kelda_close(iswt(swc, Lo_R, Hi_R), matrix(x, 1, -1), 1e-12, "iswt of one matrix by filters, " + what);
    [a, d] = swt(x, N, Lo_D, Hi_D);
    kelda_close(iswt(a, d, w), matrix(x, 1, -1), 1e-12, "iswt of two matrices, " + what);
    kelda_close(iswt(a, d, Lo_R, Hi_R), matrix(x, 1, -1), 1e-12, "iswt of two matrices by filters, " + what);
end
// One level as two vectors: a column pair gives a column.
x = rand(12, 1);
[a, d] = swt(x, 1, "db2");
kelda_close(iswt(a(:), d(:), "db2"), x, 1e-12, "iswt of two column vectors");

// 2-D: both layouts, by names and by filters; R = 10, C = 14 serve two levels
// of db2.
X = rand(10, 14);
[Lo_D, Hi_D, Lo_R, Hi_R] = wfilters("db2");
for N = 1:2
    swc = swt2(X, N, "db2");
    kelda_check(and(size(swc) == [10 14 3 * N + 1]), msprintf("swt2 stack size, %d levels", N));
    kelda_close(swt2(X, N, Lo_D, Hi_D), swc, 0, msprintf("swt2 by filters, %d levels", N));
    kelda_close(iswt2(swc, "db2"), X, 1e-12, msprintf("iswt2 of one stack, %d levels", N));
    kelda_close(iswt2(swc, Lo_R, Hi_R), X, 1e-12, msprintf("iswt2 of one stack by filters, %d levels", N));
    [A, H, V, D] = swt2(X, N, "db2");
    kelda_check(and([size(A, 1) size(A, 2) size(A, 3)] == [10 14 N]) & and(size(D) == size(A)), msprintf("swt2 subband sizes, %d levels", N));
    kelda_close(A(:, :, N), swc(:, :, 3 * N + 1), 1e-14, msprintf("both layouts agree on A_N, %d levels", N));
    kelda_close(H, swc(:, :, 1:N), 1e-14, msprintf("both layouts agree on H, %d levels", N));
    kelda_close(D, swc(:, :, 2 * N + 1:3 * N), 1e-14, msprintf("both layouts agree on D, %d levels", N));
    kelda_close(iswt2(A, H, V, D, "db2"), X, 1e-12, msprintf("iswt2 of four arrays, %d levels", N));
    kelda_close(iswt2(A, H, V, D, Lo_R, Hi_R), X, 1e-12, msprintf("iswt2 of four arrays by filters, %d levels", N));
end
// Identical rows: each column is constant, so H and D vanish.
[A, H, V, D] = swt2(ones(8, 1) * rand(1, 12), 2, "db1");
kelda_check(max(abs(H)) < 1e-12 & max(abs(D)) < 1e-12, "identical rows have no H and no D");

// Wrong calls: the message, the session going on, the inputs unchanged.
x = rand(1, 16); x0 = x;
X = rand(8, 8); X0 = X;
swc = swt(x, 2, "db2"); swc0 = swc;
[a, d] = swt(x, 2, "db2"); a0 = a; d0 = d;
S = swt2(X, 1, "db1"); S0 = S;
[A, H, V, D] = swt2(X, 2, "db1"); A0 = A;
dwtmode("asymh");
U = "Unrecognized Input";
P = "Input signal is not valid for selected decompostion level";
kelda_refused("swt(X, 1, ""db1"")", "swt", U, "Unrecognized");
kelda_refused("swt(x, 1, [1 1], [1 -1 0])", "swt", U, "Unrecognized");
kelda_refused("[p, q, r] = swt(x, 1, ""db1"")", "swt", "Output parameter quantity", "Output parameter");
kelda_refused("swt(x, 1, ""nope"")", "swt", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("swt(x, 0, ""db1"")", "swt", "Input integer must be positive!", "positive");
kelda_refused("swt(x, 1.5, ""db1"")", "swt", "", "level");
kelda_refused("swt(x, 0, [1 1], [1 -1])", "swt", "", "at least 1");
kelda_refused("swt(rand(1, 15), 1, ""db1"")", "swt", P, "the signal length is 15; the stationary transform needs an even count");
kelda_refused("swt(x, 3, ""db2"")", "swt", P, "the signal length is 16; 3 levels with filters of length 4 need at least 20");
kelda_refused("swt(x, 40, ""db1"")", "swt", P, "more samples than any array holds");
kelda_refused("iswt(x, ""db1"")", "iswt", U, "Unrecognized");
kelda_refused("iswt(swc, ""nope"")", "iswt", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("iswt(a, d(1, :), ""db2"")", "iswt", U, "Unrecognized");
kelda_refused("iswt(swc, [1 1], [1 -1 0])", "iswt", U, "Unrecognized");
kelda_refused("iswt(rand(3, 15), ""db1"")", "iswt", P, "needs an even count");
kelda_refused("iswt(rand(4, 8), ""db2"")", "iswt", P, "3 levels with filters of length 4 need at least 20");
kelda_refused("iswt(rand(4, 8), rand(4, 8), ""db2"")", "iswt", P, "4 levels with filters of length 4 need at least 40");
kelda_refused("swt2(rand(8, 15), 1, ""db1"")", "swt2", P, "the column count is 15");
kelda_refused("swt2(x, 1, ""db1"")", "swt2", U, "Unrecognized");
kelda_refused("swt2(rand(7, 8), 1, ""db1"")", "swt2", P, "the row count is 7");
kelda_refused("swt2(X, 2, ""db2"")", "swt2", P, "2 levels with filters of length 4 need at least 10");
kelda_refused("swt2(X, 1, ""nope"")", "swt2", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("[p, q] = swt2(X, 1, ""db1"")", "swt2", U, "Unrecognized");
kelda_refused("swt2(rand(4, 4, 4), 1, ""db1"")", "swt2", U, "Unrecognized");
kelda_refused("iswt2(rand(8, 8, 5), ""db1"")", "iswt2", "", "holds 5 matrices");
kelda_refused("iswt2(S, ""nope"")", "iswt2", "Wavelet Name is not valid!", "Wavelet Name");
kelda_refused("iswt2(X, ""db1"")", "iswt2", U, "Unrecognized");
kelda_refused("iswt2(A, H, V, D(:, :, 1), ""db1"")", "iswt2", U, "Unrecognized");
kelda_refused("iswt2(A, H, V, rand(8, 8, 3), ""db1"")", "iswt2", "", "must have one size");
kelda_refused("iswt2(A, H, V, D, [1 1], [1 -1 0])", "iswt2", U, "Unrecognized");
kelda_refused("iswt2(A, H, V, D, ""db4"")", "iswt2", P, "2 levels with filters of length 8 need at least 18");
kelda_refused("iswt2(rand(7, 8, 4), ""db1"")", "iswt2", P, "the row count is 7");
kelda_check(and(x == x0) & and(X == X0) & and(swc == swc0) & and(a == a0) & and(d == d0) & and(S == S0) & ..
            and(A == A0), "refused calls leave the inputs alone");
kelda_check(dwtmode("status") == "asymh", "refused calls leave the mode alone");
dwtmode("symh");
mprintf("test_swt: all checks passed\n");
