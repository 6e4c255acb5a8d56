// xxHash used from its header alone (Debian ships no static library for Emscripten): its
// functions are compiled here once, for the whole module.
#define XXH_STATIC_LINKING_ONLY
#define XXH_IMPLEMENTATION
#include <xxhash.h>
