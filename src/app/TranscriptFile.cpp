/*
 * Opens an optional transcript file, records an engine into it and turns a failed write into a
 * failing exit status. Open comes first, then Start, then Finish; with an empty path nothing is
 * recorded and Finish returns the status unchanged.
 */
#include "app/TranscriptFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace app {

bool TranscriptFile::Open(const std::filesystem::path& path, std::ostream& err) {
    path_ = path;
    if (path.empty()) return true;
    std::error_code ignored;
    // The error is dropped because a missing folder makes the open below fail, which is reported.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    file_.open(path, std::ios::trunc);
    if (!file_) {
        err << "sectorclear: cannot write the transcript " << path << "\n";
        return false;
    }
    return true;
}

void TranscriptFile::Start(engine::Engine& engine) {
    if (file_.is_open()) transcript_.emplace(engine, file_);
}

int TranscriptFile::Finish(int status, std::ostream& err) {
    if (!transcript_) return status;
    std::string problem = transcript_->Finish();
    // Closed here, while a broken pipe is still only an error: the stream's destructor would
    // try its buffer once more.
    errno = 0;
    file_.close();
    if (problem.empty() && file_.fail())
        problem = fmt::format("cannot be written: {}", errno != 0 ? std::strerror(errno) : "closing it failed");
    if (problem.empty()) return status;
    err << "sectorclear: the transcript " << path_.string() << " " << problem << "\n";
    // A run that already failed keeps its own status; only 0 becomes 1.
    return status == 0 ? 1 : status;
}

}  // namespace app
