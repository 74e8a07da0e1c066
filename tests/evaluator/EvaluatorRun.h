#pragma once
// Runs the whole evaluation program on the test backend in a scratch working directory.
// Keys are scheduled one virtual second apart, so every "empty the keyboard buffer" of the
// program leaves the keys still to come; a run that waits for a key with none left ends in
// OutOfKeys with its last screen still on the grid.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/RunFile.h"
#include "evaluator/Evaluation.h"
#include "platform/testing/TestPlatform.h"
#include "support/ScratchDirectory.h"

namespace evaluator_testing {

// A run that breaks all three records against any file of negative or small bests.
inline common::RunRecord RecordRun() {
    common::RunRecord r;
    r.day = 1000;
    r.runLength = 1000;
    r.score = 150000.0f;
    r.totalPower = 9000000;
    r.netProfit = 2000000;
    return r;
}

struct Outcome {
    bool outOfKeys = false;
    std::optional<platform::ProgramEnded> ended;
};

class EvaluatorRun {
  public:
    explicit EvaluatorRun(bool colour = true) : io(colour) {}

    void WriteRun(const common::RunRecord& run) { common::WriteRunFile(run); }

    void Keys(std::initializer_list<platform::Key> keys) {
        for (const platform::Key& k : keys) io.PushKey(k, nextKeyAt_++);
    }
    void AnyKeys(int count) {
        for (int i = 0; i < count; ++i) io.PushKey(platform::CharKey(' '), nextKeyAt_++);
    }

    // The options the simulator handed over with (R passes them back).
    std::vector<std::string> simulatorOptions;

    Outcome Run() {
        Outcome outcome;
        try {
            evaluator::RunEvaluation(io, simulatorOptions);
        } catch (const platform::ProgramEnded& e) {
            outcome.ended = e;
        } catch (const platform::OutOfKeys&) {
            outcome.outOfKeys = true;
        }
        return outcome;
    }

    std::string Row(int row, int column = 1, int length = platform::kColumns) const {
        return io.screen.Text(row, column, length);
    }

    testing_files::ScratchDirectory dir;
    platform::TestPlatform io;

  private:
    double nextKeyAt_ = 1.0;
};

}  // namespace evaluator_testing
