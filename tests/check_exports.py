"""A library exports exactly the C API that include/kelda.h declares for it
with KELDA_API: no internal symbol (kernels, C++ helpers) leaks, and no
declared function is missing. The header declares libkeldalib first and
libkelda_gwsupport after its banner; KELDA_PART (keldalib by default, or
gwsupport) says which part KELDA_LIB is checked against."""
import os
import re
import subprocess
import sys

text = open(os.path.join(os.path.dirname(__file__), "..", "include", "kelda.h")).read()
keldalib_part, gwsupport_part = text.split("libkelda_gwsupport: host wrappers", 1)
lines = (gwsupport_part if os.environ.get("KELDA_PART") == "gwsupport" else keldalib_part).splitlines()
header = "\n".join(line for line in lines if not line.lstrip().startswith("#"))
declared = set()
for decl in re.findall(r"KELDA_API\s+([^;]*);", header):
    # the name is the last identifier before the parameter list (functions)
    # or before the array bounds (tables)
    m = re.search(r"([A-Za-z_][A-Za-z0-9_]*)\s*(\[[^\]]*\])?\s*$", decl.split("(")[0].strip())
    if m:
        declared.add(m.group(1))

out = subprocess.run(["nm", "-D", "--defined-only", os.environ["KELDA_LIB"]],
                     check=True, capture_output=True, text=True).stdout
# A sanitised build exports the sanitisers' own hooks beside the API.
SANITIZER = ("__asan", "__ubsan", "__sanitizer", "__lsan", "__odr_asan", "___asan")
exported = {line.split()[-1] for line in out.splitlines()
            if line.split()[1] in "TDBRVW" and not line.split()[-1].startswith(SANITIZER)}

extra, missing = sorted(exported - declared), sorted(declared - exported)
for name in extra:
    print("exported but not declared:", name)
for name in missing:
    print("declared but not exported:", name)
print(f"check_exports: {len(declared)} declared, {len(exported)} exported")
sys.exit(1 if extra or missing else 0)
