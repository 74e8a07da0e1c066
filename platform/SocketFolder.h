#pragma once
// The sessions a folder offers: the instructor's console in its class view looks in one
// folder for the sockets the simulators there listen on.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The paths of the sockets in `folder` (nothing else: files, folders, links, devices are
// passed over), sorted by name, at most `most`. False with the reason when the folder
// cannot be read or is not a folder.
bool SocketsInFolder(const std::string& folder, size_t most, std::vector<std::string>& paths, std::string& why);

}  // namespace platform
