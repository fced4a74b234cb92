#include <cstdio>

int main(int argc, char** argv)
{
    std::fprintf(stderr, "usage: nivora-cli inspect|render|kennung FILE [options]\n");
    return 2;
}
