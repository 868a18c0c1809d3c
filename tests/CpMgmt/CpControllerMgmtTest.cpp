// Dispatch of requests to controllers: lazy numbering, the adapter-list rules, the controller
// check and the later passes, over scripted controllers and processors.
#include "DispatchFakes.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpControllerMgmt.h"
#include "CpMgmt/FwErrorDescriptions.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/TokenIds.h"
#include "RaidManager/RaidManager.h"
#include "System/PavError.h"

namespace {

// Command ids that no command of the system uses, for commands with an ordinary check.
const unsigned short TOKEN_TEST = 200;
const unsigned short TOKEN_TEST_OTHER = 201;

// SetUp installs a registry whose scripted processor serves five command ids, and routes
// controller management to the fake. TearDown restores both and checks that every request was
// deleted and every RAID manager released.
class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        processorScript = ProcessorScript();
        previousRegistry = CpFactoryRegistry::replaceInstance(&registry);
        for (unsigned short id : {TOKEN_TEST, TOKEN_TEST_OTHER, TOKEN_APPVERSION, TOKEN_LDNUMBER, TOKEN_ADPFWFLASH})
            registry.add(id, makeCpCreator<ScriptedCp>());
        CpControllerMgmt::setControllerMgmtOverride(&management);
        // This flag is global; resetting it gives the OEM tests a known starting value.
        useOem2FwErrorDescriptions = 0;
        TestRequest::alive = 0;
    }

    void TearDown() override
    {
        CpControllerMgmt::setControllerMgmtOverride(nullptr);
        // If the previous registry was this fixture's own, null is restored instead of a pointer
        // to a member that is about to be destroyed.
        CpFactoryRegistry::replaceInstance(previousRegistry == &registry ? nullptr : previousRegistry);
        EXPECT_EQ(TestRequest::alive, 0) << "every request is deleted exactly once";
        EXPECT_EQ(raidManagerCount(), 0) << "the RAID managers are released after the run";
    }

    void addControllers(int count)
    {
        for (int i = 0; i < count; ++i)
            management.entries.push_back(FakeControllerMgmt::Entry());
    }

    // Runs the requests; returns the result and stores the printed text.
    int run(std::vector<ParsedObject*> requests) { return dispatchRequests(requests, printed); }

    // Lists the adapter of each processor call in order; -1 means the call ran without a
    // controller.
    std::vector<int> adaptersRun() const { return processorScript.adaptersRun(); }

    CpFactoryRegistry registry;
    CpFactoryRegistry* previousRegistry = nullptr;
    FakeControllerMgmt management;
    std::string printed;
};

TEST_F(DispatchTest, EmptyRequestListRunsNothing)
{
    // With no requests, detection never runs and nothing is printed.
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(management.detectCalls, 0);
    EXPECT_EQ(printed, "");
}

TEST_F(DispatchTest, ControllerCountIsTheResult)
{
    struct Case {
        int controllers;
        bool detectFails;
        int expected;
    } cases[] = {{2, false, 2}, {0, false, 0}, {0, true, 0}, {3, false, 3}};
    // The count command's result is the number of controllers; a failed detection counts 0. The
    // count is printed and no processor runs.
    for (const Case& c : cases) {
        management.reset();
        addControllers(c.controllers);
        management.detectFails = c.detectFails;
        EXPECT_EQ(run({new TestRequest(TOKEN_ADPCOUNT, ALL_ADAPTERS, false)}), c.expected);
        EXPECT_EQ(printed, "\nController Count: " + std::to_string(c.expected) + ".\n");
        EXPECT_TRUE(processorScript.calls.empty());
    }
}

TEST_F(DispatchTest, SingleAdapterMakesControllersOnlyUpToTheOneNamed)
{
    addControllers(3);
    // Naming adapter 0 out of 3 makes only the first controller, so controllers are created lazily
    // up to the adapter asked for.
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0)}), 0);
    EXPECT_EQ(management.createCalls, 1);
    EXPECT_EQ(adaptersRun(), std::vector<int>({0}));
}

TEST_F(DispatchTest, LaterRequestResumesNumberingAndSkipsControllerlessIdentifiers)
{
    addControllers(4);
    management.entries[1].yieldsController = false;  // stays unnumbered
    // Identifier 1 gives no controller, so identifiers 0, 2 and 3 become adapters 0, 1 and 2.
    // Adapter 0 costs one create; adapter 2 then creates identifiers 1, 2 and 3, four in all;
    // adapter 1 is already numbered.
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0), new TestRequest(TOKEN_TEST, 2), new TestRequest(TOKEN_TEST, 1)}), 0);
    EXPECT_EQ(management.detectCalls, 1) << "detection runs once per run";
    EXPECT_EQ(management.createCalls, 4) << "identifiers 0, 1 (none), 2, 3";
    EXPECT_EQ(adaptersRun(), std::vector<int>({0, 2, 1}));
}

// A controller that does not answer its detect read keeps its number: the controller after it
// stays adapter 2, a command addressed to the silent one names it and ends with the read's
// status (its last-error word put back), and nothing runs on its behalf.
TEST_F(DispatchTest, SilentControllerInTheMiddleKeepsItsNumber)
{
    const std::string line = "Adapter #1: Failed communicating to adapter...\n";
    struct Case {
        const char* what;
        std::vector<unsigned char> adapters;   // ALL_ADAPTERS: one request for all
        unsigned short token;
        int expected;
        std::vector<int> ran;
        std::string printed;
        int creates;
    } cases[] = {
        {"the one after it is still adapter 2", {2}, TOKEN_TEST, 0, {2}, "", 3},
        {"addressed alone", {1}, TOKEN_TEST, 0x2d, {}, line, 2},
        {"a list runs every adapter and ends with the first failure", {0, 1, 2}, TOKEN_TEST, 0x2d, {0, 2}, line, 3},
        {"-aALL stops at it", {ALL_ADAPTERS}, TOKEN_TEST, 0x2d, {0}, line, 3},
        {"the count counts and names it", {ALL_ADAPTERS}, TOKEN_ADPCOUNT, 3, {},
         line + "\nController Count: 3.\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        management.reset();
        processorScript = ProcessorScript();
        addControllers(3);
        // Identifier 1 fails its detect read with 0x2d but still takes adapter number 1.
        management.entries[1].detectStatus = 0x2d;
        std::vector<ParsedObject*> requests;
        for (unsigned char adapter : c.adapters)
            requests.push_back(new TestRequest(c.token, adapter, c.token != TOKEN_ADPCOUNT));
        EXPECT_EQ(run(requests), c.expected);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(adaptersRun(), c.ran);
        EXPECT_EQ(management.createCalls, c.creates);
        const uint32_t word = PavError::takeLastError();
        if (c.expected == 0x2d) {
            EXPECT_EQ(word, 0x0201002Du) << "the silent controller's read, not the commands after it";
        }
        EXPECT_TRUE(management.sent(1).empty()) << "nothing is sent to the silent controller";
    }
}

TEST_F(DispatchTest, AbsentAdapterEndsTheCommand)
{
    addControllers(2);
    // Adapter 5 of 2 ends the run with -1 and both messages, so the request for adapter 0 after it
    // never runs.
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 5), new TestRequest(TOKEN_TEST, 0)}), -1);
    EXPECT_EQ(printed, "User specified controller is not present.\nFailed to get CpController object.\n");
    EXPECT_TRUE(processorScript.calls.empty()) << "requests after a dispatch failure are not run";
}

TEST_F(DispatchTest, NoAdapterRunsWithoutControllerAndDetectsNothing)
{
    addControllers(1);
    // A request without an adapter runs once, without a controller, and triggers no detection.
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, NO_ADAPTER)}), 0);
    EXPECT_EQ(management.detectCalls, 0);
    EXPECT_EQ(adaptersRun(), std::vector<int>({-1}));
}

TEST_F(DispatchTest, VersionAndHelpRunWithoutControllerWhenNoneFits)
{
    struct Case {
        const char* what;
        bool detectFails;
        int controllers;
        std::vector<unsigned char> adapters;
        int expected;
        std::vector<int> ran;
        std::string printed;
    } cases[] = {
        {"detection fails", true, 0, {0}, 0, {-1}, ""},
        {"adapter absent, alone", false, 1, {5}, 0, {-1}, ""},
        {"adapter absent after all are numbered", false, 1, {0, 5}, -1, {0}, "Failed to get CpController object.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        management.reset();
        processorScript = ProcessorScript();
        management.detectFails = c.detectFails;
        addControllers(c.controllers);
        std::vector<ParsedObject*> requests;
        for (unsigned char a : c.adapters)
            requests.push_back(new TestRequest(TOKEN_APPVERSION, a, false));
        EXPECT_EQ(run(requests), c.expected);
        EXPECT_EQ(adaptersRun(), c.ran);
        EXPECT_EQ(printed, c.printed);
    }
}

TEST_F(DispatchTest, OtherCommandsReportMissingControllers)
{
    management.detectFails = true;
    // A failed detection prints three lines; an empty but successful detection prints only the
    // last one.
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0)}), -1);
    EXPECT_EQ(printed, "ERROR:Could not detect controller.\nFailed to get ControllerId List.\nFailed to get CpController object.\n");

    management.reset();  // detection gives an empty list
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0)}), -1);
    EXPECT_EQ(printed, "Failed to get CpController object.\n");
}

TEST_F(DispatchTest, AdapterListRunsEachAdapterAndAllAdaptersStopsAtAFailure)
{
    addControllers(3);
    processorScript.results[0] = -1;
    // In a list, adapter 0's -1 is the result even though adapters 1 and 2 run and succeed. With
    // -aALL, adapter 1's 12 stops the run before adapter 2.
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0), new TestRequest(TOKEN_TEST, 1), new TestRequest(TOKEN_TEST, 2)}), -1)
        << "the first failing adapter's result, though the later ones succeed";
    EXPECT_EQ(adaptersRun(), std::vector<int>({0, 1, 2}));

    processorScript.calls.clear();
    processorScript.results[1] = 12;
    processorScript.results[0] = 0;
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, ALL_ADAPTERS)}), 12);
    EXPECT_EQ(adaptersRun(), std::vector<int>({0, 1})) << "adapter 2 is left unrun";
}

// A list of adapters ends with its first failure, whatever the adapters after it give.
TEST_F(DispatchTest, AdapterListEndsWithTheFirstFailure)
{
    struct Case {
        const char* what;
        std::map<int, int> results;
        int expected;
    } cases[] = {
        {"every adapter succeeds", {}, 0},
        {"only the last fails", {{2, 9}}, 9},
        {"the first fails, then another", {{0, 12}, {1, 9}}, 12},
        {"a firmware status after a failure found by the processor", {{1, -1}, {2, 3}}, -1},
        {"the middle one fails", {{1, 0xFFFF}}, 0xFFFF},
    };
    addControllers(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        processorScript = ProcessorScript();
        // An adapter missing from results gives 0. The result is the first non-zero value in
        // adapter order, so 12 beats the later 9.
        processorScript.results = c.results;
        EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0), new TestRequest(TOKEN_TEST, 1), new TestRequest(TOKEN_TEST, 2)}),
                  c.expected);
        EXPECT_EQ(adaptersRun(), std::vector<int>({0, 1, 2})) << "a failure keeps no adapter of a list from running";
    }
}

// The exit code and the firmware description are formed from the last-error word: the command
// ends with the word of its first failure, not with that of the adapters run after it.
TEST_F(DispatchTest, AdapterListKeepsTheFirstFailuresLastErrorWord)
{
    addControllers(2);
    // Adapter 0 fails with 0x2d and leaves its own word. Adapter 1 runs afterwards, and its
    // check's successful commands must not replace that word.
    processorScript.results = {{0, 0x2d}};
    processorScript.lastErrorWords = {{0, 0x0201002Du}};
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0), new TestRequest(TOKEN_TEST, 1)}), 0x2d);
    EXPECT_EQ(adaptersRun(), std::vector<int>({0, 1}));
    EXPECT_EQ(PavError::takeLastError(), 0x0201002Du) << "adapter 1's check sent commands that succeeded after it";

    processorScript = ProcessorScript();
    processorScript.results = {{0, 0x2d}, {1, 0x0c}};
    processorScript.lastErrorWords = {{0, 0x0201002Du}, {1, 0x0201000Cu}};
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0), new TestRequest(TOKEN_TEST, 1)}), 0x2d);
    EXPECT_EQ(PavError::takeLastError(), 0x0201002Du);

    // A failure after an absent adapter: the dispatch failure comes first and ends the command.
    processorScript = ProcessorScript();
    processorScript.results = {{0, 0x2d}};
    // An absent adapter before any run ends the command with -1, and nothing runs.
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 5), new TestRequest(TOKEN_TEST, 0)}), -1);
    EXPECT_TRUE(processorScript.calls.empty());
    // An absent adapter after a failure: the failure came first.
    processorScript = ProcessorScript();
    processorScript.results = {{0, 0x2d}};
    processorScript.lastErrorWords = {{0, 0x0201002Du}};
    // An absent adapter after a failure still stops the list, but the earlier failure's status and
    // word are what the command ends with.
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0), new TestRequest(TOKEN_TEST, 5), new TestRequest(TOKEN_TEST, 1)}),
              0x2d);
    EXPECT_EQ(adaptersRun(), std::vector<int>({0})) << "requests after a dispatch failure are not run";
    EXPECT_EQ(PavError::takeLastError(), 0x0201002Du);
}

TEST_F(DispatchTest, CountCommandsRunOnEveryAdapter)
{
    struct Case {
        const char* what;
        std::map<int, int> results;
        bool asList;  // -a0,1,2 rather than -aALL
        int expected;
    } cases[] = {
        {"-aALL: the last count", {{0, 4}, {1, 0}, {2, 7}}, false, 7},
        {"-aALL: a count of 0 last", {{0, 4}, {1, 7}, {2, 0}}, false, 0},
        {"-aALL: a failed count wins", {{0, 4}, {1, -1}, {2, 7}}, false, -1},
        {"-aALL: the last count fails", {{0, 4}, {1, 3}, {2, -1}}, false, -1},
        {"a list: the last count", {{0, 3}, {1, 5}, {2, 2}}, true, 2},
        {"a list: the first count fails", {{0, -1}, {1, 5}, {2, 2}}, true, -1},
    };
    addControllers(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        processorScript = ProcessorScript();
        processorScript.results = c.results;
        std::vector<ParsedObject*> requests;
        if (c.asList)
            requests = {new TestRequest(TOKEN_LDNUMBER, 0), new TestRequest(TOKEN_LDNUMBER, 1),
                        new TestRequest(TOKEN_LDNUMBER, 2)};
        else
            requests = {new TestRequest(TOKEN_LDNUMBER, ALL_ADAPTERS)};
        EXPECT_EQ(run(requests), c.expected);
        EXPECT_EQ(adaptersRun(), std::vector<int>({0, 1, 2}));
    }
}

TEST_F(DispatchTest, AllAdaptersWithoutExecutorsFailsSilently)
{
    addControllers(2);
    // With one controller of type 4 and no command-side class for it, -aALL fails with -1 before
    // any adapter runs and prints nothing; with no controllers it fails the same way.
    management.entries[1].typeCode = 4;  // no command-side class for this type
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, ALL_ADAPTERS)}), -1);
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(processorScript.calls.empty());

    management.reset();  // no controller detected at all
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, ALL_ADAPTERS)}), -1);
    EXPECT_EQ(printed, "");
}

TEST_F(DispatchTest, VersionForAllAdaptersRunsOnceWithItsRequest)
{
    addControllers(2);
    // A version request that is not copyable runs once, with its request, without a controller,
    // even with two controllers present.
    EXPECT_EQ(run({new TestRequest(TOKEN_APPVERSION, ALL_ADAPTERS, false)}), 0);
    ASSERT_EQ(processorScript.calls.size(), 1u);
    EXPECT_TRUE(processorScript.calls[0].hadRequest);
    EXPECT_EQ(processorScript.calls[0].adapter, -1);
}

TEST_F(DispatchTest, CopyableVersionForAllAdaptersRunsOnEachController)
{
    addControllers(2);
    // The copyable version runs once per controller. With no controllers, or a failed detection,
    // it runs once without a controller and prints nothing.
    EXPECT_EQ(run({new TestRequest(TOKEN_APPVERSION, ALL_ADAPTERS, true)}), 0);
    EXPECT_EQ(adaptersRun(), std::vector<int>({0, 1})) << "one banner per controller, each with its own OEM";

    // No controller detected: it still runs once, without a controller.
    management.reset();
    processorScript = ProcessorScript();
    EXPECT_EQ(run({new TestRequest(TOKEN_APPVERSION, ALL_ADAPTERS, true)}), 0);
    ASSERT_EQ(processorScript.calls.size(), 1u);
    EXPECT_TRUE(processorScript.calls[0].hadRequest);
    EXPECT_EQ(processorScript.calls[0].adapter, -1);
    EXPECT_EQ(printed, "");

    management.reset();
    processorScript = ProcessorScript();
    management.detectFails = true;
    EXPECT_EQ(run({new TestRequest(TOKEN_APPVERSION, ALL_ADAPTERS, true)}), 0);
    EXPECT_EQ(processorScript.calls.size(), 1u);
}

TEST_F(DispatchTest, ControllerCheckStopsTheCommand)
{
    struct Case {
        const char* what;
        uint16_t forwardCompat;
        int infoStatus;  // 0: the controller information reads
        int expected;
        std::string printed;
    } cases[] = {
        {"firmware too new", 3, 0, -1,
         "Adapter #0: Please Update Application.\nFirmware Forward Compatibility Version:3\n"
         "Application Forward Compatibility Version:0\n"},
        {"information unreadable", 0, 12, 12, "Adapter #0: Failed communicating to adapter...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        management.reset();
        processorScript = ProcessorScript();
        addControllers(1);
        management.firmware(0).forwardCompat = c.forwardCompat;
        if (c.infoStatus != 0)
            management.firmware(0).failStatus[DCMD_ADP_GET_INFO] = c.infoStatus;
        EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0)}), c.expected);
        EXPECT_EQ(printed, c.printed);
        EXPECT_TRUE(processorScript.calls.empty()) << "the processor does not run";
    }
}

TEST_F(DispatchTest, OemTwoSelectsTheDriveWording)
{
    struct Case {
        uint8_t oemId;
        bool oemReadFails;
        uint8_t expected;
    } cases[] = {{2, false, 1}, {1, false, 0}, {8, false, 0}, {2, true, 0}};
    for (const Case& c : cases) {
        management.reset();
        addControllers(1);
        management.firmware(0).oemId = c.oemId;
        if (c.oemReadFails)
            management.firmware(0).failStatus[DCMD_ADP_MFC_GET_OEM_DATA] = 4;
        useOem2FwErrorDescriptions = c.expected ? 0 : 1;  // the check must set it either way
        EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0)}), 0);
        EXPECT_EQ(useOem2FwErrorDescriptions, c.expected) << "OEM id " << int(c.oemId);
    }
}

// The OEM-data read decides only the wording of firmware errors: when it fails, the command
// goes on and ends as on a healthy controller, so the read's status must not be left in the
// last-error word for the entry point to report with the command's result.
TEST_F(DispatchTest, FailedOemReadLeavesNoStatusBehind)
{
    for (int status : {0x03, 0x0b, 0x0c, 0x1a}) {
        SCOPED_TRACE(status);
        management.reset();
        processorScript = ProcessorScript();
        addControllers(1);
        management.firmware(0).failStatus[DCMD_ADP_MFC_GET_OEM_DATA] = status;
        // The processor answers 4, and that stays the command's result whatever status the OEM
        // read gave.
        processorScript.results = {{0, 4}};
        EXPECT_EQ(run({new TestRequest(TOKEN_LDNUMBER, 0)}), 4);
        const uint32_t word = PavError::takeLastError();
        // The word passes if it is not a firmware-status word, or if its low 16 bits, the status,
        // are zero.
        EXPECT_TRUE((word & PAVERROR_KIND_MASK) != PAVERROR_KIND_FW_STATUS || (word & 0xFFFFu) == 0)
            << std::hex << word;
    }
}

TEST_F(DispatchTest, FirmwareFlashSkipsTheCheck)
{
    addControllers(1);
    // Flashing runs on adapter 0 without the check: a forward-compatibility version of 9 does not
    // stop it, and no command is sent to the controller.
    management.firmware(0).forwardCompat = 9;  // would stop any checked command
    EXPECT_EQ(run({new TestRequest(TOKEN_ADPFWFLASH, 0)}), 0);
    EXPECT_TRUE(management.sent(0).empty());
    EXPECT_EQ(adaptersRun(), std::vector<int>({0}));
}

TEST_F(DispatchTest, CheckRunsOnEveryCallAndProcessorIsFoundOnce)
{
    addControllers(1);
    // The processor asks for further passes until its third call, and the controller check, with
    // its information read, runs before each of them.
    processorScript.callsUntilDone = 3;
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0)}), 0);
    EXPECT_EQ(processorScript.calls.size(), 3u) << "later passes until the processor is done";
    size_t infoReads = 0;
    for (uint32_t opcode : management.sent(0))
        infoReads += opcode == DCMD_ADP_GET_INFO ? 1 : 0;
    EXPECT_EQ(infoReads, 3u) << "each call refreshes the model and reads the record anew";
}

TEST_F(DispatchTest, NonZeroResultEndsTheLaterPasses)
{
    addControllers(1);
    processorScript.callsUntilDone = 5;
    // A result of 9 on the second call ends the passes early and becomes the command's result.
    processorScript.resultOnCall[2] = 9;
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST, 0)}), 9);
    EXPECT_EQ(processorScript.calls.size(), 2u);
}

TEST_F(DispatchTest, UnsupportedCommand)
{
    addControllers(1);
    // An unknown command id fails with -1 and prints the message whether or not an adapter is
    // named; printed holds only the latest run's text.
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST + 10, 0)}), -1) << "an unsupported command is a failure";
    EXPECT_EQ(printed, "Un-supported command\n");
    EXPECT_EQ(run({new TestRequest(TOKEN_TEST + 10, NO_ADAPTER)}), -1);
    EXPECT_EQ(printed, "Un-supported command\n");
}

}  // namespace
