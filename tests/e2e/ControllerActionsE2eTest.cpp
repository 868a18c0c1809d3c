// The controller actions (cache flush, shutdown, restart, downgrade, timed diagnostic, and the
// configuration clear when a read it depends on fails) through
// the real binary and simulated hosts: console, exit code, and the firmware commands that reached
// each controller, in order, with the mailbox of the action itself.
#include "FirmwareCaseE2e.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using namespace e2ecase;

// Opcodes as the simulated hosts report them. Each test passes the one whose mailbox it checks as
// expectRuns' last argument, and the mailbox lines a row expects begin with the same text, e.g.
// "opcode=0x01101000 mbox=...".
const char* const FLUSH = "0x01101000";
// Also carries the restart. The Restart rows expect this same opcode and tell the two apart only
// by which mailbox byte is set.
const char* const SHUTDOWN = "0x01050000";
const char* const DOWNGRADE = "0x01190000";
const char* const DIAG = "0x01120100";

// Adds nothing of its own, so expectRuns, host, runProgram, readFile and cleanup all come from
// FirmwareCaseE2e or the e2ecase namespace.
class ControllerActionsE2e : public FirmwareCaseE2e {};

// What discovery sends before any action: one information read per controller of the preset. "one"
// has host 2 only and "two" has hosts 2 and 3, so adapter 0 maps to host 2 and adapter 1 to host
// 3.
const Lines DISCOVERED_2 = {sent(2, INFO)};
// Used by the -aALL rows, where both controllers are read before the first action. With an
// explicit "-a0,1" list the rows instead expect host 3's information read only after adapter 0's
// action.
const Lines DISCOVERED_BOTH = {sent(2, INFO), sent(3, INFO)};

// Printed once for each adapter flushed, numbered by adapter (0, 1) and not by host (2, 3).
std::string flushDone(int a)
{
    return "Cache Flush is successfully done on adapter " + std::to_string(a) + ".\n";
}

}  // namespace

TEST_F(ControllerActionsE2e, CacheFlush)
{
    // In each row, after the name and the preset, come the edit to the host state, the injected
    // faults, the arguments, the exit code, the console text, the commands each host received and
    // the expected mailbox lines. A refused flush exits with 1 and prints no status line. A
    // refused shutdown in the next test exits instead with the firmware's 0x2d and adds
    // DEVICE_BUSY. The -aALL row checks that the adapters are flushed in order, 0 then 1.
    expectRuns({
        {"flushes with mailbox byte 0 = 3", "one", {}, {}, {"-AdpCacheFlush", "-a0"}, 0,
         BLANK_OUT + flushDone(0) + exitLine("00"), DISCOVERED_2 + action(2, false, {sent(2, FLUSH)}),
         {"opcode=0x01101000 mbox=0x00000003,0x00000000,0x00000000"}},
        {"a refused flush is the processor's own failure: -1", "one", {}, {{"status", FLUSH, "0x2d"}},
         {"-AdpCacheFlush", "-a0"}, 1, BLANK_OUT + "Cache Flush failed on adapter 0.\n" + exitLine("01"),
         DISCOVERED_2 + action(2, false, {sent(2, FLUSH, "0x2d")}), {}},
        {"-aALL", "two", {}, {}, {"-AdpCacheFlush", "-aALL"}, 0,
         BLANK_OUT + flushDone(0) + flushDone(1) + exitLine("00"),
         DISCOVERED_BOTH + action(2, false, {sent(2, FLUSH)}) + action(3, false, {sent(3, FLUSH)}), {}},
        {"-a0,1", "two", {}, {}, {"-AdpCacheFlush", "-a0,1"}, 0,
         "," + BLANK_OUT + flushDone(0) + flushDone(1) + exitLine("00"),
         DISCOVERED_2 + action(2, false, {sent(2, FLUSH)}) + Lines{sent(3, INFO)} + action(3, false, {sent(3, FLUSH)}),
         {}},
    }, {FLUSH});
}

TEST_F(ControllerActionsE2e, ShutDown)
{
    // The mailbox 0x00000001 has only its low byte set. On a refusal, the status 0x2d becomes both
    // the exit code and exitLine("2d").
    expectRuns({
        {"mailbox byte 0 = 1", "one", {}, {}, {"-AdpShutDown", "-a0"}, 0,
         BLANK_OUT + "Adapter 0: ShutDown Successfully\n" + exitLine("00"),
         DISCOVERED_2 + action(2, true, {sent(2, SHUTDOWN)}), {"opcode=0x01050000 mbox=0x00000001,0x00000000,0x00000000"}},
        {"a refusal passes the firmware status on", "one", {}, {{"status", SHUTDOWN, "0x2d"}}, {"-AdpShutDown", "-a0"},
         0x2d, BLANK_OUT + "Adapter 0: Failed to ShutDown\n" + DEVICE_BUSY + exitLine("2d"),
         DISCOVERED_2 + action(2, true, {sent(2, SHUTDOWN, "0x2d")}), {}},
        {"-aALL", "two", {}, {}, {"-AdpShutDown", "-aALL"}, 0,
         BLANK_OUT + "Adapter 0: ShutDown Successfully\nAdapter 1: ShutDown Successfully\n" + exitLine("00"),
         DISCOVERED_BOTH + action(2, true, {sent(2, SHUTDOWN)}) + action(3, true, {sent(3, SHUTDOWN)}), {}},
    }, {SHUTDOWN});
}

TEST_F(ControllerActionsE2e, Restart)
{
    // Sets firmwareFeatures to 1, which the rows treat as restart support. With it, the restart
    // sends SHUTDOWN with mailbox 0x00000100 (byte 1 = 1, byte 0 = 0, unlike a shutdown's
    // 0x00000001). Without it, only the information is read and the run exits 1.
    const nlohmann::json capable = {{"info", {{"firmwareFeatures", 1}}}};
    // The restart reads the controller information itself before deciding, so the expected list
    // has sent(2, INFO) ahead of the shutdown. A failure of that read ends the run with its
    // status, and no shutdown is sent. The capable row prints nothing between the blank output and
    // the exit line.
    expectRuns({
        {"capable: mailbox byte 1 = 1, nothing printed", "one", capable, {}, {"-AdpRestart", "-a0"}, 0,
         BLANK_OUT + exitLine("00"), DISCOVERED_2 + action(2, true, {sent(2, INFO), sent(2, SHUTDOWN)}),
         {"opcode=0x01050000 mbox=0x00000100,0x00000000,0x00000000"}},
        {"not capable: refused, no shutdown command", "one", {}, {}, {"-AdpRestart", "-a0"}, 1,
         BLANK_OUT + "Adapter Restart is not supported\n" + exitLine("01"), DISCOVERED_2 + action(2, true, {sent(2, INFO)}),
         {}},
        // The fourth read of the information is the processor's own: discovery's, then those of
        // the two refreshes come first.
        {"the information read fails", "one", capable, {{"status", INFO, "0x2d", "--from", "4"}}, {"-AdpRestart", "-a0"},
         0x2d, BLANK_OUT + "Adapter #0: Failed to Perform AdpAll information Operation.\n" + DEVICE_BUSY + exitLine("2d"),
         DISCOVERED_2 + action(2, true, {sent(2, INFO, "0x2d")}), {}},
        {"-aALL", "two", capable, {}, {"-AdpRestart", "-aALL"}, 0, BLANK_OUT + exitLine("00"),
         DISCOVERED_BOTH + action(2, true, {sent(2, INFO), sent(2, SHUTDOWN)}) +
             action(3, true, {sent(3, INFO), sent(3, SHUTDOWN)}),
         {}},
    }, {SHUTDOWN});
}

TEST_F(ControllerActionsE2e, Downgrade)
{
    // Success exits 0 with the reboot instructions, and a refusal passes 0x2d on as the exit code.
    // The rows give no mailbox lines for DOWNGRADE.
    expectRuns({
        {"done", "one", {}, {}, {"-AdpDowngrade", "-a0"}, 0,
         BLANK_OUT +
             "Please shut down your system and ensure that the memory module is disconnected from the controller and "
             "reboot the system.\n" +
             exitLine("00"),
         DISCOVERED_2 + action(2, true, {sent(2, DOWNGRADE)}), {}},
        {"refused", "one", {}, {{"status", DOWNGRADE, "0x2d"}}, {"-AdpDowngrade", "-a0"}, 0x2d,
         BLANK_OUT + "Failed to downgrade the controller.\n" + DEVICE_BUSY + exitLine("2d"),
         DISCOVERED_2 + action(2, true, {sent(2, DOWNGRADE, "0x2d")}), {}},
    }, {DOWNGRADE});
}

TEST_F(ControllerActionsE2e, Diagnostic)
{
    // The seconds are passed as the text the row expects, so "20" stands for the default when no
    // number is given.
    auto running = [](int a, const char* seconds) {
        return "Performing Diagnostic on Controller " + std::to_string(a) + ".\n It will take " + seconds +
               " seconds to complete. Please wait...\n";
    };
    auto completed = [](int a) { return "Diagnostic Completed on Controller " + std::to_string(a) + ".\n"; };
    // Printed when the seconds exceed 180. The diagnostic command is then not sent and the run
    // exits 1.
    auto refused = [](int a) {
        const std::string n = std::to_string(a);
        return "Running Diagnostics on Controller " + n + " for more than 180 Seconds\ncan result in driver disconnect.\n" +
               "\nFailed to Start Diagnostic on Controller " + n + "\n";
    };
    // The mailbox's first word is the seconds: 20 gives 0x00000014 and 180 gives 0x000000b4, so
    // 180 is accepted and 181 is refused. With "-a0,1" and 181, each adapter is refused in turn,
    // and host 3's information is still read between them.
    expectRuns({
        {"without a number: 20 seconds", "one", {}, {}, {"-AdpDiag", "-a0"}, 0,
         BLANK_OUT + running(0, "20") + completed(0) + exitLine("00"), DISCOVERED_2 + action(2, true, {sent(2, DIAG)}),
         {"opcode=0x01120100 mbox=0x00000014,0x00000000,0x00000000"}},
        {"at the limit", "one", {}, {}, {"-AdpDiag", "180", "-a0"}, 0,
         BLANK_OUT + running(0, "180") + completed(0) + exitLine("00"), DISCOVERED_2 + action(2, true, {sent(2, DIAG)}),
         {"opcode=0x01120100 mbox=0x000000b4,0x00000000,0x00000000"}},
        {"above it: nothing sent", "one", {}, {}, {"-AdpDiag", "181", "-a0"}, 1,
         BLANK_OUT + refused(0) + exitLine("01"), DISCOVERED_2 + checked(2), {}},
        {"the firmware fails it", "one", {}, {{"status", DIAG, "0x2d"}}, {"-AdpDiag", "5", "-a0"}, 0x2d,
         BLANK_OUT + running(0, "5") +
             "Error Occured when Performing Diagnostic on Controller 0.\nPlease view event log for details.\n" +
             DEVICE_BUSY + exitLine("2d"),
         DISCOVERED_2 + action(2, true, {sent(2, DIAG, "0x2d")}), {}},
        {"-a0,1 above the limit", "two", {}, {}, {"-AdpDiag", "181", "-a0,1"}, 1,
         "," + BLANK_OUT + refused(0) + refused(1) + exitLine("01"),
         DISCOVERED_2 + checked(2) + Lines{sent(3, INFO)} + checked(3), {}},
    }, {DIAG});
}

// A configuration clear whose plain form reads the SSD-cache association list, and which takes
// the disks of the logical drives out of the operating system before the clear (the drive list;
// each drive's information for its state; the controller information that bounds its target id
// and the information again for its identification page). A read that it depends on and that
// fails is named on a line of its own: nothing is cleared, no disk is looked for after it, and
// the run ends with the read's status.
namespace {

// The rows' mbox lines show the low byte is 1 on a forced clear and 0 on a plain one whose
// association read answered 0x02.
const char* const CLEAR = "0x04030000";
// The status this read returns picks the path. 0x03 stops a plain clear with exit 3 but not a
// forced one. 0x02 is taken as a controller without the command, and the clear goes on.
const char* const ASSOCIATIONS = "0x03100200";
const char* const LD_LIST = "0x03010000";   // a model read: failed here, it is left out of the rows' lists
// Sent twice in a healthy clear: first for the drive's state, then after INFO for its page. A
// fault counted "--from 2" on this opcode therefore hits the page read.
const char* const LD_INFO = "0x03020000";

// Follows each failed read's own line, ahead of the status's line and the exit line.
const std::string NOT_CLEARED = "Adapter 0: Failed to Clear Configuration.\n";
// Lookup of the drive's disk on host 2, channel 2, target 0, lun 0. Rows pass it as their last
// field when the disk is looked for, and Lines{} when it must not be.
const Lines DISK_FOUND = {"find host=2 channel=2 target=0 lun=0 via=sysfs"};

// The healthy clear's reads of preset one's virtual drive, up to the clear itself (the drive list
// is among the model reads the rows leave out).
Lines clearReads(unsigned host)
{
    // The order matters: the second LD_INFO follows INFO, so faults counted "--from" on either
    // opcode select which of these steps fails.
    return {sent(host, ASSOCIATIONS), sent(host, LD_INFO), sent(host, INFO), sent(host, LD_INFO)};
}

// The line expected when an injected ioctl fault hits opcode on host. Such a failure exits 255,
// shown as exitLine("ffff"), and prints no status line.
std::string ioctlFailed(unsigned host, const char* opcode)
{
    return "host=" + std::to_string(host) + " opcode=" + opcode + " ioctl=-1";
}

}  // namespace

TEST_F(ControllerActionsE2e, ClearStopsAtAFailedReadItDependsOn)
{
    // Faults come in two kinds. "status" makes the firmware answer with a status, which becomes
    // the exit code with its line (0x0c adds NO_SUCH_DEVICE, 0x2d DEVICE_BUSY, 0x03
    // INVALID_ARGUMENTS). "ioctl" makes the call itself fail. In each failing row the sent list
    // stops at the failed read and CLEAR never appears. The forced row's console has no leading
    // blank line, unlike the plain ones.
    expectRuns({
        {"healthy: the disk is looked up, then the clear", "one", {}, {}, {"-CfgClr", "-a0"}, 0,
         BLANK_OUT + "\nAdapter 0: Configuration is Cleared.\n" + exitLine("00"),
         DISCOVERED_2 + action(2, false, clearReads(2) + Lines{sent(2, CLEAR)}), {}, nullptr, {}, {}, DISK_FOUND},
        // The third send of the controller information is the step's, for the drive's page.
        {"the controller information fails in the step: an ioctl", "one", {},
         {{"ioctl", "--opcode", INFO, "--from", "3"}}, {"-CfgClr", "-a0"}, 255,
         BLANK_OUT + "\nAdapter #0: Failed to Perform get adapter info Operation.\n" + NOT_CLEARED + exitLine("ffff"),
         DISCOVERED_2 + action(2, false, {sent(2, ASSOCIATIONS), sent(2, LD_INFO),
                                          ioctlFailed(2, INFO)}),
         {}, nullptr, {}, {}, Lines{}},
        {"the controller information fails in the step: a status", "one", {},
         {{"status", INFO, "0x0c", "--from", "3"}}, {"-CfgClr", "-a0"}, 0x0c,
         BLANK_OUT + "\nAdapter #0: Failed to Perform get adapter info Operation.\n" + NOT_CLEARED + NO_SUCH_DEVICE +
             exitLine("0c"),
         DISCOVERED_2 + action(2, false, {sent(2, ASSOCIATIONS), sent(2, LD_INFO),
                                          sent(2, INFO, "0x0c")}),
         {}, nullptr, {}, {}, Lines{}},
        {"the drive list", "one", {}, {{"status", LD_LIST, "0x2d"}}, {"-CfgClr", "-a0"}, 0x2d,
         BLANK_OUT + "\nFailed to get Virtual Drive list\n" + NOT_CLEARED + DEVICE_BUSY + exitLine("2d"),
         DISCOVERED_2 + action(2, false, {sent(2, ASSOCIATIONS)}), {}, nullptr, {}, {},
         Lines{}},
        // Unread, the drive's state would read as offline, a drive without a disk.
        {"the drive's information, for its state", "one", {}, {{"status", LD_INFO, "0x0c"}}, {"-CfgClr", "-a0"}, 0x0c,
         BLANK_OUT + "\nFailed to get VD data on Adapter 0, VD 0\n" + NOT_CLEARED + NO_SUCH_DEVICE + exitLine("0c"),
         DISCOVERED_2 + action(2, false, {sent(2, ASSOCIATIONS), sent(2, LD_INFO, "0x0c")}), {},
         nullptr, {}, {}, Lines{}},
        {"the drive's information, for its page", "one", {}, {{"ioctl", "--opcode", LD_INFO, "--from", "2"}},
         {"-CfgClr", "-a0"}, 255,
         BLANK_OUT + "\nFailed to get VD data on Adapter 0, VD 0\n" + NOT_CLEARED + exitLine("ffff"),
         DISCOVERED_2 + action(2, false, {sent(2, ASSOCIATIONS), sent(2, LD_INFO), sent(2, INFO),
                                          ioctlFailed(2, LD_INFO)}),
         {}, nullptr, {}, {}, Lines{}},
        // Without the list a plain clear cannot tell whether the disks must stay.
        {"the association list of a plain clear", "one", {}, {{"status", ASSOCIATIONS, "0x03"}}, {"-CfgClr", "-a0"}, 3,
         BLANK_OUT + "\nAdapter #0: Failed to Perform get Tidewell association Operation.\n" + NOT_CLEARED +
             INVALID_ARGUMENTS + exitLine("03"),
         DISCOVERED_2 + action(2, false, {sent(2, ASSOCIATIONS, "0x03")}), {}, nullptr, {}, {}, Lines{}},
        {"a forced clear does not depend on the list", "one", {}, {{"status", ASSOCIATIONS, "0x03"}},
         {"-CfgClr", "-Force", "-a0"}, 0, BLANK_OUT + "Adapter 0: Configuration is Cleared.\n" + exitLine("00"),
         DISCOVERED_2 + action(2, false, Lines{sent(2, ASSOCIATIONS, "0x03"), sent(2, LD_INFO),
                                               sent(2, INFO), sent(2, LD_INFO), sent(2, CLEAR)}),
         {"opcode=0x04030000 mbox=0x00000001,0x00000000,0x00000000"}, nullptr, {}, {}, DISK_FOUND},
        // A controller that does not know the command keeps no SSD-cache data.
        {"a controller without the association command", "one", {}, {{"status", ASSOCIATIONS, "0x02"}},
         {"-CfgClr", "-a0"}, 0, BLANK_OUT + "\nAdapter 0: Configuration is Cleared.\n" + exitLine("00"),
         DISCOVERED_2 + action(2, false, Lines{sent(2, ASSOCIATIONS, "0x02"), sent(2, LD_INFO),
                                               sent(2, INFO), sent(2, LD_INFO), sent(2, CLEAR)}),
         {"opcode=0x04030000 mbox=0x00000000,0x00000000,0x00000000"}, nullptr, {}, {}, DISK_FOUND},
        // -aALL stops at the adapter that failed; the one before it stays cleared.
        {"-aALL: the second adapter's drive list", "two", {}, {{"status", LD_LIST, "0x2d", "--from", "2"}},
         {"-CfgClr", "-aALL"}, 0x2d,
         BLANK_OUT + "\nAdapter 0: Configuration is Cleared.\n\nFailed to get Virtual Drive list\n"
                     "Adapter 1: Failed to Clear Configuration.\n" + DEVICE_BUSY + exitLine("2d"),
         DISCOVERED_BOTH + action(2, false, clearReads(2) + Lines{sent(2, CLEAR)}) +
             action(3, false, {sent(3, ASSOCIATIONS)}),
         {}},
    }, {CLEAR});
}

// The diagnostic's seconds run on the simulated clock: the host is that much older afterwards.
TEST_F(ControllerActionsE2e, DiagnosticAdvancesTheSimulatedClock)
{
    // Used only for its preset and arguments. Its expected fields stay empty because the run is
    // checked by hand below.
    Case run = {"clock", "one", {}, {}, {"-AdpDiag", "90", "-a0"}, 0, "", {}, {}};
    // Sets up the simulated host for the row and returns its directory, whose state.json holds the
    // clock.
    const std::string dir = host(run);
    // A missing "clock" key reads as 0, so the comparison below still holds on a fresh host.
    const uint64_t before = nlohmann::json::parse(readFile(dir + "/state.json")).value("clock", uint64_t(0));
    // Runs the binary directly rather than through expectRuns, since the clock lives in the host
    // state and not in the console or the command lists.
    RunSpec spec;
    spec.args = run.args;
    spec.env = {{"QUILLCLI_SIM_HOST", dir}};
    RunResult r = runProgram(spec);
    cleanup.push_back(r.workDir);
    EXPECT_EQ(r.exitCode, 0);
    // Asks for exactly 90 seconds more. A run that left the clock unchanged, or advanced it by the
    // 20-second default, fails here.
    EXPECT_EQ(nlohmann::json::parse(readFile(dir + "/state.json")).value("clock", uint64_t(0)), before + 90);
}

// ---------------------------------------------------------------------------------------------
// The BIOS settings and automatic rebuild. The BIOS command reads the controller information
// and the BIOS data itself and writes the whole record back; the simulated controller refuses
// BIOS data whose 64 bytes do not add up to 0, so every accepted write shows its checksum.

namespace {

// Each GET/SET pair shares its first three bytes and differs in the next: 0x01 reads, 0x02 writes.
const char* const BIOS_GET = "0x010c0100";
const char* const BIOS_SET = "0x010c0200";
const char* const PROPS_GET = "0x01020100";
const char* const PROPS_SET = "0x01020200";

// Builds a row's host-state edit with the fields under "bios". A firmwareFeatures of 0 leaves
// "info" out of the edit; the rows pass 4 for the permitted case.
nlohmann::json bios(const nlohmann::json& fields, unsigned firmwareFeatures = 0)
{
    nlohmann::json edit = {{"bios", fields}};
    if (firmwareFeatures != 0)
        edit["info"] = {{"firmwareFeatures", firmwareFeatures}};
    return edit;
}

// The expected commands of one BIOS run on host: the information, the BIOS read, and only when
// written, the write answered with writeStatus (default "0x00").
Lines biosRun(unsigned host, bool written, const char* writeStatus = "0x00")
{
    Lines own = {sent(host, INFO), sent(host, BIOS_GET)};
    if (written)
        own.push_back(sent(host, BIOS_SET, writeStatus));
    return action(host, false, own);
}

}  // namespace

// In the display rows, errorHandling 3 prints the safe mode line, and a value above 3, e.g. 7,
// prints no error line at all. The "--from 3" fault spares the earlier information reads, so the
// one that fails is the first in the command's own list.
TEST_F(ControllerActionsE2e, BiosSettings)
{
    // firmwareFeatures 4 allows -HCOE and -HSM. Without it, -HSM exits 1, prints nothing and
    // writes nothing. The exception is a BIOS already in safe mode (errorHandling 3), which is
    // reported first with exit 0.
    const nlohmann::json permitted = bios(nlohmann::json::object(), 4);
    // The write rows check bytes of the record written: byte 2 is 1 when disabled, and byte 3 is 1
    // for bypass and 0 for stop on error. Byte 63 balances the sum, e.g. for -Dsbl
    // 0xff+0xff+0x01+0x01 = 0x200, whose low byte is 0. A refused -Enbl still exits 0 because the
    // BIOS is already enabled, so no write is sent. A refused auto select write exits 1 with no
    // status line.
    expectRuns({
        {"display", "one", bios({{"biosDisabled", 1}, {"errorHandling", 3}, {"autoSelectBoot", 1}}), {},
         {"-AdpBIOS", "-Dsply", "-a0"}, 0,
         BLANK_OUT + "BIOS on Adapter 0 is Disabled.\n    BIOS will Safe Mode error.\n"
                     "Auto select Boot on Adapter 0 is Enabled.\n" + exitLine("00"),
         DISCOVERED_2 + biosRun(2, false), {}},
        {"display of an error mode beyond 3: no error line", "one", bios({{"errorHandling", 7}}), {},
         {"-AdpBIOS", "-Dsply", "-a0"}, 0,
         BLANK_OUT + "BIOS on Adapter 0 is Enabled.\nAuto select Boot on Adapter 0 is Disabled.\n" + exitLine("00"),
         DISCOVERED_2 + biosRun(2, false), {}},
        {"-Dsbl", "one", {}, {}, {"-AdpBIOS", "-Dsbl", "-a0"}, 0,
         BLANK_OUT + "BIOS is Disabled on Adapter 0.\n" + exitLine("00"), DISCOVERED_2 + biosRun(2, true), {}, nullptr,
         // No boot device, BIOS disabled, and the checksum that makes the 64 bytes add up to 0.
         {{BIOS_SET, 0, {{0, "ffff0100"}, {8, "000000"}, {63, "01"}}}}},
        {"-Dsbl when disabled: nothing written", "one", bios({{"biosDisabled", 1}}), {}, {"-AdpBIOS", "-Dsbl", "-a0"},
         0, BLANK_OUT + "BIOS is Already Disabled on Adapter 0.\n" + exitLine("00"), DISCOVERED_2 + biosRun(2, false),
         {}},
        {"-Enbl", "one", bios({{"biosDisabled", 1}}), {}, {"-AdpBIOS", "-Enbl", "-a0"}, 0,
         BLANK_OUT + "BIOS is Enabled on Adapter 0.\n" + exitLine("00"), DISCOVERED_2 + biosRun(2, true), {}, nullptr,
         {{BIOS_SET, 0, {{0, "ffff0000"}, {8, "000000"}, {63, "02"}}}}},
        {"-SOE", "one", bios({{"errorHandling", 1}}), {}, {"-AdpBIOS", "-SOE", "-a0"}, 0,
         BLANK_OUT + "BIOS is set to Stop On Error on Adapter 0.\n" + exitLine("00"), DISCOVERED_2 + biosRun(2, true),
         {}, nullptr, {{BIOS_SET, 0, {{0, "ffff0000"}, {8, "000000"}, {63, "02"}}}}},
        {"-BE", "one", {}, {}, {"-AdpBIOS", "-BE", "-a0"}, 0,
         BLANK_OUT + "BIOS is set to Bypass Error on Adapter 0.\n" + exitLine("00"), DISCOVERED_2 + biosRun(2, true),
         {}, nullptr, {{BIOS_SET, 0, {{0, "ffff0001"}, {8, "000000"}, {63, "01"}}}}},
        {"-BE when bypassing", "one", bios({{"errorHandling", 1}}), {}, {"-AdpBIOS", "-BE", "-a0"}, 0,
         BLANK_OUT + "BIOS is Already Bypass Error on Adapter 0.\n" + exitLine("00"), DISCOVERED_2 + biosRun(2, false),
         {}},
        {"-HCOE permitted", "one", permitted, {}, {"-AdpBIOS", "-HCOE", "-a0"}, 0,
         BLANK_OUT + "BIOS is set to Ignore Error on Adapter 0.\n" + exitLine("00"), DISCOVERED_2 + biosRun(2, true),
         {}},
        {"-HSM permitted", "one", permitted, {}, {"-AdpBIOS", "-HSM", "-a0"}, 0,
         BLANK_OUT + "BIOS is set to Safe Mode on Adapter 0.\n" + exitLine("00"), DISCOVERED_2 + biosRun(2, true), {}},
        {"-HSM without permission: -1, silent, nothing written", "one", {}, {}, {"-AdpBIOS", "-HSM", "-a0"}, 1,
         BLANK_OUT + exitLine("01"), DISCOVERED_2 + biosRun(2, false), {}},
        {"-HSM without permission on safe mode: the already test comes first", "one", bios({{"errorHandling", 3}}), {},
         {"-AdpBIOS", "-HSM", "-a0"}, 0, BLANK_OUT + "BIOS is Already Safe Mode on Adapter 0.\n" + exitLine("00"),
         DISCOVERED_2 + biosRun(2, false), {}},
        {"EnblAutoSelectBootLd", "one", {}, {}, {"-AdpBIOS", "EnblAutoSelectBootLd", "-a0"}, 0,
         BLANK_OUT + "Auto Select Boot is Enabled on Adapter 0.\n" + exitLine("00"), DISCOVERED_2 + biosRun(2, true),
         {}},
        {"DsblAutoSelectBootLd when disabled", "one", {}, {}, {"-AdpBIOS", "DsblAutoSelectBootLd", "-a0"}, 0,
         BLANK_OUT + "Auto select Boot is already Disabled on Adapter 0.\n" + exitLine("00"),
         DISCOVERED_2 + biosRun(2, false), {}},
        {"a refused write", "one", {}, {{"status", BIOS_SET, "0x2d"}}, {"-AdpBIOS", "-Enbl", "-a0"}, 0,
         BLANK_OUT + "BIOS is Already Enabled on Adapter 0.\n" + exitLine("00"), DISCOVERED_2 + biosRun(2, false), {}},
        {"a refused write of the auto select", "one", {}, {{"status", BIOS_SET, "0x2d"}},
         {"-AdpBIOS", "EnblAutoSelectBootLd", "-a0"}, 1,
         BLANK_OUT + "Failed to Enable Auto select Boot on Adapter 0.\n" + exitLine("01"),
         DISCOVERED_2 + biosRun(2, true, "0x2d"), {}},
        {"the BIOS data cannot be read: its status", "one", {}, {{"status", BIOS_GET, "0x2d"}},
         {"-AdpBIOS", "-Dsply", "-a0"}, 0x2d, BLANK_OUT + "Failed to get data on Adapter 0\n" + DEVICE_BUSY + exitLine("2d"),
         DISCOVERED_2 + action(2, false, {sent(2, INFO), sent(2, BIOS_GET, "0x2d")}), {}},
        {"the information cannot be read", "one", {}, {{"status", INFO, "0x2d", "--from", "3"}},
         {"-AdpBIOS", "-Dsply", "-a0"}, 0x2d,
         BLANK_OUT + "Adapter #0: Failed to Perform AdpAll information Operation.\n" + DEVICE_BUSY + exitLine("2d"),
         DISCOVERED_2 + action(2, false, {sent(2, INFO, "0x2d")}), {}},
        {"-aALL", "two", {}, {}, {"-AdpBIOS", "-Dsbl", "-aALL"}, 0,
         BLANK_OUT + "BIOS is Disabled on Adapter 0.\nBIOS is Disabled on Adapter 1.\n" + exitLine("00"),
         DISCOVERED_BOTH + biosRun(2, true) + biosRun(3, true), {}},
        {"-a0,1", "two", {}, {}, {"-AdpBIOS", "-Dsbl", "-a0,1"}, 0,
         "," + BLANK_OUT + "BIOS is Disabled on Adapter 0.\nBIOS is Disabled on Adapter 1.\n" + exitLine("00"),
         DISCOVERED_2 + biosRun(2, true) + Lines{sent(3, INFO)} + biosRun(3, true), {}},
    }, {BIOS_SET});
}

TEST_F(ControllerActionsE2e, AutoRebuild)
{
    // Marks auto rebuild as off in the host's properties. With no edit, the rows read it as
    // enabled.
    const nlohmann::json disabled = {{"properties", {{"autoRebuildDisabled", 1}}}};
    // Each run reads the properties first, and -Dsbl and -Enbl then write once. A failed read
    // stops before any write and exits with its status: its line says "Set" for -Enbl and "get"
    // for -Dsply. A refused write exits 1 without a status line.
    expectRuns({
        {"-Dsply", "one", {}, {}, {"-AdpAutoRbld", "-Dsply", "-a0"}, 0,
         BLANK_OUT + "Adapter 0: AutoRebuild is Enabled.\n" + exitLine("00"),
         DISCOVERED_2 + action(2, false, {sent(2, PROPS_GET)}), {}},
        {"-Dsply when disabled", "one", disabled, {}, {"-AdpAutoRbld", "-Dsply", "-a0"}, 0,
         BLANK_OUT + "Adapter 0: AutoRebuild is Disabled.\n" + exitLine("00"),
         DISCOVERED_2 + action(2, false, {sent(2, PROPS_GET)}), {}},
        {"-Dsbl: one write", "one", {}, {}, {"-AdpAutoRbld", "-Dsbl", "-a0"}, 0,
         BLANK_OUT + "Adapter 0: AutoRebuild is Disabled.\n" + exitLine("00"),
         DISCOVERED_2 + action(2, false, {sent(2, PROPS_GET), sent(2, PROPS_SET)}), {}},
        {"-Enbl", "one", disabled, {}, {"-AdpAutoRbld", "-Enbl", "-a0"}, 0,
         BLANK_OUT + "Adapter 0: AutoRebuild is Enabled.\n" + exitLine("00"),
         DISCOVERED_2 + action(2, false, {sent(2, PROPS_GET), sent(2, PROPS_SET)}), {}},
        {"the properties cannot be read: nothing written, their status", "one", {}, {{"status", PROPS_GET, "0x2d"}},
         {"-AdpAutoRbld", "-Enbl", "-a0"}, 0x2d, BLANK_OUT + "Failed to Set data on Adapter 0\n" + DEVICE_BUSY + exitLine("2d"),
         DISCOVERED_2 + action(2, false, {sent(2, PROPS_GET, "0x2d")}), {}},
        {"-Dsply: the properties cannot be read", "one", {}, {{"status", PROPS_GET, "0x2d"}},
         {"-AdpAutoRbld", "-Dsply", "-a0"}, 0x2d, BLANK_OUT + "Failed to get data on Adapter 0\n" + DEVICE_BUSY + exitLine("2d"),
         DISCOVERED_2 + action(2, false, {sent(2, PROPS_GET, "0x2d")}), {}},
        {"a refused write", "one", {}, {{"status", PROPS_SET, "0x2d"}}, {"-AdpAutoRbld", "-Dsbl", "-a0"}, 1,
         BLANK_OUT + "Failed to Set data on Adapter 0\n" + exitLine("01"),
         DISCOVERED_2 + action(2, false, {sent(2, PROPS_GET), sent(2, PROPS_SET, "0x2d")}), {}},
        {"-aALL", "two", {}, {}, {"-AdpAutoRbld", "-Dsbl", "-aALL"}, 0,
         BLANK_OUT + "Adapter 0: AutoRebuild is Disabled.\nAdapter 1: AutoRebuild is Disabled.\n" + exitLine("00"),
         DISCOVERED_BOTH + action(2, false, {sent(2, PROPS_GET), sent(2, PROPS_SET)}) +
             action(3, false, {sent(3, PROPS_GET), sent(3, PROPS_SET)}),
         {}},
    }, {PROPS_SET});
}
