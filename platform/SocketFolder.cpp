#include "platform/SocketFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

bool SocketsInFolder(const std::string& folder, size_t most, std::vector<std::string>& paths, std::string& why) {
    paths.clear();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ENOTDIR || errno == ELOOP ? "not a folder" : std::strerror(errno);
        return false;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        why = std::strerror(errno);
        ::close(fd);
        return false;
    }
    std::vector<std::string> names;
    // Every entry is looked at (a name sorted late may still be among the first `most`),
    // but only sockets are kept, and a folder holding a great many is read once.
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st{};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(st.st_mode)) continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    if (names.size() > most) names.resize(most);
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : names) paths.push_back(prefix + name);
    return true;
}

}  // namespace platform
