#!/bin/sh
# Compiles the host's Java classes and the test driver, then runs the driver against the native
# library. Usage: run-jvm-test.sh JAVAC JAVA LIBRARY_DIR CLASSES_DIR ASSETS_DIR SOURCE_DIR...
# Exits 77 (reported as skipped) when there is no JDK.
set -eu

javac=$1 java=$2 libdir=$3 classes=$4 assets=$5
shift 5

if [ -z "$javac" ] || [ -z "$java" ] || [ ! -x "$javac" ] || [ ! -x "$java" ]; then
  echo "skipped: no JDK (javac and java) was found"
  exit 77
fi
if [ ! -f "$libdir/libzunbaro.so" ]; then
  echo "FAIL the native library $libdir/libzunbaro.so is not built"
  exit 1
fi

rm -rf "$classes"
mkdir -p "$classes"
sources=$(find "$@" -name '*.java' | sort)
# shellcheck disable=SC2086 # one word per source file
"$javac" -encoding UTF-8 -Xlint:all -Werror -d "$classes" $sources

exec "$java" -Xcheck:jni -Dfile.encoding=UTF-8 -Djava.library.path="$libdir" \
  -Dzb.assets="$assets" -cp "$classes" com.pvk.zunbaro.jvmtest.JvmHostTest
