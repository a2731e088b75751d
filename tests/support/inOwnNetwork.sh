#!/bin/sh
# Runs a test program in a network namespace of its own, its loopback interface brought up
# (a fresh namespace starts with it down), so that what the test serves or reaches on the
# reader's port 5000 never meets a simulator or tape reader running on the same machine.
# Where no namespace can be made (not root, no unshare or ip, a container that forbids it)
# the program runs as it is, on the machine's own loopback interface.
if unshare -n sh -c 'ip link set lo up' >/dev/null 2>&1; then
    exec unshare -n sh -c 'ip link set lo up && exec "$@"' inOwnNetwork "$@"
fi
exec "$@"
