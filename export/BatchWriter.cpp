#include "BatchWriter.h"

#include "StagedFile.h"

#include "text/MessageText.h"

#include <algorithm>
#include <map>
#include <sys/resource.h>
#include <system_error>
#include <utility>

namespace lobex {

namespace {

// A larger group saves little more (1,000 files in one group were 2 %
// faster than in groups of 128) and holds more descriptors.
constexpr std::size_t largestGroup = 128;

// The content of replaced files is kept until they are placed (for the
// write in place when a folder refuses the rename); past this much the
// group is committed early.
constexpr std::size_t largestHeldBytes = std::size_t{64} * 1024 * 1024;

} // namespace

struct BatchWriter::Staged {
    Staged(const std::string& target, std::string text, Done whenDone)
        : path(target), content(std::move(text)), file(path, content), done(std::move(whenDone))
    {
    }

    std::string path;
    std::string content; // kept only while the file needs it
    detail::StagedFile file;
    Done done;
};

std::size_t BatchWriter::filesAtOnceForThisProcess()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return largestGroup;
    return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur / 8), 1, largestGroup);
}

BatchWriter::BatchWriter() : BatchWriter(filesAtOnceForThisProcess()) {}

BatchWriter::BatchWriter(std::size_t filesAtOnce) : filesAtOnce_(std::max<std::size_t>(filesAtOnce, 1)) {}

BatchWriter::~BatchWriter() { commit(); }

void BatchWriter::stage(const std::string& path, std::string content, Done done)
{
    auto staged = std::make_unique<Staged>(path, std::move(content), std::move(done));
    if (!staged->file.pending()) {
        if (staged->done)
            staged->done(staged->file.outcome());
        return;
    }
    if (staged->file.needsContent())
        heldBytes_ += staged->content.size();
    else
        std::string().swap(staged->content);
    staged_.push_back(std::move(staged));
    if (staged_.size() >= filesAtOnce_ || heldBytes_ >= largestHeldBytes)
        commit();
}

void BatchWriter::commit()
{
    std::vector<std::unique_ptr<Staged>> group;
    group.swap(staged_);
    heldBytes_ = 0;
    if (group.empty())
        return;

    // One wait for the disk for the whole group: the writing of every file
    // is started, then each is waited for.
    for (const auto& staged : group)
        staged->file.startFlush();
    for (const auto& staged : group)
        staged->file.flush();

    // Only flushed content gets its name; then each folder that got a name
    // is flushed once, so that the names last too.
    std::map<std::string, int> folders; // folder -> 0 or the flush's error
    for (const auto& staged : group) {
        if (staged->file.pending() && staged->file.place(staged->content).ok)
            folders.emplace(staged->file.folder(), 0);
    }
    for (auto& [folder, error] : folders)
        error = detail::flushFolder(folder);

    for (const auto& staged : group) {
        WriteResult outcome = staged->file.outcome();
        if (outcome.ok) {
            const int error = folders[staged->file.folder()];
            if (error != 0)
                outcome = {false, quotedName(staged->path) + ": is in place, but its folder could not be flushed to disk: " +
                                      std::generic_category().message(error)};
        }
        if (staged->done)
            staged->done(outcome);
    }
}

} // namespace lobex
