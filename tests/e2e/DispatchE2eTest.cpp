// The command pipeline from the program's arguments to the exit code, through the real
// QuillCli binary and the simulated host.
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Parser/ParserFactory.h"
#include "Parser/TokenIds.h"

namespace {

// Runs quillsim with the arguments; fails the test when it does not succeed.
void quillsim(const std::vector<std::string>& args)
{
    // A failing ASSERT_EQ returns from this helper only, not from the calling test, and then the
    // work directory is not removed.
    RunSpec spec;
    spec.program = QUILLSIM_BIN;
    spec.args = args;
    RunResult r = runProgram(spec);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    removeTree(r.workDir);
}

// Changes the state of the first controller of a simulated host.
void editFirstController(const std::string& host, const std::function<void(nlohmann::json&)>& edit)
{
    // Reads the whole state file, lets the callback change the first entry of its controllers
    // array in place, and writes the file back indented by two spaces.
    std::string path = host + "/state.json";
    nlohmann::json state = nlohmann::json::parse(readFile(path));
    edit(state["controllers"][0]);
    // The temporary ofstream truncates the file and flushes when the statement ends, so the next
    // run of the program reads the edited state.
    std::ofstream(path) << state.dump(2);
}

// Every directory a test makes through host() or run() is recorded in cleanup and removed in
// TearDown, whether the test passed or not.
class DispatchE2e : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const std::string& dir : cleanup)
            removeTree(dir);
    }

    // Makes a new simulated host from the named preset on each call, so no two cases share
    // controller state.
    std::string host(const std::string& preset)
    {
        std::string dir = makeSimHost(preset);
        // The parent of the returned directory is recorded, so removal takes the whole tree around
        // the host; a path without '/' is recorded whole, because substr(0, npos) keeps the entire
        // string.
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        return dir;
    }

    // Sets QUILLCLI_SIM_HOST only when a host is given, so a run without one has no simulated host
    // in its environment; input goes to the program's standard input.
    RunResult run(const std::vector<std::string>& args, const std::string& hostDir = "", const std::string& input = "")
    {
        RunSpec spec;
        spec.args = args;
        if (!hostDir.empty())
            spec.env = {{"QUILLCLI_SIM_HOST", hostDir}};
        spec.stdinText = input;
        RunResult r = runProgram(spec);
        // The work directory is recorded before returning, so later failing expectations cannot
        // leave it behind.
        cleanup.push_back(r.workDir);
        return r;
    }

    std::vector<std::string> cleanup;
};

// With no arguments and no host the run exits with 1 and prints the fatal message and the exit
// line for code 01.
TEST_F(DispatchE2e, NoArguments)
{
    RunResult r = run({});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "Fatal error - Volant invoked with wrong parameters" + exitLine("01"));
    // Nothing switched the console log off: the whole text reaches it.
    EXPECT_EQ(r.files["QuillSAS.log"], r.out);
}

// Each line is malformed in its own way (unknown command, a missing, extra or repeated option),
// and each must give exit code 1, the rejection text and no console log file at all.
TEST_F(DispatchE2e, GrammarRejectionsNeverReachTheConsoleLog)
{
    std::string simHost = host("one");
    const std::vector<std::vector<std::string>> lines = {
        {"-NoSuchCommand"},
        {"-AdpCount", "-a0"},
        {"-AdpAllInfo"},
        {"-PDList", "-a0", "-extra"},
        {"-LDInfo", "-a0"},
        {"-CfgLdAdd", "-a0"},
        {"-AdpEventLog", "-GetEvents", "-a0", "-page", "-Silent"},
        {"-EncInfo", "-a0", "-Silent", "-Silent"},
    };
    for (const auto& line : lines) {
        // Labels the case with the command and, when present, its first option.
        SCOPED_TRACE(line[0] + (line.size() > 1 ? " " + line[1] : ""));
        RunResult r = run(line, simHost);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.out.find("Invalid input at or near token"), std::string::npos) << r.out;
        // Checks that the output ends with the exit line; when the output is shorter than that
        // line, an empty string is compared, so substr is never called with a position past the
        // end, which would throw.
        EXPECT_EQ(r.out.size() >= exitLine("01").size() ? r.out.substr(r.out.size() - exitLine("01").size()) : "",
                  exitLine("01"));
        EXPECT_EQ(r.files.count("QuillSAS.log"), 0u) << "rejections and the exit line stay off the console log";
    }
}

// Valid lines whose command has no registered parser must print only the blank header and the exit
// line, exit with 1 and write no file.
TEST_F(DispatchE2e, ValidLinesWithoutAParser)
{
    struct Line {
        unsigned short command;
        std::vector<std::string> args;
    } lines[] = {
        {TOKEN_APPVERSION, {"-v"}},
        {TOKEN_ADPALLINFO, {"-AdpAllInfo", "-a0"}},
        {TOKEN_PDLIST, {"-PDList", "-aALL"}},
        {TOKEN_LDINFO, {"-LDInfo", "-L0", "-a0"}},
        {TOKEN_ADPBBUCMD, {"-AdpBbuCmd", "-a0"}},
        {TOKEN_ADPLIST, {"-AdpList"}},
    };
    int tried = 0;
    for (const Line& line : lines) {
        // A command whose parser is registered is skipped, and tried counts only the lines
        // actually run.
        if (ParserFactory::instance()->hasCreator(line.command))
            continue;  // that command has its parser by now
        ++tried;
        SCOPED_TRACE(line.args[0]);
        RunResult r = run(line.args, host("one"));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, BLANK_OUT + exitLine("01"));
        EXPECT_TRUE(r.files.empty()) << "nothing is logged";
    }
    // Fails once every command in the table has its parser, so the test never passes having run
    // nothing.
    EXPECT_GT(tried, 0) << "extend the table with commands that have no parser yet";
}

// The exit code equals the controller count: the two preset gives 2 and "Controller Count: 2.",
// the no-driver preset gives 0. -Silent blanks the console but keeps the log, -NoLog keeps the
// console and writes no file, -AppLogFile renames the log, and -page1 follows each console line
// with an ENTER prompt while the log stays unpaged.
TEST_F(DispatchE2e, ControllerCount)
{
    struct Case {
        const char* preset;
        std::vector<std::string> options;
        int exitCode;
        std::string out;
        std::map<std::string, std::string> files;
    } cases[] = {
        {"two", {}, 2, BLANK_OUT + "\nController Count: 2.\n" + exitLine("02"),
         {{"QuillSAS.log", "\nController Count: 2.\n" + exitLine("02")}}},
        {"no-driver", {}, 0, BLANK_OUT + "\nController Count: 0.\n" + exitLine("00"),
         {{"QuillSAS.log", "\nController Count: 0.\n" + exitLine("00")}}},
        {"two", {"-Silent"}, 2, BLANK_OUT, {{"QuillSAS.log", "\nController Count: 2.\n" + exitLine("02")}}},
        {"two", {"-NoLog"}, 2, BLANK_OUT + "\nController Count: 2.\n" + exitLine("02"), {}},
        {"one", {"-AppLogFile", "my-console.log"}, 1, BLANK_OUT + "\nController Count: 1.\n" + exitLine("01"),
         {{"my-console.log", "\nController Count: 1.\n" + exitLine("01")}}},
        {"two", {"-page1"}, 2,
         BLANK_OUT + "\nPress <ENTER> to continue....\nController Count: 2.\nPress <ENTER> to continue....\n"
                     "\nPress <ENTER> to continue....\nExit Code: 0x02\nPress <ENTER> to continue....\n",
         {{"QuillSAS.log", "\nController Count: 2.\n" + exitLine("02")}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-AdpCount"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(std::string(c.preset) + (c.options.empty() ? "" : " " + c.options[0]));
        RunResult r = run(args, host(c.preset));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        // The file maps are compared whole, so any extra or missing file fails the case.
        EXPECT_EQ(r.files, c.files);
    }
}

// The cases differ only in the OEM id written into the first controller, and their descriptions
// differ by one leading space; exit code 12 shows as 0c in the exit line.
TEST_F(DispatchE2e, FirmwareStatusOfTheControllerCheck)
{
    struct Case {
        const char* what;
        int oemId;
        int exitCode;
        std::string description;
    } cases[] = {
        {"plain wording", 1, 12,
         "\nFW error description: \n The requested command cannot be completed, as the specified device does not "
         "exist.  \n"},
        {"OEM 2 wording", 2, 12,
         "\nFW error description: \n  The requested command cannot be completed, as the specified device does not "
         "exist.  \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh host per case keeps the injected fault of one case from reaching the next.
        std::string simHost = host("one");
        editFirstController(simHost, [&](nlohmann::json& controller) { controller["mfcOemData"]["oemId"] = c.oemId; });
        // Discovery reads the controller information first; the check's own read fails.
        quillsim({"fault", simHost, "status", "0x01010000", "12", "--from", "2"});
        RunResult r = run({"-AdpFacDefSet", "-a0"}, simHost);
        EXPECT_EQ(r.exitCode, c.exitCode);
        const std::string named = "Adapter #0: Failed communicating to adapter...\n";
        EXPECT_EQ(r.out, BLANK_OUT + named + c.description + exitLine("0c"));
        EXPECT_EQ(r.files["QuillSAS.log"], named + c.description + exitLine("0c"));
    }
}

// A firmware forward compatibility of 3 against the application's 0 fails adapter 0, and with
// -aALL the run stops there with exit code 1.
TEST_F(DispatchE2e, FirmwareTooNewStopsTheCommand)
{
    std::string simHost = host("two");
    editFirstController(simHost, [](nlohmann::json& controller) { controller["info"]["forwardCompatibility"] = 3; });
    RunResult r = run({"-AdpFacDefSet", "-aALL"}, simHost);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, BLANK_OUT +
                         "Adapter #0: Please Update Application.\nFirmware Forward Compatibility Version:3\n"
                         "Application Forward Compatibility Version:0\n" +
                         exitLine("01"))
        << "adapter 1 is not run after adapter 0 failed";
}

// Adapter 3 on a host with two controllers, and adapter 0 on a host without a driver, each fail
// with exit code 1 and their own chain of messages.
TEST_F(DispatchE2e, AbsentAdapterAndMissingDriver)
{
    RunResult absent = run({"-AdpFacDefSet", "-a3"}, host("two"));
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_EQ(absent.out, BLANK_OUT + "User specified controller is not present.\nFailed to get CpController object.\n" +
                              exitLine("01"));

    // Here the console shows the ERROR line, but the expected log below starts after it.
    RunResult noDriver = run({"-AdpFacDefSet", "-a0"}, host("no-driver"));
    EXPECT_EQ(noDriver.exitCode, 1);
    EXPECT_EQ(noDriver.out, BLANK_OUT +
                                "ERROR:Could not detect controller.\nFailed to get ControllerId List.\n"
                                "Failed to get CpController object.\n" +
                                exitLine("01"));
    EXPECT_EQ(noDriver.files["QuillSAS.log"],
              "Failed to get ControllerId List.\nFailed to get CpController object.\n" + exitLine("01"))
        << "the detection error is written around the console printer";
}

}  // namespace
