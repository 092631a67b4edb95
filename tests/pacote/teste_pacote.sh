#!/usr/bin/env bash
# The Debian package, as a shop gets it: built by cpack from the build
# folder, listed, unpacked into a scratch root, and its programs run from
# there. The unpacked till makes its own program folder (<root>/var/lib/merkal-pdv)
# on its first start and finds the invoice tables the package ships; nothing
# is written beside the executables. The sudoers file passes visudo, the
# desktop entries desktop-file-validate and the package lintian, where these
# tools are installed. The kiosk script starts the program again after an
# abnormal end and stops after a normal one.
#
#   teste_pacote.sh <build folder>
set -uo pipefail
BUILD="$(cd "${1:?uso: teste_pacote.sh <build>}" && pwd)"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
falhas=0
falha() { echo "FALHOU: $*" >&2; falhas=$((falhas + 1)); }
confere() { local descricao="$1"; shift; if "$@"; then echo "ok: $descricao"; else falha "$descricao"; fi; }

# The package.
if ! (cd "$BUILD" && cpack -G DEB -B "$TMP/pacote" > "$TMP/cpack.log" 2>&1); then
  cat "$TMP/cpack.log" >&2
  echo "FALHOU: cpack" >&2
  exit 1
fi
DEB="$(ls "$TMP"/pacote/merkal-pdv_*.deb)"
echo "pacote: $DEB ($(du -k "$DEB" | cut -f1) kB)"

# Its contents and its control data.
dpkg-deb -c "$DEB" > "$TMP/conteudo"
for arquivo in ./usr/bin/merkal-pdv ./usr/bin/merkal-banco ./usr/bin/merkal-recibo ./usr/bin/merkal-emissor \
               ./usr/bin/merkal-gerenciador-tef ./usr/bin/merkal-clube ./usr/bin/merkal-balanca ./usr/bin/merkal-pdv-quiosque \
               ./usr/share/man/man1/merkal-pdv.1.gz ./usr/share/merkal-pdv/dados_nfe/cidades.sql \
               ./usr/share/merkal-pdv/dados_nfe/Tabela_impostos/TabelaIBPTaxRS14.2.a.csv ./usr/share/merkal-pdv/demo/pdv.sql \
               ./usr/share/applications/merkal-pdv.desktop ./usr/share/xsessions/merkal-pdv-quiosque.desktop \
               ./usr/share/doc/merkal-pdv/copyright ./etc/sudoers.d/merkal-pdv; do
  confere "o pacote tem $arquivo" grep -q " $arquivo\$" "$TMP/conteudo"
done
confere "o arquivo do sudoers é só de leitura (0440)" grep -q '^-r--r----- .* ./etc/sudoers.d/merkal-pdv$' "$TMP/conteudo"
confere "nada do pacote vai para /var/lib (o que há lá é da loja)" bash -c "! grep -q ' ./var/' '$TMP/conteudo'"
dpkg-deb -f "$DEB" Depends > "$TMP/depends"
confere "as dependências vêm das bibliotecas" grep -q "libfbclient2" "$TMP/depends"
confere "o Qt está nas dependências" grep -q "libqt6widgets6" "$TMP/depends"
confere "o servidor Firebird é recomendado" test "$(dpkg-deb -f "$DEB" Recommends)" = "firebird3.0-server"
confere "a versão é a do programa" test "$(dpkg-deb -f "$DEB" Version)" = "$("$BUILD/merkal-pdv" --version | cut -d' ' -f2)"
dpkg-deb -e "$DEB" "$TMP/controle"
confere "o sudoers é um arquivo de configuração" grep -qx "/etc/sudoers.d/merkal-pdv" "$TMP/controle/conffiles"

# Unpacked into a scratch root and run from there, started in an empty folder.
mkdir -p "$TMP/cwd"
cd "$TMP/cwd"
RAIZ="$TMP/raiz"
dpkg-deb -x "$DEB" "$RAIZ"
PDV="$RAIZ/usr/bin/merkal-pdv"
ls -A "$RAIZ/usr/bin" > "$TMP/bin-antes"
confere "--version do programa instalado" test "$(env -u MERKAL_PDV_HOME "$PDV" --version)" = "merkal-pdv $(dpkg-deb -f "$DEB" Version)"
confere "--help do programa instalado" bash -c "env -u MERKAL_PDV_HOME '$PDV' --help | grep -q -- --cria-banco"

# The first start makes the program folder from nothing; the invoice
# database's upgrade imports the tables the package ships.
PASTA="$RAIZ/var/lib/merkal-pdv"
confere "a pasta do programa ainda não existe" test ! -e "$PASTA"
if env -u MERKAL_PDV_HOME "$PDV" --cria-banco BD/PDV.KZT > "$TMP/cria.log" 2>&1; then
  echo "ok: --cria-banco na pasta do programa instalado"
else
  cat "$TMP/cria.log" >&2
  falha "--cria-banco na pasta do programa instalado"
fi
confere "o banco local foi criado em var/lib" test -s "$PASTA/BD/PDV.KZT"
confere "o banco da NFC-e foi criado ao lado" test -s "$PASTA/BD/Danfe_PDV.kzt"
confere "os CEPs vieram de usr/share" grep -q "Importacao de Ceps concluído" "$TMP/cria.log"
confere "a tabela NCM 2017 veio de usr/share" grep -q "NCM 2017\." "$TMP/cria.log"
# The package carries the tables of two states (RS, SP); the others are said to be missing.
confere "os impostos do RS e de SP vieram de usr/share" \
  bash -c "grep -q 'TabelaIBPTaxAC' '$TMP/cria.log' && ! grep -q 'TabelaIBPTax\(RS\|SP\)' '$TMP/cria.log'"

# --cria-banco on a folder named by MERKAL_PDV_HOME.
if MERKAL_PDV_HOME="$TMP/outra/pasta" "$PDV" --cria-banco PDV.KZT > "$TMP/cria2.log" 2>&1; then
  echo "ok: --cria-banco com MERKAL_PDV_HOME"
else
  cat "$TMP/cria2.log" >&2
  falha "--cria-banco com MERKAL_PDV_HOME"
fi
confere "o banco foi criado na pasta de MERKAL_PDV_HOME" test -s "$TMP/outra/pasta/PDV.KZT"

# The first start with screens, on a program folder that does not exist:
# the start asks for the database (Config_PDV.ini is missing) and the script
# closes the box.
rm -rf "$PASTA"
printf 'tecla Escape\nfim\n' > "$TMP/roteiro.txt"
if env -u MERKAL_PDV_HOME QT_QPA_PLATFORM=offscreen MERKAL_PDV_TRACO=1 "$PDV" --roteiro "$TMP/roteiro.txt" > "$TMP/inicio.log" 2>&1; then
  echo "ok: a primeira partida do programa instalado"
else
  cat "$TMP/inicio.log" >&2
  falha "a primeira partida do programa instalado"
fi
confere "a primeira partida criou a pasta do programa" test -d "$PASTA"
confere "a primeira partida pediu a configuração" grep -q "Config_PDV.ini não encontrado" "$TMP/inicio.log"
ls -A "$RAIZ/usr/bin" > "$TMP/bin-depois"
confere "nada foi gravado ao lado dos executáveis" cmp -s "$TMP/bin-antes" "$TMP/bin-depois"
confere "nada foi gravado na pasta de onde o programa foi aberto" test -z "$(ls -A "$TMP/cwd")"

# The maintainer script, on a scratch root (DPKG_ROOT, as dpkg sets it
# without chroot): the group and the folder on the first installation; an
# upgrade leaves the folder and what is in it alone. Making a group needs root.
if [ "$(id -u)" -eq 0 ] && command -v groupadd > /dev/null; then
  ALVO="$TMP/alvo"
  mkdir -p "$ALVO/etc"
  grep '^root:' /etc/group > "$ALVO/etc/group"
  grep '^root:' /etc/gshadow > "$ALVO/etc/gshadow" 2>/dev/null || echo 'root:*::' > "$ALVO/etc/gshadow"
  grep '^root:' /etc/passwd > "$ALVO/etc/passwd"
  confere "postinst configure (primeira instalação)" env DPKG_ROOT="$ALVO" sh "$TMP/controle/postinst" configure
  gid=$(grep '^merkal-pdv:' "$ALVO/etc/group" | cut -d: -f3)
  confere "o grupo merkal-pdv foi criado" test -n "$gid"
  confere "a pasta é root:merkal-pdv, 2770" test "$(stat -c '%u:%g %a' "$ALVO/var/lib/merkal-pdv")" = "0:$gid 2770"
  echo "[CONFIG]" > "$ALVO/var/lib/merkal-pdv/Config_PDV.ini"
  chmod 2750 "$ALVO/var/lib/merkal-pdv"
  confere "postinst configure (atualização)" env DPKG_ROOT="$ALVO" sh "$TMP/controle/postinst" configure 2024.301
  confere "a atualização não mexeu na pasta nem no que há nela" \
    test "$(stat -c '%a' "$ALVO/var/lib/merkal-pdv"):$(cat "$ALVO/var/lib/merkal-pdv/Config_PDV.ini")" = "2750:[CONFIG]"
  confere "um só grupo merkal-pdv" test "$(grep -c '^merkal-pdv:' "$ALVO/etc/group")" = 1
else
  echo "aviso: sem root; o postinst não foi executado"
fi

# The kiosk script: an abnormal end starts the program again, a normal one ends the session.
QUIOSQUE="$TMP/quiosque"
mkdir -p "$QUIOSQUE"
cp "$RAIZ/usr/bin/merkal-pdv-quiosque" "$QUIOSQUE/"
cat > "$QUIOSQUE/merkal-pdv" <<'FALSO'
#!/bin/sh
# Stands for the program: ends abnormally twice (a crash, then code 1), then normally.
n=$(cat "$(dirname "$0")/vezes" 2>/dev/null || echo 0)
n=$((n + 1))
echo "$n $MERKAL_PDV_TELA_CHEIA $(umask)" >> "$(dirname "$0")/partidas"
echo "$n" > "$(dirname "$0")/vezes"
case $n in
  1) kill -SEGV $$ ;;
  2) exit 1 ;;
esac
exit 0
FALSO
chmod +x "$QUIOSQUE/merkal-pdv"
if MERKAL_PDV_QUIOSQUE_PAUSA=0 timeout 30 "$QUIOSQUE/merkal-pdv-quiosque" 2> "$TMP/quiosque.log"; then
  echo "ok: a sessão de quiosque terminou com o programa"
else
  cat "$TMP/quiosque.log" >&2
  falha "a sessão de quiosque terminou com o programa"
fi
confere "o quiosque abriu o programa três vezes, em tela cheia e com umask 0007" \
  test "$(cat "$QUIOSQUE/partidas")" = "$(printf '1 1 0007\n2 1 0007\n3 1 0007')"

# Outside checkers, where installed.
if command -v visudo > /dev/null; then
  confere "visudo -c aceita a regra do sudoers" visudo -c -q -f "$RAIZ/etc/sudoers.d/merkal-pdv"
else
  echo "aviso: visudo não instalado; a regra do sudoers não foi verificada"
fi
if command -v desktop-file-validate > /dev/null; then
  confere "a entrada da área de trabalho é válida" desktop-file-validate "$RAIZ/usr/share/applications/merkal-pdv.desktop"
fi
if command -v lintian > /dev/null; then
  # lintian refuses to run as root unless told; its warnings are printed, its errors fail.
  if lintian --allow-root --fail-on error "$DEB" > "$TMP/lintian.log" 2>&1; then
    echo "ok: lintian sem erros ($(grep -c '^W:' "$TMP/lintian.log") avisos)"
  else
    cat "$TMP/lintian.log" >&2
    falha "lintian"
  fi
else
  echo "aviso: lintian não instalado; o pacote não foi verificado"
fi

if [ "$falhas" -ne 0 ]; then
  echo "$falhas verificações falharam" >&2
  exit 1
fi
echo "pacote: tudo certo"
