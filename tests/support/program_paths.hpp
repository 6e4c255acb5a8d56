#pragma once

namespace pebble::test {

// Where this build put the programs under test, and this folder of test sources. Defined in a
// source file the build generates, so that no other test object holds a path of one checkout
// and a compiler cache serves them to every checkout alike.
extern const char* const kCliPath;
extern const char* const kSampleBuilderPath;
extern const char* const kTexturePreviewPath;
extern const char* const kSeedServicePath;
extern const char* const kTestsDir;

}  // namespace pebble::test
