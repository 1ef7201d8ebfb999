# SPDX-License-Identifier: MIT
# Sourced by the windowed end-to-end tests and tools: starts Xvfb on a free display.
#   start_xvfb WORKDIR   sets $display (":N", empty when no server could start) and $xvfb_pid
#   stop_xvfb            stops it again (safe to call twice)
start_xvfb() {
    local work="$1" n
    display=""
    xvfb_pid=""
    for attempt in 1 2 3 4 5 6 7 8; do
        n=$((90 + RANDOM % 400))
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1080x1920x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 100); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            kill -0 "$xvfb_pid" 2> /dev/null || break
            sleep 0.05
        done
        if kill -0 "$xvfb_pid" 2> /dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
            display=":$n"
            return 0
        fi
        wait "$xvfb_pid" 2> /dev/null || true
        xvfb_pid=""
    done
    return 1
}

stop_xvfb() {
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2> /dev/null || true
        wait "$xvfb_pid" 2> /dev/null || true
        xvfb_pid=""
    fi
}
