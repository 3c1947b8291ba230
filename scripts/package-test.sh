#!/usr/bin/env bash
# The station as it is installed. First `cmake --install` of the build
# tree into a temporary prefix, run from a directory outside the source
# tree (any user). Then, as root, the Debian package: built, checked by
# lintian, installed with apt-get, its programs, manual pages and service
# checked, and removed again. Ends on "N passed, N failed".
#
# The service manager cannot run in a container, so the service is checked
# by systemd-analyze verify and by running the unit's ExecStart as its
# User, in its WorkingDirectory, with its EnvironmentFile, then stopping it
# with SIGTERM as `systemctl stop` does.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${TAVRO_BUILD_DIR:-build}

passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok: $what"
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
  fi
}

work=$(mktemp -d /tmp/tavro-package-test.XXXXXX)
chmod 755 "$work"
installed_here=""
user_made_here=""
cleanup() {
  if [ -n "$installed_here" ] && dpkg-query -W -f='${Status}' tavro 2>/dev/null | grep -q "ok installed"; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tavro >/dev/null 2>&1 || true
  fi
  if [ -n "$user_made_here" ] && getent passwd tavro >/dev/null; then
    userdel tavro 2>/dev/null || true
    if getent group tavro >/dev/null; then groupdel tavro 2>/dev/null || true; fi
  fi
  rm -rf "$work"
}
trap cleanup EXIT

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
if [ -z "$version" ]; then
  echo "package-test: no configured build in $build (run ./scripts/test.sh first)" >&2
  exit 1
fi

# No display and no sound server for any run below; the demo's temporary
# working directories go where the cleanup finds them.
mkdir -p "$work/tmp"
chmod 1777 "$work/tmp"
quiet_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u PULSE_SERVER -u TAVRO_DATA_DIR TMPDIR="$work/tmp")

# Monitored lines for tavro-decode, and what it must make of them.
cat >"$work/heard.txt" <<'EOF'
N0CALL-9>APRS,WIDE2-1:!3859.11N/07629.20W>moving
W1XYZ>APZ010,RELAY*,WIDE:>status text
KB3ABC-7>APRS:;LEADER   *092345z3858.00N/07630.00W>object
EOF
decodes() {
  local out
  out=$("$1" --utc 2024-05-01T12:00:00 --step 1 "$work/heard.txt") || return 1
  [ "$(printf '%s\n' "$out" | wc -l)" = 3 ] &&
    printf '%s\n' "$out" | grep -q $'^Pos:\t1\tN0CALL-9  !011200z3859.11N/07629.20W>moving' &&
    printf '%s\n' "$out" | grep -q $'\tLEADER    \\*092345z3858.00N/07630.00W>object'
}

# The demo, headless, with no display: a picture of the map.
demo_runs() {
  local bin=$1 dir=$2
  rm -f "$dir/demo.png"
  (cd "$dir" && "${quiet_env[@]}" "$bin" --demo --headless --run-for 5 --snapshot demo.png >/dev/null 2>"$dir/demo.err") &&
    [ "$(head -c 4 "$dir/demo.png" | tail -c 3)" = PNG ]
}

# A window on SDL's dummy driver comes from the installed window module.
opens_window_from_module() {
  (cd "$1" && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_DEBUG=files "$2" --demo --run-for 2 \
     >/dev/null 2>"$1/window.err") &&
    grep -q "file=$3 " "$1/window.err" && ! grep -q "running headless" "$1/window.err"
}

# Without --headless and without a display the station still starts.
starts_without_display() {
  (cd "$1" && "${quiet_env[@]}" "$2" --demo --run-for 2 >/dev/null 2>"$1/nodisplay.err") &&
    grep -q "running headless" "$1/nodisplay.err"
}

versions_are() {
  [ "$("$1/tavro" --version)" = "tavro $version" ] && [ "$("$1/tavro-decode" --version)" = "tavro-decode $version" ]
}

# --- cmake --install into a prefix -------------------------------------------
prefix="$work/prefix"
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
cmake --install "$build" --prefix "$prefix" >/dev/null
check "install: programs, data, documents and manual pages in place" \
  test -x "$prefix/bin/tavro" -a -x "$prefix/bin/tavro-decode" -a -f "$prefix/share/tavro/SYSTEM/CHARS.SYS" \
  -a -f "$prefix/share/doc/tavro/README.md" -a -f "$prefix/share/man/man1/tavro.1.gz" \
  -a -f "$prefix/share/man/man1/tavro-decode.1.gz"
check "install: both programs say version $version" versions_are "$prefix/bin"
check "install: the demo runs headless from another directory" demo_runs "$prefix/bin/tavro" "$elsewhere"
check "install: the window module beside the install opens a window" \
  opens_window_from_module "$elsewhere" "$prefix/bin/tavro" "$(find "$prefix" -name tavro-sdl.so | head -n 1)"
check "install: tavro-decode decodes from another directory" decodes "$prefix/bin/tavro-decode"
# A new working directory is filled from the installed tree, not the source's.
touch "$prefix/share/tavro/INSTALLED.MRK"
fills_from_installed_tree() {
  (cd "$elsewhere" && "${quiet_env[@]}" "$prefix/bin/tavro" --headless --workdir "$work/fresh" --run-for 1 >/dev/null 2>&1) &&
    test -f "$work/fresh/INSTALLED.MRK"
}
check "install: a new working directory comes from prefix/share/tavro" fills_from_installed_tree
mkdir -p "$work/other-data"
cp -r "$src/data/." "$work/other-data/"
touch "$work/other-data/OTHER.MRK"
fills_from_variable() {
  (cd "$elsewhere" && env -u DISPLAY TAVRO_DATA_DIR="$work/other-data" "$prefix/bin/tavro" --headless \
    --workdir "$work/fresh2" --run-for 1 >/dev/null 2>&1) && test -f "$work/fresh2/OTHER.MRK"
}
check "install: TAVRO_DATA_DIR names another data tree" fills_from_variable

# --- the Debian package (root only) ----------------------------------------
if [ "$(id -u)" != 0 ]; then
  echo "package-test: not root, so the Debian package is not built, installed or removed here (run as root)"
elif dpkg-query -W -f='${Status}' tavro 2>/dev/null | grep -q "ok installed"; then
  echo "package-test: a tavro package is installed on this machine already; the package test leaves it alone"
else
  deb=$(./scripts/package.sh 2>"$work/package.log" | tail -n 1) || { cat "$work/package.log" >&2; exit 1; }
  check "package: $(basename "$deb") carries version $version" \
    test "$(dpkg-deb -f "$deb" Version)" = "$version"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "package: Depends: $depends"
  check "package: the runtime libraries and adduser are declared" \
    bash -c '[[ "$1" == *libsdl2-2.0-0* && "$1" == *libpng16-16* && "$1" == *libstdc++6* && "$1" == *adduser* ]]' _ "$depends"
  lintian_clean() {
    TMPDIR="$work/tmp" lintian --fail-on error --display-level ">=warning" "$deb" 2>&1 | grep -v "running with root privileges" | sed 's/^/lintian: /'
    return "${PIPESTATUS[0]}"
  }
  check "package: lintian reports no error" lintian_clean

  getent passwd tavro >/dev/null || user_made_here=1
  installed_here=1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
  check "package: installed" bash -c "dpkg-query -W -f='\${Status}' tavro | grep -q 'ok installed'"
  check "package: both programs on the PATH say version $version" versions_are /usr/bin
  check "package: the installed demo runs headless without a display" demo_runs tavro "$elsewhere"
  check "package: the installed station starts without a display" starts_without_display "$elsewhere" tavro
  check "package: the installed window module opens a window" \
    opens_window_from_module "$elsewhere" tavro "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tavro/tavro-sdl.so"
  check "package: the installed tavro-decode decodes" decodes tavro-decode
  manual_pages_clean() {
    local page out
    for page in tavro tavro-decode; do
      man -w "$page" >/dev/null || return 1
      out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$(man -w "$page")" 2>&1 >/dev/null)
      [ -z "$out" ] || { echo "$out"; return 1; }
    done
  }
  check "package: man tavro and man tavro-decode, without warnings" manual_pages_clean
  unit=/usr/lib/systemd/system/tavro.service
  verify_clean() {
    local out
    out=$(systemd-analyze verify "$unit" 2>&1) || { echo "$out"; return 1; }
    [ -z "$out" ] || { echo "$out"; return 1; }
  }
  check "service: systemd-analyze verify passes" verify_clean
  check "service: a system user tavro" bash -c 'getent passwd tavro | grep -q ":/var/lib/tavro:"'
  check "service: /var/lib/tavro belongs to tavro alone" test "$(stat -c %U:%G:%a /var/lib/tavro)" = tavro:tavro:750
  check "service: the environment file is root's alone" test "$(stat -c %U:%G:%a /etc/tavro/tavro.env)" = root:root:600

  # The first start asks for the callsign and the rest; SETUP SAVE keeps
  # the answers (every other one taken as offered).
  answers="Q3SVC{ENTER}"
  for _ in $(seq 1 40); do answers+="{ENTER}"; done
  answers+="{WAIT:2}{ALT-S}S{ENTER}"
  (cd /var/lib/tavro && setpriv --reuid tavro --regid tavro --init-groups "${quiet_env[@]}" \
    tavro --headless --workdir /var/lib/tavro --run-for 8 --keys "$answers" >/dev/null 2>&1) || true
  check "service: the first start as tavro saves its configuration" test -f /var/lib/tavro/CFIG860.APZ

  # An APRS-IS server on loopback that keeps the login line it is sent.
  port_file="$work/aprs-is.port"
  login_file="$work/aprs-is.login"
  python3 - "$port_file" "$login_file" <<'EOF' &
import socket, sys
srv = socket.socket()
srv.bind(("127.0.0.1", 0))
srv.listen(1)
srv.settimeout(60)
open(sys.argv[1], "w").write(str(srv.getsockname()[1]))
conn, _ = srv.accept()
conn.settimeout(30)
conn.sendall(b"# test server\r\n")
data = b""
while b"\n" not in data:
    chunk = conn.recv(1024)
    if not chunk:
        break
    data += chunk
open(sys.argv[2], "wb").write(data.split(b"\n")[0])
conn.sendall(b"# logresp Q3SVC verified, server TEST\r\nK3TST-9>APRS,TCPIP*,qAC,T2TEST:!3859.11N/07629.20W>from the server\r\n")
import time
time.sleep(20)
EOF
  server=$!
  for _ in $(seq 1 50); do [ -s "$port_file" ] && break; sleep 0.1; done
  cat >/etc/tavro/tavro.env <<EOF
TAVRO_APRSIS_PASSCODE=12345
TAVRO_OPTIONS="--com1 aprs-is://127.0.0.1:$(cat "$port_file")?filter=m/50"
EOF
  # ExecStart as systemd runs it: the unit's words, $TAVRO_OPTIONS split at blanks.
  read -ra words <<<"$(sed -n 's/^ExecStart=//p' "$unit")"
  command=()
  options=$(set -a && . /etc/tavro/tavro.env && printf '%s' "$TAVRO_OPTIONS")
  for w in "${words[@]}"; do
    if [ "$w" = '$TAVRO_OPTIONS' ]; then read -ra more <<<"$options" && command+=("${more[@]}"); else command+=("$w"); fi
  done
  passcode=$(set -a && . /etc/tavro/tavro.env && printf '%s' "$TAVRO_APRSIS_PASSCODE")
  (cd "$(sed -n 's/^WorkingDirectory=//p' "$unit")" &&
    exec setpriv --reuid "$(sed -n 's/^User=//p' "$unit")" --regid "$(sed -n 's/^Group=//p' "$unit")" --init-groups \
      "${quiet_env[@]}" TAVRO_APRSIS_PASSCODE="$passcode" "${command[@]}" >"$work/service.out" 2>&1) &
  station=$!
  for _ in $(seq 1 150); do [ -s "$login_file" ] && break; sleep 0.1; done
  sleep 3
  cmdline=$(tr '\0' ' ' </proc/$station/cmdline 2>/dev/null || true)
  kill -TERM "$station"
  status=0
  wait "$station" || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  check "service: the station logs in to APRS-IS with the passcode of the environment file" \
    grep -q "^user Q3SVC pass 12345 vers TAVRO $version filter m/50" "$login_file"
  check "service: the passcode is not on the command line" bash -c '[[ "$1" != *12345* ]]' _ "$cmdline"
  check "service: SIGTERM ends the station normally" test "$status" = 0
  check "service: the stop saved what the station heard" grep -aq "K3TST-9" /var/lib/tavro/BAKS/BACKUP.BK
  check "service: the station's files belong to tavro" \
    test "$(stat -c %U /var/lib/tavro/BAKS/BACKUP.BK)" = tavro -a "$(stat -c %U /var/lib/tavro/CFIG860.APZ)" = tavro
  [ "$status" = 0 ] || cat "$work/service.out"

  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tavro >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
  installed_here=""
  removed_cleanly() {
    ! dpkg-query -W -f='${Status}' tavro 2>/dev/null | grep -q "ok installed" &&
      [ ! -e /usr/bin/tavro ] && [ ! -e /usr/share/tavro ] && [ ! -e /etc/tavro ] && [ ! -e /var/lib/tavro ] &&
      [ ! -e "$unit" ]
  }
  check "package: purge removes the programs, data, configuration and /var/lib/tavro" removed_cleanly
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
