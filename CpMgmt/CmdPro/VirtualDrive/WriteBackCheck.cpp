/*
 * Decides whether write-back caching can take effect now. It reads the battery status with a DCMD,
 * then each virtual drive's progress block through the adapter's RAID manager. batteryObstacle
 * maps the battery record to the first message that stands in the way, and failedRead turns a read
 * status into a non-zero error. *possible becomes true only after every read succeeded and nothing
 * stood in the way, so callers must test the return before reading *possible.
 */
#include "CpMgmt/CmdPro/VirtualDrive/WriteBackCheck.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/CpFrame.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "DataProvider/DcmdOpcodes.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuStatus.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdProgressBlock.h"

namespace {

// The battery's status bits that stand in the way of write-back caching.
const unsigned BBU_NEEDS_REPLACEMENT = 10;
const unsigned BBU_CAPACITY_LOW = 11;
const unsigned BBU_LEARN_ACTIVE = 6;
const unsigned BBU_LEARN_REQUESTED = 5;
const unsigned BBU_LEARN_PENDING = 12;
const unsigned BBU_CHARGING = 4;
const unsigned BBU_DISCHARGING = 1;
const uint8_t BBU_TYPE_NONE = 0;
// Batteries of this type skip the learn, charge and discharge checks below.
const uint8_t BBU_TYPE_WITHOUT_LEARN = 2;

// The message that says why the battery stands in the way of write-back caching; 0 when it
// does not.
uint32_t batteryObstacle(const ZprBbuStatus& battery)
{
    if (battery.type() == BBU_TYPE_NONE)
        return MSG_NO_BATTERY;
    if (battery.statusBit(BBU_NEEDS_REPLACEMENT))
        return MSG_BATTERY_REPLACE;
    if (battery.statusBit(BBU_CAPACITY_LOW))
        return MSG_BATTERY_LOW;
    // A requested learn counts only while the pending bit is clear: with bits 5 and 12 both set,
    // that clause gives no obstacle.
    if (battery.type() != BBU_TYPE_WITHOUT_LEARN &&
        (battery.statusBit(BBU_LEARN_ACTIVE) ||
         (battery.statusBit(BBU_LEARN_REQUESTED) && !battery.statusBit(BBU_LEARN_PENDING)) ||
         battery.statusBit(BBU_CHARGING) || battery.statusBit(BBU_DISCHARGING)))
        return MSG_LEARN_CYCLE_ACTIVE;
    return 0;
}

int failedRead(int status)
{
    // A failed read must never look like success, so failedRead(0) gives -1 while failedRead(7)
    // gives 7.
    return status != 0 ? status : -1;
}

}  // namespace

int readWriteBackPossible(CpController* cpController, bool* possible)
{
    *possible = false;
    const uint8_t adapterNumber = adapterNumberOf(cpController);
    CpModelSteps model(cpController, adapterNumber, CP_NEEDS_MODEL);
    // Without a model neither the battery nor the drives can be read.
    if (!model)
        return failedRead(model.result());
    RaidManager* manager = model.manager();
    // The buffer is zeroed first and parsed with its own size.
    uint8_t bbu[ZprBbuStatus::SIZE] = {};
    if (const int status = sendDcmd(cpController, DCMD_BBU_GET_STATUS, bbu)) {
        printMessage(MSG_ADAPTER_TEXT, static_cast<int>(adapterNumber), "Get BBU Status Failed.");
        return failedRead(status);
    }
    // The battery's message is itself the answer, so this returns 0 with *possible still false.
    if (const uint32_t reason = batteryObstacle(ZprBbuStatus(bbu, sizeof bbu))) {
        printMessage(reason);
        return 0;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (const int status = manager->getVds(&vds))
        return vdListUnreadable(status);
    // A null list from getVds counts as no drives, so the loop is skipped and write-back is
    // possible.
    for (unsigned i = 0; vds != nullptr && i < vds->count(); ++i) {
        LdProgressBlock progress;
        VirtualDisk* vd = vds->get(static_cast<unsigned char>(i));
        // Null entries are skipped and do not stop the check.
        if (vd == nullptr)
            continue;
        // A drive whose progress cannot be read may be under reconstruction: the answer is
        // unknown, never "nothing running".
        if (const int unread = vd->getProgress(&progress)) {
            printMessage(MSG_VD_PROGRESS_READ_FAILED, static_cast<int>(targetIdOf(vd)));
            printMessage(MSG_NEWLINE);
            return failedRead(unread);
        }
        // Only the reconstruction bit stops write-back; other operations in the progress block are
        // ignored.
        if ((progress.running() & LdProgressBlock::RUNNING_RECONSTRUCTION) != 0) {
            printMessage(MSG_RECON_IN_PROGRESS);
            return 0;
        }
    }
    *possible = true;
    return 0;
}
