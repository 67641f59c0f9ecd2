#pragma once
// Joining a host without freezing the window: the connect goes on in the background (the network
// manager's update thread finishes it) while a "Connecting..." box with a Cancel button shows.
// The screen that joins asks once a frame how it stands.
#include "Net/NetConnTCP.h"

#include <memory>
#include <string>

class MsgBox;

class NetJoin {
public:
    enum class Status { kIdle, kConnecting, kConnected, kFailed, kCancelled };

    NetJoin() = default;
    NetJoin(const NetJoin&) = delete;
    NetJoin& operator=(const NetJoin&) = delete;
    ~NetJoin();

    // Starts connecting to the host (address in network order) and shows the box.
    void Start(uint16_t port, uint32_t address, const std::u16string& hostName);
    // Once a frame while Busy. kConnected, kFailed and kCancelled come once and close the box;
    // after kConnected the connection waits for TakeConnection.
    Status Poll();
    // Gives up a join under way (the connect is abandoned with its socket).
    void Cancel();
    bool Busy() const { return connection_ != nullptr; }

    NetConnHandle<NetConnTCP> TakeConnection() { return std::move(connection_); }
    const std::u16string& HostName() const { return hostName_; }
    MsgBox* Box() const { return box_.get(); }

private:
    void CloseBox();

    NetConnHandle<NetConnTCP> connection_;
    std::unique_ptr<MsgBox> box_;
    std::u16string hostName_;
};
