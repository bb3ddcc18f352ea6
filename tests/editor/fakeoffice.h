#pragma once

// A stand-in office for the Word document tests: a shell script that
// "converts" by copying its input to the output name LibreOffice would give.
inline constexpr char kCopyingOffice[] = R"(prev=; out=; ext=
for a in "$@"; do
  [ "$prev" = "--outdir" ] && out=$a
  [ "$prev" = "--convert-to" ] && ext=${a%%:*}
  prev=$a; last=$a
done
base=$(basename "$last")
mkdir -p "$out" && cp "$last" "$out/${base%.*}.$ext")";
