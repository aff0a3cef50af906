#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The debug log: the game's only diagnostics. Lines are kept so that tests and the
// headless transcript can read them, and passed on to an optional sink as they arrive.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    void SetSink(Sink sink) { sink_ = std::move(sink); }
    // Keeping every line is for tests; long headless runs keep none and only stream.
    void SetKeepLines(bool keep) { keep_ = keep; }

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Sink sink_;
    bool keep_ = true;
};

std::string_view ToString(LogLevel level);

}  // namespace engine
