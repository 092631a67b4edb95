# Sourced by scripts/test: makes sure a Firebird server listens on 127.0.0.1
# with the SYSDBA password the tests use. A server already listening is
# reused; one started here is stopped by parar_firebird_teste.

FB_SENHA_TESTE="${ISC_PASSWORD:-plumtiger}"
FB_INICIADO_AQUI=0

firebird_escutando() {
  (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null
}

como_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

senha_sysdba_aceita() {
  local saida
  saida=$(gsec -user SYSDBA -password "$1" -display 2>&1) || return 1
  ! printf '%s' "$saida" | grep -qiE 'not defined|unable|error'
}

iniciar_firebird_teste() {
  if ! firebird_escutando; then
    echo "test: starting the Firebird server"
    como_root /etc/init.d/firebird3.0 start >/dev/null
    FB_INICIADO_AQUI=1
    for _ in $(seq 1 50); do
      firebird_escutando && break
      sleep 0.2
    done
  fi
  if ! firebird_escutando; then
    echo "test: no Firebird server on 127.0.0.1:3050; server tests will be skipped" >&2
    return 0
  fi
  if ! senha_sysdba_aceita "$FB_SENHA_TESTE"; then
    # Debian's package sets a random password and records it here.
    local gerada
    gerada=$(como_root sh -c '. /etc/firebird/3.0/SYSDBA.password 2>/dev/null; printf %s "$ISC_PASSWORD"')
    if [ -n "$gerada" ] && senha_sysdba_aceita "$gerada"; then
      gsec -user SYSDBA -password "$gerada" -modify SYSDBA -pw "$FB_SENHA_TESTE" >/dev/null
    fi
  fi
  if senha_sysdba_aceita "$FB_SENHA_TESTE"; then
    export MERKAL_TESTE_SERVIDOR=127.0.0.1
  else
    echo "test: the server's SYSDBA password is unknown; server tests will be skipped" >&2
  fi
}

parar_firebird_teste() {
  if [ "$FB_INICIADO_AQUI" -eq 1 ]; then
    echo "test: stopping the Firebird server started for the tests"
    como_root /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
  fi
}
