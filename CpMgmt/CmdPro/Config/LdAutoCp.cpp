#include "CpMgmt/CmdPro/Config/LdAutoCp.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmStatus.h"
#include "RaidManager/Span.h"
#include "RaidManager/VirtualDisk.h"

namespace {

const uint8_t HIGHEST_PLAIN_LEVEL = 9;
const int SPANNED_NEEDS_SPANS = 30;
const int NOT_FOUND = 3;

// The arrays of the virtual drive, into a new list the caller deletes: 0, or the status of the
// lookup that failed (3 when something is missing; the configuration's read, after message
// 0x30025, when the drive cannot be looked up).
int arraysOfVd(RaidManager* manager, VdId* vdId, ArrayList<Array*>** arrays, bool* unreadable)
{
    VdLookup lookup;
    int status = lookup.lookUp(manager, vdId->getTargetId());
    if (status != 0) {
        *unreadable = true;
        return vdListUnreadable(status);
    }
    if (lookup.get() == nullptr)
        return NOT_FOUND;
    ArrayList<Span*>* spans = nullptr;
    status = lookup.get()->getSpans(&spans);
    if (status != 0)
        return status;
    if (spans == nullptr)
        return NOT_FOUND;
    ArrayList<Array*>* list = new (noThrowNew) ArrayList<Array*>(4);
    if (list == nullptr)
        return -1;
    for (unsigned char i = 0; i < spans->count(); ++i) {
        Array* array = nullptr;
        status = spans->get(i) == nullptr ? NOT_FOUND : spans->get(i)->getArray(&array);
        if (status == 0 && array == nullptr)
            status = NOT_FOUND;
        if (status != 0 || list->add(array) != 0) {
            delete list;
            return status != 0 ? status : -1;
        }
    }
    *arrays = list;
    return 0;
}

// The unconfigured good drives could not be listed: the drive list, the configuration or a
// drive's information could not be read, so whether a drive is free is unknown. The line names
// the read as the one-drive-per-disk command of this family does; the read's status ends the
// command.
int freeDrivesUnreadable(uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), ConfigurationCp::UNUSED_DRIVES_READ);
    return status;
}

}  // namespace

int LdAutoCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpQuietRefresh<CpStart<CfgAutoParsedObject>> start(cpController, parsed, "CfgAutoParsedObject *");
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    CfgAutoParsedObject* request = start.request();
    raidManager = start.manager();
    readFailureReported = false;
    ArrayList<PhysicalDevice*>* sorted = nullptr;
    int status = raidManager->getUnconfiguredGoodPdsBySize(request->getSataOnly(), &sorted);
    if (status != 0)
        return freeDrivesUnreadable(adapterNumber, status);
    if (sorted == nullptr || sorted->count() == 0) {
        const bool none = sorted != nullptr;
        delete sorted;
        printMessage(MSG_CFG_NO_FREE_DRIVE, static_cast<int>(adapterNumber));
        return none ? exitCodeOf(RmStatus::NO_DRIVE_FOUND) : -1;
    }
    const uint8_t spans = request->getSpanCount();
    // No span count divides the drives, and the spares must leave drives for the virtual drive.
    if (spans == 0 || request->getHotSpareCount() >= sorted->count()) {
        delete sorted;
        printMessage(MSG_CFG_FAILED, static_cast<int>(adapterNumber));
        return -1;
    }
    const uint8_t n = static_cast<uint8_t>(sorted->count() - request->getHotSpareCount());
    if (request->raidLevel > HIGHEST_PLAIN_LEVEL && spans <= 1) {
        delete sorted;
        printMessage(MSG_CFG_SPAN_NEEDS_ARRAYS);
        return SPANNED_NEEDS_SPANS;
    }
    VdId* vdId = nullptr;
    int result = createDrive(cpController, request, sorted, n, spans, &vdId);
    delete sorted;
    // A drive made whose operating-system step failed is made: its spares follow, and the
    // command ends with OS_STEP_FAILED when they are made.
    if ((result == 0 || result == OS_STEP_FAILED) && request->getHotSpareCount() > 0) {
        if (const int spares = addHotSpares(cpController, request, vdId))
            result = spares;
    }
    if (result == 0 || result == OS_STEP_FAILED)
        printMessage(MSG_CFG_DONE, static_cast<int>(adapterNumber));
    delete vdId;
    return result;
}

bool LdAutoCp::layDriveLists(ArrayList<PhysicalDevice*>* sorted, uint8_t n, uint8_t spans)
{
    deleteDriveLists();
    driveLists = new (noThrowNew) ArrayList<ArrayList<PhysicalDevice*>*>(4);
    if (driveLists == nullptr)
        return false;
    const unsigned perSpan = n / spans;
    int next = n - 1;
    for (uint8_t s = 0; s < spans; ++s) {
        ArrayList<PhysicalDevice*>* span = new (noThrowNew) ArrayList<PhysicalDevice*>(4);
        if (span == nullptr || driveLists->add(span) != 0) {
            delete span;
            return false;
        }
        for (unsigned k = 0; k < perSpan && next >= 0; ++k, --next) {
            PhysicalDevice* pd = sorted->get(static_cast<unsigned char>(next));
            if (pd == nullptr)
                return true;
            if (span->add(pd) != 0)
                return false;
        }
    }
    return true;
}

int LdAutoCp::createDrive(CpController* cpController, CfgAutoParsedObject* request, ArrayList<PhysicalDevice*>* sorted,
                          uint8_t n, uint8_t spans, VdId** vdId)
{
    const int adapterNumber = adapterNumberOf(cpController);
    int last = -1;
    for (;;) {
        if (spans == 1 || n % spans == 0) {
            if (!layDriveLists(sorted, n, spans)) {
                printMessage(MSG_NO_MEMORY, "Pd List");
                return -1;
            }
            VdRoom room;
            int status = raidManager->canCreateVdOnFreshPds(&room);
            if (status != 0)
                return freshRoomUnreadable(static_cast<uint8_t>(adapterNumber), room, status);
            // The model's "no room" and "not possible" end the command as the configuration
            // step that could not be taken.
            if (room.why != RmStatus::NONE) {
                printMessage(MSG_OPERATION_FAILED, adapterNumber, "configuration");
                return exitCodeOf(room.why);
            }
            if (room.possible == 0) {
                printMessage(MSG_CFG_NOT_POSSIBLE, adapterNumber);
                return exitCodeOf(RmStatus::NOT_POSSIBLE);
            }
            last = addVdOnFreshDrives(cpController, request, vdId);
            if (last == 0)
                return 0;
            // Made, but the operating system was not told or the SSD cache did not take it: no
            // other layout is tried, as that would make a second drive.
            if (last == OS_STEP_FAILED || last == ADDED_NOT_CACHED) {
                bool stop = false;
                return takeAddResult(last, adapterNumber, &stop);
            }
            delete *vdId;
            *vdId = nullptr;
        }
        if (spans <= 2) {
            printMessage(MSG_CFG_FAILED, adapterNumber);
            return last;
        }
        --spans;
    }
}

int LdAutoCp::addHotSpares(CpController* cpController, CfgAutoParsedObject* request, VdId* vdId)
{
    const int adapterNumber = adapterNumberOf(cpController);
    ignoreStatus(raidManager->refresh(), REFRESH_READS_NOTHING_IT_ANSWERS);
    ArrayList<PhysicalDevice*>* left = nullptr;
    int status = raidManager->getUnconfiguredGoodPdsBySize(request->getSataOnly(), &left);
    if (status != 0)
        return freeDrivesUnreadable(static_cast<uint8_t>(adapterNumber), status);
    if (left == nullptr || left->count() == 0) {
        const bool none = left != nullptr;
        delete left;
        printMessage(MSG_CFG_FAILED, adapterNumber);
        return none ? exitCodeOf(RmStatus::NO_DRIVE_FOUND) : -1;
    }
    status = makeHotSpares(cpController, left, vdId, request);
    delete left;
    if (status != 0)
        reportFailure(adapterNumber);
    return status;
}

int LdAutoCp::makeHotSpares(CpController*, ArrayList<PhysicalDevice*>* drives, VdId* vdId,
                            CfgAutoParsedObject* request)
{
    if (request == nullptr)
        return -1;
    if (drives == nullptr || drives->count() == 0)
        return 0;
    ArrayList<Array*>* arrays = nullptr;
    if (vdId != nullptr && request->getDedicated() == 1) {
        bool unreadable = false;
        if (int status = arraysOfVd(raidManager, vdId, &arrays, &unreadable))
            return unreadable ? readFailed(status) : status;
    }
    int status = 0;
    for (unsigned char i = 0; i < drives->count() && drives->get(i) != nullptr && status == 0; ++i)
        status = drives->get(i)->makeHotSpare(arrays, request->getRevertible(), request->getEnclAffinity());
    delete arrays;
    return status;
}

namespace {

const CpRegistration<LdAutoCp> registration;

}  // namespace
