// wimwrite: the PNG header of grey and colour pictures, replacing a file,
// and every way of calling it wrongly, with no file left behind. The pixels
// themselves are read back by picture_png.py.
exec(getenv("KELDA_TESTS") + "/common.sce", -1);

pics = TMPDIR + "/pictures";
mkdir(pics);

// The signature and the IHDR chunk: [width, height, bit depth, colour type].
function h = png_header(file)
    fd = mopen(file, "rb");
    b = mget(26, "uc", fd);
    mclose(fd);
    kelda_check(b(1:8) == [137 80 78 71 13 10 26 10], file + ": PNG signature");
    kelda_check(ascii(b(13:16)) == "IHDR", file + ": IHDR first");
    be = [2^24 2^16 2^8 1];
    h = [sum(b(17:20) .* be), sum(b(21:24) .* be), b(25), b(26)];
endfunction

// Rows are image rows: a 3 x 5 matrix is 5 pixels wide and 3 high. Grey is
// colour type 0, the colour maps RGB (2).
X = matrix(1:15, 3, 5); X0 = X;
cases = list(list("grey", 0), list("gray", 0), list("jet", 2), list("hot", 2));
for k = 1:size(cases)
    [map, ctype] = cases(k)(:);
    f = pics + "/x_" + map + ".png";
    wimwrite(X, f, map);
    kelda_check(png_header(f) == [5 3 8 ctype], "header of a 3 x 5 picture in " + map);
end
wimwrite(X, pics + "/default.png");
kelda_check(png_header(pics + "/default.png") == [5 3 8 0], "grey by default");
// A row, a column, one value and a constant matrix are pictures too.
wimwrite(1:7, pics + "/row.png");
kelda_check(png_header(pics + "/row.png") == [7 1 8 0], "a row vector");
wimwrite((1:7)', pics + "/column.png", "jet");
kelda_check(png_header(pics + "/column.png") == [1 7 8 2], "a column vector");
wimwrite(5, pics + "/one.png");
wimwrite(ones(4, 4), pics + "/constant.png", "hot");
kelda_check(png_header(pics + "/constant.png") == [4 4 8 2], "a constant matrix");
// An existing file is replaced.
wimwrite(rand(40, 60), pics + "/one.png");
kelda_check(png_header(pics + "/one.png") == [60 40 8 0], "an existing file replaced");
kelda_check(and(X == X0), "wimwrite leaves its matrix alone");

// Wrong calls: the message, the session going on, nothing left in the folder.
before = gsort(listfiles(pics));
kelda_refused("wimwrite(X)", "wimwrite", "", "expects 2 or 3 arguments");
kelda_refused("wimwrite(X, pics + ""/a.png"", ""jet"", 1)", "wimwrite", "", "expects 2 or 3 arguments");
kelda_refused("wimwrite([], pics + ""/a.png"")", "wimwrite", "", "is empty");
kelda_refused("wimwrite([1 %nan; 3 4], pics + ""/a.png"")", "wimwrite", "", "NaN at (1, 2)");
kelda_refused("wimwrite([1 2; -%inf 4], pics + ""/a.png"")", "wimwrite", "", "an infinite value at (2, 1)");
kelda_refused("wimwrite(X + %i, pics + ""/a.png"")", "wimwrite", "", "must be real");
kelda_refused("wimwrite(matrix(1:8, 2, 2, 2), pics + ""/a.png"")", "wimwrite", "", "3 dimensions");
kelda_refused("wimwrite(zeros(1, 1000001), pics + ""/a.png"")", "wimwrite", "", "at most 1000000 rows and 1000000 columns");
kelda_refused("wimwrite(X, 3)", "wimwrite", "", "file name (argument #2) must be a single string");
kelda_refused("wimwrite(X, [""a.png"" ""b.png""])", "wimwrite", "", "must be a single string");
kelda_refused("wimwrite(X, """")", "wimwrite", "", "file name (argument #2) is empty");
kelda_refused("wimwrite(X, pics + ""/a.png"", ""viridis"")", "wimwrite", "", "unknown colour map ""viridis""");
kelda_refused("wimwrite(X, pics + ""/a.png"", 1)", "wimwrite", "", "colour map (argument #3) must be a single string");
kelda_refused("wimwrite(X, pics + ""/no/such/folder/a.png"")", "wimwrite", "", "No such file or directory");
// A folder in place of the file: the picture is made, cannot be put there,
// and is removed.
mkdir(pics + "/folder");
kelda_refused("wimwrite(X, pics + ""/folder"")", "wimwrite", "", "Is a directory");
kelda_check(gsort(listfiles(pics)) == gsort([before; "folder"]), "refused calls leave no file behind");
kelda_check(and(X == X0), "refused calls leave the matrix alone");
