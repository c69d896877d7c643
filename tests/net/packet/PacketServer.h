#pragma once
// The local game service (tools/packet-server) started for one test on
// 127.0.0.1 with a port the system picks; stopped by its process id when the
// object goes (and by itself after a minute without connections).
#include "support/ServiceProcess.h"

#include <fstream>
#include <string>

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

private:
    std::string m_countFile;
};
