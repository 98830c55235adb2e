#!/usr/bin/env bash
# The share checks on a machine whose own name resolves nowhere: a host name that is not in
# /etc/hosts and a name server that never answers (it sits behind a link nobody listens on,
# inside this test's own network namespace). The checks must still tell files, folders and
# missing entries apart at once, as on a machine whose name resolves.
# Usage: share_nameless_host.sh E2E-TESTS
set -euo pipefail

tests=$1

if [ "${FV_NAMELESS_INSIDE:-}" != 1 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: the test's Samba server serves files as the account's Unix user and needs root"
        exit 77
    fi
    if ! unshare -m -u -n true 2>/dev/null; then
        echo "SKIP: mount, host-name and network namespaces cannot be made here"
        exit 77
    fi
    FV_NAMELESS_INSIDE=1 exec unshare -m -u -n bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ip link set lo up
# The name server's address lies on a link whose other end takes nothing: every query waits
# for the resolver's whole time-out.
ip link add fvdns0 type veth peer name fvdns1
ip addr add 192.0.2.1/24 dev fvdns0
ip link set fvdns0 up
ip link set fvdns1 up
printf '127.0.0.1 localhost\n::1 localhost\n' >"$work/hosts"
printf 'nameserver 192.0.2.53\n' >"$work/resolv.conf"
mount --bind "$work/hosts" /etc/hosts
mount --bind "$work/resolv.conf" /etc/resolv.conf
hostname fv-nameless-host
if getent hosts "$(hostname)" >/dev/null; then
    echo "FAIL: the host name still resolves"
    exit 1
fi

started=$(date +%s)
"$tests" --gtest_filter='ShareE2E.*' >"$work/share.txt" 2>&1 ||
    { cat "$work/share.txt"; echo "FAIL: the share checks on a machine whose name resolves nowhere"; exit 1; }
if grep -q 'no Samba server for this test' "$work/share.txt"; then
    cat "$work/share.txt"
    echo "SKIP: no Samba server here"
    exit 77
fi
echo "ok: the share checks answered in $(($(date +%s) - started)) s with a host name that resolves nowhere"
