// kavrin_make_resources DATA_DIR: writes the pictures the program ships below DATA_DIR
// (see resources/generator.h). Run by the build; exit status 1 when a file cannot be written.
#include <cstdio>
#include <exception>

#include "resources/generator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
    return 2;
  }
  try {
    const int n = kavrin::WriteResourcePictures(argv[1]);
    std::printf("%d resource pictures written to %s\n", n, argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kavrin_make_resources: %s\n", e.what());
    return 1;
  }
  return 0;
}
