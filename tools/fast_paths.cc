/*
 * Sets the fast-path switch at start from the build's PHRASETOOLS_FAST_PATHS; any nonzero value
 * turns it on.
 */
#include "tools/fast_paths.h"

#ifndef PHRASETOOLS_FAST_PATHS
#error "PHRASETOOLS_FAST_PATHS must say whether the fast paths start on (1) or off (0)"
#endif

bool FastPaths = PHRASETOOLS_FAST_PATHS != 0;
