#!/usr/bin/env bash
# Starts or stops the throwaway PostgreSQL server the tests run against:
#   test-postgres.sh start STATE_DIR   prints nothing, writes STATE_DIR/address
#   test-postgres.sh restart STATE_DIR as a nightly maintenance restart does:
#                                      every connection is ended
#   test-postgres.sh stop STATE_DIR
# The cluster lives in a temporary folder, listens on 127.0.0.1 only, on a
# free port of its own, with its socket in that folder: the machine's own
# clusters are never touched.
set -euo pipefail
action="$1"
state="$2"

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bindir/pg_ctl" ] || { echo "PostgreSQL server not installed (scripts/install-packages.sh --tests)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
start)
  "$0" stop "$state" 2>/dev/null || true
  mkdir -p "$state"
  cluster="$(mktemp -d /tmp/verholm-pg.XXXXXX)"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$cluster"
  echo "$cluster" >"$state/cluster"
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  as_owner "$bindir/initdb" -D "$cluster/data" -U postgres --encoding=UTF8 --locale=C.UTF-8 \
    --auth-local=trust --auth-host=trust >"$cluster/initdb.log" 2>&1
  # One role signs in with a password, for the refused-login case, and so do
  # the users of a database whose roles are its own (members of verholm_scram).
  sed -i '1i host all verholm_password 127.0.0.1/32 scram-sha-256' "$cluster/data/pg_hba.conf"
  sed -i '1i host all +verholm_scram 127.0.0.1/32 scram-sha-256' "$cluster/data/pg_hba.conf"
  # Speed over durability: the data is thrown away after the run.
  as_owner "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $cluster -c fsync=off -c synchronous_commit=off \
        -c full_page_writes=off -c max_connections=200" start >/dev/null
  echo "postgresql://postgres@127.0.0.1:$port/postgres" >"$state/address"
  ;;
restart)
  cluster="$(cat "$state/cluster")"
  # The same port and settings: pg_ctl keeps the options it started with.
  as_owner "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -m fast -w -t 60 restart >/dev/null
  ;;
stop)
  [ -f "$state/cluster" ] || exit 0
  cluster="$(cat "$state/cluster")"
  if [ -d "$cluster/data" ]; then
    as_owner "$bindir/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$cluster" "$state/cluster" "$state/address"
  ;;
*)
  echo "usage: $0 start|restart|stop STATE_DIR" >&2
  exit 2
  ;;
esac
