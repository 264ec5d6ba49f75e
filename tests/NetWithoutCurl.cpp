// Makes one blocking request and one through the network worker to the URL
// it is given, and prints the error of each on a line of its own (empty
// when the request succeeded). NetWithoutCurlTest runs it with and without
// a libcurl that cannot be used: libcurl is opened at run time, and only a
// program started afresh looks for it again.
#include "net/HttpClient.h"
#include "net/NetWorker.h"

#include <chrono>
#include <cstdio>
#include <future>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const NetRequest request{argv[1], false, "", 5000};
    const NetResult blocking = HttpFetch(request);
    std::promise<NetResult> answered;
    std::future<NetResult> queued = answered.get_future();
    NetWorker worker;
    if (!worker.Submit(request, [&answered](NetResult result) { answered.set_value(std::move(result)); })
        || queued.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return 3;
    std::printf("blocking: %s\nworker: %s\n", blocking.error.c_str(), queued.get().error.c_str());
    return 0;
}
