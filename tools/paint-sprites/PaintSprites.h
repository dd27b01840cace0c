#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "common/ToolRun.h"

// paint-sprites: paints every picture of the game into data/Sprites (PNG, 100 texels a unit) with the catalogue
// beside them, the same bytes on every run.
//
//   paint-sprites [--data DIR] [--only PREFIX]          write the pictures that changed, remove stale ones
//   paint-sprites --check [--data DIR] [--only PREFIX]  say which files differ from what the painters make
//   paint-sprites --sheet FILE [--only PREFIX] [--cell TEXELS]   all pictures on one PNG, named, for looking at
//   paint-sprites --list                                 the catalogue, one picture a line
//
// A picture that a painter let run off its edge is reported in every mode. Exit status: 0 done (or, with
// --check, nothing differs), 1 a difference, a picture cut off or a file that could not be written, 2 a usage
// error.
namespace paintsprites {

using tools::EXIT_BAD_DATA;
using tools::EXIT_OK;
using tools::EXIT_USAGE;

// The folder the pictures go in, under the data folder; the catalogue is its README.md.
constexpr const char* SPRITE_FOLDER = "Sprites";

// args[0] is the program's name.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace paintsprites
