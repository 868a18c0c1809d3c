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

const std::string INVALID_ARGUMENTS = "\nFW error description: \n The requested command has invalid arguments.  \n";
const std::string NO_SUCH_DEVICE =
    "\nFW error description: \n The requested command cannot be completed, as the specified device does not exist.  \n";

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

}  // namespace
