#pragma once
// The local statistics service (tools/stats-server) started for one test on
// 127.0.0.1 with a port the system picks; it is stopped by its process id when
// the object goes (and stops by itself after a minute without requests).
#include "support/ServiceProcess.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class StatsServer : public ServiceProcess {
public:
    StatsServer(const std::string& folder, const std::string& mode, const std::string& delay = "2")
        : ServiceProcess("exec python3 '" + std::string(STATS_SERVER) + "' --port 0 --dir '" + folder + "' --mode " +
                         mode + " --delay " + delay + " --idle-exit 60"),
          m_folder(folder) {}

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port()) + "/netkav/"; }

    // The received files of one kind ("dat" or "body"), in the order they came.
    // Found by name: a 32-bit readdir can fail on file systems with large inodes.
    std::vector<std::string> received(const std::string& kind) const {
        std::vector<std::string> contents;
        for (int n = 1;; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "/request-%04d.", n);
            if (!std::ifstream(m_folder + name + "body").good()) break;
            std::ifstream in(m_folder + name + kind, std::ios::binary);
            if (!in.good()) continue;
            std::ostringstream text;
            text << in.rdbuf();
            contents.push_back(text.str());
        }
        return contents;
    }

private:
    std::string m_folder;
};
