// Opens a web page in the player's browser.
#pragma once

#include <string>
#include <vector>

namespace Engine {

class Url {
public:
    // Only http and https addresses are opened; anything else is refused with a log line. Returns false when
    // refused or when the browser helper cannot be started. While tests run (HALVORN_TEST=1) the address is
    // only recorded.
    static bool Open(const std::string& url);

    // What Open recorded while tests run, oldest first.
    static std::vector<std::string> Opened();
    static void ClearOpened();
};

}  // namespace Engine
