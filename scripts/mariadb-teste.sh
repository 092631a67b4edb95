# Sourced by scripts/test and scripts/demo-atualizacao-web: a private MariaDB
# server for the web update (the maker's update service), run as the current
# user on 127.0.0.1 with TLS, its data and socket in a folder under /tmp.
# Exports MERKAL_TESTE_MARIADB (host:port), MERKAL_TESTE_MARIADB_CA (the
# certificate to trust), MERKAL_TESTE_MARIADB_USUARIO and
# MERKAL_TESTE_MARIADB_SENHA (an account made for this run, owner of the
# database merkal_atualizacao and of any it creates named merkal_...). Without mariadb-server the tests that need it
# skip. parar_mariadb_teste stops the server and removes the folder.

MDB_PASTA=""
MDB_PID=""

mariadb_programa() {
  command -v "$1" 2>/dev/null || { [ -x "/usr/sbin/$1" ] && echo "/usr/sbin/$1"; } || { [ -x "/usr/bin/$1" ] && echo "/usr/bin/$1"; }
}

iniciar_mariadb_teste() {
  local servidor instalador cliente usuario porta senha
  servidor=$(mariadb_programa mariadbd)
  instalador=$(mariadb_programa mariadb-install-db)
  cliente=$(mariadb_programa mariadb)
  if [ -z "$servidor" ] || [ -z "$instalador" ] || [ -z "$cliente" ]; then
    echo "test: mariadb-server is not installed; the update-service tests will be skipped" >&2
    return 0
  fi
  usuario=$(id -un)
  MDB_PASTA=$(mktemp -d /tmp/merkal-mariadb.XXXXXX)
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -keyout "$MDB_PASTA/chave.pem" -out "$MDB_PASTA/certificado.pem" \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1
  # The system tables are made once per server version and user and copied
  # for each run: making them takes seconds, copying them does not.
  local modelo
  modelo="/tmp/merkal-mariadb-modelo-$usuario-$("$servidor" --version | md5sum | cut -c1-12)"
  if [ ! -d "$modelo" ]; then
    "$instalador" --no-defaults --datadir="$MDB_PASTA/modelo" --user="$usuario" --skip-name-resolve \
      --auth-root-authentication-method=socket --skip-test-db >"$MDB_PASTA/instalacao.log" 2>&1 || {
      echo "test: mariadb-install-db failed (see $MDB_PASTA/instalacao.log); update-service tests will be skipped" >&2
      return 0
    }
    mv -T "$MDB_PASTA/modelo" "$modelo" 2>/dev/null || rm -rf "$MDB_PASTA/modelo"
  fi
  cp -a "$modelo" "$MDB_PASTA/dados"
  # A port nobody answers on.
  while :; do
    porta=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null || break
  done
  "$servidor" --no-defaults --datadir="$MDB_PASTA/dados" --user="$usuario" \
    --socket="$MDB_PASTA/mariadb.sock" --pid-file="$MDB_PASTA/mariadb.pid" \
    --bind-address=127.0.0.1 --port="$porta" --skip-name-resolve --skip-log-bin \
    --innodb-buffer-pool-size=16M \
    --ssl-cert="$MDB_PASTA/certificado.pem" --ssl-key="$MDB_PASTA/chave.pem" \
    --log-error="$MDB_PASTA/erros.log" >/dev/null 2>&1 &
  MDB_PID=$!
  for _ in $(seq 1 100); do
    "$cliente" --no-defaults -uroot -S "$MDB_PASTA/mariadb.sock" -e 'select 1' >/dev/null 2>&1 && break
    sleep 0.1
  done
  senha=$(openssl rand -hex 16)
  if ! "$cliente" --no-defaults -uroot -S "$MDB_PASTA/mariadb.sock" -e "
      create database merkal_atualizacao character set utf8mb4;
      create user 'merkal_teste'@'127.0.0.1' identified by '$senha' require ssl;
      grant all on \`merkal\\_%\`.* to 'merkal_teste'@'127.0.0.1';" >/dev/null 2>&1; then
    echo "test: the MariaDB test server did not start (see $MDB_PASTA/erros.log); update-service tests will be skipped" >&2
    return 0
  fi
  export MERKAL_TESTE_MARIADB="127.0.0.1:$porta"
  export MERKAL_TESTE_MARIADB_CA="$MDB_PASTA/certificado.pem"
  export MERKAL_TESTE_MARIADB_USUARIO=merkal_teste
  export MERKAL_TESTE_MARIADB_SENHA="$senha"
}

parar_mariadb_teste() {
  if [ -n "$MDB_PID" ]; then
    # Its data is thrown away: no need for a clean shutdown.
    kill -9 "$MDB_PID" 2>/dev/null || true
    wait "$MDB_PID" 2>/dev/null || true
    MDB_PID=""
  fi
  if [ -n "$MDB_PASTA" ]; then
    rm -rf "$MDB_PASTA"
    MDB_PASTA=""
  fi
}
