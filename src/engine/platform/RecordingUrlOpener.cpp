/*
 * Stores each address and reports success, never touching the error text.
 */
#include "engine/platform/RecordingUrlOpener.h"

namespace engine {

bool RecordingUrlOpener::Open(const std::string& url, std::string&) {
    opened_.push_back(url);
    return true;
}

}  // namespace engine
