#pragma once

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

// Keeps every address it is given, in order, and opens nothing: headless runs and tests.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url, std::string& error) override;
    const std::vector<std::string>& opened() const { return opened_; }
    void Clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
};

}  // namespace engine
