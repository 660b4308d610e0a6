// maketables <program folder> <comuni.csv>: writes the table files the program folder
// ships with (the three empty persistent tables and the municipalities).
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/ProgramTables.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: maketables <program folder> <comuni.csv>\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[1]);
    vz::WriteProgramTables(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "maketables: %s\n", e.what());
    return 1;
  }
  return 0;
}
