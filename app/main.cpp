/*
 * Starts the program and returns the exit code RunVorzano gives back.
 */
#include "app/Vorzano.h"

int main(int argc, char** argv) {
  return vz::RunVorzano(argc, argv);
}
