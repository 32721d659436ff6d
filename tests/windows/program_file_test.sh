#!/bin/sh
# The Windows program as a file: a GUI program of at most 1 MiB that
# imports only DLLs every Windows 10 and 11 has in System32 (nothing of
# mingw-w64's beside it: no libwinpthread-1.dll, no libstdc++-6.dll).
#
#   program_file_test.sh PROGRAM.exe
set -eu
program=$1
objdump=x86_64-w64-mingw32-objdump
failed=0
fail() { echo "FAIL: $*"; failed=1; }

system_dlls="advapi32.dll comctl32.dll comdlg32.dll dwmapi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll
  ole32.dll oleaut32.dll shcore.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winmm.dll ws2_32.dll"
imports=$($objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || fail "no imports read from $program"
for dll in $imports; do
    case " $(echo $system_dlls) " in
    *" $dll "*) echo "imports $dll" ;;
    *) fail "imports $dll, which is not a DLL of every Windows" ;;
    esac
done

size=$(wc -c <"$program")
echo "size $size bytes"
[ "$size" -le 1048576 ] || fail "$size bytes, more than 1 MiB"

$objdump -p "$program" | grep -q '^Subsystem[[:space:]]*00000002' || fail "not a Windows GUI program"

[ $failed -eq 0 ] && echo "PASS"
exit $failed
