#pragma once

#include <string>

// The yardsticks' request: one GET with bare libcurl on a fresh handle and
// connection, the whole body collected into `body`, nothing else set but
// the time limit. True when the transfer completed (any HTTP status).
bool BareCurlGet(const std::string& url, long timeoutMs, std::string& body);
