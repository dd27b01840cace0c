/*
 * Copies argv into strings; the result of Run becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "sprite-sheet/SpriteSheet.h"

int main(int argc, char** argv) {
    return spritesheet::Run(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
