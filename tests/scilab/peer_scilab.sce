// The Scilab half of peer_scilab.py: runs the toolbox's commands on the
// inputs and cases that the Python half wrote into $KELDA_PEER_DIR and writes
// every result there as text, 17 significant digits.
//
// cases.txt, one case a line:
//   wfilters NAME
//   dwt      NAME MODE INPUT
//   wavedec  NAME MODE INPUT LEVEL      (also waverec of perturbed coefficients)
//   dwt2     NAME MODE INPUT
//   wavedec2 NAME MODE INPUT LEVEL      (also waverec2 of perturbed coefficients)
//   swt      NAME INPUT LEVEL           (also iswt of case<k>_in_swa, _in_swd)
//   swt2     NAME INPUT LEVEL           (also iswt2 of case<k>_in_A, _H, _V, _D,
//                                        each R x (C N), the N pages side by side)
//   mother   NAME CALL                  (CALL, a sampled mother wavelet's command)
//   wavefun  NAME ITER KIND             (KIND orthogonal, biorthogonal, continuous)
//   cwt      NAME INPUT                 (at the scales of scales.txt; INPUT z64 is
//                                        z64_re + i z64_im)
// The multi-level cases go LEVEL deep, or as deep as wmaxlev allows.
// Results are named after the line number: case<k>_<what>.txt.

exec(getenv("KELDA_LOADER"), -1);
dir = getenv("KELDA_PEER_DIR");

function put(k, what, M)
    fprintfMat(dir + "/case" + string(k) + "_" + what + ".txt", M, "%.17g");
endfunction

// A complex result as its real parts over its imaginary parts.
function put_stacked(k, what, M)
    if isreal(M) then
        put(k, what, M);
    else
        put(k, what, [real(M); imag(M)]);
    end
endfunction

function M = input_named(name)
    M = fscanfMat(dir + "/" + name + ".txt");
endfunction

// The same perturbation as the Python half's: coefficient i (from 1) is
// scaled by 1 + sin(i) / 4, so that reconstructions are not the identity.
function C = perturbed(C)
    C = C .* (1 + sin(1:size(C, "*")) / 4);
endfunction

cases = mgetl(dir + "/cases.txt");
for k = 1:size(cases, "*")
    f = strsplit(stripblanks(cases(k)), " ");
    name = f(2);
    select f(1)
    case "wfilters" then
        [Lo_D, Hi_D, Lo_R, Hi_R] = wfilters(name);
        put(k, "filters", [Lo_D(:)'; Hi_D(:)'; Lo_R(:)'; Hi_R(:)']);
    case "dwt" then
        [cA, cD] = dwt(input_named(f(4)), name, "mode", f(3));
        put(k, "cA", cA(:)');
        put(k, "cD", cD(:)');
    case "wavedec" then
        dwtmode(f(3));
        x = input_named(f(4));
        [C, L] = wavedec(x, min(evstr(f(5)), wmaxlev(size(x, "*"), name)), name);
        put(k, "C", C(:)');
        put(k, "L", L(:)');
        xr = waverec(perturbed(C(:)'), L, name);
        put(k, "rec", xr(:)');
        dwtmode("symh");
    case "dwt2" then
        [cA, cH, cV, cD] = dwt2(input_named(f(4)), name, "mode", f(3));
        put(k, "cA", cA);
        put(k, "cH", cH);
        put(k, "cV", cV);
        put(k, "cD", cD);
    case "swt" then
        x = input_named(f(3));
        N = evstr(f(4));
        [swa, swd] = swt(x, N, name);
        put(k, "swa", swa);
        put(k, "swd", swd);
        put(k, "swc", swt(x, N, name));
        xr = iswt(input_named("case" + string(k) + "_in_swa"), input_named("case" + string(k) + "_in_swd"), name);
        put(k, "rec", xr);
    case "swt2" then
        X = input_named(f(3));
        [R, C] = size(X);
        N = evstr(f(4));
        [A, H, V, D] = swt2(X, N, name);
        put(k, "A", matrix(A, R, -1));
        put(k, "H", matrix(H, R, -1));
        put(k, "V", matrix(V, R, -1));
        put(k, "D", matrix(D, R, -1));
        put(k, "swc", matrix(swt2(X, N, name), R, -1));
        sub = list();
        for band = ["A", "H", "V", "D"]
            sub($ + 1) = matrix(input_named("case" + string(k) + "_in_" + band), R, C, N);
        end
        put(k, "rec", iswt2(sub(1), sub(2), sub(3), sub(4), name));
    case "mother" then
        execstr("psi = " + f(3) + ";");
        put_stacked(k, "psi", psi);
    case "wavefun" then
        iter = evstr(f(3));
        if f(4) == "biorthogonal" then
            [phi1, psi1, phi2, psi2, x] = wavefun(name, iter);
            put(k, "phi1", phi1); put(k, "psi1", psi1); put(k, "phi2", phi2); put(k, "psi2", psi2);
        elseif f(4) == "orthogonal" then
            [phi, psi, x] = wavefun(name, iter);
            put(k, "phi", phi); put(k, "psi", psi);
        else
            [psi, x] = wavefun(name, iter);
            put_stacked(k, "psi", psi);
        end
        put(k, "x", x);
    case "cwt" then
        if f(3) == "z64" then
            x = input_named("z64_re") + %i * input_named("z64_im");
        else
            x = input_named(f(3));
        end
        put_stacked(k, "coefs", cwt(x, input_named("scales"), name));
    case "wavedec2" then
        dwtmode(f(3));
        X = input_named(f(4));
        [C, S] = wavedec2(X, min(evstr(f(5)), wmaxlev(min(size(X)), name)), name);
        put(k, "C", C(:)');
        put(k, "S", S);
        put(k, "rec", waverec2(perturbed(C(:)'), S, name));
        dwtmode("symh");
    end
end
