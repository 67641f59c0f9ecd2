#pragma once
// The socket layer on POSIX sockets and getifaddrs.
#include "Net/SocketApi.h"

class PosixSocketApi : public SocketApi {
public:
    // The one the game uses.
    static PosixSocketApi& Get();

    int LastError() override;
    SocketHandle OpenStream() override;
    SocketHandle OpenDatagram() override;
    bool EnableBroadcast(SocketHandle socket) override;
    bool EnableAddressReuse(SocketHandle socket) override;
    bool Bind(SocketHandle socket, uint32_t address, uint16_t port) override;
    bool Listen(SocketHandle socket, int backlog) override;
    SocketHandle Accept(SocketHandle socket) override;
    bool Connect(SocketHandle socket, uint32_t address, uint16_t port, int timeoutMilliseconds) override;
    bool StartConnect(SocketHandle socket, uint32_t address, uint16_t port) override;
    int ConnectProgress(SocketHandle socket) override;
    uint16_t LocalPort(SocketHandle socket) override;
    int WaitReadable(SocketHandle socket, int timeoutMilliseconds) override;
    long SendTo(SocketHandle socket, const void* data, size_t size, uint32_t address, uint16_t port) override;
    long Send(SocketHandle socket, const void* data, size_t size) override;
    long ReceiveFrom(SocketHandle socket, void* data, size_t size, uint32_t& address,
                     uint16_t& port) override;
    void Close(SocketHandle socket) override;
    SocketHandle OpenWaker() override;
    void Wake(SocketHandle waker) override;
    int WaitAnyReadable(const std::vector<SocketHandle>& sockets, SocketHandle waker,
                        int timeoutMilliseconds) override;
    std::vector<NetInterfaceInfo> Interfaces() override;
    void NameCurrentThread(const char* name) override;

    // The socket error code for an errno value (the log texts are written for those codes).
    static int SocketErrorCode(int errnoValue);
};
