/*
 * Implements two bad-block commands on logical drives, both built on a VdWalk. LdBBMClearCp counts
 * and lists the drives, then for each selected drive checks that the controller supports bad-block
 * management and clears the drive's bad blocks when it has any. LdBbtEntriesCp prints a table of
 * corrected and uncorrected entries. For every drive, it reads one log list through a DCMD and
 * indexes it by target id; otherwise it sends one log-info DCMD per drive, addressed by target id
 * and sequence number. Both return a configuration-read failure from the walk unchanged, and
 * otherwise the walk's end result.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdBadBlockCp.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdBbmLogList.h"

namespace {

// The drive of the sorted list with the target id; a target id the configuration holds but
// the list lacks is reported as missing.
VirtualDisk* walkDrive(ArrayList<VirtualDisk*>* vds, uint8_t targetId, uint8_t adapterNumber)
{
    // The drive is looked up by target id rather than by step index, because entries follow the
    // request's order, not the list's.
    VirtualDisk* vd = findVdByTargetId(vds, targetId);
    if (vd == nullptr)
        printMessage(MSG_VD_NOT_FOUND, static_cast<int>(adapterNumber), static_cast<int>(targetId));
    return vd;
}

uint32_t referenceOf(VirtualDisk* vd, uint8_t targetId)
{
    // A drive whose id is not a VdIdZpr is addressed with SEQUENCE_UNKNOWN.
    VdIdZpr* id = dynamic_cast<VdIdZpr*>(vd->getId());
    uint16_t sequence = id != nullptr ? id->getSequenceNumber() : VdIdZpr::SEQUENCE_UNKNOWN;
    // The target id goes in the low 16 bits and the sequence number in the high 16; target 5 with
    // sequence 2 gives 0x00020005.
    return static_cast<uint32_t>(targetId) | (static_cast<uint32_t>(sequence) << 16);
}

} // namespace

int LdBBMClearCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<LdBBMClearParsedObject> start(cpController, request, "LdBBMClearParsedObject *...",
                                          CP_NEEDS_MODEL_ADAPTER);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    LdBBMClearParsedObject* own = start.request();
    RaidManager* manager = start.manager();
    Adapter* adapter = start.adapter();
    uint8_t supported = 0;
    // The status is ignored, and the flag is only checked once a drive is found, so a walk that
    // finds no drive prints no refusal.
    ignoreStatus(adapter->isBadBlockManagementSupported(&supported), LOADED_BY_CONTROLLER_CHECK);
    VdWalk walk(manager, adapterNumber, own);
    if (const int counted = walk.count())
        return counted;
    // A controller with no configured drives is not an error; the command succeeds after the
    // message.
    if (walk.vdCount() == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, static_cast<int>(adapterNumber));
        return 0;
    }
    if (const int listed = walk.list())
        return listed;
    // If the walk finds no drive, the command ends with -1, because result is never set.
    int result = -1;
    bool refused = false;
    const int stop = walk.forEach([&](uint8_t targetId, unsigned) {
        VirtualDisk* vd = nullptr;
        if ((vd = walkDrive(walk.vds(), targetId, adapterNumber)) == nullptr)
            return VdWalk::Go::ON;
        // Support is tested inside the walk, and the refusal ends the whole walk at the first
        // drive found.
        if (supported == 0) {
            printMessage(MSG_BBM_NOT_SUPPORTED);
            refused = true;
            return VdWalk::Go::END;
        }
        // A drive whose information cannot be read has unknown bad blocks, not none: nothing is
        // cleared on it, and the walk goes on.
        uint8_t badBlocks = 0;
        result = vd->hasBadBlocks(&badBlocks);
        if (result != 0) {
            // The unreadable drive is noted so that end reports it, and the remaining drives are
            // still tried.
            walk.failed(vdUnreadable(adapterNumber, targetId, result));
            return VdWalk::Go::ON;
        }
        if (badBlocks == 0) {
            printMessage(MSG_BBM_NOTHING);
            return VdWalk::Go::ON;
        }
        result = vd->clearBadBlocks();
        if (result != 0) {
            printMessage(MSG_BBM_CLEAR_FAILED);
            // A failed clear ends the walk; end returns its status unless an earlier drive's read
            // failure was noted.
            return VdWalk::Go::END;
        }
        printMessage(MSG_BBM_CLEARED);
        return VdWalk::Go::ON;
    });
    if (stop != 0)
        return stop;
    // A controller without bad-block management refuses the walk as it stands.
    return refused ? -1 : walk.end(result);
}

int LdBbtEntriesCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<LdBbtEntriesParsedObject> start(cpController, request, "LdBbtEntriesParsedObject *...", CP_NEEDS_MODEL);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    LdBbtEntriesParsedObject* own = start.request();
    RaidManager* manager = start.manager();
    VdWalk walk(manager, adapterNumber, own);
    if (const int counted = walk.count())
        return counted;
    // The header is printed before the zero-count check, so it also appears when no drive is
    // configured.
    printMessage(MSG_VD_INFO_HEADER, static_cast<int>(adapterNumber));
    if (walk.vdCount() == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, static_cast<int>(adapterNumber));
        return 0;
    }
    if (const int listed = walk.list())
        return listed;
    // A request for every drive uses a single log-list read instead of walking.
    if (walk.all())
        return showLogList(cpController, walk.vds());
    int result = 0;
    const auto absent = [&result](uint8_t, unsigned) {
        // An entry the configuration lacks sets result to -1, and the walk goes on.
        result = -1;
        return VdWalk::Go::ON;
    };
    const int stop = walk.forEach([&](uint8_t targetId, unsigned) {
        VirtualDisk* vd = nullptr;
        if ((vd = walkDrive(walk.vds(), targetId, adapterNumber)) == nullptr) {
            result = -1;
            return VdWalk::Go::ON;
        }
        // result holds the status of the latest drive shown.
        result = showLogInfo(cpController, referenceOf(vd, targetId));
        // A controller without bad-block management answers the same for every drive; a drive
        // whose own log cannot be read is passed over after its line.
        if (result == STATUS_NOT_SUPPORTED)
            return VdWalk::Go::END;
        // Any status other than not-supported is passed to failed, and the walk continues.
        walk.failed(result);
        return VdWalk::Go::ON;
    }, absent);
    return stop != 0 ? stop : walk.end(result);
}

int LdBbtEntriesCp::showLogInfo(CpController* cpController, uint32_t reference)
{
    // The stack record starts zeroed and is parsed only when the DCMD succeeds.
    uint8_t record[ZprLdBbmLogInfo::SIZE] = {};
    const int a = static_cast<int>(adapterNumberOf(cpController));
    int status = sendDcmdWithWord(cpController, DCMD_LD_BBM_GET_LOG_INFO, reference, record, 0);
    if (status == 0) {
        ZprLdBbmLogInfo info(record, sizeof record);
        printHeader();
        // The row's target id is the reference's low byte.
        printRow(static_cast<uint8_t>(reference & 0xFF), info.corrected(), info.uncorrected());
    } else if (status == STATUS_NOT_SUPPORTED) {
        printMessage(MSG_ADAPTER_TEXT, a, "LD bad block management is not enabled.");
    } else if (status == STATUS_NO_DEVICE) {
        printMessage(MSG_ADAPTER_TEXT, a, "TargetId is invalid.");
    } else {
        printMessage(MSG_ADAPTER_TEXT, a, "Get LD BBM Log Failed.");
    }
    return status;
}

int LdBbtEntriesCp::showLogList(CpController* cpController, ArrayList<VirtualDisk*>* vds)
{
    // The record is too large for the stack of a display; it lives for this read only.
    uint8_t* record = new (noThrowNew) uint8_t[ZprLdBbmLogList::SIZE]();
    if (record == nullptr) {
        printMessage(MSG_NO_MEMORY, "LD BBM log list");
        return -1;
    }
    const int a = static_cast<int>(adapterNumberOf(cpController));
    int status = sendDcmd(cpController, DCMD_LD_BBM_GET_LOG_LIST, record);
    if (status == 0) {
        ZprLdBbmLogList list(record, ZprLdBbmLogList::SIZE);
        printHeader();
        // Bounded by both the drive count and the log's entry count. Each drive's entry is found
        // by its target id, not its position: drives with target ids 0 and 2 read entries 0 and 2.
        for (uint32_t i = 0; i < vds->count() && i < list.entryCount(); ++i) {
            uint8_t targetId = targetIdOf(vds->get(static_cast<unsigned char>(i)));
            // A target id outside the log's range, such as an unknown one, prints a marker line
            // instead of a row.
            if (targetId < ZprLdBbmLogList::MAX_TARGET_IDS) {
                ZprLdBbmLogInfo info = list.entry(targetId);
                printRow(targetId, info.corrected(), info.uncorrected());
            } else {
                printMessage(MSG_DECIMAL, static_cast<int>(targetId));
                printMessage(MSG_TEXT, "    In valid Target ID");
                printMessage(MSG_NEWLINE);
            }
        }
    } else if (status == STATUS_NOT_SUPPORTED) {
        printMessage(MSG_ADAPTER_TEXT, a, "LD bad block management is not enabled.");
    } else {
        printMessage(MSG_ADAPTER_TEXT, a, "Get LD BBM Log List Failed.");
    }
    // The record is freed on every path after a successful allocation.
    delete[] record;
    return status;
}

void LdBbtEntriesCp::printHeader()
{
    printMessage(MSG_TEXT, "TargetID        ");
    printMessage(MSG_TEXT, "Corrected Entries        ");
    printMessage(MSG_TEXT, "UnCorrected Entries");
    printMessage(MSG_NEWLINE);
}

void LdBbtEntriesCp::printRow(uint8_t targetId, uint64_t corrected, uint64_t uncorrected)
{
    printMessage(MSG_DECIMAL, static_cast<int>(targetId));
    printMessage(MSG_TEXT, "              ");
    printMessage(MSG_DECIMAL64, static_cast<long long>(corrected));
    printMessage(MSG_TEXT, "                      ");
    printMessage(MSG_DECIMAL64, static_cast<long long>(uncorrected));
    printMessage(MSG_NEWLINE);
}

namespace {

// These static objects register both processors when the program loads.
const CpRegistration<LdBBMClearCp> clearRegistration;
const CpRegistration<LdBbtEntriesCp> entriesRegistration;

} // namespace
