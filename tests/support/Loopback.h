#pragma once
// A TCP server socket for tests and fuzz targets that talk to a peer of their own:
// listening on 127.0.0.1 at a port the system picks.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

// The listening socket, its port written to port; -1 when any step fails. A
// receive buffer size above 0 is set before binding (connections inherit it).
inline int ListenOnLoopback(int backlog, uint16_t* port, int receiveBuffer = 0) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    struct sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address) != 0 || listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<struct sockaddr*>(&address), &size) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// A port on 127.0.0.1 that nothing listens on: one the system picked, closed again.
inline uint16_t ClosedLoopbackPort() {
    uint16_t port = 0;
    const int fd = ListenOnLoopback(1, &port);
    if (fd >= 0) close(fd);
    return port;
}
