#include "support/ChildProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <sys/wait.h>

extern char** environ;

namespace {

// Runs NetWithoutCurl against `url`, with `extraEnv` ("NAME=value") added
// when given; its exit status and what it printed.
struct ChildRun {
    int status = -1;
    std::string output;
};

ChildRun RunRequests(const std::string& url, const std::string& extraEnv)
{
    TempDir dir;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    std::string extra = extraEnv;
    if (!extra.empty())
        env.push_back(extra.data());
    env.push_back(nullptr);
    ChildOutput output;
    output.stdoutPath = dir.File("out");
    WriteFileBytes(output.stdoutPath, "");
    output.stderrPath = dir.File("err");
    ChildRun run;
    const pid_t pid = SpawnTiedChild({NET_WITHOUT_CURL, url}, env.data(), output);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = ReadFileBytes(dir.File("out"));
    return run;
}

} // namespace

// libcurl is opened by the first request. When what is found under its
// name cannot serve (here an empty shared object found first on the
// library path), every request fails as a network error: nothing crashes
// and nothing reaches the server. The same program with the real libcurl
// gets its answers.
TEST(NetWithoutCurl, EveryRequestFailsAsANetworkErrorWhenLibcurlCannotBeUsed)
{
    std::atomic<int> served{0};
    LoopbackHttpServer server;
    server.Routes().Get("/api/status", [&served](const httplib::Request&, httplib::Response& response) {
        ++served;
        response.set_content("{}", "application/json");
    });
    server.Start();
    const std::string url = server.Url("/api/status");

    const ChildRun without = RunRequests(url, std::string("LD_LIBRARY_PATH=") + NO_CURL_DIR);
    EXPECT_EQ(without.status, 0);
    EXPECT_EQ(without.output, "blocking: winhttp open failed\nworker: winhttp open failed\n");
    EXPECT_EQ(served.load(), 0);

    const ChildRun with = RunRequests(url, "");
    EXPECT_EQ(with.status, 0);
    EXPECT_EQ(with.output, "blocking: \nworker: \n");
    EXPECT_EQ(served.load(), 2);
}
