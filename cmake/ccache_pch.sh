#!/bin/sh
# Compiler launcher in front of ccache when headers are precompiled: runs the
# compile and, when its output is a precompiled header, writes the header's
# checksum beside it (<header>.gch.sum). With pch_external_checksum ccache
# hashes that small file instead of reading the whole precompiled header
# (some hundred megabytes) for every file that uses it.
saida=
anterior=
for arg in "$@"; do
  [ "$anterior" = "-o" ] && saida=$arg
  anterior=$arg
done
case "$saida" in
  *.gch) ;;
  *) exec "$@" ;;
esac
rm -f "$saida.sum"
"$@" || exit $?
sha256sum < "$saida" > "$saida.sum.tmp" && mv "$saida.sum.tmp" "$saida.sum"
