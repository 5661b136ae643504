// Utility commands: known values, Scilab's own conv left in place, and
// wrong calls.
exec(getenv("KELDA_TESTS") + "/common.sce", -1);

// Convolution: ours is wconv; Scilab's conv keeps every form.
kelda_check(wconv([1 2 3], [1 1]) == [1 3 5 3], "wconv");
kelda_check(wconv([1 2 3]', 2) == [2; 4; 6], "wconv of a column by a scalar");
kelda_check(typeof(conv) == "function", "conv is still the Scilab macro");
kelda_check(conv([1 2 3], [1 1], "same") == [3 5 3], "Scilab conv same");
kelda_check(conv([1 2 3], [1 1], "valid") == [3 5], "Scilab conv valid");
kelda_check(conv([1 2 3], [1 1]) == [1 3 5 3], "Scilab conv full");

// Reversal and mirrors.
h = [1 2 3 4];
kelda_check(isequal(wrev(h), [4 3 2 1]) & isequal(wrev(h'), [4; 3; 2; 1]), "wrev");
M = [1 2; 3 4];
kelda_check(isequal(wrev2(M, 1), [3 4; 1 2]) & isequal(wrev2(M, 2), [2 1; 4 3]) & isequal(wrev2(M, 3), [4 3; 2 1]), "wrev2");
kelda_check(isequal(qmf(h), [4 -3 2 -1]) & isequal(qmf(h, 2), [4 -3 2 -1]), "qmf with an even parity");
kelda_check(isequal(qmf(h, 1), [-4 3 -2 1]) & isequal(qmf(h', -1), [-4; 3; -2; 1]), "qmf with an odd parity");

// Dyadic down- and upsampling.
kelda_check(isequal(dyaddown(1:5), [2 4]) & isequal(dyaddown(1:5, 1), [1 3 5]), "dyaddown of a vector");
M = matrix(1:20, 4, 5);
kelda_check(isequal(dyaddown(M), M(:, [2 4])) & isequal(dyaddown(M, 1), M(:, [1 3 5])), "dyaddown of columns");
kelda_check(isequal(dyaddown(M, "r"), M([2 4], :)) & isequal(dyaddown(M, 1, "r"), M([1 3], :)), "dyaddown of rows");
kelda_check(dyaddown(M, "m", 1) == M([1 3], [1 3 5]), "dyaddown of both");
kelda_check(isequal(dyadup([1 2 3]), [0 1 0 2 0 3 0]) & isequal(dyadup([1 2 3], 0), [1 0 2 0 3]), "dyadup of a vector");
kelda_check(dyadup([7 8], 0) == [7 0 8], "dyadup without zeros at the ends");
M = [1 2; 3 4];
kelda_check(dyadup(M) == [0 1 0 2 0; 0 3 0 4 0], "dyadup of columns");
kelda_check(dyadup(M, 0, "r") == [1 2; 0 0; 3 4], "dyadup of rows");
kelda_check(dyadup(M, "m", 0) == [1 0 2; 0 0 0; 3 0 4], "dyadup of both");

// Cropping.
kelda_check(isequal(wkeep(1:7, 4), [2 3 4 5]) & isequal(wkeep(1:8, 4), [3 4 5 6]), "wkeep centred");
kelda_check(isequal(wkeep(1:8, 3, "l"), [1 2 3]) & isequal(wkeep(1:8, 3, "r"), [6 7 8]), "wkeep at a side");
kelda_check(wkeep((1:8)', 3, "c") == [3; 4; 5], "wkeep of a column");
kelda_check(isequal(wkeep(1:8, 4, 2), [2 3 4 5]) & isequal(wkeep(1:8, 4, 5), 5:8), "wkeep from a position");
M = matrix(1:16, 4, 4);
kelda_check(isequal(wkeep(M, [2 2]), M(2:3, 2:3)) & isequal(wkeep(M, [2 3], [1 2]), M(1:2, 2:4)), "wkeep of a matrix");

// Extension in every mode.
x = 1:4;
ext = [0 0 1 2 3 4 0 0; 2 1 1 2 3 4 4 3; 3 2 1 2 3 4 3 2; -2 -1 1 2 3 4 -4 -3; -3 -2 1 2 3 4 -3 -2;
       1 1 1 2 3 4 4 4; -1 0 1 2 3 4 5 6; 3 4 1 2 3 4 1 2; 3 4 1 2 3 4 1 2];
modes = ["zpd" "symh" "symw" "asymh" "asymw" "sp0" "sp1" "ppd" "per"];
for i = 1:9
    kelda_check(wextend(1, modes(i), x, 2) == ext(i, :), "wextend " + modes(i));
end
kelda_check(wextend("1D", "per", [1 2 3], 2) == [3 3 1 2 3 3 1 2], "PER of an odd signal");
kelda_check(wextend("1d", "symh", x, 2, "l") == [2 1 1 2 3 4], "wextend at the start");
kelda_check(wextend("1", "symh", x', 2, "r") == [1; 2; 3; 4; 4; 3], "wextend at the end of a column");
kelda_check(wextend(1, "per", [1 2 3], 2, "l") == [3 1 2 3 3], "PER at the start of an odd signal");
M = [1 2; 3 4];
kelda_check(wextend(2, "symh", M, 1) == [1 1 2 2; 1 1 2 2; 3 3 4 4; 3 3 4 4], "wextend of a matrix");
kelda_check(wextend("ar", "zpd", M, 1) == [0 0; 1 2; 3 4; 0 0], "addrow");
kelda_check(wextend("addcol", "zpd", M, 1, "r") == [1 2 0; 3 4 0], "addcol at the end");
kelda_check(wextend("2D", "zpd", M, [1 2]) == [zeros(1, 6); 0 0 1 2 0 0; 0 0 3 4 0 0; zeros(1, 6)], "two lengths");
kelda_check(wextend("2d", "zpd", M, [1 2], ["l" "r"]) == [0 0 0 0; 1 2 0 0; 3 4 0 0], "two locations");
kelda_check(wextend(2, "zpd", M, [1 2], "rl") == [0 0 1 2; 0 0 3 4; 0 0 0 0], "a two-letter location");

// Coding.
M = [1 2; 3 5];
kelda_check(wcodemat(M, 11, "m", 0) == [1 3.5; 6 11], "wcodemat of the whole matrix");
kelda_check(wcodemat(M, 11, "row", 0) == [1 11; 1 11], "wcodemat by rows");
kelda_check(wcodemat(M, 11, "col", 0) == [1 1; 11 11], "wcodemat by columns");
kelda_check(isequal(wcodemat(-M), wcodemat(M)) & isequal(max(wcodemat(M)), 16), "wcodemat codes absolute values into 1..16");
kelda_check(isequal(wnorm([0 5 10]), [0 0.5 1]) & isequal(wnorm([0 5 10]', 0.5, 1.5), [0.5; 1; 1.5]), "wnorm");
kelda_check(wnorm(M) == [0 0.25; 0.5 1], "wnorm of a matrix");

// Wrong calls.
x = 1:8; x0 = x; M = matrix(1:16, 4, 4); M0 = M;
kelda_refused("wconv(M, 1)", "wconv", "Unrecognized Input", "Unrecognized");
kelda_refused("wconv(x, 1, 2)", "wconv", "Unrecognized Input", "Unrecognized");
kelda_refused("wrev(5)", "wrev", "Unrecognized Input", "Unrecognized");
kelda_refused("wrev(M)", "wrev", "Unrecognized Input", "Unrecognized");
kelda_refused("wrev2(M, 4)", "wrev2", "", "dimension must be");
kelda_refused("wrev2(x, 1)", "wrev2", "Unrecognized Input", "Unrecognized");
kelda_refused("wrev2(matrix(1:8, 2, 2, 2), 1)", "wrev2", "Unrecognized Input", "Unrecognized");
kelda_refused("qmf(1)", "qmf", "Unrecognized Input", "Unrecognized");
kelda_refused("qmf(x, 0.5)", "qmf", "", "must be an integer");
kelda_refused("dyaddown(M, ""x"")", "dyaddown", "Optional Charactor Parameter is not valid!", "Optional");
kelda_refused("dyadup(M, 1, ""q"")", "dyadup", "Optional Charactor Parameter is not valid!", "Optional");
kelda_refused("dyaddown(x, ""r"")", "dyaddown", "Unrecognized Input", "Unrecognized");
kelda_refused("wkeep(x, 9)", "wkeep", "Length Parameter is not valid for input vector!", "Length Parameter");
kelda_refused("wkeep(x, 0)", "wkeep", "Input integer must be positive!", "positive");
kelda_refused("wkeep(x, 3, ""x"")", "wkeep", "Optional Charactor Parameter is not valid!", "Optional");
kelda_refused("wkeep(M, [3 2], [3 3])", "wkeep", "Size Parameter is not valid for input matrix!", "Size Parameter");
kelda_refused("wkeep(M, [5 1])", "wkeep", "Size Parameter is not valid for input matrix!", "Size Parameter");
kelda_refused("wextend(1, ""bogus"", x, 3)", "wextend", "Extension Method is not valid!", "Extension");
kelda_refused("wextend(1, ""sym"", x, 9)", "wextend", "Length Parameter is not valid for input vector!", "Length");
kelda_refused("wextend(3, ""sym"", x, 2)", "wextend", "Unrecognized Input", "Unrecognized");
kelda_refused("wextend(""2D"", ""sym"", M, 1, ""b"")", "wextend", "Unrecognized Input", "Unrecognized");
kelda_refused("wextend(1, ""sym"", x, 2, ""x"")", "wextend", "Optional Charactor Parameter is not valid!", "Optional");
kelda_refused("wextend(1, ""symw"", [1 2 3], 3)", "wextend", "", "from at least 4");
kelda_refused("wextend(2, ""zpd"", M, [1 1], ""bx"")", "wextend", "", "location must begin");
kelda_refused("wcodemat(M, 513)", "wcodemat", "Unrecognized Input", "Unrecognized");
kelda_refused("wcodemat(M, 0)", "wcodemat", "Unrecognized Input", "Unrecognized");
kelda_refused("wcodemat(M, 16, ""x"")", "wcodemat", "", "option must begin");
kelda_refused("wcodemat(x)", "wcodemat", "Unrecognized Input", "Unrecognized");
kelda_refused("wnorm(""a"")", "wnorm", "Unrecognized Input", "Unrecognized");
kelda_refused("wnorm(x, 1)", "wnorm", "Unrecognized Input", "Unrecognized");
kelda_check(and(isequal(x, x0)) & and(isequal(M, M0)), "refused calls leave their inputs alone");
mprintf("test_utility: passed\n");

