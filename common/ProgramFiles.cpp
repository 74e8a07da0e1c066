#include "common/ProgramFiles.h"

#include "common/HighScores.h"
#include "common/RunFile.h"
#include "platform/Files.h"

namespace common {
namespace {

// The programs and the texts the simulator starts or shows, by the names they are installed
// under.
constexpr const char* kInstalled[] = {"TALVERN.001", "TALVERN.002", "PAGEVIEW.EXE", "TALVERN.HLP", "TALVERN.DOC"};

}  // namespace

std::vector<std::string> ProgramFiles() {
    // The trainee records' default file and the run id of a session waiting to be stored.
    std::vector<std::string> files = {kHighScoreFile, kRunFile,      "TALVERN.DB",  "TALVERNS.RID",
                                      "PAGEVIEW.EXE", "TALVERN.HLP", "TALVERN.DOC"};
    const std::string self = platform::RunningProgramPath();
    if (!self.empty()) {
        files.push_back(self);
        const std::string folder = self.substr(0, self.rfind('/') + 1);
        for (const char* name : kInstalled) files.push_back(folder + name);
    }
    return files;
}

}  // namespace common
