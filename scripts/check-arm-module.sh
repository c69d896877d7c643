#!/usr/bin/env bash
# Checks the module of the ARM lane: a 32-bit ARM shared object whose dynamic
# symbol table defines exactly the host's nineteen JNILink_ entry points.
# Usage: scripts/check-arm-module.sh path/to/libgame.so
set -euo pipefail
lib=${1:?usage: check-arm-module.sh LIBGAME_SO}
nm=${NM:-arm-linux-gnueabihf-nm}

expected=(
  JNILink_destroy
  JNILink_init
  JNILink_initCallbacks
  JNILink_initFileFixes
  JNILink_initGLAttributes
  JNILink_initSDCardResPath
  JNILink_initStoreDirPath
  JNILink_javaToNativeFacebook
  JNILink_keyPressed
  JNILink_keyReleased
  JNILink_pointerDragged
  JNILink_pointerPressed
  JNILink_pointerReleased
  JNILink_reportAccelerometerPosition
  JNILink_requestAudioData
  JNILink_setAdOffsets
  JNILink_setJavaGeneratedConstants
  JNILink_systemEvent
  JNILink_tickAndDraw
)

kind=$(file -bL "$lib")
case "$kind" in
  "ELF 32-bit LSB shared object, ARM, EABI5"*) ;;
  *) echo "not a 32-bit ARM shared object: $kind" >&2; exit 1 ;;
esac

# Defined dynamic symbols, less the version node the version script adds.
actual=$("$nm" -D --defined-only "$lib" | awk 'NF >= 3 && $2 != "A" { print $3 }' | sed 's/@.*//' | sort -u)
want=$(printf '%s\n' "${expected[@]}" | sort -u)

if [ "$actual" != "$want" ]; then
  echo "exported symbols differ from the entry points (< missing, > extra):" >&2
  diff <(echo "$want") <(echo "$actual") | grep '^[<>] .' >&2 || true
  exit 1
fi
echo "$kind"
echo "exports the ${#expected[@]} JNILink_ entry points"
