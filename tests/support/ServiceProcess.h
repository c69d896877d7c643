#pragma once
// A local service program started through the shell for one test. The command
// (an exec of the program, so that the shell's process is the service's) prints
// "PORT n PID p" once it listens on 127.0.0.1 at a port the system picks; the
// service is stopped by its process id when the object goes.
#include <signal.h>
#include <sys/types.h>

#include <cstdio>
#include <string>

class ServiceProcess {
public:
    explicit ServiceProcess(const std::string& command) {
        m_pipe = popen(command.c_str(), "r");
        if (m_pipe && std::fscanf(m_pipe, "PORT %d PID %d", &m_port, &m_pid) != 2) m_port = 0;
    }
    ~ServiceProcess() {
        if (m_pid > 0) kill(m_pid, SIGTERM);
        if (m_pipe) pclose(m_pipe);
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    bool ok() const { return m_port > 0; }
    int port() const { return m_port; }

private:
    FILE* m_pipe = nullptr;
    int m_port = 0;
    int m_pid = 0;
};
