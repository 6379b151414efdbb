#pragma once
// A small tmpfs mounted over a test's own folder, to see how a write behaves
// when the disk is full. Mounting needs root; a test that cannot mount skips.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>

namespace lobex::test {

class FullDisk {
public:
    // Mounts a tmpfs of the given size over folder (which must exist).
    explicit FullDisk(std::string folder, std::size_t bytes = 64 * 1024) : folder_(std::move(folder))
    {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            reason_ = "cannot mount a small tmpfs for a full disk: " + std::string(std::strerror(errno));
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }

    // Fills the disk with a filler file, so that little room is left.
    void fill() const
    {
        std::ofstream filler(folder_ + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }

private:
    std::string folder_;
    bool mounted_ = false;
    std::string reason_;
};

} // namespace lobex::test
