#!/usr/bin/env bash
# Signs files for the update server: writes "<file>.sig" beside each, the Base64 Ed25519
# signature over "Ferrovane update\n<file name>\n<hex SHA-512 of the file>\n", which is what
# the client checks against the public key built into it (FV_UPDATE_PUBLIC_KEY).
#
#     scripts/sign-update.sh release-key.pem ferrovane_2.2.0.2_amd64.deb FV_update_v22.zip
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 PRIVATE-KEY.pem FILE..." >&2
    exit 2
fi
key=$1
shift
statement=$(mktemp)
trap 'rm -f "$statement"' EXIT
for file in "$@"; do
    digest=$(sha512sum "$file" | cut -d' ' -f1)
    printf 'Ferrovane update\n%s\n%s\n' "$(basename "$file")" "$digest" > "$statement"
    openssl pkeyutl -sign -inkey "$key" -rawin -in "$statement" | base64 -w0 > "$file.sig"
    echo >> "$file.sig"
    echo "signed $file -> $file.sig"
done
