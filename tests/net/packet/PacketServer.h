#pragma once
// The local game service (tools/packet-server) started for one test on
// 127.0.0.1 with a port the system picks; stopped by its process id when the
// object goes (and by itself after a minute without connections).
#include "support/ServiceProcess.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

class PacketServer : public ServiceProcess {
public:
    PacketServer(const std::string& transport, const std::string& mode, unsigned seed, const std::string& key,
                 const std::string& countFile)
        : ServiceProcess("exec python3 '" + std::string(PACKET_SERVER) + "' --port 0 --transport " + transport +
                         " --mode " + mode + " --seed " + std::to_string(seed) + " --key '" + key +
                         "' --count-file '" + countFile + "' --idle-exit 60"),
          m_countFile(countFile) {}

    // Connections the server took so far.
    int connections() const {
        std::ifstream in(m_countFile);
        int n = 0;
        in >> n;
        return n;
    }

    // The count once it has reached expected, or what it is after a few seconds:
    // the server writes it after the client may already have given up (a client's
    // time-out can end before a busy machine has run the server's accept).
    int connectionsOnceAt(int expected) const {
        int n = connections();
        for (int waited = 0; n < expected && waited < 5000; waited += 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            n = connections();
        }
        return n;
    }

private:
    std::string m_countFile;
};
