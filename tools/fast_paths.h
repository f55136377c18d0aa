// Lines and records of the common kind are read by fast paths, straight off the buffers, and all
// others by the general path, which takes the formats' rules step by step: whole-block text
// translation, one line or record at a time, syllables and characters found by searching the
// table itself. Both must give the same bytes. With the switch off every line and record takes
// the general path: the differential fuzz targets run each input both ways and compare, and a
// build configured with PHRASETOOLS_FAST_PATHS=OFF starts with it off.
#pragma once

extern bool FastPaths;
