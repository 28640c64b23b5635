// Every benchmark starts as the game does: with every component type registered.
#include <benchmark/benchmark.h>

#include "game/Registration.h"

int main(int argc, char** argv) {
  registerComponents();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
