#pragma once

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

// Opens addresses with the desktop's opener program (xdg-open). The program is started
// directly with the address as its one argument, never through a shell, so nothing in an
// address is ever read as a command. The child is waited for on a background thread so
// that it leaves no zombie and the frame never blocks.
class SystemUrlOpener final : public UrlOpener {
public:
    explicit SystemUrlOpener(std::string program = "xdg-open");

    bool Open(const std::string& url, std::string& error) override;

    // The argument list the program is started with.
    std::vector<std::string> Arguments(const std::string& url) const { return {program_, url}; }

private:
    std::string program_;
};

}  // namespace engine
