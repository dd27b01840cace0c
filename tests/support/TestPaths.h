#pragma once

#include <string>

namespace gromble::test {

// Where the game's data and the build's outputs are, as the build configured them.
inline std::string DataDir() { return GROMBLE_DATA_DIR; }
inline std::string SourceDir() { return GROMBLE_SOURCE_DIR; }
inline std::string BinaryDir() { return GROMBLE_BINARY_DIR; }

}  // namespace gromble::test
