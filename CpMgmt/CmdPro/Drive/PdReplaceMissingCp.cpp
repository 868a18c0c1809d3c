/*
 * Replaces a missing row of a configured array with a drive named in the request. process reads
 * the firmware drive list, takes only the first drive entry, resolves its enclosure and finds its
 * device id in that list. replaceMissing then reads the drive's information and the configuration,
 * and checkPlace validates the array, the row and the sector size against that configuration. Only
 * after all checks pass is the replace command sent. Each failure prints its message and ends the
 * command with its status or -1.
 */
#include "CpMgmt/CmdPro/Drive/PdReplaceMissingCp.h"

#include <cstdint>
#include <cstring>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/Drive/PdFirmwareReads.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/PdParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"

namespace {

// The sector size the configured drives have: that of the first present drive of the last
// array that has one. 0 when no array has a present drive (nothing to compare with), else
// sectorSizeOf's failure for the drive that gives it.
int referenceSectorSize(RaidManager* manager, const FirmwareBlock& config, bool* found, uint16_t* bytes)
{
    const ZprConfigBuffer buffer = configOf(config);
    // arraysRead bounds the loop, so only arrays the configuration read holds are looked at.
    const uint32_t arrays = arraysRead(config);
    *found = false;
    for (uint32_t i = 0; i < arrays; ++i) {
        const ZprArrayRecord record = buffer.arrayRecord(i);
        const uint32_t rows = record.driveEntryCount();
        for (uint32_t j = 0; j < rows; ++j) {
            const uint16_t deviceId = record.drive(j).deviceId();
            // A missing row has no drive to ask, so the next row of the same array is tried.
            if (deviceId == MISSING_DEVICE_ID)
                continue;
            bool present = false;
            const int status = sectorSizeOf(manager, deviceId, &present, bytes);
            if (status != 0)
                return status;
            // A drive the drive list does not hold has no size to give: the next array's may.
            if (present)
                *found = true;
            // The break follows the first non-missing row whether or not its drive was present, so
            // each array offers at most one drive.
            break;
        }
    }
    return 0;
}

// The target of one replace: the drive going in, and the array and row it goes into.
struct Replacement {
    int adapter;
    uint16_t deviceId;
    uint8_t arrayNumber;
    uint8_t rowNumber;
};

// The checks of the array, the row and the sector size against the configuration read; 0 when
// the replace command may go out, else -1 after the check's message, or the status of a drive's
// information that cannot be read.
int checkPlace(RaidManager* manager, const FirmwareBlock& config, const Replacement& r)
{
    uint16_t newSize = 0;
    bool present = false;
    // The new drive's own size is read first. A drive the list does not hold cannot go in, and
    // ends the check like a failed read.
    int status = sectorSizeOf(manager, r.deviceId, &present, &newSize);
    if (status != 0 || !present)
        return driveUnreadable(static_cast<uint8_t>(r.adapter), nullptr, status);
    // The array number is checked against the arrays read before any record is fetched: with 3
    // arrays read, only 0 to 2 pass.
    if (r.arrayNumber >= arraysRead(config)) {
        printMessage(MSG_PD_ARRAY_OUT_OF_RANGE);
        return -1;
    }
    const ZprArrayRecord record = configOf(config).arrayRecord(r.arrayNumber);
    // Rows are bounded the same way, by the chosen array's own entry count.
    if (r.rowNumber >= record.driveEntryCount()) {
        printMessage(MSG_PD_ROW_OUT_OF_RANGE, r.adapter);
        return -1;
    }
    // Only a row holding MISSING_DEVICE_ID can take the drive; a row with a drive in it is
    // refused.
    if (record.drive(r.rowNumber).deviceId() != MISSING_DEVICE_ID) {
        printMessage(MSG_PD_ROW_NOT_MISSING, r.adapter, static_cast<int>(r.arrayNumber), static_cast<int>(r.rowNumber));
        return -1;
    }
    bool found = false;
    uint16_t reference = 0;
    status = referenceSectorSize(manager, config, &found, &reference);
    if (status != 0)
        return driveUnreadable(static_cast<uint8_t>(r.adapter), nullptr, status);
    // With no reference drive there is nothing to compare, so any size passes. This happens, for
    // example, when every array's rows are missing.
    if (found && reference != newSize) {
        printMessage(MSG_TEXT, "Cannot perform replace operation with drives having different Sector size . \n");
        return -1;
    }
    return 0;
}

// The drive information of the new drive, the configuration, the checks and the command.
int replaceMissing(CpController* cpController, RaidManager* manager, const Replacement& r)
{
    uint8_t info[ZprDriveInfo::SIZE];
    memset(info, 0, sizeof info);
    // The new drive's information is read by device id. Only its deviceRef is used below, as the
    // first mailbox word.
    int status = sendDcmdWithWord(cpController, DCMD_PD_GET_INFO, r.deviceId, info, 0);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, r.adapter, "get PD info");
        return status;
    }
    FirmwareBlock config;
    // The configuration read here feeds both the checks and the array reference below.
    status = readFirmwareConfig(cpController, ConfigSecondRead::WhenArraysAbove1, config);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, r.adapter, "read configuration");
        return status;
    }
    status = checkPlace(manager, config, r);
    if (status != 0)
        return status;
    const uint32_t arrayRef = configOf(config).arrayRecord(r.arrayNumber).arrayRef();
    // The second word puts the row at bit 16 and up, over the array reference: array reference 3
    // with row 2 gives 0x00020003. The third word stays 0.
    const uint32_t mailbox[3] = {ZprDriveInfo(info, sizeof info).deviceRef(),
                                 arrayRef | (static_cast<uint32_t>(r.rowNumber) << 16), 0};
    status = sendDcmdWithMailbox(cpController, DCMD_PD_REPLACE_MISSING, mailbox, nullptr, 0);
    // Success and failure print with the same adapter, array and row, so the line names the place
    // either way.
    printMessage(status == 0 ? MSG_PD_MISSING_REPLACED : MSG_PD_REPLACE_MISSING_FAILED, r.adapter,
                 static_cast<int>(r.arrayNumber), static_cast<int>(r.rowNumber));
    return status;
}

}  // namespace

int PdReplaceMissingCp::process(CpController* cpController, ParsedObject* request)
{
    // The model is taken at once, since checkPlace reads drive sizes through the manager.
    CpStart<PdReplaceMissingParsedObject> start(cpController, request, "PdReplaceMissingParsedObject *",
                                                CP_NEEDS_MODEL);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    PdReplaceMissingParsedObject* own = start.request();
    FirmwareBlock list;
    const int read = readFirmwarePdList(cpController, list);
    if (read != 0) {
        printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "read PD list");
        return read;
    }
    ArrayList<EnclSlotId*>* drives = own->getDriveList();
    // Only the first entry is used. A null or empty list ends with -1 and no message.
    EnclSlotId* first = drives != nullptr && drives->count() > 0 ? drives->get(0) : nullptr;
    if (first == nullptr)
        return -1;
    unsigned short enclosureId = first->getEnclosureId();
    // The id is resolved in place before the list is searched, so the search and the not-found
    // message both use the resolved value.
    int status = resolveEnclosureId(cpController, &enclosureId);
    if (status != 0)
        return status;
    uint16_t deviceId = 0;
    if (!findListedDevice(pdListOf(list), enclosureId, first->getSlotNumber(), false, &deviceId)) {
        printMessage(MSG_PD_NOT_FOUND, static_cast<int>(adapterNumber), formatEnclosureId(enclosureId),
                     static_cast<int>(first->getSlotNumber()));
        return -1;
    }
    // The braced values fill Replacement in field order: adapter, device id, array, row.
    return replaceMissing(cpController, start.manager(),
                          {adapterNumber, deviceId, own->getArrayNumber(), own->getRowNumber()});
}

namespace {
const CpRegistration<PdReplaceMissingCp> registration;
}  // namespace
