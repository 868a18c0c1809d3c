/*
 * Exercises the process-wide FileIO service from FileIO::instance(), a stdio-like layer over
 * FileHandle, together with its rename and remove, and the run-output helpers openRunOutput and
 * forgetRunOutputs. Each test gets a fresh folder from mkdtemp in SetUp, builds names inside it
 * with path(), and loses the folder in TearDown. writeFile is the shared way to seed a file's
 * content. CountingBoundary is installed with setOsBoundary to check which file calls are routed
 * through OsBoundary.
 */
#include "PavUtil/FileIO.h"
#include "System/OsBoundary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileIOTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the six X's in place, so the pattern must be a writable array, not a
        // string literal.
        char pattern[] = "/tmp/pavutil-fileio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        io = FileIO::instance();
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string path(const char* name) const { return dir + "/" + name; }

    // ASSERT_* inside a void helper returns only from the helper, so a failed setup here does not
    // stop the calling test.
    void writeFile(const char* name, const std::string& content)
    {
        FileHandle* h = io->open(path(name).c_str(), "wb");
        ASSERT_NE(h, nullptr);
        // With an element size of 1 the returned element count equals the byte count.
        ASSERT_EQ(io->write(content.data(), 1, static_cast<unsigned int>(content.size()), h),
                  content.size());
        ASSERT_EQ(io->close(h), 0);
    }

    std::string dir;
    FileIO* io = nullptr;
};

// Counts the files opened, removed and renamed through the boundary, as a simulated host would
// map them.
class CountingBoundary : public OsBoundary {
public:
    int opens = 0;
    int removes = 0;
    int renames = 0;
    FILE* fopen(const char* p, const char* mode) override
    {
        ++opens;
        // Forwarding to the base keeps the real file operation, so counting does not change
        // behaviour.
        return OsBoundary::fopen(p, mode);
    }
    int remove(const char* p) override
    {
        ++removes;
        return OsBoundary::remove(p);
    }
    int rename(const char* from, const char* to) override
    {
        ++renames;
        return OsBoundary::rename(from, to);
    }
};

} // namespace

TEST_F(FileIOTest, OneServicePerProcess)
{
    EXPECT_EQ(FileIO::instance(), FileIO::instance());
    // The dynamic_cast checks the run-time type of the single instance.
    EXPECT_NE(dynamic_cast<FileIOLibStdC*>(FileIO::instance()), nullptr);
}

TEST_F(FileIOTest, OpeningAMissingFileForReadingYieldsNull)
{
    EXPECT_EQ(io->open(path("missing").c_str(), "r"), nullptr);
    EXPECT_NE(io->remove(path("missing").c_str()), 0);
}

TEST_F(FileIOTest, BinaryRoundTripAndSize)
{
    writeFile("data.bin", std::string("0123456789abcdefghijkl"));  // 22 bytes
    FileHandle* h = io->open(path("data.bin").c_str(), "rb");
    ASSERT_NE(h, nullptr);
    // The size: seek to the end, tell, seek back.
    EXPECT_EQ(io->seek(h, 0, FILEIO_SEEK_END), 0);
    EXPECT_EQ(io->tell(h), 22);
    EXPECT_EQ(io->seek(h, 0, FILEIO_SEEK_BEGIN), 0);
    EXPECT_EQ(io->tell(h), 0);

    unsigned int words[10] = {};
    // 22 bytes hold 5 whole 4-byte elements (20 bytes); the 2 trailing bytes are not counted, and
    // the short read sets end-of-file but not the error indicator.
    EXPECT_EQ(io->read(words, 4, 10, h), 5u);  // whole elements only
    EXPECT_NE(io->eof(h), 0);
    EXPECT_EQ(io->error(h), 0);

    // Origin 0 positions from the start, like FILEIO_SEEK_BEGIN.
    EXPECT_EQ(io->seek(h, 10, 0), 0);
    char c = 0;
    EXPECT_EQ(io->read(&c, 1, 1, h), 1u);
    // Offset 10 in "0123456789abc…" is 'a'.
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(io->seek(h, -2, FILEIO_SEEK_END), 0);
    EXPECT_EQ(io->read(&c, 1, 1, h), 1u);
    // 22 - 2 = offset 20, which holds 'k'.
    EXPECT_EQ(c, 'k');
    // A position before the start is refused with -1.
    EXPECT_EQ(io->seek(h, -100, FILEIO_SEEK_BEGIN), -1);
    EXPECT_EQ(io->close(h), 0);
}

TEST_F(FileIOTest, TextLinesPrintfGetsScanf)
{
    FileHandle* h = io->open(path("text.txt").c_str(), "w");
    ASSERT_NE(h, nullptr);
    // "major 251\n" is 10 characters, the count printf returns.
    EXPECT_EQ(io->printf(h, "%s %d\n", "major", 251), 10);
    EXPECT_EQ(io->printf(h, "%s", "a line without end"), 18);
    EXPECT_EQ(io->close(h), 0);

    h = io->open(path("text.txt").c_str(), "r");
    ASSERT_NE(h, nullptr);
    char word[16];
    int number = 0;
    // Width 15 leaves room for the terminator in word[16].
    EXPECT_EQ(io->scanf(h, "%15s %d", word, &number), 2);
    EXPECT_STREQ(word, "major");
    EXPECT_EQ(number, 251);
    // Rewinding makes gets start again from the first line that scanf consumed.
    EXPECT_EQ(io->seek(h, 0, FILEIO_SEEK_BEGIN), 0);

    char line[80];
    ASSERT_NE(io->gets(line, sizeof line, h), nullptr);
    EXPECT_STREQ(line, "major 251\n");
    char small[6];
    // A size of 6 takes 5 characters plus the terminator, splitting the second line.
    ASSERT_EQ(io->gets(small, sizeof small, h), small);  // at most size - 1 bytes
    EXPECT_STREQ(small, "a lin");
    ASSERT_NE(io->gets(line, sizeof line, h), nullptr);
    // The last line has no newline because the file ends without one.
    EXPECT_STREQ(line, "e without end");
    EXPECT_EQ(io->gets(line, sizeof line, h), nullptr);  // at end of file
    EXPECT_NE(io->eof(h), 0);
    // A size of 0 leaves no room even for the terminator, so gets yields null.
    EXPECT_EQ(io->gets(line, 0, h), nullptr);
    EXPECT_EQ(io->close(h), 0);
}

TEST_F(FileIOTest, AppendRenameRemove)
{
    writeFile("log", "one\n");
    FileHandle* h = io->open(path("log").c_str(), "a");
    ASSERT_NE(h, nullptr);
    io->printf(h, "two\n");
    EXPECT_EQ(io->close(h), 0);

    EXPECT_EQ(io->rename(path("log").c_str(), path("log.1").c_str()), 0);
    EXPECT_EQ(io->open(path("log").c_str(), "r"), nullptr);
    h = io->open(path("log.1").c_str(), "r");
    ASSERT_NE(h, nullptr);
    char all[32] = {};
    // all is zero-filled and at most 31 bytes are read, so the 8 bytes read stay terminated for
    // STREQ.
    EXPECT_EQ(io->read(all, 1, sizeof all - 1, h), 8u);
    EXPECT_STREQ(all, "one\ntwo\n");
    EXPECT_EQ(io->close(h), 0);
    EXPECT_EQ(io->remove(path("log.1").c_str()), 0);
    // Renaming a name that was just removed must fail.
    EXPECT_NE(io->rename(path("log.1").c_str(), path("x").c_str()), 0);
}

TEST_F(FileIOTest, FailedStreamResultsAreReturned)
{
    // Writing to a stream opened for reading: short count and the error indicator.
    writeFile("ro", "abc");
    FileHandle* h = io->open(path("ro").c_str(), "r");
    ASSERT_NE(h, nullptr);
    // A write on a read-only stream yields 0 elements and raises the stream's error indicator.
    EXPECT_EQ(io->write("xyz", 1, 3, h), 0u);
    EXPECT_NE(io->error(h), 0);
    io->close(h);

    // A null handle is answered like a failed stream, never dereferenced.
    EXPECT_EQ(io->tell(nullptr), -1);
    EXPECT_EQ(io->seek(nullptr, 0, FILEIO_SEEK_END), -1);
    char buf[4];
    EXPECT_EQ(io->read(buf, 1, 4, nullptr), 0u);
    EXPECT_EQ(io->gets(buf, 4, nullptr), nullptr);
    EXPECT_LT(io->printf(nullptr, "x"), 0);
    EXPECT_NE(io->close(nullptr), 0);
}

TEST_F(FileIOTest, FilesAreOpenedRenamedAndRemovedThroughTheOperatingSystemBoundary)
{
    CountingBoundary boundary;
    // The boundary lives on the stack, so it is uninstalled before the test ends and later tests
    // never reach it.
    setOsBoundary(&boundary);
    writeFile("through", "x");
    EXPECT_EQ(io->rename(path("through").c_str(), path("moved").c_str()), 0);
    EXPECT_EQ(io->remove(path("moved").c_str()), 0);
    setOsBoundary(nullptr);
    // The single open is writeFile's; rename and remove are counted separately.
    EXPECT_EQ(boundary.opens, 1);
    EXPECT_EQ(boundary.renames, 1);
    EXPECT_EQ(boundary.removes, 1);
}

// The output a run writes for several adapters: its first open of a path starts the file (an
// earlier run's text goes), its later opens of that path add to it, another path starts on its
// own, a failed open starts nothing, and a new run starts the file again.
TEST_F(FileIOTest, ARunsFirstOpenOfAnOutputStartsItAndItsLaterOpensAddToIt)
{
    // Clears paths recorded by earlier tests so this run's first opens truncate; the call at the
    // end leaves none behind.
    forgetRunOutputs();
    auto put = [this](const std::string& name, const char* text, bool binary) {
        FileHandle* h = openRunOutput(path(name.c_str()).c_str(), binary);
        ASSERT_NE(h, nullptr) << name;
        io->printf(h, "%s", text);
        EXPECT_EQ(io->close(h), 0);
    };
    auto text = [this](const char* name) {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    writeFile("report", "earlier run\n");
    writeFile("capture", "earlier capture");
    put("report", "adapter 0\n", false);
    put("report", "adapter 1\n", false);
    // The first open dropped "earlier run\n"; the second appended.
    EXPECT_EQ(text("report"), "adapter 0\nadapter 1\n");
    // A path is not touched until its own first open in the run.
    EXPECT_EQ(text("capture"), "earlier capture");
    put("capture", "A", true);
    put("capture", "B", true);
    EXPECT_EQ(text("capture"), "AB");

    // The open fails because the folder does not exist yet, and so it is not recorded: the first
    // successful open after mkdir still truncates.
    EXPECT_EQ(openRunOutput(path("later/report").c_str(), false), nullptr);
    EXPECT_EQ(openRunOutput(nullptr, false), nullptr);
    ASSERT_EQ(mkdir(path("later").c_str(), 0700), 0);
    writeFile("later/report", "earlier run\n");
    put("later/report", "adapter 1\n", false);
    EXPECT_EQ(text("later/report"), "adapter 1\n");

    forgetRunOutputs();
    put("report", "next run\n", false);
    // After forgetting, the next open of report starts the file again.
    EXPECT_EQ(text("report"), "next run\n");
    forgetRunOutputs();
}
