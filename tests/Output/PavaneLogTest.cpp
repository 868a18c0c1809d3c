/*
 * Checks the application log and the debug log end to end. Each test runs in its own temporary
 * directory with a fixed clock, calls the logging entry points and compares the files they leave.
 * The loggers and their modes, threshold, file name and clock are process-wide, so the fixture
 * resets them before and after each test and nothing set by one test reaches the next. A line is a
 * timestamp, the module and level names, the source file and line, and the text. The tests cover
 * text ids, truncation, the off and new-file modes, level limits, and moving files over
 * LOG_FILE_ROTATE_SIZE aside into a ".1" backup.
 */
#include "Output/PavaneLog.h"
#include "Output/VoPrint.h"

#include "LogsTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using logstest::fileExists;
using logstest::readFile;
using logstest::writeFile;

// 7 March 2026, 09:05:03 local time.
time_t fixedTime()
{
    // Months count from 0 and years from 1900; tm_isdst -1 lets mktime decide daylight saving, so
    // the local time of day is kept in any season.
    struct tm local = {};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    local.tm_isdst = -1;
    return mktime(&local);
}

// fixedTime as formatLogTimestamp renders it: two-digit month and day, four-digit year, the time,
// then a trailing space.
const char* const STAMP = "03/07/2026 09:05:03 ";

// Puts back the process-wide settings a test may change: both modes to append, both open modes to
// 0, the debug threshold to the debug level, and the default application file name.
void resetLogs()
{
    setAppLogMode(LOGMODE_APPEND);
    setDebugLogMode(LOGMODE_APPEND);
    applicationLogger()->setOpenMode(0);
    debugLogger()->setOpenMode(0);
    setDebugLogLevel(LOGLEVEL_DEBUG);
    setAppLogFileName(string(APP_LOG_FILE_NAME));
}

// Every test runs in a directory of its own, where "./Volant.log" and "./VoDbg.log" land.
class LogFiles : public ::testing::Test {
protected:
    // Entering the temporary directory first makes the relative default paths land there; the
    // clock is set last so that every line carries STAMP.
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        enter.reset(new logstest::InDirectory(dir.path()));
        ASSERT_TRUE(enter->entered());
        resetLogs();
        setLogClock(fixedTime);
    }
    // The clock and the settings are restored while the test is still inside the directory;
    // leaving it comes last, before dir, declared first, is destroyed.
    void TearDown() override
    {
        setLogClock(nullptr);
        resetLogs();
        enter.reset();
    }
    std::string appLogFile() const { return dir.file("Volant.log"); }
    std::string debugLogFile() const { return dir.file("VoDbg.log"); }

    logstest::TempDir dir;
    std::unique_ptr<logstest::InDirectory> enter;
};

TEST_F(LogFiles, TimestampHasItsFixedWidths)
{
    struct tm local = {};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 23;
    local.tm_min = 0;
    local.tm_sec = 9;
    char buffer[64];
    // The year is padded to four digits, so 5 becomes 0005.
    formatLogTimestamp(local, buffer, sizeof buffer);
    EXPECT_STREQ("12/31/2026 23:00:09 ", buffer);
    local.tm_year = 5 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_hour = 0;
    formatLogTimestamp(local, buffer, sizeof buffer);
    EXPECT_STREQ("01/01/0005 00:00:09 ", buffer);
    char small[8];
    // An eight-byte buffer keeps seven characters and the terminator.
    formatLogTimestamp(local, small, sizeof small);
    EXPECT_STREQ("01/01/0", small);
}

TEST_F(LogFiles, LineShowsTimeModuleLevelSourceAndText)
{
    appLogText("CpAdp.cpp", 42, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, string("adapter 0 failed"));
    // The stamp's trailing space plus the line's own " (" gives two spaces before the module.
    // Writing to the application log does not create the debug file.
    EXPECT_EQ(std::string(STAMP) + " (Volant)(Error) CpAdp.cpp 42 : adapter 0 failed\n", readFile(appLogFile()));
    EXPECT_FALSE(fileExists(debugLogFile()));
}

TEST_F(LogFiles, ModuleAndLevelNames)
{
    struct Case {
        uint8_t module;
        uint8_t level;
        const char* expected;
    } cases[] = {
        {0, 0, " (Pavane Monitor)(Debug) f 1 : t\n"},
        {1, 1, " (Controller Mgmt)(Info) f 1 : t\n"},
        {2, 2, " (Quilllib Wrapper)(Warning) f 1 : t\n"},
        {4, 3, " (Pavane Log)(Error) f 1 : t\n"},
        {5, 4, " (Popup Log)(Fatal) f 1 : t\n"},
        {6, 5, " (Email Log)(Fatal) f 1 : t\n"},
        {7, 7, " (Unknown Module)(Fatal) f 1 : t\n"},
        {12, 255, " (Unknown Module)(Fatal) f 1 : t\n"},
    };
    // New-file mode for each case leaves only that case's line to compare. Modules 7, 8 and 12
    // show "Unknown Module", and levels 5, 7 and 255 all show "Fatal".
    for (const Case& c : cases) {
        setAppLogMode(LOGMODE_NEWFILE);
        appLogText("f", 1, c.module, c.level, string("t"));
        EXPECT_EQ(std::string(STAMP) + c.expected, readFile(appLogFile()));
    }
    EXPECT_STREQ("Unknown Module", PavaneLog::instance()->moduleName(8).c_str());
    EXPECT_STREQ("Fatal", PavaneLog::instance()->levelName(5).c_str());
}

// The text is data: a '%' in it is never read as a conversion.
TEST_F(LogFiles, TextIsWrittenVerbatim)
{
    appLogText(nullptr, -1, LOG_MODULE_VOLANT, LOGLEVEL_INFO, string("100% %s %n done"));
    // A null source prints nothing, which leaves two spaces before the line number -1.
    EXPECT_EQ(std::string(STAMP) + " (Volant)(Info)  -1 : 100% %s %n done\n", readFile(appLogFile()));
}

TEST_F(LogFiles, LinesAreAppendedByDefault)
{
    // The earlier content stays first, and each call adds one line after it.
    writeFile(appLogFile(), "earlier line\n");
    appLogText("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_INFO, string("one"));
    appLogText("a.cpp", 2, LOG_MODULE_VOLANT, LOGLEVEL_INFO, string("two"));
    EXPECT_EQ("earlier line\n" + std::string(STAMP) + " (Volant)(Info) a.cpp 1 : one\n" + STAMP +
                  " (Volant)(Info) a.cpp 2 : two\n",
              readFile(appLogFile()));
}

TEST_F(LogFiles, NewFileModeKeepsOnlyTheLastLine)
{
    setAppLogMode(LOGMODE_NEWFILE);
    setDebugLogMode(LOGMODE_NEWFILE);
    for (int i = 1; i <= 3; ++i) {
        appLogFormatted("a.cpp", i, LOG_MODULE_VOLANT, LOGLEVEL_INFO, "line %d", i);
        debugLog("d.cpp", i, LOG_MODULE_VOLANT, LOGLEVEL_INFO, 0x0300, ("file" + std::to_string(i)).c_str());
    }
    EXPECT_EQ(std::string(STAMP) + " (Volant)(Info) a.cpp 3 : line 3\n", readFile(appLogFile()));
    EXPECT_EQ(std::string(STAMP) + " (Volant)(Info) d.cpp 3 : Fatal error - failed to open file file3\n",
              readFile(debugLogFile()));
    // After new-file mode the open mode is 1. Setting append again keeps it at 1, which is why
    // resetLogs sets it back to 0 itself.
    EXPECT_EQ(1, applicationLogger()->getOpenMode());
    // Going back to append mode does not reopen the files for appending: the new-file choice
    // holds for the whole run.
    setAppLogMode(LOGMODE_APPEND);
    EXPECT_EQ(1, applicationLogger()->getOpenMode());
}

TEST_F(LogFiles, OffModeTouchesNoFile)
{
    setAppLogMode(LOGMODE_OFF);
    // A mode outside the known ones is stored as off.
    setDebugLogMode(9);
    EXPECT_EQ(LOGMODE_OFF, getDebugLogMode());
    appLogText("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_FATAL, string("x"));
    appLog("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_FATAL, 0x0301, 1u, 2u);
    appLogFormatted("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_FATAL, "%s", "x");
    debugLog("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_FATAL, 0x0000);
    EXPECT_FALSE(fileExists(appLogFile()));
    EXPECT_FALSE(fileExists(debugLogFile()));
}

TEST_F(LogFiles, PrintingGoesOnWhenTheLogIsOff)
{
    FILE* screen = tmpfile();
    ASSERT_NE(nullptr, screen);
    unsigned char mode = VoPrint::instance()->getMode();
    VoPrint::instance()->setMode(VOPRINT_MODE_SCREEN);
    // Screen output goes to a temporary file so it can be read back; the old mode and streams are
    // restored before reading.
    VoPrint::instance()->setConsoleStreams(screen, nullptr);

    appLogAndPrint("p.cpp", 5, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, string("shown and logged\n"));
    setAppLogMode(LOGMODE_OFF);
    appLogAndPrint("p.cpp", 6, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, string("shown only\n"));

    VoPrint::instance()->setConsoleStreams(nullptr, nullptr);
    VoPrint::instance()->setMode(mode);
    rewind(screen);
    char buffer[128] = {};
    size_t n = fread(buffer, 1, sizeof buffer - 1, screen);
    fclose(screen);
    EXPECT_EQ("shown and logged\nshown only\n", std::string(buffer, n));
    // The logged text keeps its own newline and the logger adds one, hence "\n\n". The line
    // written while the log is off appears only on the screen.
    EXPECT_EQ(std::string(STAMP) + " (Volant)(Error) p.cpp 5 : shown and logged\n\n", readFile(appLogFile()));
}

TEST_F(LogFiles, DebugLevelIsLimitedToFatal)
{
    // An out-of-range level is clamped to fatal, so the error line is dropped, while level 7
    // passes and is named Fatal.
    setDebugLogLevel(9);
    EXPECT_EQ(LOGLEVEL_FATAL, debugLogger()->getThreshold());
    debugLog("d.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, 0x0001);
    EXPECT_FALSE(fileExists(debugLogFile()));
    debugLog("d.cpp", 2, LOG_MODULE_VOLANT, LOGLEVEL_FATAL, 0x0001);
    debugLog("d.cpp", 3, LOG_MODULE_VOLANT, 7, 0x0001);
    EXPECT_EQ(std::string(STAMP) + " (Volant)(Fatal) d.cpp 2 : VLN instance created successfully\n" + STAMP +
                  " (Volant)(Fatal) d.cpp 3 : VLN instance created successfully\n",
              readFile(debugLogFile()));
    // The application log's threshold is its own.
    appLogText("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_DEBUG, string("kept"));
    EXPECT_TRUE(fileExists(appLogFile()));
}

TEST_F(LogFiles, IdWithoutTextWritesNothing)
{
    // None of these calls leaves a line, the empty text included, so neither file is created at
    // all.
    appLog("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, 0x0308);
    appLog("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, 0x0304, 5);  // no debug text for this id
    debugLog("d.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, 0x0006);
    debugLog("d.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, 0x0800);
    appLogText("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, string(""));
    EXPECT_FALSE(fileExists(appLogFile()));
    EXPECT_FALSE(fileExists(debugLogFile()));
}

// The application-log calls of the command processors: each line carries what the caller
// passed, and a conversion without its argument is never formatted.
TEST_F(LogFiles, ApplicationLogLinesByTextId)
{
    struct Case {
        std::function<void()> call;
        const char* expected;
    } cases[] = {
        {[] { appLog("c", 1, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, 0x0301, 0x01010000u, 0x0Cu); },
         " (Volant)(Error) c 1 : ZPR opcode 0x01010000 returned with error code 0x0000000c\n"},
        {[] { appLog("c", 2, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, 0x0300, "cfg.txt"); },
         " (Volant)(Error) c 2 : Fatal error - failed to open file cfg.txt\n"},
        {[] { appLog("c", 3, LOG_MODULE_VOLANT, LOGLEVEL_DEBUG, 0x0302, 0x0000002Bu, 1000, 0, 12); },
         " (Volant)(Debug) c 3 : Event Opcode: 0x0000002b, seqNum: 1000, retCode: 0, Event Count: 12\n"},
        {[] { appLog("c", 4, LOG_MODULE_VOLANT, LOGLEVEL_DEBUG, 0x0302, "Get event failed", 0xFFFF); },
         " (Volant)(Debug) c 4 : Event Opcode: 0x%.8x, seqNum: %d, retCode: %d, Event Count: %d"
         " (Get event failed, 65535)\n"},
        {[] { appLog("c", 5, LOG_MODULE_VOLANT, LOGLEVEL_DEBUG, 0x0300); },
         " (Volant)(Debug) c 5 : AdpAllInfo option execution started\n"},
    };
    // New-file mode leaves only the current case's line. In case 4 the arguments do not fit the
    // text's conversions, so the text stays raw and the passed values are appended in parentheses;
    // 0xFFFF passed as an int shows as 65535.
    for (const Case& c : cases) {
        setAppLogMode(LOGMODE_NEWFILE);
        c.call();
        EXPECT_EQ(std::string(STAMP) + c.expected, readFile(appLogFile()));
    }
}

TEST_F(LogFiles, DebugLineWithoutArgumentsIsNotFormatted)
{
    // Without arguments the text's %s is written as it stands.
    debugLog("d.cpp", 9, LOG_MODULE_VOLANT, LOGLEVEL_ERROR, 0x0300);
    EXPECT_EQ(std::string(STAMP) + " (Volant)(Error) d.cpp 9 : Fatal error - failed to open file %s\n",
              readFile(debugLogFile()));
}

TEST_F(LogFiles, FormattedTextIsCutTo1023Characters)
{
    std::string longText(4000, 'y');
    appLogFormatted("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_INFO, "%s", longText.c_str());
    appLog("a.cpp", 2, LOG_MODULE_VOLANT, LOGLEVEL_INFO, 0x0300, longText.c_str());
    std::string prefix1 = std::string(STAMP) + " (Volant)(Info) a.cpp 1 : ";
    std::string prefix2 = std::string(STAMP) + " (Volant)(Info) a.cpp 2 : ";
    // The cut applies to the text after the id's text and the argument are joined; the prefix
    // before it is not counted.
    std::string text2 = ("Fatal error - failed to open file " + longText).substr(0, 1023);
    EXPECT_EQ(prefix1 + std::string(1023, 'y') + "\n" + prefix2 + text2 + "\n", readFile(appLogFile()));
}

TEST_F(LogFiles, FileNameCanBeChanged)
{
    setAppLogFileName(string("custom/app.log"));
    // The name is relative to the current directory. A missing folder is not created, and the line
    // is dropped.
    appLogText("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_INFO, string("lost"));  // folder missing: silent
    ASSERT_EQ(0, mkdir(dir.file("custom").c_str(), 0755));
    appLogText("a.cpp", 2, LOG_MODULE_VOLANT, LOGLEVEL_INFO, string("kept"));
    EXPECT_EQ(std::string(STAMP) + " (Volant)(Info) a.cpp 2 : kept\n", readFile(dir.file("custom/app.log")));
    EXPECT_FALSE(fileExists(appLogFile()));
}

TEST_F(LogFiles, FileSizeOfMissingFileIsUnknown)
{
    FileLogger logger(string("missing.log"), LOG_MODULE_VOLANT, 0);
    // The size is read anew on each call: -1 before the file exists, 5 after five bytes are
    // written.
    EXPECT_EQ(-1, logger.fileSize());
    writeFile(dir.file("missing.log"), "12345");
    EXPECT_EQ(5, logger.fileSize());
}

const std::string LINE = std::string(STAMP) + " (Volant)(Info) r 1 : next\n";

TEST_F(LogFiles, FileAtTheLimitIsAppendedTo)
{
    // A file of exactly LOG_FILE_ROTATE_SIZE bytes is still appended to; only a larger one is
    // moved aside.
    std::string full(LOG_FILE_ROTATE_SIZE, 'a');
    writeFile(appLogFile(), full);
    appLogText("r", 1, LOG_MODULE_VOLANT, LOGLEVEL_INFO, string("next"));
    EXPECT_EQ(full + LINE, readFile(appLogFile()));
    EXPECT_FALSE(fileExists(appLogFile() + ".1"));
}

TEST_F(LogFiles, FileOverTheLimitIsMovedAside)
{
    std::string over(LOG_FILE_ROTATE_SIZE + 1, 'b');
    writeFile(appLogFile(), over);
    writeFile(appLogFile() + ".1", "older backup\n");
    // The oversized file replaces the existing backup, and the line starts a new file.
    appLogText("r", 1, LOG_MODULE_VOLANT, LOGLEVEL_INFO, string("next"));
    EXPECT_EQ(LINE, readFile(appLogFile()));
    EXPECT_EQ(over, readFile(appLogFile() + ".1"));

    // The next line goes into the new file; the backup is not touched again.
    appLogText("r", 1, LOG_MODULE_VOLANT, LOGLEVEL_INFO, string("next"));
    EXPECT_EQ(LINE + LINE, readFile(appLogFile()));
    EXPECT_EQ(over, readFile(appLogFile() + ".1"));
}

TEST_F(LogFiles, DebugLogRotatesToo)
{
    std::string over(LOG_FILE_ROTATE_SIZE + 100, 'c');
    writeFile(debugLogFile(), over);
    debugLog("d", 1, LOG_MODULE_VOLANT, LOGLEVEL_INFO, 0x0003);
    EXPECT_EQ(std::string(STAMP) + " (Volant)(Info) d 1 : Created a new tokenizer successfully\n",
              readFile(debugLogFile()));
    EXPECT_EQ(over, readFile(debugLogFile() + ".1"));
}

// A backup that cannot be deleted (here a folder with contents in its place): the log itself is
// deleted so that it starts again with the line being written.
TEST_F(LogFiles, LogIsDeletedWhenTheBackupCannotBeReplaced)
{
    std::string over(LOG_FILE_ROTATE_SIZE + 1, 'd');
    writeFile(appLogFile(), over);
    // A non-empty directory in the backup's place cannot be replaced, so the log itself is removed
    // and the folder's content is left as it was.
    ASSERT_EQ(0, mkdir((appLogFile() + ".1").c_str(), 0755));
    writeFile(appLogFile() + ".1/keep", "x");
    appLogText("r", 1, LOG_MODULE_VOLANT, LOGLEVEL_INFO, string("next"));
    EXPECT_EQ(LINE, readFile(appLogFile()));
    EXPECT_EQ("x", readFile(appLogFile() + ".1/keep"));
}

TEST_F(LogFiles, LogThatCannotBeOpenedLosesTheLineSilently)
{
    // A directory with the log's name cannot be opened as a file: nothing is written, and no
    // backup appears.
    setAppLogFileName(string("adir"));
    ASSERT_EQ(0, mkdir(dir.file("adir").c_str(), 0755));
    appLogText("a.cpp", 1, LOG_MODULE_VOLANT, LOGLEVEL_FATAL, string("lost"));
    EXPECT_FALSE(fileExists(dir.file("adir.1")));
}

TEST(LogDefaults, TwoLogsOnByDefault)
{
    // Runs without the fixture, so it relies on the settings being at their defaults; LogFiles'
    // TearDown restores them after each of its tests.
    EXPECT_STREQ("./Volant.log", applicationLogger()->getFileName().c_str());
    EXPECT_STREQ("./VoDbg.log", debugLogger()->getFileName().c_str());
    EXPECT_EQ(LOG_MODULE_VOLANT, applicationLogger()->getModule());
    EXPECT_EQ(LOG_MODULE_VOLANT, debugLogger()->getModule());
    EXPECT_EQ(LOGLEVEL_DEBUG, applicationLogger()->getThreshold());
    EXPECT_EQ(LOGMODE_APPEND, getAppLogMode());
    EXPECT_EQ(LOGMODE_APPEND, getDebugLogMode());
}

} // namespace
