/*
 * Gives the benchmark programs their common frame: a description of the machine read from /proc, a
 * median over repeated runs, and default flags for Google Benchmark. The CPU model and load
 * average feed one text, which is either printed or added to the Google Benchmark context. Reads
 * of /proc that fail yield "desconhecida" or -1, so a missing figure does not stop a run.
 */
#include "bench/support/BenchMachine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace zorv::bench {

namespace {

std::string cpuModel()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 is a "starts with" test. /proc/cpuinfo repeats the block for each
        // processor, and the first one found is enough.
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos)
                return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    }
    return "desconhecida";
}

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    double a = 0, b = 0, c = 0;
    if (!(in >> a >> b >> c))
        return "desconhecida";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", a, b, c);
    return buf;
}

} // namespace

std::string describeMachine()
{
    return "CPU: " + cpuModel() + "; núcleos: " + std::to_string(std::thread::hardware_concurrency())
           + "; carga: " + loadAverage();
}

void printMachine()
{
    std::printf("máquina: %s\n", describeMachine().c_str());
    std::fflush(stdout);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    // The values came in by copy, so sorting leaves the caller's order alone. For 4, 1, 3, 2 the
    // middle pair is 2 and 3, and the result 2.5.
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double runMedian(const char *label, const char *unit, const std::function<double()> &measure, int runs)
{
    // A caller that must know which run is the last has to apply the same minimum, as post_entries
    // does with its total.
    runs = std::max(runs, 5);
    std::vector<double> results;
    results.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i) {
        // Results are kept as they come: a negative rate used as a failure mark enters the median
        // too, so the caller must note failures itself.
        results.push_back(measure());
        std::printf("  %s, execução %d: %.3f %s\n", label, i + 1, results.back(), unit);
        std::fflush(stdout);
    }
    const double m = median(results);
    std::printf("%s: mediana de %d execuções: %.3f %s\n", label, runs, m, unit);
    std::fflush(stdout);
    return m;
}

void initializeGoogleBenchmark(int *argc, char **argv)
{
    bool repetitions = false, aggregates = false;
    for (int i = 1; i < *argc; ++i) {
        repetitions |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
        aggregates |= std::strncmp(argv[i], "--benchmark_report_aggregates_only", 34) == 0;
    }
    // The extra arguments must outlive Initialize, which keeps pointers.
    static std::vector<char *> args;
    static char rep[] = "--benchmark_repetitions=5";
    static char agg[] = "--benchmark_report_aggregates_only=true";
    args.assign(argv, argv + *argc);
    if (!repetitions)
        args.push_back(rep);
    if (!aggregates)
        args.push_back(agg);
    // argv ends with a null pointer that is not counted: a program run without arguments gives
    // four elements here and n = 3.
    args.push_back(nullptr);
    int n = int(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    benchmark::AddCustomContext("cpu_model", cpuModel());
    benchmark::AddCustomContext("machine", describeMachine());
    *argc = 1;
}

double memoriaMb(const char *campo)
{
    std::ifstream status("/proc/self/status");
    const std::size_t n = std::strlen(campo);
    // campo must include the colon, since the number is parsed right after it; strtol skips the
    // blanks and stops at " kB".
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, n, campo) == 0)
            return std::strtol(line.c_str() + n, nullptr, 10) / 1024.0;
    return -1;
}

} // namespace zorv::bench
