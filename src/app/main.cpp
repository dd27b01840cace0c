#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::printf("gromble: the engine is not built yet\n");
    return 0;
}
