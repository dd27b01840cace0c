/*
 * Passes all arguments, program name included, to Run, whose result becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "design-db/DesignDb.h"

int main(int argc, char** argv) {
    return designdb::Run(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
