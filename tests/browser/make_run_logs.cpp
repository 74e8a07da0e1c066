// Writes the run logs of three runs made on the test platform into a folder, for the
// browser test of the run report: meltdown.csv (the rods pulled on the cold plant),
// whole.csv (a 900-day demonstration through its outages) and failure.csv (a
// demonstration with the training failures and an accident on its first day).
// Usage: make_run_logs FOLDER

#include <cstdio>
#include <fstream>
#include <string>

#include "RunLogScenarios.h"

namespace {

bool Write(const std::string& folder, const char* name, const run_logs::LoggedRun& run) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << run.log;
    out.close();
    if (!out || !run.handedOver) {
        std::fprintf(stderr, "make_run_logs: %s could not be made\n", name);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_run_logs FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = Write(folder, "meltdown.csv", run_logs::MeltdownRun()) &&
                         Write(folder, "whole.csv", run_logs::DemonstrationRun(7, 900)) &&
                         Write(folder, "failure.csv", run_logs::FailureRun(40));
    return written ? 0 : 1;
}
