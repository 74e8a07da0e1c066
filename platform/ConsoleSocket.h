#pragma once
// The local socket a running session offers the instructor's console on, and the console's
// end of it. Only a Unix domain socket, never a network: a trainer elsewhere forwards it
// with ssh. Every descriptor here is non-blocking; nothing waits except WaitReadable.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Lets the members of group `name` attach too, to the sockets ListenConsole makes from now on
// (mode 660 in that group) and at AcceptConsolePeer; "" goes back to the user alone. Set
// once, before the socket is made. "" or the one line that refuses it: no such group, or
// (but for root) a group the user is not a member of.
std::string UseConsoleGroup(const std::string& name);

// Creates the listening socket at `path`, mode 600 (660 with a group). Refused (the line to print, `fd` left
// at -1) when the folder is writable by others than its owner or owned by another user, when
// `path` is a file, a link, a folder or anything but a socket, or when a session already
// listens there; a socket file nobody listens on (left by a killed session) is replaced.
std::string ListenConsole(const std::string& path, int& fd);
// Removes the socket file the session made (only when it is still a socket).
void RemoveConsoleSocket(const std::string& path);
// Removes the socket file ListenConsole made last, once: an exit does it by itself; the
// terminal backend calls it before the program replaces itself and from the handler of an
// ending signal (it only unlinks: safe there).
void RemoveOfferedConsoleSocket();

// Takes the next waiting peer: -1 when none waits. A peer of another user (other than root),
// unless its process is in the group UseConsoleGroup named (its own group or one of its
// supplementary groups, as they were when it connected), is closed before a byte of it is
// read, and the next one is taken.
int AcceptConsolePeer(int listenFd);

// What is there to read, up to `room` bytes: the count, 0 when nothing waits now, -1 when
// the peer has gone or failed.
long ReadSome(int fd, char* into, size_t room);
// As much of `data` as the socket takes now: the count (0 when it is full), -1 when the peer
// has gone. Never raises SIGPIPE.
long SendSome(int fd, const char* data, size_t length);
void CloseDescriptor(int fd);

// The console's end: connects to the session at `path` (a socket the user owns); -1 and the
// reason when it cannot.
int ConnectConsole(const std::string& path, std::string& why);
// Blocks until one of `fds` is readable or `timeoutMs` have passed (-1: for ever); the ones
// readable are marked in `ready`. A signal ends the wait early.
void WaitReadable(const std::vector<int>& fds, int timeoutMs, std::vector<bool>& ready);

}  // namespace platform
