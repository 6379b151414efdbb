// Writing a file whole or not at all: the content arrives complete, a
// replaced file keeps its permissions, and a failure leaves nothing behind.
#include "viewer/export/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>

namespace lobex {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("lobex-atomic-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::size_t entries() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_))
            ++count;
        return count;
    }

    fs::path folder_;
};

TEST_F(AtomicFileTest, WritesTheWholeContent)
{
    const std::string content = std::string("line\r\n") + std::string(200000, 'x') + std::string(1, '\0') + "end";
    const WriteResult result = writeFileAtomically(path("out.csv"), content);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read(path("out.csv")), content);
    EXPECT_EQ(entries(), 1u); // no temporary file left
}

TEST_F(AtomicFileTest, ReplacesAnExistingFileAndKeepsItsPermissions)
{
    {
        std::ofstream(path("out.txt")) << "old content that is longer than the new one";
    }
    fs::permissions(path("out.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const WriteResult result = writeFileAtomically(path("out.txt"), "new");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read(path("out.txt")), "new");
    EXPECT_EQ(fs::status(path("out.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, MissingFolderIsAnError)
{
    const WriteResult result = writeFileAtomically(path("no-such-folder/out.txt"), "content");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("no-such-folder/out.txt"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
    EXPECT_EQ(entries(), 0u);
}

TEST_F(AtomicFileTest, FolderAsTargetIsAnErrorAndStays)
{
    fs::create_directory(path("target"));
    {
        std::ofstream(path("target/inside.txt")) << "kept";
    }
    const WriteResult result = writeFileAtomically(path("target"), "content");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "\"" + path("target") + "\": is a folder");
    EXPECT_EQ(read(path("target/inside.txt")), "kept");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, EmptyNameIsAnError)
{
    EXPECT_FALSE(writeFileAtomically("", "content").ok);
}

TEST_F(AtomicFileTest, BareNameWritesIntoTheCurrentFolder)
{
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    const WriteResult result = writeFileAtomically("bare.txt", "content");
    fs::current_path(previous);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read(path("bare.txt")), "content");
}

} // namespace
} // namespace lobex
