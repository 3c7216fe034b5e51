#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tablecrate-cli %s\n", TABLECRATE_VERSION);
        return 0;
    }
    std::printf("Usage: tablecrate-cli --help | --version\n");
    return 0;
}
