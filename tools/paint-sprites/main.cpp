/*
 * Copies argv into strings; the result of Run becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "paint-sprites/PaintSprites.h"

int main(int argc, char** argv) {
    return paintsprites::Run(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
