/*
 * Scans this process's open descriptors under /proc/self/fd for the socket whose local and peer
 * ports match the ones given, and disconnects it so the peer sees a reset at once. It returns true
 * only when such a socket was found, and it stops at the first match.
 */
#include "support/ConnectionReset.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace mulan::test {

namespace {

int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    // Other address families give -1, which matches no real port.
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

bool hasEnds(int fd, int localPort, int remotePort) {
    struct stat info {};
    // Only sockets are asked for their addresses; an unconnected socket fails getpeername and is
    // skipped.
    if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) return false;
    length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return false;
    return portOf(local) == localPort && portOf(peer) == remotePort;
}

}  // namespace

bool resetConnection(int localPort, int remotePort) {
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr) return false;
    bool done = false;
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips the "." and ".." entries, and the directory's own descriptor, which is open while
        // it is read.
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(folder)) continue;
        if (!hasEnds(static_cast<int>(fd), localPort, remotePort)) continue;
        // Connecting a TCP socket to AF_UNSPEC disconnects it: the kernel sends the peer a reset at once.
        sockaddr unspecified{};
        unspecified.sa_family = AF_UNSPEC;
        ::connect(static_cast<int>(fd), &unspecified, sizeof unspecified);
        done = true;
        break;
    }
    ::closedir(folder);
    return done;
}

}  // namespace mulan::test
