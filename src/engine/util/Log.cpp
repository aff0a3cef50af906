/*
 * Streams each line to the sink, then stores it if lines are kept; searches see only the stored
 * ones.
 */
#include "engine/util/Log.h"

#include <algorithm>

namespace engine {

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    // The sink must run before the move below, which takes the line's text away.
    if (sink_) sink_(line);
    if (keep_) lines_.push_back(std::move(line));
}

bool Log::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

std::size_t Log::Count(std::string_view fragment) const {
    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(),
                                                  [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "debug";
}

}  // namespace engine
