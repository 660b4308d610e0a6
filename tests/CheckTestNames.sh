#!/usr/bin/env bash
# Fails when a test, benchmark or fuzz file breaks the naming rule written in the README
# ("Test names"), when a GoogleTest suite is not named after its file, or when any source file
# includes a .cpp file. Usage: CheckTestNames.sh <project folder>
set -uo pipefail
cd "${1:-$(dirname "$0")/..}" || exit 2
faults=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}

# Files below tests/<library>/, bench/<library>/ and fuzz/<library>/.
while IFS= read -r file; do
  name=$(basename "$file")
  case "$file" in
    tests/support/*) [[ $name =~ ^[A-Z][A-Za-z0-9]*\.(h|cpp|txt)$ || $name == CMakeLists.txt ]] ||
      fault "$file: a support file is named after its helper, in PascalCase" ;;
    tests/*/main.cpp | tests/*/data/*) ;;
    tests/*/*.cpp) [[ $name =~ ^[A-Z][A-Za-z0-9]*Test\.cpp$ ]] ||
      fault "$file: a test file is named <Subject>Test.cpp" ;;
    tests/*/*.h) [[ $name =~ ^[A-Z][A-Za-z0-9]*Fixture\.h$ ]] ||
      fault "$file: a test folder's shared header is named <Subject>Fixture.h" ;;
    bench/*/*.cpp) [[ $name =~ ^[A-Z][A-Za-z0-9]*Bench\.cpp$ ]] ||
      fault "$file: a benchmark is named <Subject>Bench.cpp" ;;
    fuzz/corpus/*) ;;
    fuzz/*/*.cpp) [[ $name =~ ^[A-Z][A-Za-z0-9]*Fuzz\.cpp$ ]] ||
      fault "$file: a fuzz target is named <Subject>Fuzz.cpp" ;;
  esac
done < <(find tests bench fuzz -mindepth 2 -type f -not -path 'fuzz/corpus/*' | sort)

# Every fuzz target has its corpus folder and every corpus folder its target.
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  compgen -G "fuzz/*/$target.cpp" >/dev/null || fault "$corpus: no fuzz target $target.cpp"
done
for target in fuzz/*/*Fuzz.cpp; do
  [[ -d fuzz/corpus/$(basename "$target" .cpp) ]] || fault "$target: no corpus folder"
done

# Suite names: the file's name, or <FileName>_<Aspect>.
while IFS= read -r file; do
  stem=$(basename "$file" .cpp)
  while IFS= read -r suite; do
    [[ $suite == "$stem" || $suite =~ ^${stem}_[A-Z][A-Za-z0-9]*$ ]] ||
      fault "$file: suite $suite is not $stem or ${stem}_<Aspect>"
  done < <(perl -0777 -ne 'print "$1\n" while /\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\(\s*(\w+)\s*,/g' "$file")
done < <(find tests -mindepth 2 -name '*Test.cpp' | sort)

# No source file includes a .cpp file.
while IFS= read -r line; do
  fault "$line: includes a .cpp file"
done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^">]*\.cpp[">]' \
  rtl db storage memdata import widgets report app tools tests bench fuzz)

if ((faults > 0)); then
  echo "$faults naming fault(s); see README, \"Test names\"."
  exit 1
fi
echo "test names follow the rule"
