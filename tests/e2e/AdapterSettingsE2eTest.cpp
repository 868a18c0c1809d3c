// The manufacturing settings commands through the real binary on described hosts: programming
// the defaults block from a settings file ("-AdpSettings") and verifying the manufacturing
// records against one ("-AdpSetVerify"): console, exit code, the firmware commands sent, and
// the defaults block the controller keeps afterwards.
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Firmware opcodes exactly as the simulator's command log writes them. Expected lines are built
// from these texts, so their spelling must match the log.
const char* const INFO = "0x01010000";
const char* const OEM = "0x010e8481";
const char* const GET_DEFAULTS = "0x010e0201";
const char* const SET_DEFAULTS = "0x010e0202";
const char* const PCI_IDS = "0x010e0100";

// Builds one expected log line for the controller on host 2. For example, sent(OEM) gives "host=2
// opcode=0x010e8481 status=0x00", and a faulted read passes its status in place of "0x00".
std::string sent(const char* opcode, const char* status = "0x00")
{
    return std::string("host=2 opcode=") + opcode + " status=" + status;
}

// Discovery, the model's refresh and the controller check of adapter 0, then the command's own.
Lines after(const Lines& own)
{
    // The expected log is compared as one whole list. So `own` can only follow the discovery read,
    // refreshReads(2) and the check's OEM read, in that order.
    return Lines{sent(INFO)} + refreshReads(2) + Lines{sent(OEM)} + own;
}

// The settings command's commands up to the file: its OEM check, the block, the information.
Lines programmed(const Lines& tail)
{
    // Rows whose value is rejected pass an empty tail, so no SET_DEFAULTS appears. Rows that write
    // pass sent(SET_DEFAULTS).
    return after(Lines{sent(OEM), sent(GET_DEFAULTS), sent(INFO)} + tail);
}

// Edit that makes the controller report OEM id 8. The row that leaves the controller as described
// is refused with exit 1 after its OEM read, so every row that should program uses this edit.
const nlohmann::json OEM8 = {{"mfcOemData", {{"oemId", 8}}}};

struct Case {
    const char* what;
    nlohmann::json edit;           // merged into the controller (OEM 8 for the settings rows)
    // Each entry holds the arguments of one simulator fault, added once the edited state is
    // written.
    std::vector<Lines> faults;
    Lines args;
    std::string file;              // written as settings.txt in the run's folder
    // Compared with the process exit code. Firmware failures exit with their status, for example
    // 0x2d.
    int exitCode;
    std::string out;               // after the blank-out line
    // The whole expected firmware log, after withoutModelReads has filtered it.
    Lines commands;
    nlohmann::json defaults;       // the controller's mfcDefaults afterwards (null: as described)
};

// Builds a fresh simulated host for each row and runs the binary against it. TearDown removes
// every folder recorded in cleanup.
class AdapterSettingsE2e : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const std::string& dir : cleanup)
            removeTree(dir);
    }

    std::string host(const Case& run)
    {
        std::string dir = makeSimHost("one");
        // The parent of the host folder (everything before the last '/') is recorded, so removing
        // it takes the whole host with it.
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        const std::string path = dir + "/state.json";
        nlohmann::json state = nlohmann::json::parse(readFile(path));
        // merge_patch merges objects key by key and deletes keys set to null, so an edit changes
        // only what it names. An empty object leaves the controller as described.
        state["controllers"][0].merge_patch(run.edit);
        // The edited state is written before any fault is added, so the faults apply to the edited
        // host.
        std::ofstream(path) << state.dump(2);
        for (const Lines& fault : run.faults)
            EXPECT_EQ(addSimFault(dir, fault), "");
        return dir;
    }

    void expectRuns(const std::vector<Case>& runs)
    {
        for (const Case& run : runs) {
            SCOPED_TRACE(run.what);
            const std::string dir = host(run);
            // Snapshot taken before the run. A row whose defaults are null then asserts the block
            // is unchanged, which is how refused and failed runs show that nothing was written.
            const nlohmann::json before = mfcDefaults(dir);
            RunSpec spec;
            spec.args = run.args;
            spec.env = {{"QUILLCLI_SIM_HOST", dir}};
            spec.workDir = makeTempDir("quillsettings");
            // Rows name the file by the relative path settings.txt, so it goes into the run's work
            // folder. Rows with empty text still create an empty file.
            std::ofstream(spec.workDir + "/settings.txt") << run.file;
            RunResult r = runProgram(spec);
            cleanup.push_back(r.workDir);
            EXPECT_EQ(r.exitCode, run.exitCode);
            // Output must equal BLANK_OUT followed by the row's text exactly, so every blank and
            // newline in `out` counts.
            EXPECT_EQ(r.out, BLANK_OUT + run.out);
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(withoutModelReads(loggedFirmwareCommands(dir)), run.commands);
            EXPECT_EQ(mfcDefaults(dir), run.defaults.is_null() ? before : run.defaults);
        }
    }

    static nlohmann::json mfcDefaults(const std::string& dir)
    {
        nlohmann::json state = nlohmann::json::parse(readFile(dir + "/state.json"));
        const nlohmann::json& c = state["controllers"][0];
        // A controller without mfcDefaults yields an empty object rather than null, so the before
        // and after comparison is always between objects.
        return c.contains("mfcDefaults") ? c["mfcDefaults"] : nlohmann::json::object();
    }

    Lines cleanup;
};

// -Read is the form that programs; a row shows the -Write form doing nothing with exit 1.
const Lines PROGRAM = {"-AdpSettings", "-Read", "-f", "settings.txt", "-a0"};
const Lines VERIFY = {"-AdpSetVerify", "-f", "settings.txt", "-a0"};

// A block whose feature level is 72: the feature bits of bytes 64 and 65 are settable.
nlohmann::json level72(nlohmann::json more = nlohmann::json::object())
{
    // Patch byte 0x3e holds the feature level in hex: "48" is 0x48, which is 72. `more` is merged
    // afterwards, so it can add keys or override these.
    nlohmann::json edit = OEM8;
    edit["mfcDefaults"] = {{"patch", {{"0x3e", "48"}}}};
    edit.merge_patch(more);
    return edit;
}

}  // namespace

TEST_F(AdapterSettingsE2e, ProgramsFieldsFromTheFile)
{
    // Traced into the block: PHYPOLARITY 1 and BACKGROUNDRATE 30 (0x1e) land in bytes 0x8 and 0x9
    // as "011e", and CACHEDIO -1 keeps its low 8 bits, giving 255. " FLUSHTIME" is reported with
    // its blank as "Invalid Key:  FLUSHTIME".
    const std::string lines =
        "phypolarity = 1\n"           // key trimmed and upper-cased, value read past its blank
        " FLUSHTIME=9\n"              // a leading blank is part of the key
        "OEM = 8\n"                   // shown, not stored
        "KEY=\n=5\nno equals sign\n"  // skipped silently
        "=BACKGROUNDRATE=30=40\n"     // a leading '=' is skipped, text after a third run ignored
        "# a comment\n\n"
        "SUBVENDORID=1a2b\n"          // accepted, not stored
        "CACHEDIO=-1\n";              // any value: its low 8 bits
    // In the long-line row, FLUSHTIME=5 (11 characters) plus 243 blanks makes 254 characters.
    // BACKGROUNDRATE=7 is therefore read as a line of its own: it lands at 0x9 while FLUSHTIME
    // lands at 0xb.
    expectRuns({
        {"keys, values, comments and skipped lines", OEM8, {}, PROGRAM, lines, 0,
         "\nInvalid Key:  FLUSHTIME\nOEM = 8\n" + exitLine("00"), programmed({sent(SET_DEFAULTS)}),
         {{"cachedIo", 255}, {"patch", {{"0x8", "011e"}}}}},
        {"an empty file writes the block back as read", OEM8, {}, PROGRAM, "", 0, exitLine("00"),
         programmed({sent(SET_DEFAULTS)}), nullptr},
        {"a line longer than 254 characters is two lines", OEM8, {}, PROGRAM,
         "FLUSHTIME=5" + std::string(243, ' ') + "BACKGROUNDRATE=7\n", 0, exitLine("00"),
         programmed({sent(SET_DEFAULTS)}), {{"patch", {{"0x9", "07"}, {"0xb", "05"}}}}},
        {"the last occurrence of a key wins", OEM8, {}, PROGRAM, "FLUSHTIME=5\nFLUSHTIME=6\n", 0, exitLine("00"),
         programmed({sent(SET_DEFAULTS)}), {{"patch", {{"0xb", "06"}}}}},
    });
}

TEST_F(AdapterSettingsE2e, ValueRules)
{
    const std::string bad = "\nFailed to Program the Adapter because of invalid value of key: ";
    // firmwareFeatures 4 is the permission that lets BIOSCONTINUEONERROR take 2. With OEM8 alone
    // the same value fails.
    const nlohmann::json coeCapable = {{"mfcOemData", {{"oemId", 8}}}, {"info", {{"firmwareFeatures", 4}}}};
    // A rejected value ends the run before SET_DEFAULTS, with exit 3 and the block unchanged.
    // 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits; it must still fail.
    expectRuns({
        {"a background rate of 101: nothing written, later lines not read", OEM8, {}, PROGRAM,
         "FLUSHTIME=5\nBACKGROUNDRATE=101\nUNKNOWN=1\n", 3, bad + "BACKGROUNDRATE.\n" + exitLine("03"),
         programmed({}), nullptr},
        {"a negative rate is out of range", OEM8, {}, PROGRAM, "BACKGROUNDRATE=-1\n", 3,
         bad + "BACKGROUNDRATE.\n" + exitLine("03"), programmed({}), nullptr},
        {"a number beyond 32 bits does not wrap into the range", OEM8, {}, PROGRAM, "DIRECTPDMAPPING=4294967297\n",
         3, bad + "DIRECTPDMAPPING.\n" + exitLine("03"), programmed({}), nullptr},
        {"ZCR 2 fails", OEM8, {}, PROGRAM, "ZCRCONFIG=2\n", 3, bad + "ZCRCONFIG.\n" + exitLine("03"),
         programmed({}), nullptr},
        {"ZCR 16 and 31 are stored", OEM8, {}, PROGRAM, "ZCRCONFIG=16\nSMARTMODE=2\nZCRCONFIG=31\n", 0,
         exitLine("00"), programmed({sent(SET_DEFAULTS)}), {{"patch", {{"0x10", "02"}, {"0x13", "1f"}}}}},
        {"spin-down time 0 leaves the field, 30 is stored", OEM8, {}, PROGRAM,
         "SPINDOWNTIME=0\nDISABLEPOWERSAVINGS=255\n", 0, exitLine("00"), programmed({sent(SET_DEFAULTS)}),
         {{"powerSavingOptions", "0xff"}}},
        {"spin-down time 29 fails", OEM8, {}, PROGRAM, "SPINDOWNTIME=29\n", 3, bad + "SPINDOWNTIME.\n" + exitLine("03"),
         programmed({}), nullptr},
        {"spin-down time 65535", OEM8, {}, PROGRAM, "SPINDOWNTIME=65535\n", 0, exitLine("00"),
         programmed({sent(SET_DEFAULTS)}), {{"spinDownTime", 65535}}},
        {"BIOS continue-on-error 2 without the controller's permission", OEM8, {}, PROGRAM,
         "BIOSCONTINUEONERROR=2\n", 3, bad + "BIOSCONTINUEONERROR.\n" + exitLine("03"), programmed({}), nullptr},
        {"BIOS continue-on-error 2 where permitted", coeCapable, {}, PROGRAM, "BIOSCONTINUEONERROR=2\n", 0,
         exitLine("00"), programmed({sent(SET_DEFAULTS)}), {{"patch", {{"0x15", "02"}}}}},
        {"strip size within the controller's codes (3 to 11)", OEM8, {}, PROGRAM, "STRIPESIZE=11\n", 0,
         exitLine("00"), programmed({sent(SET_DEFAULTS)}), {{"stripExponent", 11}}},
        {"strip size below them", OEM8, {}, PROGRAM, "STRIPESIZE=2\n", 3, bad + "STRIPESIZE.\n" + exitLine("03"),
         programmed({}), nullptr},
    });
}

TEST_F(AdapterSettingsE2e, SasAddressAndFeatureBits)
{
    const std::string bad = "\nFailed to Program the Adapter because of invalid value of key: ";
    // Groups fill the address from its most significant byte. "0x50::06" gives 0x50, then 0x06,
    // then zeros: 0x5006000000000000. A group of 100 exceeds a byte, and a 17-digit group must
    // fail rather than keep its low byte.
    expectRuns({
        {"eight groups, most significant first", OEM8, {}, PROGRAM, "SASADDRESS=50:06:05:b0:0a:0b:0C:0d\n", 0,
         exitLine("00"), programmed({sent(SET_DEFAULTS)}), {{"sasAddress", "0x500605b00a0b0c0d"}}},
        {"two groups fill the two top bytes; runs of ':' are one separator", OEM8, {}, PROGRAM,
         "SASADDRESS=0x50::06\n", 0, exitLine("00"), programmed({sent(SET_DEFAULTS)}),
         {{"sasAddress", "0x5006000000000000"}}},
        {"a group of 100 fails the key", OEM8, {}, PROGRAM, "SASADDRESS=50:100\n", 3,
         bad + "SASADDRESS.\n" + exitLine("03"), programmed({}), nullptr},
        {"a long group does not wrap into a byte", OEM8, {}, PROGRAM, "SASADDRESS=50:10000000000000001\n", 3,
         bad + "SASADDRESS.\n" + exitLine("03"), programmed({}), nullptr},
        {"feature bits are unknown keys at the base level", OEM8, {}, PROGRAM, "TTYLOGINFLASH=1\n", 0,
         "\nInvalid Key: TTYLOGINFLASH\n" + exitLine("00"), programmed({sent(SET_DEFAULTS)}), nullptr},
        {"at level 72 they set their own bits; break-mirror keeps its low two bits", level72(), {}, PROGRAM,
         "TTYLOGINFLASH=1\nBREAKMIRRORRAIDSUPPORT=7\nDISABLEHII=1\nSSDSMARTERENABLED=1\n", 0, exitLine("00"),
         programmed({sent(SET_DEFAULTS)}), {{"features", "0xd"}, {"patch", {{"0x3e", "48"}, {"0x41", "a0"}}}}},
    });
}

TEST_F(AdapterSettingsE2e, RefusalsAndFailures)
{
    // An empty edit keeps the described OEM, which the command refuses after its OEM read: exit 1
    // and nothing printed but the exit line.
    const nlohmann::json oem1 = nlohmann::json::object();
    // "--from 2" lets the check's OEM read pass and fails the command's own. An ioctl fault
    // instead logs "ioctl=-1" for both OEM reads and ends with exit 0xff, shown as "ffff".
    expectRuns({
        {"another OEM: nothing printed, nothing sent", oem1, {}, PROGRAM, "FLUSHTIME=5\n", 1, exitLine("01"),
         after({sent(OEM)}), nullptr},
        {"the Write form does nothing", OEM8, {}, {"-AdpSettings", "-Write", "-f", "settings.txt", "-a0"},
         "FLUSHTIME=5\n", 1, exitLine("01"), after({sent(OEM)}), nullptr},
        {"a file that does not exist", OEM8, {}, {"-AdpSettings", "-Read", "-f", "missing.txt", "-a0"}, "", 1,
         "ERROR: Failed to open file missing.txt.\n" + exitLine("01"), programmed({}), nullptr},
        {"a folder is no settings file", OEM8, {}, {"-AdpSettings", "-Read", "-f", "/", "-a0"}, "", 1,
         "ERROR: Failed to open file /.\n" + exitLine("01"), programmed({}), nullptr},
        {"the block cannot be read", OEM8, {{"status", GET_DEFAULTS, "0x2d"}}, PROGRAM, "FLUSHTIME=5\n", 0x2d,
         "\nFailed to get current setting on the adapter\n" + DEVICE_BUSY + exitLine("2d"),
         after({sent(OEM), sent(GET_DEFAULTS, "0x2d")}), nullptr},
        {"the OEM cannot be read: named, not taken for another OEM", OEM8, {{"status", OEM, "0x0c", "--from", "2"}},
         PROGRAM, "FLUSHTIME=5\n", 0x0c,
         "Adapter #0: Failed to Perform get OEM data Operation.\n\nFW error description: \n The requested command "
         "cannot be completed, as the specified device does not exist.  \n" + exitLine("0c"),
         after({sent(OEM, "0x0c")}), nullptr},
        {"the OEM read's ioctl fails, for the check too", OEM8, {{"ioctl", "--opcode", OEM}}, PROGRAM, "FLUSHTIME=5\n",
         0xff, "Adapter #0: Failed to Perform get OEM data Operation.\n" + exitLine("ffff"),
         Lines{sent(INFO)} + refreshReads(2) +
             Lines{"host=2 opcode=0x010e8481 ioctl=-1", "host=2 opcode=0x010e8481 ioctl=-1"},
         nullptr},
        {"the controller information after the block cannot be read: nothing written", OEM8,
         {{"status", INFO, "0x0b", "--from", "3"}}, PROGRAM, "FLUSHTIME=5\n", 0x0b,
         "Adapter #0: Failed to Perform get adapter info Operation.\n\nFW error description: \n The requested "
         "command cannot be completed, as specified resources are already in use.  \n" + exitLine("0b"),
         after({sent(OEM), sent(GET_DEFAULTS), sent(INFO, "0x0b")}), nullptr},
        {"the block cannot be written", OEM8, {{"status", SET_DEFAULTS, "0x2d"}}, PROGRAM, "FLUSHTIME=5\n", 0x2d,
         "\nFailed to Program the Adapter because of invalid value of key: settings.txt.\n" + DEVICE_BUSY +
             exitLine("2d"),
         programmed({sent(SET_DEFAULTS, "0x2d")}), nullptr},
    });
}

// ---------------------------------------------------------------------------------------------

namespace {

// Verification reads the OEM data, the block and the PCI ids and writes nothing. So no
// SET_DEFAULTS appears, and every verify row expects the block unchanged.
Lines verified()
{
    return after({sent(OEM), sent(GET_DEFAULTS), sent(PCI_IDS)});
}

// Printed before the list of differing keys, or before "None" when every key matches.
const std::string HEADING = "Adapter #0\n\n\nDifferences Found:\n";

}  // namespace

TEST_F(AdapterSettingsE2e, VerifiesAgainstTheFile)
{
    // The values the file is checked against: OEM 8, 32 disks, and phy polarity 1 in byte 0x8.
    const nlohmann::json described = {{"mfcOemData", {{"oemId", 8}, {"maxDisks", 32}}},
                                      {"mfcDefaults", {{"patch", {{"0x8", "01"}}}}}};
    // Matches those values despite blanks around keys and values, OEM written as 08 and ids in
    // hex. SASADDRESS, SERIALNUMBER and MFGDATE pass whatever their value, and comment and blank
    // lines are skipped.
    const std::string same =
        "phypolarity = 1 \n"
        "  OEM = 08\nSUBVENDORID=1e7a\nSUBDEVICEID=0x4080\nVENDORID=0x11e7a\nDEVICEID=40\n"
        "MAXDISKS=32\nSPINDOWNTIME=30\nWRITEBACK=1\nALARMDISABLE=1\nENABLEJBOD=0\n"
        "SASADDRESS=whatever\nSERIALNUMBER=X\nMFGDATE=1\n# comment\n   \n";
    // Differing keys are listed in file order, so PHYPOLARITY appears once for each of its two
    // lines. OEM=Nobody differs because a name found in no row counts as OEM 10. Failed reads end
    // the run with their status and skip the reads after them.
    expectRuns({
        {"a file that matches", described, {}, VERIFY, same, 0, HEADING + "None\n" + exitLine("00"), verified(),
         nullptr},
        {"each differing line named once, in file order; unknown keys are no difference", described, {}, VERIFY,
         "OEM=12\nPHYPOLARITY=2\nBACKGROUNDRATE=300\nTTYLOGINFLASH=1\nDEVICEID=41\nENABLECTIO=1\nPHYPOLARITY=3\n"
         "DISABLEHII=0\nBOGUS=1\n",
         1,
         HEADING + "OEM\nphyPolarity\nbackGroundRate\n\nInvalid Key: TTYLOGINFLASH\nDeviceId\nEnableCTIO\n"
                   "phyPolarity\n\nInvalid Key: DISABLEHII\n\nInvalid Key: BOGUS\n" + exitLine("01"),
         verified(), nullptr},
        {"an OEM given by its name", described, {}, VERIFY, "OEM=KKKNK\n", 0, HEADING + "None\n" + exitLine("00"),
         verified(), nullptr},
        {"a name in no row is OEM 10", described, {}, VERIFY, "OEM=Nobody\n", 1, HEADING + "OEM\n" + exitLine("01"),
         verified(), nullptr},
        {"feature bits above the base level", level72(), {}, VERIFY, "BREAKMIRRORRAIDSUPPORT=1\nDISABLEHII=0\n", 1,
         HEADING + "breakMirrorRAIDSupport\n" + exitLine("01"), verified(), nullptr},
        {"a file that does not exist", described, {}, {"-AdpSetVerify", "-f", "missing.txt", "-a0"}, "", 1,
         "Adapter #0\n\nERROR: Failed to open file missing.txt.\n" + exitLine("01"), verified(), nullptr},
        {"the feature data cannot be read", described, {{"status", OEM, "0x2d", "--from", "2"}}, VERIFY, same, 0x2d,
         "\nFailed to read MFC feature data from adapter\n" + DEVICE_BUSY + exitLine("2d"),
         after({sent(OEM, "0x2d")}), nullptr},
        {"the defaults cannot be read", described, {{"status", GET_DEFAULTS, "0x2d"}}, VERIFY, same, 0x2d,
         "\nFailed to read MFC default data from adapter\n" + DEVICE_BUSY + exitLine("2d"),
         after({sent(OEM), sent(GET_DEFAULTS, "0x2d")}), nullptr},
        {"the PCI ids cannot be read", described, {{"status", PCI_IDS, "0x2d"}}, VERIFY, same, 0x2d,
         "\nFailed to read PCI data from adapter\n" + DEVICE_BUSY + exitLine("2d"),
         after({sent(OEM), sent(GET_DEFAULTS), sent(PCI_IDS, "0x2d")}), nullptr},
    });
}
