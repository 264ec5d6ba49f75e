#pragma once

#include "support/ClosedPort.h"
#include "support/TempDir.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A real velmora-sim for tests: its own temporary database, both listeners
// on kernel-chosen loopback ports, --session always and a demo account.
//
//     SimProcess sim(VELMORA_SIM_PATH);
//     ASSERT_TRUE(sim.Start());
//     ... http://127.0.0.1:<sim.CounterPort()> with sim.DemoUser() / sim.DemoPassword()
//
// Its standard error (one line per request) is kept in a file; Log() reads
// it. Restart() brings it back on the same ports and database after Stop()
// or Kill(); while it is down its ports are held, so no other socket can
// take them meanwhile. The destructor stops it.
class SimProcess {
public:
    explicit SimProcess(std::string binaryPath);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Settings for the next Start(); the defaults suit most tests.
    void SetSeed(uint64_t seed) { m_seed = seed; }
    void SetSession(const std::string& mode) { m_session = mode; }
    void SetDemoAccount(const std::string& user, const std::string& password);
    void SetDbPath(const std::string& path) { m_dbPath = path; }
    void AddArgument(const std::string& argument) { m_extra.push_back(argument); }

    // Starts on fresh ports and waits until both listen. False (with the
    // log in LastError()) when it exits or stays silent for 15 seconds.
    bool Start();
    // Starts again on the ports and database of the last start.
    bool Restart();
    // SIGTERM and wait: a clean stop. Returns the exit status (-1 if none).
    int Stop();
    // SIGKILL and wait: a crash.
    void Kill();
    bool Running() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    int EnginePort() const { return m_enginePort; }
    int CounterPort() const { return m_counterPort; }
    std::string EngineBase() const { return "http://127.0.0.1:" + std::to_string(m_enginePort); }
    std::string CounterBase() const { return "http://127.0.0.1:" + std::to_string(m_counterPort); }
    const std::string& DemoUser() const { return m_user; }
    const std::string& DemoPassword() const { return m_password; }
    const std::string& DbPath() const { return m_dbPath; }
    const std::string& Directory() const { return m_dir.Path(); }

    // Everything the simulator wrote to standard error, over all its runs.
    std::string Log() const;
    const std::string& LastError() const { return m_error; }

private:
    bool Launch(int enginePort, int counterPort);
    bool ReadPorts();
    int Wait();

    std::string m_binary;
    TempDir m_dir;
    std::string m_dbPath;
    std::string m_logPath;
    std::optional<uint64_t> m_seed;
    std::string m_session = "always";
    std::string m_user = "demo";
    std::string m_password = "demo-pass-1";
    std::vector<std::string> m_extra;
    std::optional<ClosedPort> m_heldEnginePort;
    std::optional<ClosedPort> m_heldCounterPort;
    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_enginePort = 0;
    int m_counterPort = 0;
    std::string m_error;
};
