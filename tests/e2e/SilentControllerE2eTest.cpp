// A controller that does not answer its controller-information read when the controllers are
// numbered keeps its adapter number: on hosts of two and three controllers, each in turn silent
// (a firmware status, a failed ioctl), a command addressed to the silent adapter names it, sends
// nothing and ends with the read's status; every other adapter keeps its number, so a command
// typed for one controller never changes another. The rows pin every state change the host
// logged, with the SCSI host it reached (hosts 2, 3 and 4 are adapters 0, 1 and 2).
#include "ReadFailureE2e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SilentControllerE2e : public ReadFailureE2e {};

const char* const THREE = "three-controllers-host.json";
const char* const INFO = "0x01010000";

const char* const LD_DELETE = "0x03090000";
const char* const LD_PROPERTIES = "0x03040000";
const char* const CFG_CLEAR = "0x04030000";
const char* const PD_STATE = "0x02030100";
const char* const FACTORY_DEFAULTS = "0x010d0000";

// The discovery read of SCSI host `host` (its first controller-information read) fails.
Lines silentWithStatus(const char* host, const char* status = "3")
{
    return {"status", INFO, status, "--once", "--host", host};
}
Lines silentIoctl(const char* host)
{
    return {"ioctl", "--opcode", INFO, "--once", "--host", host};
}

std::string silent(int adapter)
{
    return "Adapter #" + std::to_string(adapter) + ": Failed communicating to adapter...\n";
}

const std::string DEVICE_BUSY = "\nFW error description: \n The requested operation could not be completed as device is "
                                "busy or unexpected error occurred.  \n";
const std::string INVALID_ARGUMENTS = "\nFW error description: \n The requested command has invalid arguments.  \n";

std::string deleted(int adapter)
{
    return "Adapter " + std::to_string(adapter) + ": Deleted Virtual Drive-0(target id-0)\n";
}

std::string cleared(int adapter)
{
    return "\nAdapter " + std::to_string(adapter) + ": Configuration is Cleared.\n";
}

std::string writeThrough(int adapter)
{
    return "Set Write Policy to WriteThrough on Adapter " + std::to_string(adapter) + ", VD 0 (target id: 0) success\n";
}

std::string pciInfo(int controller, int bus)
{
    return "PCI information for Controller " + std::to_string(controller) +
           "\n--------------------------------\nBus Number      : " + std::to_string(bus) +
           "\nDevice Number   : 0\nFunction Number : 0\n\n";
}

// The first mailbox word of a change to target id 0 or to drive 252:0 (device 8), with the
// sequence number 1 that the hosts give them.
const char* const TARGET_0 = "0x00010000";
const char* const DRIVE_8 = "0x00010008";
const char* const NO_MAILBOX = "0x00000000";

TEST_F(SilentControllerE2e, ASilentControllerKeepsItsNumber)
{
    expectRows({
        // Two controllers, the first silent.
        {"-a0 names the silent first controller", "two", nullptr, {silentWithStatus("2")},
         {"-CfgLdDel", "-L0", "-a0"}, 3, BLANK_OUT + silent(0) + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"-a1 still reaches the second controller", "two", nullptr, {silentWithStatus("2")},
         {"-CfgLdDel", "-L0", "-a1"}, 0, BLANK_OUT + deleted(1) + exitLine("00"),
         {change(3, LD_DELETE, TARGET_0)}},
        {"-a0,1 runs the second and ends with the first's failed ioctl", "two", nullptr, {silentIoctl("2")},
         {"-CfgClr", "-a0,1"}, 255, ONE_COMMA_BLANK_OUT + silent(0) + cleared(1) + exitLine("ffff"),
         {change(3, CFG_CLEAR, NO_MAILBOX)}},
        {"-aALL stops at the silent first controller", "two", nullptr, {silentWithStatus("2", "0x0c")},
         {"-AdpFacDefSet", "-aALL"}, 12, BLANK_OUT + silent(0) + NO_SUCH_DEVICE + exitLine("0c"), {}},
        // Two controllers, the second silent.
        {"-aALL runs the first, then stops at the silent second", "two", nullptr, {silentWithStatus("3")},
         {"-PDOffline", "-PhysDrv[252:0]", "-aALL"}, 3,
         BLANK_OUT + "Adapter: 0: EnclId-252 SlotId-0 state changed to OffLine.\n" + silent(1) + INVALID_ARGUMENTS +
             exitLine("03"),
         {change(2, PD_STATE, DRIVE_8)}},
        {"-a1 names the silent second controller", "two", nullptr, {silentIoctl("3")},
         {"-LDSetProp", "WT", "-L0", "-a1"}, 255, BLANK_OUT + silent(1) + exitLine("ffff"), {}},
        // Three controllers, each in turn silent.
        {"the first silent: -a1,2 reach the second and the third", THREE, nullptr, {silentIoctl("2")},
         {"-LDSetProp", "WT", "-L0", "-a1,2"}, 0, ONE_COMMA_BLANK_OUT + writeThrough(1) + writeThrough(2) + exitLine("00"),
         {change(3, LD_PROPERTIES, TARGET_0), change(4, LD_PROPERTIES, TARGET_0)}},
        {"the middle silent: -a0,1,2 deletes on the other two, ends with its status", THREE, nullptr,
         {silentWithStatus("3")}, {"-CfgLdDel", "-L0", "-a0,1,2"}, 3,
         ",," + BLANK_OUT + deleted(0) + silent(1) + deleted(2) + INVALID_ARGUMENTS + exitLine("03"),
         {change(2, LD_DELETE, TARGET_0), change(4, LD_DELETE, TARGET_0)}},
        {"the middle silent: -aALL clears adapter 0 and stops at it", THREE, nullptr, {silentIoctl("3")},
         {"-CfgClr", "-aALL"}, 255, BLANK_OUT + cleared(0) + silent(1) + exitLine("ffff"),
         {change(2, CFG_CLEAR, NO_MAILBOX)}},
        {"the last silent: -a2 names it", THREE, nullptr, {silentWithStatus("4", "0x0c")},
         {"-LDInit", "-Start", "-L0", "-a2"}, 12, BLANK_OUT + silent(2) + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"the last silent: -a1 reaches the second", THREE, nullptr, {silentWithStatus("4")},
         {"-AdpFacDefSet", "-a1"}, 0,
         BLANK_OUT + "Adapter 1: Factory Default Set Successfully. \nPlease reboot the system for the changes to take effect\n" +
             exitLine("00"),
         {change(3, FACTORY_DEFAULTS, NO_MAILBOX)}},
        // The version banner sends a controller nothing: it runs as it does without a controller.
        {"-v -a0 on the silent first controller runs without it", "two", nullptr, {silentWithStatus("2")},
         {"-v", "-a0"}, 0, BLANK_OUT + "\n      QuillCLI SAS RAID Management Tool  Ver 1.02.00 Dec 10, 2026\n\n" +
             exitLine("00"), {}},
        // The count and a display list every controller, the silent one named.
        {"the count counts the silent middle one and names it", THREE, nullptr, {silentWithStatus("3")},
         {"-AdpCount"}, 3, BLANK_OUT + silent(1) + "\nController Count: 3.\n" + exitLine("03"), {}},
        {"the PCI display shows adapter 0, then names the silent adapter 1", THREE, nullptr, {silentIoctl("3")},
         {"-AdpGetPciInfo", "-aALL"}, 255, BLANK_OUT + pciInfo(0, 3) + silent(1) + exitLine("ffff"), {}},
    });
}

// The controller check's read of the controller information, after the controller answered when
// it was numbered (from its 2nd send on), names the adapter on a line of its own, sends it
// nothing more and ends with the read's status: -aALL stops there, a list goes on.
Lines checkFails(const char* host, const char* status = "0x2d")
{
    return {"status", INFO, status, "--from", "2", "--host", host};
}
Lines checkIoctlFails(const char* host)
{
    return {"ioctl", "--opcode", INFO, "--from", "2", "--host", host};
}

TEST_F(SilentControllerE2e, AControllerThatFailsItsCheckIsNamed)
{
    expectRows({
        {"two, the second's check fails: -a0,1 deletes on the first and names the second", "two", nullptr,
         {checkFails("3")}, {"-CfgLdDel", "-L0", "-a0,1"}, 0x2d,
         ONE_COMMA_BLANK_OUT + deleted(0) + silent(1) + DEVICE_BUSY + exitLine("2d"), {change(2, LD_DELETE, TARGET_0)}},
        {"two, the first's check fails: -aALL names it and stops", "two", nullptr, {checkFails("2")},
         {"-CfgLdDel", "-L0", "-aALL"}, 0x2d, BLANK_OUT + silent(0) + DEVICE_BUSY + exitLine("2d"), {}},
        {"two, the second's check fails: -a1 names it", "two", nullptr, {checkIoctlFails("3")},
         {"-PDOffline", "-PhysDrv[252:0]", "-a1"}, 255, BLANK_OUT + silent(1) + exitLine("ffff"), {}},
        {"three, the middle one's check fails: -a0,1,2 changes the other two", THREE, nullptr, {checkIoctlFails("3")},
         {"-CfgLdDel", "-L0", "-a0,1,2"}, 255,
         ",," + BLANK_OUT + deleted(0) + silent(1) + deleted(2) + exitLine("ffff"),
         {change(2, LD_DELETE, TARGET_0), change(4, LD_DELETE, TARGET_0)}},
        {"three, the middle one's check fails: -aALL clears adapter 0 and stops", THREE, nullptr,
         {checkFails("3", "0x0c")}, {"-CfgClr", "-aALL"}, 12,
         BLANK_OUT + cleared(0) + silent(1) + NO_SUCH_DEVICE + exitLine("0c"), {change(2, CFG_CLEAR, NO_MAILBOX)}},
    });
}

// A host that sysfs lists for a driver whose ioctl node does not open keeps its adapter number:
// on preset "mixed" the software-RAID controller (SCSI host 1) is adapter 0 and the hardware-RAID
// controller (host 3) adapter 1, with the software-RAID driver's node missing as on a healthy host.
TEST_F(SilentControllerE2e, AHostWhoseDriverNodeDoesNotOpenKeepsItsNumber)
{
    const Lines nodeMissing = {"missing-driver", "--driver", "1"};
    expectRows({
        {"-a0 names the host and reaches no other controller", "mixed", nullptr, {nodeMissing},
         {"-CfgLdDel", "-L0", "-a0"}, 255, BLANK_OUT + silent(0) + exitLine("ffff"), {}},
        {"-a1 is still the hardware-RAID controller", "mixed", nullptr, {nodeMissing}, {"-CfgLdDel", "-L0", "-a1"}, 0,
         BLANK_OUT + deleted(1) + exitLine("00"), {change(3, LD_DELETE, TARGET_0)}},
        {"the count counts it and names it", "mixed", nullptr, {nodeMissing}, {"-AdpCount"}, 2,
         BLANK_OUT + silent(0) + "\nController Count: 2.\n" + exitLine("02"), {}},
    });
}

// A display that leaves its last line open (the enclosure display ends on "Number of Chassis")
// is followed by the silent adapter's line on a line of its own.
TEST_F(SilentControllerE2e, TheAdaptersLineStartsALineOfItsOwn)
{
    const std::string dir = hostNamed("two", nullptr, {silentWithStatus("3")});
    const RunResult r = run(dir, {"-EncInfo", "-aALL"}, makeTempDir("quillsilent"));
    EXPECT_EQ(r.exitCode, 3);
    const std::string tail = "Number of Chassis             : 0 \n" + silent(1) + INVALID_ARGUMENTS + exitLine("03");
    ASSERT_GE(r.out.size(), tail.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

}  // namespace
