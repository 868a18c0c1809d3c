/*
 * Sets drives online, marks them missing, starts or stops their locate, or lists the array rows
 * that have lost their drive. process takes a deferred start: the get-missing operation is
 * answered from the firmware's configuration before any model is taken, and every other operation
 * takes the model and hands each entry of the request's drive list, in order, to handleDrive.
 * handleDrive resolves the enclosure, looks the drive up, then locates it or changes its state,
 * printing one line either way. The first entry that fails ends the command; drives before it stay
 * changed.
 */
#include "CpMgmt/CmdPro/Drive/PdOnLnCp.h"

#include <cstdint>
#include <vector>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/Drive/PdFirmwareReads.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "Parser/PdParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"

namespace {

// Turns a member size in blocks into the megabytes of the missing-row line: 4194304 blocks print
// as 2048.
const uint64_t BLOCKS_PER_MB = 2048;

// One array row without its drive.
struct MissingRow {
    uint32_t array;
    uint32_t row;
    uint64_t expectedBlocks;   // the array's member size
};

// Online or mark missing: the firmware status, printing the drive's line either way.
int changeDrive(PhysicalDevice* pd, uint8_t operation, int adapter, unsigned short enclosureId, int slot)
{
    // Only reached for operations other than locate and get-missing, so every operation that is
    // not online marks the drive missing.
    const bool online = operation == PdOnLineParsedObject::OPERATION_ONLINE;
    const int status = online ? pd->setFirmwareState(PD_STATE_ONLINE) : pd->markMissing();
    // The failure line names the adapter; the success lines of this function do not.
    if (status != 0)
        printMessage(MSG_PD_STATE_CHANGE_FAILED, adapter, formatEnclosureId(enclosureId), slot);
    else
        printMessage(online ? MSG_PD_STATE_ONLINE : MSG_PD_MARKED_MISSING, formatEnclosureId(enclosureId), slot);
    return status;
}

int locateDrive(PhysicalDevice* pd, uint8_t stop, int adapter, unsigned short enclosureId, int slot)
{
    // A stop value of 1 stops the locate; any other value starts it, with argument 0.
    const int status = stop == 1 ? pd->stopLocate() : pd->startLocate(0);
    if (status != 0)
        printMessage(MSG_PD_LOCATE_FAILED, adapter, formatEnclosureId(enclosureId), slot);
    else
        printMessage(stop == 1 ? MSG_PD_LOCATE_STOPPED : MSG_PD_LOCATE_STARTED, adapter,
                     formatEnclosureId(enclosureId), slot);
    return status;
}

// One drive of the list: 0 when handled, else the result that ends the command.
int handleDrive(CpController* cpController, RaidManager* manager, const PdOnLineParsedObject& request, int adapter,
                const PdIdListObject& entry)
{
    unsigned short enclosureId = entry.getEnclosureId();
    int status = CommandProcessor::resolveEnclosureId(cpController, &enclosureId);
    if (status != 0)
        return status;
    const int slot = entry.getSlot();
    PhysicalDevice* pd = nullptr;
    status = lookUpDrive(manager, static_cast<uint8_t>(adapter), enclosureId, entry.getSlot(), &pd);
    if (status != 0)
        return status;
    // A drive the list does not hold ends the whole command with -1, so later entries are not
    // handled.
    if (pd == nullptr) {
        printMessage(MSG_PD_NOT_FOUND, adapter, formatEnclosureId(enclosureId), slot);
        return -1;
    }
    if (request.getOperation() == PdOnLineParsedObject::OPERATION_LOCATE)
        return locateDrive(pd, request.getStop(), adapter, enclosureId, slot);
    return changeDrive(pd, request.getOperation(), adapter, enclosureId, slot);
}

// Rows are collected array by array, then row by row, over only the arrays arraysRead reports;
// each row carries its array's size, since a missing drive has no size of its own.
std::vector<MissingRow> findMissingRows(const FirmwareBlock& config)
{
    std::vector<MissingRow> rows;
    const ZprConfigBuffer buffer = configOf(config);
    const uint32_t arrays = arraysRead(config);
    for (uint32_t i = 0; i < arrays; ++i) {
        const ZprArrayRecord record = buffer.arrayRecord(i);
        const uint32_t drives = record.driveEntryCount();
        for (uint32_t j = 0; j < drives; ++j)
            if (record.drive(j).deviceId() == MISSING_DEVICE_ID)
                rows.push_back({i, j, record.sizeBlocks()});
    }
    return rows;
}

}  // namespace

int PdOnLnCp::process(CpController* cpController, ParsedObject* request)
{
    CpDeferredStart<PdOnLineParsedObject> start(cpController, request, "PdOnLineParsedObject *");
    if (!start)
        return start.result();
    PdOnLineParsedObject* own = start.request();
    // The missing rows come from the firmware's configuration, not from the model.
    if (own->getOperation() == PdOnLineParsedObject::OPERATION_GET_MISSING)
        return showMissingDrives(cpController);
    // Taken only now, so the get-missing listing never needs the model.
    if (!start.take(CP_NEEDS_MODEL))
        return start.result();
    ArrayList<PdIdListObject*>* drives = own->driveList;
    for (unsigned char i = 0; drives != nullptr && i < drives->count(); ++i) {
        PdIdListObject* entry = drives->get(i);
        // A null entry ends the command with -1 and no message.
        if (entry == nullptr)
            return -1;
        const int status = handleDrive(cpController, start.manager(), *own, start.number(), *entry);
        if (status != 0)
            return status;
    }
    return 0;
}

int PdOnLnCp::showMissingDrives(CpController* cpController)
{
    const int adapter = adapterNumberOf(cpController);
    FirmwareBlock config;
    // Without a logical drive nothing is shown, and only the first block is read. A
    // configuration that cannot be read tells nothing of missing drives: it is named, not
    // taken for one without them.
    const int status = readFirmwareConfig(cpController, ConfigSecondRead::WhenLdsConfigured, config);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, adapter, "read configuration");
        return status;
    }
    // No logical drive means no configured array, so nothing is printed, not even the no-missing
    // line.
    if (configOf(config).ldCount() == 0)
        return 0;
    const std::vector<MissingRow> rows = findMissingRows(config);
    if (rows.empty()) {
        printMessage(MSG_PD_NO_MISSING_DRIVE, adapter);
        return 0;
    }
    printMessage(MSG_PD_MISSING_HEADER, adapter);
    // Rows are numbered from 0 in the order findMissingRows found them.
    for (size_t n = 0; n < rows.size(); ++n)
        printMessage(MSG_PD_MISSING_ROW, static_cast<int>(n), static_cast<int>(rows[n].array),
                     static_cast<int>(rows[n].row), static_cast<unsigned long>(rows[n].expectedBlocks / BLOCKS_PER_MB));
    return 0;
}

namespace {
const CpRegistration<PdOnLnCp> registration;
}  // namespace
