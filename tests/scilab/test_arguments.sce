// Every command called with missing or foreign arguments ends with an error
// naming it, and the session goes on.
exec(getenv("KELDA_TESTS") + "/common.sce", -1);

line = mgetl(getenv("KELDA_LOADER"));
line = line(grep(line, "addinter("));
names = tokens(part(line, strindex(line, "[") + 1:strindex(line, "]") - 1), [";" " " """"]);
calls = ["@()"; "@(%t)"; "@(int8(3))"; "@(list(1))"; "@(zeros(2, 2, 2))"; "@([1 2], %t, ""db2"")"; "@(""db2"", [], [], [], [], [], [], [], [], [])"];
for n = names'
    for c = calls'
        code = strsubst(c, "@", n);
        if code == "dwtmode()" then continue; end
        kelda_refused(code, n, "", "");
    end
end
kelda_check(dwtmode("status") == "symh", "the mode is untouched");
mprintf("test_arguments: passed\n");
