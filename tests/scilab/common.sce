// Shared by the toolbox's Scilab tests: loads the toolbox and defines the
// checks. A failed check prints "FAILED: ..." (which fails the ctest entry)
// and stops the script with an error.
exec(getenv("KELDA_LOADER"), -1);

function kelda_check(ok, what)
    if ~and(ok) then
        mprintf("FAILED: %s\n", what);
        error("check failed: " + what);
    end
endfunction

// Largest absolute difference of two arrays of the same size.
function e = kelda_err(a, b)
    if or(size(a) <> size(b)) then
        e = %inf;
    else
        e = max([0; abs(a(:) - b(:))]);
    end
endfunction

function kelda_close(a, b, tol, what)
    kelda_check(kelda_err(a, b) <= tol, what + msprintf(" (error %g)", kelda_err(a, b)));
endfunction

// Runs `code` (in the caller's variables), expects it to fail, and returns
// what it printed on the console and the error message.
function [printed, message] = kelda_fails(code)
    f = TMPDIR + "/kelda_console.txt";
    if isfile(f) then deletefile(f); end
    id = diary(f, "new");
    ierr = execstr(code, "errcatch");
    diary(id, "close");
    printed = strcat(mgetl(f), " ");
    message = strcat(lasterror(), " ");
    kelda_check(ierr <> 0, "expected a failure: " + code);
endfunction

// `code` fails, printing `shown` (when not "") and with an error message
// that names `cmd` and contains `reason`.
function kelda_refused(code, cmd, shown, reason)
    [printed, message] = kelda_fails(code);
    if shown <> "" then
        kelda_check(strindex(printed, shown) <> [], code + ": printed """ + printed + """, expected """ + shown + """");
    end
    kelda_check(strindex(message, cmd + ": ") == 1, code + ": the error """ + message + """ does not name " + cmd);
    kelda_check(strindex(message, reason) <> [], code + ": the error """ + message + """ lacks """ + reason + """");
endfunction
