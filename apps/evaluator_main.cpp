// TALVERN.002, the evaluation program: started by the simulator at the end of a run.
#include <exception>
#include <memory>

#include "evaluator/ErrorScreen.h"
#include "evaluator/Evaluation.h"
#include "platform/terminal/TerminalPlatform.h"

int main() {
    std::unique_ptr<platform::Platform> io = platform::CreateTerminalPlatform();
    try {
        evaluator::RunEvaluation(*io);
    } catch (const std::exception&) {
        // Whatever the flow did not foresee still ends on the error screen.
        evaluator::ShowErrorScreen(*io, evaluator::kInternalError, 0);
    }
}
