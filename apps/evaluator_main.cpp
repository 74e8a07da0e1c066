// TALVERN.002, the evaluation program: started by the simulator at the end of a run, with
// the simulator's options, which it hands back when it starts the simulator again. With
// --report it writes the report of a run log instead, without a screen; with --grade it
// grades a recorded exercise again by its journal; with --history or --class it prints the
// trainee records, and with --export-xapi writes them as xAPI statements.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "evaluator/ErrorScreen.h"
#include "evaluator/Evaluation.h"
#include "evaluator/GradeCommand.h"
#include "evaluator/RecordsCommand.h"
#include "evaluator/ReportCommand.h"
#include "evaluator/ClassReport.h"
#include "evaluator/XapiExport.h"
#include "platform/Files.h"
#include "platform/OutsideFile.h"
#include "platform/PrintableText.h"
#include "platform/StandardStreams.h"
#include "platform/terminal/TerminalPlatform.h"
#include "platform/terminal/TerminalProcesses.h"
#include "platform/terminal/TerminalRestore.h"

int main(int argc, char** argv) {
    platform::OpenClosedStandardStreams();
    platform::IgnoreFileSizeSignal();
    const std::vector<std::string> simulatorOptions(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (evaluator::IsGradeCommand(simulatorOptions)) {
        // Checked here, replayed and graded by the simulator beside this program, which takes
        // this process over: nothing is left running or written.
        std::vector<std::string> replay;
        const evaluator::CommandOutcome outcome = evaluator::PrepareGradeCommand(simulatorOptions, replay);
        std::fputs(outcome.err.c_str(), stderr);
        if (outcome.status != 0) return outcome.status;
        std::fflush(nullptr);
        const std::string simulator = platform::terminal::SiblingPath(platform::RunningProgramPath(), "TALVERN.001");
        const int error = platform::terminal::ExecProgram(simulator, replay);
        std::fprintf(stderr, "TALVERN.002: cannot start %s: %s\n",
                     platform::PrintableText(simulator, platform::kOutsideLine).c_str(), std::strerror(error));
        return 1;
    }
    if (evaluator::IsRecordsCommand(simulatorOptions)) {
        const evaluator::CommandOutcome outcome = evaluator::RunRecordsCommand(simulatorOptions);
        std::fputs(outcome.out.c_str(), stdout);
        std::fputs(outcome.err.c_str(), stderr);
        return outcome.status;
    }
    if (evaluator::IsClassReportCommand(simulatorOptions)) {
        // A signal while the page is written takes its temporary file away.
        platform::terminal::InstallExitHandlers(nullptr);
        const evaluator::CommandOutcome outcome = evaluator::RunClassReportCommand(simulatorOptions);
        std::fputs(outcome.out.c_str(), stdout);
        std::fputs(outcome.err.c_str(), stderr);
        return outcome.status;
    }
    if (evaluator::IsXapiExportCommand(simulatorOptions)) {
        // A signal while the file is written takes its temporary file away.
        platform::terminal::InstallExitHandlers(nullptr);
        const evaluator::CommandOutcome outcome = evaluator::RunXapiExportCommand(simulatorOptions);
        std::fputs(outcome.out.c_str(), stdout);
        std::fputs(outcome.err.c_str(), stderr);
        return outcome.status;
    }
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
