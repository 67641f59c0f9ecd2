#include "Platform/PosixSocketApi.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {
// The error of the last failed call, per thread, as a socket error code.
thread_local int lastError = 0;

bool Fail() {
    lastError = PosixSocketApi::SocketErrorCode(errno);
    return false;
}

sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = address;
    at.sin_port = port;
    return at;
}

SocketHandle OpenSocket(int type) {
    int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        Fail();
    return fd < 0 ? kNoSocket : fd;
}

bool SetFlag(SocketHandle socket, int level, int option) {
    int on = 1;
    return ::setsockopt(socket, level, option, &on, sizeof on) == 0 || Fail();
}

// poll() that carries on after a signal with the time that is left.
int PollFor(SocketHandle socket, short events, int timeoutMilliseconds, short& revents) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (true) {
        pollfd entry{socket, events, 0};
        int ready = ::poll(&entry, 1, timeoutMilliseconds);
        if (ready >= 0) {
            revents = entry.revents;
            return ready;
        }
        if (errno != EINTR)
            return -1;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        timeoutMilliseconds = left > 0 ? static_cast<int>(left) : 0;
    }
}
} // namespace

PosixSocketApi& PosixSocketApi::Get() {
    static PosixSocketApi api;
    return api;
}

int PosixSocketApi::SocketErrorCode(int errnoValue) {
    switch (errnoValue) {
    case ENOMEM:
        return 8;
    case EINTR:
        return 10004;
    case EACCES:
    case EPERM:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EMFILE:
    case ENFILE:
        return 10024;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
        return SocketError::kWouldBlock;
    case EINPROGRESS:
        return 10036;
    case EALREADY:
        return 10037;
    case ENOTSOCK:
    case EBADF:
        return 10038;
    case EDESTADDRREQ:
        return 10039;
    case EMSGSIZE:
        return 10040;
    case EPROTOTYPE:
        return 10041;
    case ENOPROTOOPT:
        return 10042;
    case EPROTONOSUPPORT:
        return 10043;
    case ESOCKTNOSUPPORT:
        return 10044;
    case EOPNOTSUPP:
        return 10045;
    case EPFNOSUPPORT:
        return 10046;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
        return 10055;
    case EISCONN:
        return 10056;
    case ENOTCONN:
    case EPIPE: // the peer has gone: the connection is lost
        return SocketError::kNotConnected;
    case ESHUTDOWN:
        return 10058;
    case ETIMEDOUT:
        return SocketError::kTimedOut;
    case ECONNREFUSED:
        return 10061;
    case EHOSTDOWN:
        return 10064;
    case EHOSTUNREACH:
        return 10065;
    default:
        return errnoValue == 0 ? 0 : 10107; // "System call failure."
    }
}

int PosixSocketApi::LastError() {
    return lastError;
}

SocketHandle PosixSocketApi::OpenStream() {
    return OpenSocket(SOCK_STREAM);
}

SocketHandle PosixSocketApi::OpenDatagram() {
    return OpenSocket(SOCK_DGRAM);
}

bool PosixSocketApi::EnableBroadcast(SocketHandle socket) {
    return SetFlag(socket, SOL_SOCKET, SO_BROADCAST);
}

bool PosixSocketApi::EnableAddressReuse(SocketHandle socket) {
    return SetFlag(socket, SOL_SOCKET, SO_REUSEADDR);
}

bool PosixSocketApi::Bind(SocketHandle socket, uint32_t address, uint16_t port) {
    sockaddr_in at = MakeAddress(address, port);
    return ::bind(socket, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 || Fail();
}

bool PosixSocketApi::Listen(SocketHandle socket, int backlog) {
    return ::listen(socket, backlog) == 0 || Fail();
}

SocketHandle PosixSocketApi::Accept(SocketHandle socket) {
    int fd = ::accept4(socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        Fail();
        return kNoSocket;
    }
    return fd;
}

bool PosixSocketApi::Connect(SocketHandle socket, uint32_t address, uint16_t port, int timeoutMilliseconds) {
    if (!StartConnect(socket, address, port))
        return false;
    short revents = 0;
    int ready = PollFor(socket, POLLOUT, timeoutMilliseconds, revents);
    if (ready < 0)
        return Fail();
    if (ready == 0) {
        lastError = SocketError::kTimedOut;
        return false;
    }
    return ConnectProgress(socket) == 1;
}

bool PosixSocketApi::StartConnect(SocketHandle socket, uint32_t address, uint16_t port) {
    sockaddr_in at = MakeAddress(address, port);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 || errno == EINPROGRESS)
        return true;
    return Fail();
}

int PosixSocketApi::ConnectProgress(SocketHandle socket) {
    short revents = 0;
    int ready = PollFor(socket, POLLOUT, 0, revents);
    if (ready < 0) {
        Fail();
        return -1;
    }
    if (ready == 0)
        return 0;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        Fail();
        return -1;
    }
    if (error != 0) {
        lastError = SocketErrorCode(error);
        return -1;
    }
    return 1;
}

uint16_t PosixSocketApi::LocalPort(SocketHandle socket) {
    sockaddr_in at{};
    socklen_t length = sizeof at;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        Fail();
        return 0;
    }
    return at.sin_port;
}

int PosixSocketApi::WaitReadable(SocketHandle socket, int timeoutMilliseconds) {
    short revents = 0;
    int ready = PollFor(socket, POLLIN, timeoutMilliseconds, revents);
    if (ready < 0) {
        Fail();
        return -1;
    }
    if (ready > 0 && (revents & POLLNVAL)) {
        lastError = 10038;
        return -1;
    }
    // A hang-up or an error counts as readable: the read that follows reports it.
    return ready > 0 ? 1 : 0;
}

long PosixSocketApi::SendTo(SocketHandle socket, const void* data, size_t size, uint32_t address,
                            uint16_t port) {
    sockaddr_in at = MakeAddress(address, port);
    ssize_t sent;
    do {
        sent = ::sendto(socket, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0)
        Fail();
    return static_cast<long>(sent);
}

long PosixSocketApi::Send(SocketHandle socket, const void* data, size_t size) {
    ssize_t sent;
    do {
        sent = ::send(socket, data, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0)
        Fail();
    return static_cast<long>(sent);
}

long PosixSocketApi::ReceiveFrom(SocketHandle socket, void* data, size_t size, uint32_t& address,
                                 uint16_t& port) {
    sockaddr_in from{};
    socklen_t length = sizeof from;
    ssize_t received;
    do {
        received = ::recvfrom(socket, data, size, 0, reinterpret_cast<sockaddr*>(&from), &length);
    } while (received < 0 && errno == EINTR);
    if (received < 0) {
        Fail();
        return -1;
    }
    // A connected stream socket may leave the address unset.
    address = length >= sizeof from ? from.sin_addr.s_addr : 0;
    port = length >= sizeof from ? from.sin_port : 0;
    return static_cast<long>(received);
}

void PosixSocketApi::Close(SocketHandle socket) {
    if (socket != kNoSocket)
        ::close(socket);
}

SocketHandle PosixSocketApi::OpenWaker() {
    const int waker = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (waker < 0) {
        Fail();
        return kNoSocket;
    }
    return waker;
}

void PosixSocketApi::Wake(SocketHandle waker) {
    if (waker == kNoSocket)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(waker, &one, sizeof one);
}

int PosixSocketApi::WaitAnyReadable(const std::vector<SocketHandle>& sockets, SocketHandle waker,
                                    int timeoutMilliseconds) {
    std::vector<pollfd> entries;
    entries.reserve(sockets.size() + 1);
    for (SocketHandle socket : sockets)
        entries.push_back(pollfd{socket, POLLIN, 0});
    if (waker != kNoSocket)
        entries.push_back(pollfd{waker, POLLIN, 0});
    int ready;
    do {
        ready = ::poll(entries.data(), entries.size(), timeoutMilliseconds);
    } while (ready < 0 && errno == EINTR); // woken early: the caller looks again either way
    if (ready < 0) {
        Fail();
        return -1;
    }
    if (waker != kNoSocket && (entries.back().revents & POLLIN)) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(waker, &count, sizeof count);
    }
    return ready > 0 ? 1 : 0;
}

std::vector<NetInterfaceInfo> PosixSocketApi::Interfaces() {
    std::vector<NetInterfaceInfo> found;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        Fail();
        return found;
    }
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        NetInterfaceInfo info;
        info.name = entry->ifa_name ? entry->ifa_name : "";
        info.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        if (entry->ifa_netmask)
            info.mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr;
        info.up = (entry->ifa_flags & IFF_UP) != 0;
        info.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        info.broadcast = (entry->ifa_flags & IFF_BROADCAST) != 0;
        found.push_back(std::move(info));
    }
    ::freeifaddrs(list);
    return found;
}

void PosixSocketApi::NameCurrentThread(const char* name) {
    char shortName[16] = {}; // the system keeps 15 characters
    std::strncpy(shortName, name, sizeof shortName - 1);
    ::pthread_setname_np(::pthread_self(), shortName);
}
