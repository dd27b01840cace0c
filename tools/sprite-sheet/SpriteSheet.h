#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "common/ToolRun.h"

// sprite-sheet: a template's animation clips posed frame by frame into one PNG sheet, drawn through a camera
// that renders into a texture, with no window.
//
//   sprite-sheet --template PATH --out DIR [--name NAME] [--data DIR] [--clips A,B,...] [--frames N]
//                [--no-end-cap] [--start-frame F] [--end-frame F] [--frame-size WxH] [--sheet-size WxH]
//                [--view-size UNITS] [--center X,Y]
//
// The clips are the states of the template's animator (all of its first layer unless named), one row of the
// sheet each by default. Exit status: 0 written, 1 bad data (no such template, animator or clip; the sheet
// could not be written), 2 a usage error.
namespace spritesheet {

using tools::EXIT_BAD_DATA;
using tools::EXIT_OK;
using tools::EXIT_USAGE;

// args[0] is the program's name.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace spritesheet
