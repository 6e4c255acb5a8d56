# The program's version, for the main build and the fuzz build alike; the code reads it as
# PEBBLE_VERSION.
set(PEBBLE_VERSION 1.0)
