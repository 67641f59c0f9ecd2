// The long texts the log shows for socket errors: a title, then an explanation of what usually
// causes the error.
#include "Net/SocketMgr.h"

#include <array>
#include <utility>

namespace {
using Entry = std::pair<int, const char16_t*>;

// Title, then blanks and tabs, then the explanation.
constexpr std::array<Entry, 50> kTexts = {{
    {6, u"Specified event object handle is invalid.\t\tAn application attempted to use an event object, but "
        u"the specified handle is not valid."},
    {8, u"Insufficient memory available.\t\tAn application used a sockets function that directly maps to a "
        u"system function, and the system reported that there is not enough memory left to complete it."},
    {87, u"One or more parameters are invalid.\t\tAn application used a sockets function that directly maps "
         u"to a system function, and the system reported a problem with one or more of its parameters."},
    {995, u"Overlapped operation aborted.\t\tAn overlapped operation was cancelled because the socket was "
          u"closed or the operation was cancelled explicitly."},
    {996, u"Overlapped I/O event object not in signaled state.\t\tThe application tried to find out the "
          u"result of an overlapped operation that has not completed yet."},
    {997, u"Overlapped operations will complete later.\t\tThe application started an overlapped operation "
          u"that cannot be completed at once; completion is signalled later."},
    {10004, u"Interrupted function call.\t\tA blocking operation was interrupted before it could complete, "
            u"for example because the socket was closed while it waited."},
    {10013, u"Permission denied.\t\tAn attempt was made to access a socket in a way its access permissions "
            u"forbid, for example sending to a broadcast address without enabling broadcasts first, or "
            u"binding a port that another program holds exclusively."},
    {10014, u"Bad address.\t\tThe system detected an invalid pointer address while trying to use a pointer "
            u"argument of a call, or an address buffer that is too small."},
    {10022, u"Invalid argument.\t\tSome invalid argument was supplied, for example an option unknown to the "
            u"socket, or a listen on a socket that is not bound."},
    {10024, u"Too many open files.\t\tToo many open sockets. Each implementation may have a maximum number "
            u"of socket handles available, either per process or for the whole system."},
    {10035, u"Resource temporarily unavailable.\t\tThe operation cannot be completed immediately on a "
            u"non-blocking socket, for example because no data is queued to be read. It is a normal, "
            u"non-fatal condition, and the operation should be retried later."},
    {10036, u"Operation now in progress.\t\tA blocking operation is currently executing."},
    {10037, u"Operation already in progress.\t\tAn operation was attempted on a non-blocking socket that "
            u"already had an operation in progress, such as calling connect a second time."},
    {10038, u"Socket operation on nonsocket.\t\tAn operation was attempted on something that is not a "
            u"socket: the handle was never valid or has already been closed."},
    {10039, u"Destination address required.\t\tA required address was omitted from an operation on a "
            u"socket, for example sending without a destination address."},
    {10040, u"Message too long.\t\tA message sent on a datagram socket was larger than the internal message "
            u"buffer or some other network limit, or the buffer used to receive a datagram was smaller than "
            u"the datagram itself."},
    {10041, u"Protocol wrong type for socket.\t\tA protocol was specified in the socket call that does not "
            u"support the semantics of the socket type requested."},
    {10042, u"Bad protocol option.\t\tAn unknown, invalid or unsupported option or level was specified in a "
            u"socket option call."},
    {10043, u"Protocol not supported.\t\tThe requested protocol has not been configured into the system, or "
            u"no implementation for it exists."},
    {10044, u"Socket type not supported.\t\tThe support for the specified socket type does not exist in this "
            u"address family."},
    {10045, u"Operation not supported.\t\tThe attempted operation is not supported for the type of object "
            u"referenced, for example accepting a connection on a datagram socket."},
    {10046, u"Protocol family not supported.\t\tThe protocol family has not been configured into the system "
            u"or no implementation for it exists."},
    {10047, u"Address family not supported by protocol family.\t\tAn address incompatible with the requested "
            u"protocol was used."},
    {10048, u"Address already in use.\t\tOnly one usage of each socket address (protocol, address and port) "
            u"is normally permitted. This happens when a program binds to an address and port that another "
            u"socket already uses or that was not closed properly."},
    {10049, u"Cannot assign requested address.\t\tThe requested address is not valid in its context, usually "
            u"because it is not an address of the local computer."},
    {10050, u"Network is down.\t\tA socket operation encountered a dead network: the network system, the "
            u"network interface or the local network itself has failed."},
    {10051, u"Network is unreachable.\t\tA socket operation was attempted to an unreachable network: the "
            u"local software knows no route to reach the remote host."},
    {10052, u"Network dropped connection on reset.\t\tThe connection was broken because keep-alive activity "
            u"detected a failure while the operation was in progress."},
    {10053, u"Software caused connection abort.\t\tAn established connection was aborted by the software of "
            u"this computer, possibly because of a data transmission time-out or a protocol error."},
    {10054, u"Connection reset by peer.\t\tAn existing connection was forcibly closed by the remote host, "
            u"normally because the program on the other side stopped, the host was rebooted or the remote "
            u"socket was closed abruptly."},
    {10055, u"No buffer space available.\t\tAn operation on a socket could not be performed because the "
            u"system lacked sufficient buffer space or because a queue was full."},
    {10056, u"Socket is already connected.\t\tA connect request was made on an already connected socket."},
    {10057,
     u"Socket is not connected.\t\tA request to send or receive data was refused because the socket is "
     u"not connected or the connection has been lost."},
    {10058,
     u"Cannot send after socket shutdown.\t\tA request to send or receive data was refused because the "
     u"socket had already been shut down in that direction."},
    {10060, u"Connection timed out.\t\tA connection attempt failed because the connected party did not "
            u"properly respond after a period of time, or the connection failed because the connected host "
            u"did not respond."},
    {10061, u"Connection refused.\t\tNo connection could be made because the target computer actively "
            u"refused it, usually because no program is listening on that port there."},
    {10064, u"Host is down.\t\tA socket operation failed because the destination host is down: there was no "
            u"activity from the remote host."},
    {10065, u"No route to host.\t\tA socket operation was attempted to an unreachable host."},
    {10067, u"Too many processes.\t\tThe sockets implementation may limit the number of programs that use it "
            u"at the same time."},
    {10091, u"Network subsystem is unavailable.\t\tThe underlying network system is not ready for network "
            u"communication."},
    {10092, u"Sockets version out of range.\t\tThe sockets implementation does not support the version "
            u"of the interface that was requested."},
    {10093, u"Sockets not started yet.\t\tThe program has not started the sockets "
            u"implementation, or has already shut it down."},
    {10101, u"Graceful shutdown in progress.\t\tThe remote party has started a graceful shutdown sequence."},
    {10107, u"System call failure.\t\tA system call that should never fail has failed."},
    {10109, u"Class type not found.\t\tThe specified class was not found."},
    {11001, u"Host not found.\t\tNo such host is known: the name is not an official host name or alias, or "
            u"it cannot be found in the databases being queried."},
    {11002, u"Nonauthoritative host not found.\t\tUsually a temporary error during host name resolution: "
            u"the local server did not receive a response from an authoritative server. Retry later."},
    {11003,
     u"This is a nonrecoverable error.\t\tSome sort of nonrecoverable error occurred during a database "
     u"lookup."},
    {11004, u"Valid name, no data record of requested type.\t\tThe requested name is valid and was found in "
            u"the database, but it has no associated data of the requested kind."},
}};
} // namespace

std::u16string_view SocketMgr::SocketErrorText(int code) {
    for (const Entry& entry : kTexts)
        if (entry.first == code)
            return entry.second;
    return u"Unknown socket error code.";
}
