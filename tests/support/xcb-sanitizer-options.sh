# Sourced by the test scripts that start Qt on a real X server.
# NOTE: Qt's X11 start-up has libxkbcommon-x11 strndup() key names that are not NUL-terminated; it
# reads no further than the given length, but AddressSanitizer's strict string checks read on to a
# NUL and report an overflow inside libxkbcommon. Everything else keeps the sanitizer run's options.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
