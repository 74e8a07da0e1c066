#pragma once
// The class view (TALVERN.003 --class FOLDER): every session offering itself in one folder,
// one line each, served together from the console's waits. The folder is looked at again
// every few seconds: a new socket is attached (one that refuses is tried again only some
// scans later), an ended session leaves the list.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "instructor/Attachment.h"
#include "instructor/Page.h"

namespace instructor {

inline constexpr size_t kMostSessions = 32;
// How long a new socket may take to say hello, and the scans a refusing one is left alone.
inline constexpr int kClassHelloWaitMs = 500;
inline constexpr int kScansBeforeRetry = 10;
// The seconds between two looks at the folder.
inline constexpr double kRescanSeconds = 3;

class ClassView final : public platform::WaitWatcher {
  public:
    explicit ClassView(std::string folder) : folder_(std::move(folder)) {}

    // Looks at the folder: drops the sessions that ended, attaches the new ones. False with
    // the reason when the folder cannot be read.
    bool Rescan(std::string& why);

    // Every session's descriptors, and each served.
    void Descriptors(std::vector<platform::WatchedDescriptor>& into) override;
    void Serve(const platform::TextScreen& grid, std::vector<platform::Key>& keys) override;

    size_t Count() const { return sessions_.size(); }
    Attachment& At(size_t i) { return *sessions_[i]; }
    const Attachment& At(size_t i) const { return *sessions_[i]; }
    // The session under the cursor and the one attached (-1: none).
    size_t cursor = 0;
    int attached = -1;
    // Why the attached session left the list, once.
    std::string lost;

  private:
    void DropEnded();

    std::string folder_;
    std::vector<std::unique_ptr<Attachment>> sessions_;
    std::map<std::string, int> refusedAt_;
    int scans_ = 0;
};

void DrawClassPage(Page& page, const ClassView& view, const std::string& folder);

}  // namespace instructor
