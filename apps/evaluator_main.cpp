// TALVERN.002, the evaluation program: started by the simulator at the end of a run, with
// the simulator's options, which it hands back when it starts the simulator again. With
// --report it writes the report of a run log instead, without a screen.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "evaluator/ErrorScreen.h"
#include "evaluator/Evaluation.h"
#include "evaluator/ReportCommand.h"
#include "platform/StandardStreams.h"
#include "platform/terminal/TerminalPlatform.h"
#include "platform/terminal/TerminalRestore.h"

int main(int argc, char** argv) {
    platform::OpenClosedStandardStreams();
    platform::IgnoreFileSizeSignal();
    const std::vector<std::string> simulatorOptions(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (evaluator::IsReportCommand(simulatorOptions)) {
        // No terminal is taken; a signal while the report is written still takes its
        // temporary file away.
        platform::terminal::InstallExitHandlers(nullptr);
        const evaluator::CommandOutcome outcome = evaluator::RunReportCommand(simulatorOptions);
        std::fputs(outcome.out.c_str(), stdout);
        std::fputs(outcome.err.c_str(), stderr);
        return outcome.status;
    }
    std::unique_ptr<platform::Platform> io = platform::CreateTerminalPlatform();
    try {
        evaluator::RunEvaluation(*io, simulatorOptions);
    } catch (const std::exception&) {
        // Whatever the flow did not foresee still ends on the error screen.
        evaluator::ShowErrorScreen(*io, evaluator::kInternalError, 0);
    }
}
