#pragma once
// The local game service (tools/packet-server) started for one test on
// 127.0.0.1 with a port the system picks; stopped by its process id when the
// object goes (and by itself after a minute without connections).
#include <signal.h>
#include <sys/types.h>

#include <cstdio>
#include <fstream>
#include <string>

class PacketServer {
public:
    PacketServer(const std::string& transport, const std::string& mode, unsigned seed, const std::string& key,
                 const std::string& countFile)
        : m_countFile(countFile) {
        const std::string command = "exec python3 '" + std::string(PACKET_SERVER) + "' --port 0 --transport " +
                                    transport + " --mode " + mode + " --seed " + std::to_string(seed) +
                                    " --key '" + key + "' --count-file '" + countFile + "' --idle-exit 60";
        m_pipe = popen(command.c_str(), "r");
        if (m_pipe && std::fscanf(m_pipe, "PORT %d PID %d", &m_port, &m_pid) != 2) m_port = 0;
    }
    ~PacketServer() {
        if (m_pid > 0) kill(m_pid, SIGTERM);
        if (m_pipe) pclose(m_pipe);
    }
    PacketServer(const PacketServer&) = delete;
    PacketServer& operator=(const PacketServer&) = delete;

    bool ok() const { return m_port > 0; }
    int port() const { return m_port; }
    // Connections the server took so far.
    int connections() const {
        std::ifstream in(m_countFile);
        int n = 0;
        in >> n;
        return n;
    }

private:
    std::string m_countFile;
    FILE* m_pipe = nullptr;
    int m_port = 0;
    int m_pid = 0;
};
