// A stand-in for the cloud service on 127.0.0.1 that answers like it, except for one request,
// which meets a fault: the service stopped (killed with the request in flight, and gone for what
// follows), slow beyond any time-out, answering garbage, answering with bytes that are not HTTP,
// or closing the connection in the middle of its answer. Runs in threads of the test process.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stallora::reliability {

enum class Fault { Stopped, Slow, Garbage, NotHttp, CutMidAnswer };
const char* faultName(Fault fault);
inline constexpr Fault kAllFaults[] = {Fault::Stopped, Fault::Slow, Fault::Garbage, Fault::NotHttp,
                                       Fault::CutMidAnswer};

class FaultServer {
public:
    // The body of the normal answer to a request (its target: path and query).
    using Answers = std::function<std::string(const std::string& target)>;
    explicit FaultServer(Answers answers);
    ~FaultServer();

    // The first request whose target contains `targetPart` meets the fault.
    void inject(std::string targetPart, Fault fault);
    int port() const;
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port()) + "/g"; }
    // The targets of the requests that came, in order.
    std::vector<std::string> targets() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace stallora::reliability
