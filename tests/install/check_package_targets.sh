#!/usr/bin/env bash
# `make package` builds what the package holds and nothing more: its recipe builds one
# target; in a freshly configured tree the programs that target needs are the package's own
# (no test, no benchmark), and the step cpack runs before it installs builds nothing more.
#   check_package_targets.sh <source directory>
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/tablecrate-package-targets-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The recipe: every build in it names its target.
recipe=$(make --no-print-directory -n -C "$source" package BUILD_DIR="$work/tree" JOBS=2)
grep -q -- '--target package_contents' <<< "$recipe" || fail "make package builds more than the package: $recipe"
if grep -E 'cmake --build' <<< "$recipe" | grep -vq -- '--target'; then
  fail "make package builds the whole tree: $recipe"
fi
grep -q 'cpack -G DEB' <<< "$recipe" || fail "make package runs no cpack: $recipe"

# The target's dependencies as CMake sees them (its graph, custom targets included).
mkdir -p "$work/tree"
echo 'set(GRAPHVIZ_CUSTOM_TARGETS TRUE)' > "$work/tree/CMakeGraphVizOptions.cmake"
cmake -S "$source" -B "$work/tree" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  --graphviz="$work/graph/targets.dot" > "$work/configure.log" 2>&1 || { tail -20 "$work/configure.log"; fail "configure"; }
graph=$work/graph/targets.dot.package_contents
[ -f "$graph" ] || fail "no target package_contents"
# Executables are drawn as eggs; the imported ones (Qt's tools) are not built here.
programs=$(grep -o '\[ label = "[^"]*", shape = egg \]' "$graph" | sed 's/\[ label = "\([^"]*\)".*/\1/' \
  | grep -v '::' | sort -u)
for wanted in tablecrate tablecrate-cli make_demo demo-player; do
  grep -qx "$wanted" <<< "$programs" || fail "the package's build leaves out $wanted"
done
others=$(grep -vxE 'tablecrate|tablecrate-cli|make_demo|demo-player|make_icons' <<< "$programs" || true)
[ -z "$others" ] || fail "the package's build builds other programs: $(tr '\n' ' ' <<< "$others")"

# cpack's step before it installs: without the whole tree.
preinstall=$(make --no-print-directory -n -C "$work/tree" preinstall 2>&1 || true)
if grep -qE 'Makefile2 all$' <<< "$preinstall"; then
  fail "cpack's preinstall step builds the whole tree, tests included"
fi
echo "make package builds the package's contents alone"
