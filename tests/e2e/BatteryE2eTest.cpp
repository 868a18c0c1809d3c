// The battery command ("-AdpBbuCmd") through the real QuillCli binary on described hosts: each
// display and command form, what the administrator sees byte for byte, the exit code, and the
// firmware commands that reached the controller (discovery and the controller check included).
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Runs the battery command end to end on simulated hosts for every display, every command form and
// the learn schedule. Each Case holds a controller edit, faults, arguments, a time zone and an
// optional properties file. expectRuns builds a fresh "one" host per case, merges the edit, adds
// faults and runs the program with "-AdpBbuCmd" put in front of the arguments. It then compares
// the exit code, the console after BLANK_OUT, an empty error stream and the logged firmware
// commands with model reads removed. Two tests read the saved state of lastHost after their single
// run, and TearDown removes every folder the runs created.
const char* const INFO = "0x01010000";
const char* const OEM = "0x010e8481";
const char* const FRU = "0x010e0302";
const char* const SECONDS = "0x01080201";
const char* const RAW_READ = "0x010ee100";
const char* const STATUS = "0x05010000";
const char* const CAPACITY = "0x05020000";
const char* const DESIGN = "0x05030000";
const char* const LEARN = "0x05040000";
const char* const PROPS = "0x05050100";
const char* const SET_PROPS = "0x05050200";
const char* const SLEEP = "0x05060100";
const char* const SEAL = "0x05060200";
const char* const MODES = "0x05070100";

// POSIX TZ text with no offset and no daylight-saving rule, the default zone of every Case.
const std::string UTC = "UTC0";
// A zone with daylight-saving time from the second Sunday of March (2014-03-09).
const std::string EASTERN = "EST5EDT,M3.2.0,M11.1.0";

// The expected log line for host 2; the outcome defaults to success and can be replaced, as
// "status=0x2d" or "ioctl=-1".
std::string sent(const char* opcode, const char* outcome = "status=0x00")
{
    return std::string("host=2 opcode=") + opcode + " " + outcome;
}

// The OEM identifier, asked after a model refresh.
std::vector<std::string> oemRead()
{
    return refreshReads(2) + std::vector<std::string>{sent(OEM)};
}

// What every run on adapter 0 of the one-controller host sends before the sub-command (the
// model's own reads aside): discovery, the model refresh and the controller check, the
// processor's own model refresh and its battery-type read.
std::vector<std::string> after(const std::vector<std::string>& own)
{
    // For example after({sent(LEARN)}) expects INFO, refresh reads, OEM, refresh reads and STATUS,
    // and only then the LEARN line. A failing sub-command read therefore still follows a
    // successful STATUS read from this prefix.
    return std::vector<std::string>{sent(INFO)} + refreshReads(2) + std::vector<std::string>{sent(OEM)} +
           refreshReads(2) + std::vector<std::string>{sent(STATUS)} + own;
}

// propertiesFile is not a constructor argument; cases that need a file set it after construction,
// as the with lambda and the refused case do.
struct Case {
    Case(const char* what, nlohmann::json controller, std::vector<std::vector<std::string>> faults,
         std::vector<std::string> args, int exitCode, std::string out, std::vector<std::string> commands,
         std::string tz = UTC)
        : what(what), controller(std::move(controller)), faults(std::move(faults)), args(std::move(args)),
          exitCode(exitCode), out(std::move(out)), commands(std::move(commands)), tz(std::move(tz))
    {
    }

    const char* what;
    nlohmann::json controller;     // merged into the described controller
    std::vector<std::vector<std::string>> faults;
    std::vector<std::string> args;
    int exitCode;
    std::string out;               // after the blank-out line
    std::vector<std::string> commands;
    // Passed to the program as TZ, so date lines and stored learn times follow this zone.
    std::string tz;
    std::string propertiesFile;    // written as bbu.txt in the run's folder when not empty
};

class BatteryE2e : public ::testing::Test {
protected:
    // Removes the host parents and work folders gathered in cleanup, after the test's expectations
    // have run.
    void TearDown() override
    {
        for (const std::string& dir : cleanup)
            removeTree(dir);
    }

    // Each call builds a new host, so cases never see state left by an earlier case. An edit of {}
    // reaches here as null and is skipped. merge_patch merges objects key by key but replaces
    // arrays whole, so an edit of "modes" or "readings" gives the full list.
    std::string host(const nlohmann::json& controllerEdit, const std::vector<std::vector<std::string>>& faults)
    {
        std::string dir = makeSimHost("one");
        // The parent of the host folder is the one removed, so anything makeSimHost places beside
        // the host goes too.
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        std::string path = dir + "/state.json";
        nlohmann::json state = nlohmann::json::parse(readFile(path));
        if (!controllerEdit.is_null())
            state["controllers"][0].merge_patch(controllerEdit);
        // The edited state overwrites the preset's file before the faults are added and before the
        // program starts.
        std::ofstream(path) << state.dump(2);
        for (const std::vector<std::string>& fault : faults)
            EXPECT_EQ(addSimFault(dir, fault), "");
        return dir;
    }

    void expectRuns(const std::vector<Case>& runs)
    {
        for (const Case& run : runs) {
            SCOPED_TRACE(run.what);
            std::string hostDir = host(run.controller, run.faults);
            RunSpec spec;
            // Every case runs under the battery command; a case's args are only the sub-command
            // and adapter.
            spec.args = {"-AdpBbuCmd"};
            spec.args.insert(spec.args.end(), run.args.begin(), run.args.end());
            spec.env = {{"QUILLCLI_SIM_HOST", hostDir}, {"TZ", run.tz}};
            // A work folder is made only for a properties file, so "-f bbu.txt" resolves to the
            // file written here. "none.txt" in PropertiesFileFailures is never written.
            if (!run.propertiesFile.empty()) {
                spec.workDir = makeTempDir("quillbbu");
                std::ofstream(spec.workDir + "/bbu.txt") << run.propertiesFile;
            }
            RunResult r = runProgram(spec);
            // The run's work folder is queued for removal whether or not one was made for a file.
            cleanup.push_back(r.workDir);
            EXPECT_EQ(r.exitCode, run.exitCode);
            EXPECT_EQ(r.out, BLANK_OUT + run.out);
            EXPECT_EQ(r.err, "");
            // Model reads are stripped before comparing, so the expected lists name only the other
            // reads and the writes, in order.
            EXPECT_EQ(withoutModelReads(loggedFirmwareCommands(hostDir)), run.commands);
            // Overwritten by each case, so tests that check state afterwards run exactly one case.
            lastHost = hostDir;
        }
    }

    std::vector<std::string> cleanup;
    std::string lastHost;
};

// ---------------------------------------------------------------------------------------------
// The status display.

// The fifteen lines of the firmware's flags, in display order.
std::string flags(const std::vector<const char*>& v)
{
    // The third label carries a tab in the middle; the labels are kept byte for byte because the
    // output is compared exactly.
    static const char* const LABELS[] = {
        "  Voltage                                 : ",   "  Temperature                             : ",
        "  Learn Cycle Requested\t                  : ", "  Learn Cycle Active                      : ",
        "  Learn Cycle Status                      : ",   "  Learn Cycle Timeout                     : ",
        "  I2c Errors Detected                     : ",   "  Battery Pack Missing                    : ",
        "  Battery Replacement required            : ",   "  Remaining Capacity Low                  : ",
        "  Periodic Learn Required                 : ",   "  Transparent Learn                       : ",
        "  No space to cache offload               : ",   "  Pack is about to fail & should be replaced : ",
        "  Module microcode update required        : ",
    };
    std::string text;
    // at() throws std::out_of_range when fewer than fifteen values are given, so a short list
    // fails loudly instead of reading past the end.
    for (size_t i = 0; i < 15; ++i)
        text += std::string(LABELS[i]) + v.at(i) + "\n";
    return text;
}

// Every flag reads OK or No, as on a battery with no firmware status bit set.
const std::string ALL_CLEAR = flags({"OK", "OK", "No", "No", "OK", "No", "No", "No", "No", "No", "No", "No", "No", "No", "No"});

std::string gasGaugeFlags(const std::vector<const char*>& v)
{
    static const char* const LABELS[] = {
        "  Fully Discharged        : ", "  Fully Charged           : ", "  Discharging             : ",
        "  Initialized             : ", "  Remaining Time Alarm    : ", "  Remaining Capacity Alarm: ",
        "  Discharge Terminated    : ", "  Over Temperature        : ", "  Charging Terminated     : ",
        "  Over Charged            : ",
    };
    // The header is spelled as the program prints it, after two blank lines.
    std::string text = "\n\nGasGuageStatus:\n";
    // Ten values are required; at() throws on a shorter list.
    for (size_t i = 0; i < 10; ++i)
        text += std::string(LABELS[i]) + v.at(i) + "\n";
    return text;
}

// Gas-gauge word 0xa0 of the default battery: fully charged, initialized.
const std::string CHARGED_GAUGE = gasGaugeFlags({"No", "Yes", "No", "Yes", "No", "No", "No", "No", "No", "No"});
// The default battery's six readings (100, 0, 0, 0, 98, 2).
const std::string SMART_READINGS = "  Relative State of Charge: 100 %\n  Charger System State: 0\n  Charger System Ctrl: 0\n"
                                   "  Charging current: 0 mA\n  Absolute state of charge: 98 %\n  Max Error: 2 %\n";
// The three readings every full status block shows right after the battery type.
const std::string READINGS = "Voltage: 4050 mV\nCurrent: 0 mA\nTemperature: 30 C\n";
// Used where no charging or discharging state is expected; withState swaps in a different word
// otherwise.
const std::string NO_CHARGING = "BBU Firmware Status:\n\n  Charging Status              : None\n";

// Opens every status block; the type text is the battery's name from the type table or from the
// design record.
std::string title(const char* type)
{
    return std::string("BBU status for Adapter: 0\n\nBatteryType: ") + type + "\n";
}

// A status display that stops after its state line: only the two reads of the display.
std::vector<std::string> statusReads = {sent(STATUS), sent(DESIGN)};
// The full status display: its reads, then the properties and mode list of the design mode.
std::vector<std::string> fullStatusReads = {sent(STATUS), sent(DESIGN), sent(PROPS), sent(MODES, "status=0x02")};

TEST_F(BatteryE2e, StatusShowsTheStateTheBitsSelect)
{
    const std::string missing = "Battery State: Missing\n";
    // Edits only status.firmwareStatus, so type, readings and gauge keep the default battery's
    // values.
    auto bits = [](const char* word) { return nlohmann::json{{"battery", {{"status", {{"firmwareStatus", word}}}}}}; };
    // Builds a full block; with charging left null the "None" charging lines are used.
    auto withState = [&](const std::string& state, const std::string& flagLines, const char* charging = nullptr) {
        return title("QBU-Li100") + READINGS + state +
               (charging != nullptr ? std::string("BBU Firmware Status:\n\n  Charging Status              : ") + charging + "\n"
                                    : NO_CHARGING) +
               flagLines + CHARGED_GAUGE + SMART_READINGS + exitLine("00");
    };
    // States that end the block (Missing, Unknown) expect only the two status reads. Every other
    // state expects the properties and mode reads of the design mode as well.
    expectRuns({
        {"no battery: the missing state ends the block", {{"battery", {{"status", {{"type", 0}}}}}}, {},
         {"-GetBbuStatus", "-a0"}, 0, title("No Battery") + missing + exitLine("00"), after(statusReads)},
        {"a controller without the battery-backup flag shows any battery as missing",
         {{"info", {{"devicesPresent", "0x34"}}}}, {}, {"-GetBbuStatus", "-a0"}, 0,
         title("QBU-Li100") + missing + exitLine("00"), after(statusReads)},
        {"pack missing: missing whatever the other bits", bits("0x0441"), {}, {"-GetBbuStatus", "-a0"}, 0,
         title("QBU-Li100") + missing + exitLine("00"), after(statusReads)},
        {"no relevant bit: optimal", bits("0x1000"), {}, {"-GetBbuStatus", "-a0"}, 0,
         withState("Battery State: Optimal\n",
                   flags({"OK", "OK", "No", "No", "OK", "No", "No", "No", "No", "No", "Yes", "No", "No", "No", "No"})),
         after(fullStatusReads)},
        {"replacement required without a learn request: failed", bits("0x0400"), {}, {"-GetBbuStatus", "-a0"}, 0,
         withState("Battery State: Failed\n",
                   flags({"OK", "OK", "No", "No", "OK", "No", "No", "No", "Yes", "No", "No", "No", "No", "No", "No"})),
         after(fullStatusReads)},
        {"learn cycle active: learning", bits("0x0040"), {}, {"-GetBbuStatus", "-a0"}, 0,
         withState("Battery State: Learning\n",
                   flags({"OK", "OK", "No", "Yes", "OK", "No", "No", "No", "No", "No", "No", "No", "No", "No", "No"})),
         after(fullStatusReads)},
        {"learn cycle active and transparent: optimal", bits("0x2040"), {}, {"-GetBbuStatus", "-a0"}, 0,
         withState("Battery State: Optimal\n",
                   flags({"OK", "OK", "No", "Yes", "OK", "No", "No", "No", "No", "No", "No", "Yes", "No", "No", "No"})),
         after(fullStatusReads)},
        {"learn requested: a manual learn", bits("0x0020"), {}, {"-GetBbuStatus", "-a0"}, 0,
         withState("Battery State: Degraded(Need Attention) \n\t\tA manual learn is required.\n",
                   flags({"OK", "OK", "Yes", "No", "OK", "No", "No", "No", "No", "No", "No", "No", "No", "No", "No"})),
         after(fullStatusReads)},
        {"capacity low with microcode update: firmware corrupted", bits("0x20800"), {}, {"-GetBbuStatus", "-a0"}, 0,
         withState("Battery State: Degraded(Need Attention) \n\t\tBattery FW is corrupted and needs to be updated.\n",
                   flags({"OK", "OK", "No", "No", "OK", "No", "No", "No", "No", "Yes", "No", "No", "No", "No", "Yes"})),
         after(fullStatusReads)},
        {"capacity low, pack about to fail", bits("0x8800"), {}, {"-GetBbuStatus", "-a0"}, 0,
         withState("Battery State: Degraded(Need Attention) \n\t\tBattery is about to fail, replace the pack.\t\n",
                   flags({"OK", "OK", "No", "No", "OK", "No", "No", "No", "No", "Yes", "No", "No", "No", "Yes", "No"})),
         after(fullStatusReads)},
        {"charging with capacity low: degraded while charging", bits("0x0808"), {}, {"-GetBbuStatus", "-a0"}, 0,
         withState("Battery State: Degraded(Charging)\n",
                   flags({"OK", "OK", "No", "No", "OK", "No", "No", "No", "No", "Yes", "No", "No", "No", "No", "No"}),
                   "Charging"),
         after(fullStatusReads)},
        {"capacity low with I2C errors: communication failure; discharging", bits("0x0a10"), {},
         {"-GetBbuStatus", "-a0"}, 0,
         withState("Battery State: Degraded(Communication Failure)\n",
                   flags({"OK", "OK", "No", "No", "OK", "No", "Yes", "No", "No", "Yes", "No", "No", "No", "No", "No"}),
                   "Discharging"),
         after(fullStatusReads)},
        {"capacity low alone: unknown ends the block", bits("0x0800"), {}, {"-GetBbuStatus", "-a0"}, 0,
         title("QBU-Li100") + "Battery State: Unknown\n" + exitLine("00"), after(statusReads)},
        {"low voltage, not charging: failed; the flags say Low, High and Failed", bits("0x0186"), {},
         {"-GetBbuStatus", "-a0"}, 0,
         withState("Battery State: Failed\n",
                   flags({"Low", "High", "No", "No", "Failed", "Yes", "No", "No", "No", "No", "No", "No", "No", "No", "No"})),
         after(fullStatusReads)},
    });
}

TEST_F(BatteryE2e, StatusOfEachBatteryType)
{
    // Adds a design device name to every edit, so types whose name comes from the design record
    // show "PACK-77".
    auto battery = [](int type, int variant, nlohmann::json status = nlohmann::json::object()) {
        status["type"] = type;
        status["variant"] = variant;
        return nlohmann::json{{"battery", {{"status", status}, {"design", {{"deviceName", "PACK-77"}}}}}};
    };
    // Matches readings 81, 2, 900 and 1100 with fifth value 1. The third row shows charger value 7
    // as Unknown and fifth value 0 as "isSOHGood: No".
    const std::string type2Readings = "Relative State of Charge: 81 %\nCharger Status: In Progress\n"
                                      "Remaining Capacity: 900 mAh\nFull Charge Capacity: 1100 mAh\nisSOHGood: Yes\n";
    const nlohmann::json type2Status = {{"readings", {81, 2, 900, 1100, 1, 0}}, {"gasGauge", "0x0250"}};
    const std::string gauge250 = gasGaugeFlags({"Yes", "No", "Yes", "No", "No", "Yes", "No", "No", "No", "No"});
    // Every battery here is in the Optimal state with all flags clear; only the type name, gauge
    // text and readings differ.
    auto block = [&](const char* type, const std::string& gauge, const std::string& readings) {
        return title(type) + READINGS + "Battery State: Optimal\n" + NO_CHARGING + ALL_CLEAR + gauge + readings +
               exitLine("00");
    };
    // For types 5 and 9 the variant decides whether the name comes from the type table or from the
    // design record. The unknown type 9 shows neither gauge nor readings.
    expectRuns({
        {"type 2, first form: the smart-battery flags and the type-2 readings", battery(2, 0, type2Status), {},
         {"-GetBbuStatus", "-a0"}, 0, block("QBU-Li200", gauge250, type2Readings), after(fullStatusReads)},
        {"type 2, second form: the gas-gauge word in hexadecimal", battery(2, 1, type2Status), {},
         {"-GetBbuStatus", "-a0"}, 0, block("QBU-Li200", "\nBBU GasGauge Status: 0x0250 \n", type2Readings),
         after(fullStatusReads)},
        {"type 2, a charger status above 2 is unknown",
         battery(2, 0, {{"readings", {81, 7, 900, 1100, 0, 0}}, {"gasGauge", "0x0250"}}), {}, {"-GetBbuStatus", "-a0"},
         0,
         block("QBU-Li200", gauge250,
               "Relative State of Charge: 81 %\nCharger Status: Unknown\nRemaining Capacity: 900 mAh\n"
               "Full Charge Capacity: 1100 mAh\nisSOHGood: No\n"),
         after(fullStatusReads)},
        {"type 3", battery(3, 0), {}, {"-GetBbuStatus", "-a0"}, 0, block("QBU-NiMH300", CHARGED_GAUGE, SMART_READINGS),
         after(fullStatusReads)},
        {"type 4", battery(4, 0), {}, {"-GetBbuStatus", "-a0"}, 0, block("QBU-Li400", CHARGED_GAUGE, SMART_READINGS),
         after(fullStatusReads)},
        {"type 5, first form: the table's name", battery(5, 0), {}, {"-GetBbuStatus", "-a0"}, 0,
         block("QBU-Li500", "\nBBU GasGauge Status: 0x00a0 \n", SMART_READINGS), after(fullStatusReads)},
        {"type 5, second form: the design record's device name", battery(5, 3), {}, {"-GetBbuStatus", "-a0"}, 0,
         block("PACK-77", "\nBBU GasGauge Status: 0x00a0 \n", SMART_READINGS), after(fullStatusReads)},
        {"type 6: the module's readings", battery(6, 0, {{"gasGauge", "0x2c10"}, {"readings", {0x0355, 0, 0, 0, 0, 0}}}),
         {}, {"-GetBbuStatus", "-a0"}, 0,
         block("PACK-77", "\nBBU GasGauge Status: 0x2c10 \n",
               "  Pack energy             : 784 J \n  Capacitance             : 44 \n  Remaining reserve space : 85 \n\n"),
         after(fullStatusReads)},
        {"a type this program does not know: its device name, no gauge, no readings", battery(9, 0), {},
         {"-GetBbuStatus", "-a0"}, 0, block("PACK-77", "", ""), after(fullStatusReads)},
        {"an unknown type with a bit worth attention is not optimal", battery(9, 0, {{"firmwareStatus", "0x8000"}}), {},
         {"-GetBbuStatus", "-a0"}, 0,
         title("PACK-77") + READINGS + "Battery State: Degraded(Need Attention) \n\t\tBattery is about to fail, replace the pack.\t\n" +
             NO_CHARGING +
             flags({"OK", "OK", "No", "No", "OK", "No", "No", "No", "No", "No", "No", "No", "No", "Yes", "No"}) +
             exitLine("00"),
         after(fullStatusReads)},
    });
}

TEST_F(BatteryE2e, StatusShowsTheDesignModeFromTheModeList)
{
    // Two records share id 4. The expected design mode is the first one's (12 hours, flags 0x1,
    // transparent), and two MODES reads are logged.
    const nlohmann::json modes = {{"battery",
                                   {{"properties", {{"bbuMode", 4}}},
                                    {"modesAvailable", true},
                                    {"modes",
                                     {{{"id", 3}, {"retention", 24}, {"serviceLife", 5}},
                                      {{"id", 4}, {"retention", 12}, {"serviceLife", 3}, {"flags", "0x1"}},
                                      {{"id", 4}, {"retention", 48}}}}}}};
    expectRuns({
        {"the first record of the current mode", modes, {}, {"-GetBbuStatus", "-a0"}, 0,
         title("QBU-Li100") + READINGS + "Battery State: Optimal\n" +
             "Design Mode  : 12+ Hrs retention with a transparent learn cycle and balanced service life.\n\n" +
             NO_CHARGING + ALL_CLEAR + CHARGED_GAUGE + SMART_READINGS + exitLine("00"),
         after({sent(STATUS), sent(DESIGN), sent(PROPS), sent(MODES), sent(MODES)})},
    });
}

TEST_F(BatteryE2e, FailedReadsOfEachDisplay)
{
    // "--from 2" spares the first STATUS read, the one inside after(), so the sub-command's own
    // read is the one that fails.
    auto refused = [](const char* opcode) { return std::vector<std::string>{"status", opcode, "0x2d", "--from", "2"}; };
    // Firmware description expected after a 0x2d failure; the exit code is that status, 45.
    const std::string busy =
        "\nFW error description: \n The requested operation could not be completed as device is busy or unexpected error occurred.  \n";
    expectRuns({
        {"status: the failed read's status", {}, {refused(STATUS)}, {"-GetBbuStatus", "-a0"}, 0x2d,
         "Adapter 0: Get BBU Status Failed.\n" + busy + exitLine("2d"), after({sent(STATUS, "status=0x2d")})},
        {"status: the design read fails", {}, {{"status", DESIGN, "0x2d"}}, {"-GetBbuStatus", "-a0"}, 0x2d,
         "Adapter 0: Get BBU Design Info Failed.\n" + busy + exitLine("2d"),
         after({sent(STATUS), sent(DESIGN, "status=0x2d")})},
        {"capacity: the failed read's status", {}, {{"status", CAPACITY, "0x2d"}}, {"-GetBbuCapacityInfo", "-a0"}, 0x2d,
         "Adapter 0: Get BBU Capacity Info Failed.\n" + busy + exitLine("2d"), after({sent(CAPACITY, "status=0x2d")})},
        {"design: the failed read's status", {}, {{"status", DESIGN, "0x2d"}}, {"-GetBbuDesignInfo", "-a0"}, 0x2d,
         "Adapter 0: Get BBU Design Info Failed.\n" + busy + exitLine("2d"),
         after({sent(STATUS), sent(FRU), sent(DESIGN, "status=0x2d")})},
        {"design: the status read fails", {}, {refused(STATUS)}, {"-GetBbuDesignInfo", "-a0"}, 0x2d,
         "Adapter 0: Get BBU Status Info Failed.\n" + busy + exitLine("2d"), after({sent(STATUS, "status=0x2d")})},
        {"properties: the failed read's status", {}, {{"status", PROPS, "0x2d"}}, {"-GetBbuProperties", "-a0"}, 0x2d,
         "Adapter 0: Get BBU Properties Failed.\n" + busy + exitLine("2d"), after({sent(PROPS, "status=0x2d")})},
        {"all: a failed status display ends the command", {}, {refused(STATUS)}, {"-a0"}, 0x2d,
         "Adapter 0: Get BBU Status Failed.\n" + busy + exitLine("2d"), after({sent(STATUS, "status=0x2d")})},
    });
}

// ---------------------------------------------------------------------------------------------
// Capacity, design, properties, charge time, the combined display and the gas gauge.

const std::string CAPACITY_BLOCK = "\nBBU Capacity Info for Adapter: 0\n\n  Relative State of Charge: 100 %\n"
                                   "  Absolute State of charge: 98 %\n  Remaining Capacity: 1200 mAh\n"
                                   "  Full Charge Capacity: 1215 mAh\n"
                                   "  Run time to empty: Battery is not being charged.  \n"
                                   "  Average time to empty: Battery is not being charged.  \n"
                                   "  Estimated Time to full recharge: Battery is not being charged.  \n"
                                   "  Cycle Count: 3\n";
// Alarm lines of the capacity display; the type-5 row expects them left out.
const std::string ALARMS = "Max Error = 2 %\nRemaining Capacity Alarm = 120 mAh\nRemining Time Alarm = 10 Min\n";
// Block of the default battery; the FRU line shows N/A because the preset gives no battery FRU.
const std::string DESIGN_BLOCK = "\nBBU Design Info for Adapter: 0\n\n  Date of Manufacture: 06/14, 2013\n"
                                 "  Design Capacity: 1215 mAh\n  Design Voltage: 3700 mV\n  Specification Info: 33\n"
                                 "  Serial Number: 4711\n  Pack Stat Configuration: 0x2a00\n"
                                 "  Manufacture Name: QUILLPOWER\n  Firmware Version   : 01.30.02\n"
                                 "  Device Name: QBU-L1\n  Device Chemistry: LION\n  Battery FRU: N/A\n"
                                 "Module Version = 01.30.02\n  Transparent Learn = 0\n  App Data = 0\n";
// Properties of the default battery: 28 days and auto-learn enabled; the next learn time line
// includes its own newline.
const std::string PROPERTIES_BLOCK = "\nBBU Properties for Adapter: 0\n\n  Auto Learn Period: 28 Days\n"
                                     "  Next Learn time: Sat Jan  1 00:00:00 2000\n  Learn Delay Interval:0 Hours\n"
                                     "  Auto-Learn Mode: Enabled\n";

TEST_F(BatteryE2e, CapacityDisplay)
{
    auto capacity = [](nlohmann::json fields) { return nlohmann::json{{"battery", {{"capacity", fields}}}}; };
    // Times are in minutes: 1501 is 1440 + 60 + 1, shown as "1 Day, 1 Hour, 1 Min.", and 120 as "2
    // Hour,". A time of 0 gives an empty value, except for full recharge on OEM 6, which gives
    // N/A.
    expectRuns({
        {"times that do not apply", {}, {}, {"-GetBbuCapacityInfo", "-a0"}, 0, CAPACITY_BLOCK + ALARMS + exitLine("00"),
         after(std::vector<std::string>{sent(CAPACITY), sent(STATUS)} + oemRead())},
        {"days, hours and minutes; a time of 0 is empty",
         capacity({{"runTimeToEmpty", 1501}, {"averageTimeToEmpty", 0}, {"averageTimeToFull", 120}}), {},
         {"-GetBbuCapacityInfo", "-a0"}, 0,
         "\nBBU Capacity Info for Adapter: 0\n\n  Relative State of Charge: 100 %\n"
         "  Absolute State of charge: 98 %\n  Remaining Capacity: 1200 mAh\n  Full Charge Capacity: 1215 mAh\n"
         "  Run time to empty: 1 Day, 1 Hour, 1 Min. \n  Average time to empty:  \n"
         "  Estimated Time to full recharge: 2 Hour,  \n  Cycle Count: 3\n" +
             ALARMS + exitLine("00"),
         after(std::vector<std::string>{sent(CAPACITY), sent(STATUS)} + oemRead())},
        {"OEM 6: no full-charge time is N/A",
         {{"mfcOemData", {{"oemId", 6}}}, {"battery", {{"capacity", {{"averageTimeToFull", 0}}}}}}, {},
         {"-GetBbuCapacityInfo", "-a0"}, 0,
         "\nBBU Capacity Info for Adapter: 0\n\n  Relative State of Charge: 100 %\n"
         "  Absolute State of charge: 98 %\n  Remaining Capacity: 1200 mAh\n  Full Charge Capacity: 1215 mAh\n"
         "  Run time to empty: Battery is not being charged.  \n"
         "  Average time to empty: Battery is not being charged.  \n"
         "  Estimated Time to full recharge: N/A  \n  Cycle Count: 3\n" +
             ALARMS + exitLine("00"),
         after(std::vector<std::string>{sent(CAPACITY), sent(STATUS)} + oemRead())},
        {"type 5: no alarm lines", {{"battery", {{"status", {{"type", 5}}}}}}, {}, {"-GetBbuCapacityInfo", "-a0"}, 0,
         CAPACITY_BLOCK + exitLine("00"), after(std::vector<std::string>{sent(CAPACITY), sent(STATUS)} + oemRead())},
    });
}

TEST_F(BatteryE2e, DesignDisplay)
{
    // cacheModuleFru is twelve characters, but the type-6 row expects "FRU-M002", its first eight.
    // manufacturerName is shown whole, so the field widths differ.
    const nlohmann::json described = {
        {"fruData", {{"batteryFru", "FRU-B001"}, {"cacheModuleFru", "FRU-M0029999"}}},
        {"bbuModuleVersion", ""},
        {"battery",
         {{"design",
           {{"year", 2011}, {"month", 12}, {"day", 3}, {"designCapacity", 250}, {"designVoltage", 9500},
            {"serialNumber", 12}, {"manufacturerName", "ABCDEFGHIJKL"}, {"deviceName", "CAPMOD-1"},
            {"deviceChemistry", "EDLCX"}, {"transparentLearn", 1}, {"appData", 7}}}}}};
    // A copy of the edit with battery type 6 added, so only the type-6 row carries the design
    // fields.
    nlohmann::json type6 = described;
    type6["battery"]["status"] = {{"type", 6}};
    expectRuns({
        {"a battery", {}, {}, {"-GetBbuDesignInfo", "-a0"}, 0, DESIGN_BLOCK + exitLine("00"),
         after({sent(STATUS), sent(FRU), sent(DESIGN)})},
        {"type 6: joules and both FRU texts; texts that fill their fields; no module version", type6, {},
         {"-GetBbuDesignInfo", "-a0"}, 0,
         "\nBBU Design Info for Adapter: 0\n\nDate of Manufacture: 12/03, 2011\nDesign Capacity: 250 J\n"
         "Design Voltage: 9500 mV\nSerial Number: 12\nManufacture Name: ABCDEFGHIJKL\nFirmware Version   : \n"
         "Device Name: CAPMOD-1\nDevice Chemistry: EDLCX\nBattery FRU: FRU-B001\nKPRB FRU: FRU-M002\n"
         "  Transparent Learn = 1\n  App Data = 7\n" +
             exitLine("00"),
         after({sent(STATUS), sent(FRU), sent(DESIGN)})},
        {"a controller that does not know the FRU command: N/A", {{"fruData", {{"batteryFru", "FRU-B001"}}}},
         {{"status", FRU, "0x02"}}, {"-GetBbuDesignInfo", "-a0"}, 0, DESIGN_BLOCK + exitLine("00"),
         after({sent(STATUS), sent(FRU, "status=0x02"), sent(DESIGN)})},
    });
}

TEST_F(BatteryE2e, PropertiesDisplay)
{
    auto props = [](nlohmann::json fields, nlohmann::json more = nlohmann::json::object()) {
        more["properties"] = fields;
        return nlohmann::json{{"battery", more}};
    };
    // next carries its own newline when it is a date; "None" has none, so the delay text follows
    // on the same line.
    auto block = [](const char* days, const char* next, const char* delay, const char* mode) {
        return std::string("\nBBU Properties for Adapter: 0\n\n  Auto Learn Period: ") + days +
               " Days\n  Next Learn time: " + next + "  Learn Delay Interval:" + delay + " Hours\n  Auto-Learn Mode: " +
               mode + "\n";
    };
    // Properties are read first, then status and design, in every row of this test.
    const std::vector<std::string> reads = after({sent(PROPS), sent(STATUS), sent(DESIGN)});
    // autoLearnPeriod is in seconds: 700000 / 86400 is 8.1, shown as 8 days. Mode 1 is Disabled
    // and mode 2 Warn via Event, and an enabled mode prints the next learn time. With
    // transparentLearn the mode is Transparent, and type 5 with modesSupported adds the BBU Mode
    // line.
    expectRuns({
        {"enabled: the next learn time as a date line", props({{"nextLearnTime", 447199200}, {"learnDelayInterval", 5}}),
         {}, {"-GetBbuProperties", "-a0"}, 0, block("28", "Mon Mar  3 22:00:00 2014\n", "5", "Enabled") + exitLine("00"),
         reads},
        {"daylight-saving time: the stored time less one offset", props({{"nextLearnTime", 447757200}}), {},
         {"-GetBbuProperties", "-a0"}, 0, block("28", "Mon Mar 10 09:00:00 2014\n", "0", "Enabled") + exitLine("00"),
         reads, EASTERN},
        {"disabled: none, and the delay on the same line", props({{"autoLearnMode", 1}, {"autoLearnPeriod", 700000}}), {},
         {"-GetBbuProperties", "-a0"}, 0, block("8", "None", "0", "Disabled") + exitLine("00"), reads},
        {"warn via event", props({{"autoLearnMode", 2}}), {}, {"-GetBbuProperties", "-a0"}, 0,
         block("28", "None", "0", "Warn via Event") + exitLine("00"), reads},
        {"transparent learner; type 5 with modes shows its mode",
         {{"battery",
           {{"properties", {{"bbuMode", 3}}},
            {"status", {{"type", 5}}},
            {"design", {{"transparentLearn", 1}, {"modesSupported", 1}}}}}},
         {}, {"-GetBbuProperties", "-a0"}, 0,
         block("28", "Sat Jan  1 00:00:00 2000\n", "0", "Transparent") + "  BBU Mode = 3\n" + exitLine("00"), reads},
    });
}

TEST_F(BatteryE2e, CombinedDisplay)
{
    const std::string status = title("QBU-Li100") + READINGS + "Battery State: Optimal\n" + NO_CHARGING + ALL_CLEAR +
                               CHARGED_GAUGE + SMART_READINGS;
    // The status display, then the OEM read and a STATUS read for the charge-time line.
    const std::vector<std::string> statusAndCharge =
        std::vector<std::string>{sent(STATUS), sent(DESIGN), sent(PROPS), sent(MODES, "status=0x02")} + oemRead() +
        std::vector<std::string>{sent(STATUS)};
    const std::vector<std::string> designAndProperties = {sent(STATUS), sent(FRU),    sent(DESIGN),
                                                          sent(PROPS),  sent(STATUS), sent(DESIGN)};
    // The order of "every block": status, charge time, capacity, design, properties.
    const std::vector<std::string> all = statusAndCharge +
                                         std::vector<std::string>{sent(CAPACITY), sent(STATUS)} + oemRead() +
                                         designAndProperties;
    // Type 6 skips the capacity block, so its capacity and status reads and the OEM read are
    // absent.
    const std::vector<std::string> noCapacity = statusAndCharge + designAndProperties;
    const std::string type6Status = title("CAPMOD-6") + READINGS + "Battery State: Optimal\n" + NO_CHARGING +
                                    ALL_CLEAR + "\nBBU GasGauge Status: 0x00a0 \n" +
                                    "  Pack energy             : 160 J \n  Capacitance             : 0 \n"
                                    "  Remaining reserve space : 100 \n\n";
    // Charge times above 48 print "48 hours +", 48 itself prints plainly, and OEM 6 with 0 prints
    // N/A.
    expectRuns({
        {"every block in order", {}, {}, {"-a0"}, 0,
         status + "  Battery backup charge time : 12 hours\n" + CAPACITY_BLOCK + ALARMS + DESIGN_BLOCK +
             PROPERTIES_BLOCK + exitLine("00"),
         after(all)},
        {"type 6: no capacity block; charge time above 48 hours",
         {{"battery", {{"status", {{"type", 6}, {"chargeTime", 49}}}, {"design", {{"deviceName", "CAPMOD-6"}}}}}},
         {}, {"-a0"}, 0,
         type6Status + "  Battery backup charge time : 48 hours +\n" +
             "\nBBU Design Info for Adapter: 0\n\nDate of Manufacture: 06/14, 2013\nDesign Capacity: 1215 J\n"
             "Design Voltage: 3700 mV\nSerial Number: 4711\nManufacture Name: QUILLPOWER\n"
             "Firmware Version   : 01.30.02\nDevice Name: CAPMOD-6\nDevice Chemistry: LION\nBattery FRU: N/A\n"
             "KPRB FRU: N/A\nModule Version = 01.30.02\n  Transparent Learn = 0\n  App Data = 0\n" +
             PROPERTIES_BLOCK + exitLine("00"),
         after(noCapacity)},
        {"charge time 48; OEM 6 with 0 hours would be N/A",
         {{"battery", {{"status", {{"chargeTime", 48}}}}}}, {}, {"-a0"}, 0,
         status + "  Battery backup charge time : 48 hours\n" + CAPACITY_BLOCK + ALARMS + DESIGN_BLOCK +
             PROPERTIES_BLOCK + exitLine("00"),
         after(all)},
        {"OEM 6 and no charge time: N/A", {{"mfcOemData", {{"oemId", 6}}}, {"battery", {{"status", {{"chargeTime", 0}}}}}},
         {}, {"-a0"}, 0,
         status + "  Battery backup charge time : N/A\n" + CAPACITY_BLOCK + ALARMS + DESIGN_BLOCK + PROPERTIES_BLOCK +
             exitLine("00"),
         after(all)},
    });
}

// A read a display depends on that fails is never shown as content: the display names it,
// leaves that record's lines out (the status block goes on past its design mode, as the
// combined display goes on past a display) and ends with the first failed read's status.
TEST_F(BatteryE2e, AFailedReadIsNamedAndEndsWithItsStatus)
{
    // Description expected for status 0x0c, exit code 12.
    const std::string noDevice =
        "\nFW error description: \n The requested command cannot be completed, as the specified device does not exist.  \n";
    // A battery in mode 4 with one record, so the status display reads the mode list twice; the
    // faults below fail one read or the other.
    const nlohmann::json inMode = {{"battery",
                                    {{"properties", {{"bbuMode", 4}}},
                                     {"modesAvailable", true},
                                     {"modes", {{{"id", 4}, {"retention", 12}, {"serviceLife", 3}}}}}}};
    const std::string head = title("QBU-Li100") + READINGS + "Battery State: Optimal\n";
    const std::string details = NO_CHARGING + ALL_CLEAR + CHARGED_GAUGE + SMART_READINGS;
    const std::string charge = "  Battery backup charge time : 12 hours\n";
    // Failures keep the rest of the output. A failed properties read is named inside the status
    // block, which goes on, and the exit code is the first failure's status. With "--once" only
    // the first properties read fails, so the later properties block appears whole. A failed FRU
    // ioctl expects exit 255, printed as "ffff".
    expectRuns({
        {"status: the properties of the design mode", {}, {{"status", PROPS, "0x0c"}}, {"-GetBbuStatus", "-a0"}, 0x0c,
         head + "Adapter 0: Get BBU Properties Failed.\n" + details + noDevice + exitLine("0c"),
         after({sent(STATUS), sent(DESIGN), sent(PROPS, "status=0x0c")})},
        {"status: the mode list's count of a battery in a mode", inMode, {{"status", MODES, "0x03"}},
         {"-GetBbuStatus", "-a0"}, 0x03,
         head + "Adapter 0: Get BBU Modes Failed.\n" + details + INVALID_ARGUMENTS + exitLine("03"),
         after({sent(STATUS), sent(DESIGN), sent(PROPS), sent(MODES, "status=0x03")})},
        {"status: the whole mode list", inMode, {{"status", MODES, "0x0c", "--from", "2"}}, {"-GetBbuStatus", "-a0"},
         0x0c, head + "Adapter 0: Get BBU Modes Failed.\n" + details + noDevice + exitLine("0c"),
         after({sent(STATUS), sent(DESIGN), sent(PROPS), sent(MODES), sent(MODES, "status=0x0c")})},
        {"design: a failed FRU read replaces the block", {{"fruData", {{"batteryFru", "FRU-B001"}}}},
         {{"status", FRU, "0x0c"}}, {"-GetBbuDesignInfo", "-a0"}, 0x0c,
         "Adapter #0: Failed to Perform get FRU data Operation.\n" + noDevice + exitLine("0c"),
         after({sent(STATUS), sent(FRU, "status=0x0c")})},
        {"design: a failed FRU ioctl", {}, {{"ioctl", "--opcode", FRU}}, {"-GetBbuDesignInfo", "-a0"}, 0xff,
         "Adapter #0: Failed to Perform get FRU data Operation.\n" + exitLine("ffff"),
         after({sent(STATUS), sent(FRU, "ioctl=-1")})},
        {"all: the properties, named in the status block and in their own", {}, {{"status", PROPS, "0x0c"}}, {"-a0"},
         0x0c,
         head + "Adapter 0: Get BBU Properties Failed.\n" + details + charge + CAPACITY_BLOCK + ALARMS + DESIGN_BLOCK +
             "Adapter 0: Get BBU Properties Failed.\n" + noDevice + exitLine("0c"),
         after(std::vector<std::string>{sent(STATUS), sent(DESIGN), sent(PROPS, "status=0x0c")} + oemRead() +
               std::vector<std::string>{sent(STATUS), sent(CAPACITY), sent(STATUS)} + oemRead() +
               std::vector<std::string>{sent(STATUS), sent(FRU), sent(DESIGN), sent(PROPS, "status=0x0c")})},
        {"all: a failed design mode alone leaves every other block", {}, {{"status", PROPS, "0x03", "--once"}}, {"-a0"},
         0x03,
         head + "Adapter 0: Get BBU Properties Failed.\n" + details + charge + CAPACITY_BLOCK + ALARMS + DESIGN_BLOCK +
             PROPERTIES_BLOCK + INVALID_ARGUMENTS + exitLine("03"),
         after(std::vector<std::string>{sent(STATUS), sent(DESIGN), sent(PROPS, "status=0x03")} + oemRead() +
               std::vector<std::string>{sent(STATUS), sent(CAPACITY), sent(STATUS)} + oemRead() +
               std::vector<std::string>{sent(STATUS), sent(FRU), sent(DESIGN), sent(PROPS), sent(STATUS), sent(DESIGN)})},
        {"all: the status record from the charge time on", {}, {{"status", STATUS, "0x0c", "--from", "3"}}, {"-a0"},
         0x0c,
         head + details + "Adapter 0: Get BBU ChargeTime Failed.\n\nAdapter 0: Get BBU Status Failed.\n"
                          "Adapter 0: Get BBU Status Info Failed.\nAdapter 0: Get BBU Status Failed.\n" +
             noDevice + exitLine("0c"),
         after(std::vector<std::string>{sent(STATUS), sent(DESIGN), sent(PROPS), sent(MODES, "status=0x02")} +
               oemRead() +
               std::vector<std::string>{sent(STATUS, "status=0x0c"), sent(CAPACITY), sent(STATUS, "status=0x0c"),
                                        sent(STATUS, "status=0x0c"), sent(PROPS), sent(STATUS, "status=0x0c")})},
    });
}

TEST_F(BatteryE2e, GasGaugeRead)
{
    // Gas-gauge memory as hex text; the rows read two bytes at the offset given.
    const nlohmann::json memory = {{"battery", {{"gasGaugeMemory", "00112233445566778899aabbccddeeff"}}}};
    // A refused read prints only the failure and the firmware's description, with the status 3 as
    // exit code.
    expectRuns({
        {"a read the firmware refuses: named, no value", memory, {},
         {"-GetGGEEPData", "-Offset", "0x1A", "-NumBytes", "2", "-a0"}, 0x03,
         "Adapter 0: Get BBU GasGauge Data Failed.\n"
         "\nFW error description: \n The requested command has invalid arguments.  \n" + exitLine("03"),
         after({sent(RAW_READ, "status=0x03")})},
        {"offset 0x0a", memory, {}, {"-GetGGEEPData", "-Offset", "0x0a", "-NumBytes", "2", "-a0"}, 0,
         "Adapter #0\n\nData Received (in decimal) = 48042 \n" + exitLine("00"), after({sent(RAW_READ)})},
        {"no offset: address 0", memory, {}, {"-GetGGEEPData", "-NumBytes", "2", "-a0"}, 0,
         "Adapter #0\n\nData Received (in decimal) = 4352 \n" + exitLine("00"), after({sent(RAW_READ)})},
    });
}

// ---------------------------------------------------------------------------------------------
// The commands.

// A refusal gives -1: exit code 1 without the firmware's description.
TEST_F(BatteryE2e, LearnSleepAndSeal)
{
    // Each command sends one command after the shared prefix; refusals give exit 1 and no
    // description.
    expectRuns({
        {"learn", {}, {}, {"-BbuLearn", "-a0"}, 0, "Adapter 0: BBU Learn Succeeded.\n" + exitLine("00"), after({sent(LEARN)})},
        {"learn refused", {}, {{"status", LEARN, "0x2d"}}, {"-BbuLearn", "-a0"}, 1,
         "Adapter 0: BBU Learn Failed\n" + exitLine("01"), after({sent(LEARN, "status=0x2d")})},
        {"sleep", {}, {}, {"-BbuMfgSleep", "-a0"}, 0, "Adapter 0: BBU MFG Sleep Succeeded.\n" + exitLine("00"),
         after({sent(SLEEP)})},
        {"sleep refused", {}, {{"status", SLEEP, "0x2d"}}, {"-BbuMfgSleep", "-a0"}, 1,
         "Adapter 0: BBU MFG Sleep Failed\n" + exitLine("01"), after({sent(SLEEP, "status=0x2d")})},
        {"seal", {}, {}, {"-BbuMfgSeal", "-a0"}, 0, "Adapter 0: BBU MFG SEAL Succeeded.\n" + exitLine("00"),
         after({sent(SEAL)})},
        {"seal refused", {}, {{"status", SEAL, "0x2d"}}, {"-BbuMfgSeal", "-a0"}, 1,
         "Adapter 0: BBU MFG SEAL Failed\n" + exitLine("01"), after({sent(SEAL, "status=0x2d")})},
    });
}

TEST_F(BatteryE2e, ModeList)
{
    // Current mode 2; ids 1, 2 and 7 give the three lines below, in record order.
    const nlohmann::json three = {{"battery",
                                   {{"properties", {{"bbuMode", 2}}},
                                    {"modesAvailable", true},
                                    {"modes",
                                     {{{"id", 1}, {"retention", 24}, {"serviceLife", 5}},
                                      {{"id", 2}, {"retention", 48}, {"serviceLife", 3}, {"flags", "0x1"}},
                                      {{"id", 7}, {"retention", 12}, {"serviceLife", 9}}}}}}};
    // Flags 0x1 gives "transparent"; the service-life words follow the record's value.
    const std::string lines = "   24+ Hrs retention with a non-transparent learn cycle and best service life.\n"
                              "   48+ Hrs retention with a transparent learn cycle and balanced service life.\n"
                              "   12+ Hrs retention with a non-transparent learn cycle and moderate service life.\n";
    // The mode list reads properties, then the list twice. When the first list read fails with
    // status 0x02 the second read is skipped, the list is called undefined and the exit code is 2.
    expectRuns({
        {"three records", three, {}, {"-getBbumodes", "-a0"}, 0, lines + exitLine("00"),
         after({sent(PROPS), sent(MODES), sent(MODES)})},
        {"no records, undefined mode", {{"battery", {{"modesAvailable", true}}}}, {}, {"-getBbumodes", "-a0"}, 0,
         "Undefined BBU Modes.\n" + exitLine("00"), after({sent(PROPS), sent(MODES), sent(MODES)})},
        {"unavailable", {}, {}, {"-getBbumodes", "-a0"}, 2,
         "Undefined BBU Modes.\nAdapter 0: BBU Mode Information not available.\n"
         "\nFW error description: \n The requested command is invalid.  \n" + exitLine("02"),
         after({sent(PROPS), sent(MODES, "status=0x02")})},
        {"another failure", three, {{"status", MODES, "0x2d"}}, {"-getBbumodes", "-a0"}, 0x2d,
         "Adapter 0: Get BBU Modes Failed.\n"
         "\nFW error description: \n The requested operation could not be completed as device is busy or unexpected error occurred.  \n" +
             exitLine("2d"),
         after({sent(PROPS), sent(MODES, "status=0x2d")})},
        // A count word far beyond its reply: the second read is sized by the clamped count, and
        // the list shows no more records than the smaller count of the two replies.
        {"the first reply's count lies", three, {{"corrupt", MODES, "0", "ffffff7f", "--once"}}, {"-getBbumodes", "-a0"},
         0, lines + exitLine("00"), after({sent(PROPS), sent(MODES), sent(MODES)})},
        {"the second reply's count lies", three, {{"corrupt", MODES, "0", "ffffff7f", "--from", "2"}},
         {"-getBbumodes", "-a0"}, 0, lines + exitLine("00"), after({sent(PROPS), sent(MODES), sent(MODES)})},
    });
}

// ---------------------------------------------------------------------------------------------
// The learn schedule. The controller clock stands at Monday 2014-03-03 10:21:07.

const nlohmann::json REAL_TIME = {{"info", {{"spareFeatures", "0x80"}}}};

// Expected success text of a start time; the interval of the preset is four weeks.
std::string scheduled(const char* when)
{
    return std::string("Adapter 0:  Battery Learn Scheduling Operation Successful.\n") +
           "Battery Learn Scheduling Information:\n\nAuto Learn Mode:  Enabled\nSchedule Time: " + when +
           " \nInterval : 4 Weeks\n" + exitLine("00");
}

// The schedule reads the properties, then refreshes the model and asks for real-time scheduling.
std::vector<std::string> refreshed(const std::vector<std::string>& rest)
{
    // The properties read comes before the model refresh; the rest is what the sub-command sends
    // after.
    return std::vector<std::string>{sent(PROPS)} + refreshReads(2) + rest;
}

// Full write: design, status and the controller clock are read, the new properties written, then
// read back.
std::vector<std::string> scheduleWrite =
    refreshed({sent(DESIGN), sent(STATUS), sent(SECONDS), sent(SET_PROPS), sent(PROPS)});

TEST_F(BatteryE2e, ScheduleLearnStartTimes)
{
    // A copy of REAL_TIME with the clock put at second 30 of the hour.
    nlohmann::json onTheHour = REAL_TIME;
    onTheHour["time"] = {{"minute", 0}, {"second", 30}};
    // An hour already gone today moves a week ahead. The current hour moves a week ahead once its
    // first minute is past, and within that minute the run fails with exit 1 after reading the
    // clock and writes nothing. Under EASTERN the printed time is still the hour asked for.
    expectRuns({
        {"later today", REAL_TIME, {}, {"-ScheduleLearn", "-STARTTIME", "mon", "22", "-a0"}, 0,
         scheduled("MON, March 3, 2014 at 22:00:00"), after(scheduleWrite)},
        {"an hour already past: next week", REAL_TIME, {}, {"-ScheduleLearn", "-STARTTIME", "MON", "9", "-a0"}, 0,
         scheduled("MON, March 10, 2014 at 09:00:00"), after(scheduleWrite)},
        {"this hour after its first minute: next week", REAL_TIME, {},
         {"-ScheduleLearn", "-STARTTIME", "Mon", "10", "-a0"}, 0, scheduled("MON, March 10, 2014 at 10:00:00"),
         after(scheduleWrite)},
        {"tomorrow at an earlier hour", REAL_TIME, {}, {"-ScheduleLearn", "-STARTTIME", "TUE", "8", "-a0"}, 0,
         scheduled("TUE, March 4, 2014 at 08:00:00"), after(scheduleWrite)},
        {"Sunday: later in the week", REAL_TIME, {}, {"-ScheduleLearn", "-STARTTIME", "sun", "0", "-a0"}, 0,
         scheduled("SUN, March 9, 2014 at 00:00:00"), after(scheduleWrite)},
        {"within the first minute of the hour: nothing written", onTheHour, {},
         {"-ScheduleLearn", "-STARTTIME", "MON", "10", "-a0"}, 1, exitLine("01"),
         after(refreshed({sent(DESIGN), sent(STATUS), sent(SECONDS)}))},
        {"daylight saving starts on the way: the hour asked for", REAL_TIME, {},
         {"-ScheduleLearn", "-STARTTIME", "MON", "9", "-a0"}, 0, scheduled("MON, March 10, 2014 at 09:00:00"),
         after(scheduleWrite), EASTERN},
    });
}

TEST_F(BatteryE2e, ScheduleLearnStoresTheStandardTimeStamp)
{
    expectRuns({
        {"in daylight-saving time one offset is added", REAL_TIME, {},
         {"-ScheduleLearn", "-STARTTIME", "MON", "9", "-a0"}, 0, scheduled("MON, March 10, 2014 at 09:00:00"),
         after(scheduleWrite), EASTERN},
    });
    // Reads the state the one run above left in lastHost.
    nlohmann::json state = nlohmann::json::parse(readFile(lastHost + "/state.json"));
    const nlohmann::json& properties = state["controllers"][0]["battery"]["properties"];
    // The same number the PropertiesDisplay daylight-saving row shows as 09:00 under EASTERN, so
    // storing and showing agree.
    EXPECT_EQ(properties.value("nextLearnTime", nlohmann::json()), nlohmann::json(447757200)) << properties.dump();
}

TEST_F(BatteryE2e, ScheduleLearnDisableInfoAndRefusals)
{
    // Real-time scheduling with a type-6 battery that learns transparently: -Info is allowed,
    // -Dsbl and start times are refused.
    nlohmann::json transparent6 = REAL_TIME;
    transparent6["battery"] = {{"status", {{"type", 6}}}, {"design", {{"transparentLearn", 1}}}};
    const std::string busy =
        "\nFW error description: \n The requested operation could not be completed as device is busy or unexpected error occurred.  \n";
    // Without the REAL_TIME feature the run stops right after the model refresh. A refused disable
    // write exits with the firmware's status, 0x2d, and prints its description.
    expectRuns({
        {"disable", REAL_TIME, {}, {"-ScheduleLearn", "-Dsbl", "-a0"}, 0,
         "Adapter 0: Disable: Battery Learn Scheduling Operation Successful.\n" + exitLine("00"),
         after(refreshed({sent(DESIGN), sent(STATUS), sent(SET_PROPS)}))},
        {"disable refused by the firmware: its status", REAL_TIME, {{"status", SET_PROPS, "0x2d"}},
         {"-ScheduleLearn", "-Dsbl", "-a0"}, 0x2d,
         "Adapter 0: Disable: Battery Learn Scheduling Operation Failed.\n" + busy + exitLine("2d"),
         after(refreshed({sent(DESIGN), sent(STATUS), sent(SET_PROPS, "status=0x2d")}))},
        {"information", REAL_TIME, {}, {"-ScheduleLearn", "-Info", "-a0"}, 0,
         "Battery Learn Scheduling Information:\n\nAuto Learn Mode:  Enabled\n"
         "Schedule Time: SAT, January 1, 2000 at 00:00:00 \nInterval : 4 Weeks\n" + exitLine("00"),
         after(refreshed({sent(DESIGN), sent(STATUS)}))},
        {"information of a transparent type-6 module is allowed", transparent6, {}, {"-ScheduleLearn", "-Info", "-a0"},
         0,
         "Battery Learn Scheduling Information:\n\nAuto Learn Mode:  Transparent\n"
         "Schedule Time: SAT, January 1, 2000 at 00:00:00 \nInterval : 4 Weeks\n" + exitLine("00"),
         after(refreshed({sent(DESIGN), sent(STATUS)}))},
        {"disable on a transparent type-6 module is refused", transparent6, {}, {"-ScheduleLearn", "-Dsbl", "-a0"},
         1,
         "Adapter 0: Can not set bbu Schedule Learn for KPRB Battery with Transparent Learn.\n" + exitLine("01"),
         after(refreshed({sent(DESIGN), sent(STATUS)}))},
        {"a start time on a transparent type-6 module is refused", transparent6, {},
         {"-ScheduleLearn", "-STARTTIME", "MON", "22", "-a0"}, 1,
         "Adapter 0: Can not set bbu Schedule Learn for KPRB Battery with Transparent Learn.\n" + exitLine("01"),
         after(refreshed({sent(DESIGN), sent(STATUS)}))},
        {"without real-time scheduling: 1", {}, {}, {"-ScheduleLearn", "-Info", "-a0"}, 1,
         "Adapter 0: Real Time Scheduling is not supported.\n" + exitLine("01"), after(refreshed({}))},
        {"the clock read fails: its status, nothing written", REAL_TIME, {{"status", SECONDS, "0x2d"}},
         {"-ScheduleLearn", "-STARTTIME", "MON", "22", "-a0"}, 0x2d,
         "Adapter 0: Get FW Time Failed.\n" + busy + exitLine("2d"),
         after(refreshed({sent(DESIGN), sent(STATUS), sent(SECONDS, "status=0x2d")}))},
    });
}

// ---------------------------------------------------------------------------------------------
// Properties from a file.

TEST_F(BatteryE2e, PropertiesFromFile)
{
    // Type 5 with modesSupported: the only edit here under which bbuMode is accepted.
    const nlohmann::json type5Modes = {{"battery", {{"status", {{"type", 5}}}, {"design", {{"modesSupported", 1}}}}}};
    const nlohmann::json transparent = {{"battery", {{"design", {{"transparentLearn", 1}}}}}};
    // Reads done before the file is parsed; rows that refuse the file log only these.
    const std::vector<std::string> reads = {sent(PROPS), sent(STATUS), sent(DESIGN)};
    std::vector<std::string> written = reads;
    written.push_back(sent(SET_PROPS));
    const std::string done = "Adapter 0: Set BBU Properties Succeeded.\n" + exitLine("00");
    const std::string noMatch = "Adapter 0: No Property match found in File. Set BBU Properties Failed.\n" + exitLine("01");
    // Defaults for every row; with only overrides text, result and which command list applies.
    Case base{"", {}, {}, {"-SetBbuProperties", "-f", "bbu.txt", "-a0"}, 0, done, after(written)};
    auto with = [&](const char* what, nlohmann::json controller, const char* file, int exitCode, std::string out,
                    bool writes) {
        Case c = base;
        c.what = what;
        c.controller = std::move(controller);
        c.propertiesFile = file;
        c.exitCode = exitCode;
        c.out = std::move(out);
        // Rows that write expect SET_PROPS after the reads; the others stop after the reads.
        c.commands = after(writes ? written : reads);
        return c;
    };
    // Keys are matched exactly, case included, so "BBUMODE" is unknown. bbuMode must lie in 1 to
    // 255. autoLearnMode 258 is refused as 2, its value after 256 is taken away.
    expectRuns({
        with("accepted keys, blanks around them", {}, "  learnDelayInterval = 300 \n\nautoLearnMode=1\n", 0, done, true),
        with("only unknown keys, blank lines and comments", {}, "\n# learnDelayInterval = 5\nBBUMODE = 3\nfoo=1\n\n",
             1, noMatch, false),
        with("a line without a value is skipped", {}, "learnDelayInterval=\n", 1, noMatch, false),
        with("bbuMode on a battery without modes", {}, "learnDelayInterval=3\nbbuMode=3\n", 1,
             "Adapter 0: Does not support BBU Mode.\n" + exitLine("01"), false),
        with("bbuMode 0", type5Modes, "bbuMode=0\n", 1, "\nInvalid bbuMode mode \n" + exitLine("01"), false),
        with("bbuMode 256", type5Modes, "bbuMode=256\n", 1, "\nInvalid bbuMode mode \n" + exitLine("01"), false),
        with("bbuMode on a type-5 battery with modes", type5Modes, "bbuMode = 255\n", 0, done, true),
        with("autoLearnMode 3", {}, "autoLearnMode=3\n", 1,
             "Adapter 0: Set BBU Properties Failed.\n\nInvalid AutoLearn mode \n" + exitLine("01"), false),
        with("autoLearnMode 258 is 2: refused for a transparent learner", transparent, "autoLearnMode=258\n", 1,
             "Adapter 0: Set BBU Properties Failed.\n\nInvalid AutoLearn mode \n" + exitLine("01"), false),
        with("a transparent type-6 module", {{"battery", {{"status", {{"type", 6}}}, {"design", {{"transparentLearn", 1}}}}}},
             "learnDelayInterval=3\n", 1,
             "Adapter 0: Can not set bbu properties for KPRB Battery with Transparent Learn.\n" + exitLine("01"), false),
    });
}

TEST_F(BatteryE2e, PropertiesFileIsWrittenWholeWithOtherBytesKept)
{
    // The patch bytes at offset 0x10 stay in the state, so the write carries the bytes read for
    // fields no key names.
    Case c{"two '=' signs; a later line overrides; the other bytes as read",
           {{"battery", {{"properties", {{"patch", {{"0x10", "a5a5"}}}}}}}},
           {},
           {"-SetBbuProperties", "-f", "bbu.txt", "-a0"},
           0,
           "Adapter 0: Set BBU Properties Succeeded.\n" + exitLine("00"),
           after({sent(PROPS), sent(STATUS), sent(DESIGN), sent(SET_PROPS)})};
    // The first line has two '=' signs, but the later learnDelayInterval line overrides it either
    // way.
    c.propertiesFile = "learnDelayInterval=7=9\nautoLearnMode = 2\nlearnDelayInterval = 300\n";
    expectRuns({c});
    nlohmann::json state = nlohmann::json::parse(readFile(lastHost + "/state.json"));
    const nlohmann::json& properties = state["controllers"][0]["battery"]["properties"];
    // 300 is stored as 44, that is 300 - 256, so the field keeps one byte.
    EXPECT_EQ(properties.value("learnDelayInterval", nlohmann::json()), nlohmann::json(44)) << properties.dump();
    EXPECT_EQ(properties.value("autoLearnMode", nlohmann::json()), nlohmann::json(2)) << properties.dump();
    EXPECT_EQ(properties.value("patch", nlohmann::json()), nlohmann::json({{"0x10", "a5a5"}})) << properties.dump();
}

TEST_F(BatteryE2e, PropertiesFileFailures)
{
    // The properties, status and design reads come before the file is opened, so a missing file
    // still logs them.
    Case missing{"no such file", {}, {}, {"-SetBbuProperties", "-f", "none.txt", "-a0"}, 1,
                 "Adapter 0: Failed open file.\n" + exitLine("01"), after({sent(PROPS), sent(STATUS), sent(DESIGN)})};
    // A refused write exits with 1, not the firmware's status, and prints no description.
    Case refused{"the write is refused", {}, {{"status", SET_PROPS, "0x2d"}}, {"-SetBbuProperties", "-f", "bbu.txt", "-a0"},
                 1,
                 "Adapter 0: Set BBU Properties Failed.\n" + exitLine("01"),
                 after({sent(PROPS), sent(STATUS), sent(DESIGN), sent(SET_PROPS, "status=0x2d")})};
    refused.propertiesFile = "learnDelayInterval=3\n";
    expectRuns({missing, refused});
}

// Every adapter of the list runs the command.
TEST_F(BatteryE2e, AllAdapters)
{
    // The two-controller preset; both adapter forms run against the same host.
    std::string hostDir = makeSimHost("two");
    cleanup.push_back(hostDir.substr(0, hostDir.rfind('/')));
    for (const char* adapters : {"-aALL", "-a0,1"}) {
        SCOPED_TRACE(adapters);
        RunSpec spec;
        spec.args = {"-AdpBbuCmd", "-BbuMfgSeal", adapters};
        spec.env = {{"QUILLCLI_SIM_HOST", hostDir}, {"TZ", UTC}};
        RunResult r = runProgram(spec);
        cleanup.push_back(r.workDir);
        EXPECT_EQ(r.exitCode, 0);
        // adapters[2] is '0' only for "-a0,1" ('A' for "-aALL"), so only that form expects a
        // leading comma before the blank-out line.
        EXPECT_EQ(r.out, std::string(adapters[2] == '0' ? "," : "") + BLANK_OUT +
                             "Adapter 0: BBU MFG SEAL Succeeded.\nAdapter 1: BBU MFG SEAL Succeeded.\n" + exitLine("00"));
    }
}

} // namespace
