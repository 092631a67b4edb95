# Sourced by scripts/test: an X server (Xvfb, 1024x768 like a till's screen)
# for the tests that run the program on a real display. Its display is
# exported as MERKAL_TESTE_DISPLAY; parar_tela_teste stops it.

TELA_PID=""

iniciar_tela_teste() {
  if ! command -v Xvfb >/dev/null; then
    echo "test: Xvfb is missing; the tests on a real display will be skipped" >&2
    return 0
  fi
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -br -nolisten tcp >/dev/null 2>&1 &
  TELA_PID=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  if [ ! -e "/tmp/.X11-unix/X$n" ]; then
    echo "test: Xvfb did not start on :$n" >&2
    return 1
  fi
  export MERKAL_TESTE_DISPLAY=":$n"
}

parar_tela_teste() {
  if [ -n "$TELA_PID" ]; then
    kill "$TELA_PID" 2>/dev/null || true
    wait "$TELA_PID" 2>/dev/null || true
    TELA_PID=""
  fi
}
