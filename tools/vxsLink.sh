#!/usr/bin/env bash
# Prints the link that opens a source in the browser page's editor.
# Usage: tools/vxsLink.sh PAGE_ADDRESS SOURCE.vxs
#   e.g. tools/vxsLink.sh https://course.example/tavik/ programs/hello.vxs
set -euo pipefail
page=${1%%#*} source=$2
name=$(basename "$source")
# base64url without padding; the name percent-encoded byte by byte, letters and digits kept.
code=$(base64 -w0 <"$source" | tr '+/' '-_' | tr -d '=')
encoded=$(printf '%s' "$name" | od -An -v -tx1 | tr -d ' \n' | sed 's/../%&/g')
printf '%s#vxs=%s&name=%s\n' "$page" "$code" "$encoded"
