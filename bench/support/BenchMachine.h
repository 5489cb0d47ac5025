#pragma once
// What every benchmark program prints beside its figures: the machine it ran
// on (a figure from a busy shared machine means little without it) and the
// median of several runs of each measure.

#include <functional>
#include <string>
#include <vector>

namespace zorv::bench {

// "CPU: <model>; núcleos: N; carga: 1.20 0.80 0.50" from /proc.
std::string describeMachine();

// Prints describeMachine() on its own line to stdout.
void printMachine();

// The median of the values (the mean of the two middle ones for an even
// count); 0 for none.
double median(std::vector<double> values);

// Runs `measure` `runs` times (at least 5), prints each result and the
// median under `label` with `unit`, and returns the median.
double runMedian(const char *label, const char *unit, const std::function<double()> &measure, int runs = 5);

// For Google Benchmark programs: adds the CPU model to the context header and
// makes every benchmark repeat 5 times reporting only the aggregates (mean,
// median, deviation) unless the command line says otherwise. Call in place
// of benchmark::Initialize.
void initializeGoogleBenchmark(int *argc, char **argv);

// A memory line of /proc/self/status in MB: "VmRSS:" (resident now) or
// "VmHWM:" (the resident peak); -1 when it cannot be read.
double memoriaMb(const char *campo);

} // namespace zorv::bench
