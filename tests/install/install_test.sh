#!/usr/bin/env bash
# Installs the built tree into a temporary prefix (staged through DESTDIR,
# then used from the staged place, which the relocatable pkg-config file and
# CMake package allow) and builds small consumers against the installed
# files only:
#   - a C program through `pkg-config --cflags --libs zrv`;
#   - a C++ project through find_package(Zorvan);
#   - a program that links the installed libzrv.a whole with its symbols
#     exported and loads the installed libzrvfloat.so through its soname.
# Each consumer runs and must print the expected answers; the installed
# programs evalnum and evalcheck run from the installed tree too.
#
# Usage: install_test.sh BUILD_DIR CC CXX CMAKE [FLAGS]
#   FLAGS: extra compile and link flags for the consumers (the sanitizer
#   build passes its -fsanitize options, which libzrv.a then needs).
set -euo pipefail

build=$1 cc=$2 cxx=$3 cmake=$4 flags=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
# A cross build runs the consumers under the emulator that ZRV_EMULATOR names.
read -r -a run <<<"${ZRV_EMULATOR:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_output() {  # name expected actual
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s printed\n%s\nexpected\n%s\n' "$1" "$3" "$2" >&2
    exit 1
  fi
}

# 1. Staged install: DESTDIR + a prefix that does not exist on this machine.
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /opt/zorvan-test >"$work/install.log"
prefix="$work/stage/opt/zorvan-test"
[ -d "$prefix" ] || fail "nothing installed under DESTDIR"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the cache"

# 2. The installed files: public headers only, the libraries, the programs,
#    the package files.
for f in include/zrv.h include/zrvxx.h lib/libzrv.a lib/libevalexpr.a lib/libzrvfloat.so lib/pkgconfig/zrv.pc \
         lib/cmake/Zorvan/ZorvanConfig.cmake lib/cmake/Zorvan/ZorvanConfigVersion.cmake \
         lib/cmake/Zorvan/ZorvanTargets.cmake; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
for program in evalnum evalcheck; do
  [ -x "$prefix/bin/$program" ] || fail "$program not installed"
done
# No internal header anywhere in the tree (zrv-impl.h, mpn/kernel.h and the
# family headers stay in the sources).
headers=$(cd "$prefix" && find . -name '*.h' -o -name '*.hpp' | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$headers" = "include/zrv.h include/zrvxx.h " ] ||
  fail "installed headers are '$headers'; only include/zrv.h and include/zrvxx.h are public"

# 3. pkg-config: version, flags from the staged tree, a C consumer.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
[ "$(pkg-config --modversion zrv)" = "$version" ] || fail "zrv.pc gives version $(pkg-config --modversion zrv)"
pcflags=$(pkg-config --cflags --libs zrv)
incdir=$(pkg-config --cflags-only-I zrv | sed 's/^ *-I//; s/ *$//')
[ "$(realpath "$incdir")" = "$(realpath "$prefix/include")" ] || fail "zrv.pc points at '$incdir', not the installed include/"
mkdir "$work/c" && cp "$here/c_consumer.c" "$work/c/"
(cd "$work/c" && "$cc" -std=c99 -Wall -Wextra -Werror $flags c_consumer.c $pcflags -o c_consumer)
expect_output "C consumer" "2^100-1 = 1267650600228229401496703205375
1/3+1/6 = 1/2
version $version matches" "$("${run[@]}" "$work/c/c_consumer")"

# 4. find_package(Zorvan): a C++ project of its own, configured against the
#    staged prefix only.
cp -r "$here/cxx_consumer" "$work/cxx"
"$cmake" -S "$work/cxx" -B "$work/cxx/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" >"$work/cxx.log" 2>&1 || { cat "$work/cxx.log"; fail "consumer configure"; }
grep -q "Zorvan $version" "$work/cxx.log" || fail "find_package did not report version $version"
package_float=$(sed -n 's/^-- Zorvan::zrvfloat //p' "$work/cxx.log")
[ -n "$package_float" ] && [ "$(realpath "$package_float")" = "$(realpath "$prefix/lib/libzrvfloat.so")" ] ||
  fail "Zorvan::zrvfloat names '$package_float', not the installed libzrvfloat.so"
"$cmake" --build "$work/cxx/build" >>"$work/cxx.log" 2>&1 || { cat "$work/cxx.log"; fail "consumer build"; }
expect_output "C++ consumer" "$(cat "$here/cxx_consumer/expected.txt")" "$("${run[@]}" "$work/cxx/build/consumer")"

# 5. The installed programs: the calculator, and the self-check, which
#    passes silently and lists its rows when given an argument.
expect_output "evalnum" '"gcd(a,b)*3" base 0: result 33' "$("${run[@]}" "$prefix/bin/evalnum" 'gcd(a,b)*3')"
expect_output "evalcheck" "" "$("${run[@]}" "$prefix/bin/evalcheck")"
rows=$("${run[@]}" "$prefix/bin/evalcheck" -v)
for row in 'mpz_expr "gcd(4,6)"' 'mpq_expr "num(5/9)"' 'mpf_expr "sqrt ( 49 )"'; do
  grep -qxF "$row" <<<"$rows" || fail "evalcheck -v does not list the row $row"
done

# 6. The shared float library: a versioned file named by its soname, the
#    link name pointing at it, and a program that links the installed
#    libzrv.a whole with its symbols exported (-rdynamic), then loads the
#    library by its soname from the installed lib/ and computes through it.
soname=$(readelf -d "$prefix/lib/libzrvfloat.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[[ "$soname" =~ ^libzrvfloat\.so\.[0-9]+$ ]] || fail "libzrvfloat.so has soname '$soname'"
[ -f "$prefix/lib/$soname" ] || fail "$soname not installed"
[ "$(realpath "$prefix/lib/libzrvfloat.so")" = "$(realpath "$prefix/lib/$soname")" ] ||
  fail "libzrvfloat.so and $soname are different files"
if readelf -d "$prefix/lib/libzrvfloat.so" | grep -q '(NEEDED).*libzrv'; then
  fail "libzrvfloat.so names a library for its kernel symbols"
fi
mkdir "$work/f" && cp "$here/float_loader.c" "$work/f/"
(cd "$work/f" && "$cc" -std=c99 -Wall -Wextra $flags float_loader.c $(pkg-config --cflags zrv) -rdynamic \
   -L"$prefix/lib" -Wl,--whole-archive -l:libzrv.a -Wl,--no-whole-archive -lstdc++ -lm -ldl -o float_loader)
expect_output "float loader" "sqrt(2) = 1.414213562373
loaded $(realpath "$prefix/lib/$soname")" \
  "$(LD_LIBRARY_PATH="$prefix/lib" "${run[@]}" "$work/f/float_loader" "$soname")"

echo "installed tree at $prefix: C, C++, float-library and program consumers pass"
