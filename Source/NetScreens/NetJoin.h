#pragma once
// Joining a host without freezing the window: the connect goes on in the background (the network
// manager's update thread finishes it) while a "Connecting..." box with a Cancel button shows.
// The screen that joins asks once a frame how it stands.
#include "Net/NetConnTCP.h"

#include <functional>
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
    // One frame of a joining screen: polls the join and, once connected, hands the connection to
    // the pre-game room (`lan` says how the host was found) and switches there; a failure is
    // handed to `tell` as the text to show. False while the join holds the screen this frame.
    bool Follow(bool lan, const std::function<void(const std::u16string&)>& tell);

    NetConnHandle<NetConnTCP> TakeConnection() { return std::move(connection_); }
    const std::u16string& HostName() const { return hostName_; }
    MsgBox* Box() const { return box_.get(); }

private:
    void CloseBox();

    NetConnHandle<NetConnTCP> connection_;
    std::unique_ptr<MsgBox> box_;
    std::u16string hostName_;
};
