#pragma once
// Opening a web address (a store page, the privacy policy) in the system's browser. Only the host
// of a window run lets the requests reach the browser; headless runs and tests keep them in a list,
// so nobody's browser opens while the suite runs and tests can see what would have opened.
#include <string>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

class Engine;

class WebPages : public EngineSystem {
public:
    static WebPages& Of(Engine& engine);  // installs itself on first use

    // Only http, https and file addresses are opened; anything else is refused with a log line,
    // so a setting cannot make the game start some other program.
    bool Open(const std::string& url);
    static bool IsAllowedAddress(const std::string& url);

    bool useSystemBrowser = false;
    const std::vector<std::string>& Requested() const { return requested_; }

private:
    std::vector<std::string> requested_;
};

}  // namespace engine
