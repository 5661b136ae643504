// The loader: no command name hides a Scilab function, loading prints
// nothing and leaves no variable, loading twice is harmless.
function check(ok, what)
    if ~and(ok) then
        mprintf("FAILED: %s\n", what);
        error("check failed: " + what);
    end
endfunction

loader = getenv("KELDA_LOADER");
line = mgetl(loader);
line = line(grep(line, "addinter("));
names = tokens(part(line, strindex(line, "[") + 1:strindex(line, "]") - 1), [";" " " """"]);
check(size(names, "*") >= 30, "the loader registers the commands");
for n = names'
    check(~isdef(n), n + " is not a Scilab function already");
end

f = TMPDIR + "/kelda_loader_console.txt";
id = 0;
before = who("local");
id = diary(f, "new");
exec(loader, -1);
exec(loader, -1);
diary(id, "close");
after = who("local");
printed = mgetl(f);
check(printed == [] | and(stripblanks(printed) == ""), "loading prints nothing");
check(size(setdiff(after, [before; "before"]), "*") == 0, "loading leaves no variable behind");
for n = names'
    check(isdef(n), n + " is defined");
end
check(typeof(conv) == "function" & conv([1 2 3], [1 1], "same") == [3 5 3], "Scilab conv still works");
[a, d] = dwt(1:8, "haar");
check(size(a, "*") == 4, "a command runs after loading twice");
mprintf("test_loader: passed\n");
