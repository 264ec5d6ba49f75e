// velmora-sim's logins under a burst of wrong ones: 40 wrong logins at once,
// each from a client address of its own (127.0.0.10 to 127.0.0.49, so the
// throttle lets every one of them be checked), against a fresh simulator.
//
// MemoryOfFortyWrongLogins: the simulator's peak resident memory over the
// burst, against the peer: a plain program that checks the same 40 wrong
// passwords on 4 threads (as many as the simulator's pool) and nothing else.
//
// RightLoginDuringFortyWrongOnes/addresses:N/known:K: the time of the right
// password, sent once the 40 are all on their way, against the same login
// on the idle simulator a moment before. From 1 address (a guesser: after 5
// failures the rest are turned away unchecked, and the waiting logins are
// served by address in turn) and from 40 (every one is checked, 4 at a
// time). With known:1 the right login comes from 127.0.0.1, where the
// account has just logged in, so it is checked before the 40; with known:0
// from an address it never used, which waits its turn among the 40 new ones.
//
// RightLoginFromANewAddressDuringAnAttack: 40 addresses keep a wrong login
// each in flight (each for an account name of its own, so that only the
// address's own count slows them), and once every one has been refused at
// least once, 5 right logins come one after another, each from an address
// never seen before: the median and the longest, against the same login on
// the idle simulator. Those addresses have no failures, so their logins are
// checked before the attackers' waiting ones.
//
// UnknownAccountAgainstKnown: a wrong login for an account that does not
// exist against one for an account that does, on the idle simulator (the
// median of 9 each): near 1, so the time tells no one which accounts exist.
//
// VELMORA_BENCH_SIM runs another velmora-sim binary, to compare builds.
#include "counter/Credentials.h"
#include "net/JsonReader.h"
#include "support/RawExchange.h"
#include "support/SimProcess.h"
#include "support/WireRequests.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBurst = 40;
constexpr int kHashThreads = 4;

std::string SimBinary()
{
    const char* other = std::getenv("VELMORA_BENCH_SIM");
    return other && *other ? other : VELMORA_SIM_PATH;
}

// The peak resident memory of a process so far, in MiB (0 when unknown).
double PeakMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

std::string LoginRequest(const std::string& user, const std::string& pass)
{
    return WireClosingPost("/api/login.php", "action=login&user=" + user + "&pass=" + pass);
}

std::string Msg(const std::string& reply)
{
    const size_t body = reply.find("\r\n\r\n");
    return body == std::string::npos ? "" : JsonGetString(reply.substr(body + 4), "msg");
}

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The time of one login from `source`; `right` stays true while each got `msg`.
double TimedLogin(int port, const std::string& user, const std::string& pass, const char* msg, bool& right,
                  const std::string& source = "127.0.0.1")
{
    const auto start = Clock::now();
    const std::string reply = RawExchange(port, LoginRequest(user, pass), source);
    const double ms = Ms(start);
    right = right && Msg(reply) == msg;
    return ms;
}

// Sends the 40 wrong logins, each on its own connection, from `addresses`
// addresses in turn, and returns the connections, whose answers are still
// to come.
std::vector<int> SendBurst(int port, const std::string& user, int addresses)
{
    std::vector<int> connections;
    for (int i = 0; i < kBurst; ++i)
        connections.push_back(RawSend(port, LoginRequest(user, "wrong-" + std::to_string(i)),
                                      "127.0.0." + std::to_string(10 + i % addresses)));
    return connections;
}

// Whether every connection of the burst was refused, as a wrong password
// or, past the throttle's count, as one attempt too many.
bool Refused(const std::vector<int>& connections)
{
    bool all = true;
    for (int fd : connections) {
        const std::string msg = Msg(RawReceive(fd));
        all = (msg == "账号或密码错误" || msg.rfind("登录失败次数过多", 0) == 0) && all;
    }
    return all;
}

bool Start(SimProcess& sim, benchmark::State& state)
{
    sim.AddArgument("--hash-threads=" + std::to_string(kHashThreads));
    if (sim.Start())
        return true;
    state.SkipWithError(sim.LastError().c_str());
    return false;
}

void BM_MemoryOfFortyWrongLogins(benchmark::State& state)
{
    double simMiB = 0, peerMiB = 0;
    for (auto _ : state) {
        SimProcess sim(SimBinary());
        if (!Start(sim, state))
            return;
        if (!Refused(SendBurst(sim.CounterPort(), sim.DemoUser(), kBurst))) {
            state.SkipWithError("a wrong login was not refused as such");
            return;
        }
        simMiB = PeakMiB(sim.Pid());

        // The peer, in a process of its own so that its peak is its own.
        const std::string hash = Credentials::HashPassword("demo-pass-1");
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t peer = fork();
        if (peer == 0) {
            std::vector<std::thread> threads;
            for (int t = 0; t < kHashThreads; ++t) {
                threads.emplace_back([&, t] {
                    for (int i = t; i < kBurst; i += kHashThreads)
                        Credentials::VerifyPassword(hash, "wrong-" + std::to_string(i));
                });
            }
            for (std::thread& t : threads)
                t.join();
            const double peak = PeakMiB(getpid());
            _exit(write(pipeFds[1], &peak, sizeof peak) == sizeof peak ? 0 : 1);
        }
        close(pipeFds[1]);
        if (read(pipeFds[0], &peerMiB, sizeof peerMiB) != sizeof peerMiB)
            peerMiB = 0;
        close(pipeFds[0]);
        waitpid(peer, nullptr, 0);
    }
    state.counters["sim_peak_mib"] = simMiB;
    state.counters["peer_peak_mib"] = peerMiB;
    state.counters["ratio"] = peerMiB > 0 ? simMiB / peerMiB : 0;
}

void BM_RightLoginDuringFortyWrongOnes(benchmark::State& state)
{
    const bool known = state.range(1) != 0;
    double idleMs = 0, loadedMs = 0;
    for (auto _ : state) {
        SimProcess sim(SimBinary());
        if (!Start(sim, state))
            return;
        bool right = true;
        // The first login also makes the simulator's first hash; not measured.
        TimedLogin(sim.CounterPort(), sim.DemoUser(), sim.DemoPassword(), "登录成功", right);
        idleMs = TimedLogin(sim.CounterPort(), sim.DemoUser(), sim.DemoPassword(), "登录成功", right);
        const std::vector<int> burst = SendBurst(sim.CounterPort(), sim.DemoUser(), static_cast<int>(state.range(0)));
        loadedMs = TimedLogin(sim.CounterPort(), sim.DemoUser(), sim.DemoPassword(), "登录成功", right,
                              known ? "127.0.0.1" : "127.0.1.1");
        if (!Refused(burst) || !right) {
            state.SkipWithError("a login was not answered as it should be");
            return;
        }
    }
    state.counters["idle_ms"] = idleMs;
    state.counters["during_burst_ms"] = loadedMs;
    state.counters["ratio"] = idleMs > 0 ? loadedMs / idleMs : 0;
}

void BM_RightLoginFromANewAddressDuringAnAttack(benchmark::State& state)
{
    constexpr int kRight = 5;
    double idleMs = 0, medianMs = 0, longestMs = 0;
    for (auto _ : state) {
        SimProcess sim(SimBinary());
        if (!Start(sim, state))
            return;
        const int port = sim.CounterPort();
        bool right = true;
        TimedLogin(port, sim.DemoUser(), sim.DemoPassword(), "登录成功", right, "127.0.2.1");
        idleMs = TimedLogin(port, sim.DemoUser(), sim.DemoPassword(), "登录成功", right, "127.0.2.2");

        std::atomic<bool> stop = false;
        std::atomic<int> unanswered = kBurst; // attackers not yet refused once
        std::atomic<bool> refused = true;
        std::vector<std::thread> attackers;
        for (int a = 0; a < kBurst; ++a) {
            attackers.emplace_back([&, a] {
                const std::string source = "127.0.0." + std::to_string(10 + a);
                for (int k = 0; !stop; ++k) {
                    const std::string msg = Msg(RawExchange(port, LoginRequest("guess" + std::to_string(a) + "x" +
                                                                                  std::to_string(k), "wrong"),
                                                            source));
                    if (msg != "账号或密码错误" && msg.rfind("登录失败次数过多", 0) != 0)
                        refused = false;
                    if (k == 0)
                        --unanswered;
                }
            });
        }
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (unanswered > 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<double> times;
        for (int i = 0; i < kRight && unanswered == 0; ++i)
            times.push_back(TimedLogin(port, sim.DemoUser(), sim.DemoPassword(), "登录成功", right,
                                       "127.0.1." + std::to_string(10 + i)));
        stop = true;
        for (std::thread& t : attackers)
            t.join();
        if (times.size() != kRight || !refused || !right) {
            state.SkipWithError("a login was not answered as it should be");
            return;
        }
        std::sort(times.begin(), times.end());
        medianMs = times[kRight / 2];
        longestMs = times.back();
    }
    state.counters["idle_ms"] = idleMs;
    state.counters["median_ms"] = medianMs;
    state.counters["longest_ms"] = longestMs;
    state.counters["ratio"] = idleMs > 0 ? medianMs / idleMs : 0;
}

void BM_UnknownAccountAgainstKnown(benchmark::State& state)
{
    double knownMs = 0, unknownMs = 0;
    for (auto _ : state) {
        SimProcess sim(SimBinary());
        if (!Start(sim, state))
            return;
        std::vector<double> known, unknown;
        bool right = true;
        // Alternated, each from an address of its own, so that no throttle is met.
        for (int i = 0; i < 9; ++i) {
            const std::string source = "127.0.0." + std::to_string(100 + i);
            known.push_back(TimedLogin(sim.CounterPort(), sim.DemoUser(), "wrong", "账号或密码错误", right, source));
            unknown.push_back(TimedLogin(sim.CounterPort(), "nobody", "wrong", "账号或密码错误", right, source));
        }
        if (!right) {
            state.SkipWithError("a wrong login was not refused as such");
            return;
        }
        std::nth_element(known.begin(), known.begin() + 4, known.end());
        std::nth_element(unknown.begin(), unknown.begin() + 4, unknown.end());
        knownMs = known[4];
        unknownMs = unknown[4];
    }
    state.counters["known_ms"] = knownMs;
    state.counters["unknown_ms"] = unknownMs;
    state.counters["ratio"] = knownMs > 0 ? unknownMs / knownMs : 0;
}

} // namespace

BENCHMARK(BM_MemoryOfFortyWrongLogins)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RightLoginDuringFortyWrongOnes)
    ->ArgNames({"addresses", "known"})
    ->Args({1, 1})
    ->Args({kBurst, 1})
    ->Args({kBurst, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_RightLoginFromANewAddressDuringAnAttack)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_UnknownAccountAgainstKnown)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_MAIN();
