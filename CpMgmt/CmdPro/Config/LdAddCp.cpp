/*
 * Adds virtual drives for a configuration command. It checks the request against the adapter,
 * turns each requested array of enclosure/slot entries into a list of physical devices held in
 * driveLists, and asks the model to judge those lists. When the model names no disk group, the
 * first drive goes onto unconfigured drives. Further slices, one per requested size, go into the
 * free space of the named group, with the model refreshed and the lists rebuilt before each later
 * slice. Dedicated hot spares are set after the first drive, for its arrays, and
 * readFailureReported keeps a generic failure line from following a read failure that already
 * printed its own message.
 */
#include "CpMgmt/CmdPro/Config/LdAddCp.h"

#include <cstdint>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmStatus.h"
#include "RaidManager/Span.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"

namespace {

// Raid levels above this need at least two arrays in the request; otherwise checkRequest returns
// 30.
const uint8_t HIGHEST_SINGLE_SPAN_LEVEL = 9;
// Initial room of the member list that addDedicatedHotSpares fills from getVdPds.
const unsigned char VD_DRIVES_ROOM = 32;

// The checks of the drive lists against the configuration (the model's RmSpanCheck codes, in
// code order from SPANS_MIXED): code c prints its message and ends the command with its result.
struct SpanCheck {
    unsigned message;
    int result;
};
// Indexed by verdict minus SPANS_MIXED, so the rows must stay in the enum's order; most rows end
// with 3, the bad-attributes row with 38 and the no-array row with 9.
const SpanCheck SPAN_CHECKS[] = {
    {MSG_SPAN_MIXED_CONFIGURED, exitCodeOf(RmStatus::NOT_POSSIBLE)}, {MSG_SPAN_BAD_ATTRIBUTES, 38}, {MSG_SPAN_DRIVE_COUNT, 3},
    {MSG_SPAN_NO_SLICING, 3},                  {MSG_SPAN_ARRAY_MISMATCH, 3},  {MSG_SPAN_NO_PD_LIST, 3},
    {MSG_SPAN_INVALID_PD_LIST, 3},             {MSG_SPAN_NO_DISK_GROUP, 3},   {MSG_SPAN_NO_ARRAY, 9},
    {MSG_SPAN_GROUP_MISMATCH, 3},              {MSG_SPAN_NO_FREE_SPACE, 3},   {MSG_SPAN_FREE_SPACE_MISMATCH, 3},
};

// The row of a code above SPANS_VALID; null for a code the check does not give.
const SpanCheck* spanCheckOf(RmSpanCheck verdict)
{
    // A verdict two past SPANS_MIXED gives code 2, the drive-count row, which prints
    // MSG_SPAN_DRIVE_COUNT and returns 3; a verdict before SPANS_MIXED or past the last row gives
    // null.
    const int count = static_cast<int>(sizeof SPAN_CHECKS / sizeof SPAN_CHECKS[0]);
    const int code = static_cast<int>(verdict) - static_cast<int>(RmSpanCheck::SPANS_MIXED);
    return code < 0 || code >= count ? nullptr : &SPAN_CHECKS[code];
}

// The three shielded firmware states; a drive in any of them is refused both as an array member
// and as a hot spare.
bool isShielded(uint16_t state)
{
    return state == PD_STATE_UNCONFIGURED_SHIELDED || state == PD_STATE_HOT_SPARE_SHIELDED ||
           state == PD_STATE_CONFIGURED_SHIELDED;
}

// The model's answer on the drive lists: 0 with the disk group whose free space they name
// (null: unconfigured drives), else the result of the answer after its message.
int takeSpanAnswer(const SpanCheckAnswer& answer, DiskGroup** group)
{
    if (answer.verdict == RmSpanCheck::SPANS_VALID) {
        *group = answer.group;
        return 0;
    }
    const SpanCheck* check = spanCheckOf(answer.verdict);
    // A verdict with no row is returned as its own numeric value, with no message.
    if (check == nullptr)
        return static_cast<int>(answer.verdict);
    printMessage(check->message);
    return check->result;
}

// A missing size list counts as no sizes.
size_t countOf(const ArrayList<unsigned long long*>* sizes)
{
    return sizes == nullptr ? 0 : sizes->count();
}

// The arrays of the virtual drive's spans into `arrays`: 0, a model status, or 3 when one
// is missing.
int collectArrays(VirtualDisk* vd, ArrayList<Array*>* arrays)
{
    ArrayList<Span*>* spans = nullptr;
    int status = vd->getSpans(&spans);
    if (status != 0)
        return status;
    if (spans == nullptr)
        return 3;
    for (unsigned char i = 0; i < spans->count(); ++i) {
        Array* array = nullptr;
        // A null span is treated like a missing array: both give 3.
        status = spans->get(i) == nullptr ? 3 : spans->get(i)->getArray(&array);
        if (status != 0)
            return status;
        if (array == nullptr || arrays->add(array) != 0)
            return 3;
    }
    return 0;
}

}  // namespace

// 0 when the verdict has no row in SPAN_CHECKS.
unsigned LdAddCp::spanCheckMessage(RmSpanCheck verdict)
{
    const SpanCheck* check = spanCheckOf(verdict);
    return check != nullptr ? check->message : 0;
}

// Releases any drive lists still held after a failed or finished build.
LdAddCp::~LdAddCp()
{
    deleteDriveLists();
}

void LdAddCp::deleteDriveLists()
{
    if (driveLists == nullptr)
        return;
    for (unsigned char i = 0; i < driveLists->count(); ++i)
        delete driveLists->get(i);
    delete driveLists;
    // Reset so that a second call, from a later build or the destructor, does nothing.
    driveLists = nullptr;
}

// The checks of the request before any drive is looked up: -1, 3 or 30 after their message,
// or a status of the adapter; 0 when the request may go on.
int LdAddCp::checkRequest(CfgAddParsedObject* request, uint8_t adapterNumber)
{
    // A null adapter ends the command with -1.
    Adapter* adapter = takeAdapter(raidManager, adapterNumber);
    if (adapter == nullptr)
        return -1;
    if (int result = checkEncryptionForOem(adapter, adapterNumber, request->encryption))
        return result;
    uint8_t pi = 0;
    // A failure to read PI support goes through controllerInfoUnreadable, which gives the result.
    if (int status = adapter->isPiSupported(&pi))
        return controllerInfoUnreadable(adapterNumber, status);
    if (request->getEnablePi() == 1 && pi == 0) {
        printMessage(MSG_TEXT, "Adapter Doesn't support PI\n");
        return -1;
    }
    const ArrayList<ArrayList<PdIdListObject*>*>* arrays = request->getArrayList();
    const size_t arrayCount = arrays == nullptr ? 0 : arrays->count();
    // Raid level 10 with a single array prints the spanning message and returns 30.
    if (request->raidLevel > HIGHEST_SINGLE_SPAN_LEVEL && arrayCount < 2) {
        printMessage(MSG_CFG_SPAN_NEEDS_ARRAYS);
        return 30;
    }
    // Span slicing is checked only when sizes are given and the request has two or more arrays.
    if (countOf(request->getSizeList()) > 0 && arrayCount >= 2) {
        uint8_t slicing = 0;
        if (int status = adapter->isSpanSlicingSupported(&slicing))
            return controllerInfoUnreadable(adapterNumber, status);
        if (slicing == 0) {
            printMessage(MSG_CFG_NO_SPAN_SLICING, static_cast<int>(adapterNumber));
            return 3;
        }
    }
    return 0;
}

int LdAddCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<CfgAddParsedObject> start(cpController, request, "CfgAddParsedObject *", CP_NEEDS_MODEL);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    const int a = static_cast<int>(adapterNumber);
    CfgAddParsedObject* own = start.request();
    // Per-command state is reset here because buildDriveLists and readFailed set it for this run
    // only.
    allSolidState = 0;
    readFailureReported = false;
    raidManager = start.manager();
    // A refresh without its adapter element is reported by the request checks.
    ignoreStatus(raidManager->refresh(), REFRESH_READS_NOTHING_IT_ANSWERS);
    if (int result = checkRequest(own, adapterNumber))
        return result;
    // reportFailure prints the generic failure line only when no read failure already printed its
    // own.
    if (int result = buildDriveLists(cpController, own)) {
        reportFailure(a);
        return result;
    }
    const uint8_t powerSave = own->getPowerSavePolicy();
    // The power-save check runs after the drive lists are built, since allSolidState comes from
    // them; only the two maximum policies are refused.
    if (allSolidState == 1 && (powerSave == POWER_SAVE_MAXIMUM || powerSave == POWER_SAVE_MAXIMUM_WITHOUT_CACHING)) {
        printMessage(MSG_TEXT, "Invalid power savings level input.\n");
        return -1;
    }
    DiskGroup* group = nullptr;
    // A null group after this call means the model found the drives unconfigured.
    if (int result = takeSpans(static_cast<uint8_t>(a), &group))
        return result;
    VdId* vdId = nullptr;
    int result = 0;
    bool stop = false;
    uint8_t firstSlice = 0;
    // With unconfigured drives the first drive is made on fresh drives, so the slice loop starts
    // at 1 and never revisits slice 0.
    if (group == nullptr) {
        result = addFirstVdOnFreshDrives(cpController, own, &vdId, &stop);
        firstSlice = 1;
    }
    // stop stays false when the first drive succeeded or ended with OS_STEP_FAILED or
    // ADDED_NOT_CACHED; that result is passed on and returned when no later slice is added.
    if (!stop)
        result = addSlices(cpController, own, group, firstSlice, &vdId, result);
    // The adapter is configured also when only the operating system could not be told (said
    // after the drive's line; the command still ends with OS_STEP_FAILED).
    if (result == 0 || result == OS_STEP_FAILED)
        printMessage(MSG_CFG_DONE, a);
    // vdId is owned here: it holds the last drive made, or null.
    delete vdId;
    return result;
}

int LdAddCp::addFirstVdOnFreshDrives(CpController* cpController, CfgAddParsedObject* request, VdId** vdId,
                                     bool* stop)
{
    // stop is set first so every early return below stops the command; only takeAddResult clears
    // it.
    const int a = static_cast<int>(adapterNumberOf(cpController));
    *stop = true;
    VdRoom room;
    int result = raidManager->canCreateVdOnFreshPds(&room);
    if (result != 0)
        return freshRoomUnreadable(static_cast<uint8_t>(a), room, result);
    // The model's "no room" and "not possible" end the command as the configuration step that
    // could not be taken.
    if (room.why != RmStatus::NONE) {
        printMessage(MSG_OPERATION_FAILED, a, "configuration");
        return exitCodeOf(room.why);
    }
    // A zero possible flag with no reason is reported as not possible.
    if (room.possible == 0) {
        printMessage(MSG_CFG_NOT_POSSIBLE, a);
        return exitCodeOf(RmStatus::NOT_POSSIBLE);
    }
    // takeAddResult decides whether the command goes on; on stop its result is returned before any
    // spare is set.
    result = takeAddResult(addVdOnFreshDrives(cpController, request, vdId), a, stop);
    if (*stop)
        return result;
    // Spares go to the drive just made; a failure here also stops the command.
    ArrayList<PdIdListObject*>* spares = request->getHotSpareList();
    if (spares != nullptr && spares->count() > 0) {
        const int spareResult = addDedicatedHotSpares(cpController, spares, *vdId);
        if (spareResult != 0) {
            reportFailure(a);
            *stop = true;
            return spareResult;
        }
    }
    return result;
}

// Maps the result of one add: OS_STEP_FAILED prints its message and carries on, ADDED_NOT_CACHED
// carries on as -1, and any other nonzero result prints the failure and sets stop.
int LdAddCp::takeAddResult(int result, int adapterNumber, bool* stop)
{
    *stop = false;
    if (result == OS_STEP_FAILED) {
        printMessage(MSG_OS_UPDATE_FAILED);
        return OS_STEP_FAILED;
    }
    if (result == ADDED_NOT_CACHED)
        return -1;
    if (result != 0) {
        printMessage(MSG_CFG_FAILED, adapterNumber);
        *stop = true;
    }
    return result;
}

int LdAddCp::checkFreeSpace(DiskGroup* group, uint8_t force, int adapterNumber)
{
    // With no group to add into, the failure line is printed and 3 returned.
    if (group == nullptr) {
        printMessage(MSG_CFG_FAILED, adapterNumber);
        return 3;
    }
    VdRoom room;
    // When the model names the drive it could not read, driveUnreadable gives the result;
    // otherwise the status itself is returned after the failure line.
    if (const int status = raidManager->canCreateVdOnFreeSpace(group, &room)) {
        if (room.unreadableDrive != nullptr)
            return driveUnreadable(static_cast<uint8_t>(adapterNumber), room.unreadableDrive, status);
        printMessage(MSG_CFG_FAILED, adapterNumber);
        return status;
    }
    // More than 16 virtual drives is accepted only with force set to 1, and then the possible flag
    // below is not checked.
    if (room.why == RmStatus::BEYOND_16_VDS) {
        if (force == 1)
            return 0;
        printMessage(MSG_CFG_16_VD_COMPAT, adapterNumber);
        return 3;
    }
    // No room: the firmware's status stands in the last-error word, which the entry point names.
    if (room.why == RmStatus::NO_ROOM)
        return exitCodeOf(room.why);
    if (room.why != RmStatus::NONE) {
        printMessage(MSG_CFG_FAILED, adapterNumber);
        return exitCodeOf(room.why);
    }
    if (room.possible == 0) {
        printMessage(MSG_CFG_NOT_POSSIBLE, adapterNumber);
        return exitCodeOf(RmStatus::NOT_POSSIBLE);
    }
    return 0;
}

int LdAddCp::addSlices(CpController* cpController, CfgAddParsedObject* request, DiskGroup* group,
                       uint8_t firstSlice, VdId** vdId, int result)
{
    const int a = static_cast<int>(adapterNumberOf(cpController));
    // No sizes give one slice; three sizes give slices 0, 1 and 2.
    const size_t sizes = countOf(request->getSizeList());
    const size_t slices = sizes == 0 ? 1 : sizes;
    uint8_t afterLd = request->getAfterLd();
    ArrayList<PdIdListObject*>* spares = request->getHotSpareList();
    for (size_t i = firstSlice; i < slices; ++i) {
        // Each later slice works on a fresh model: the previous drive changed the group's free
        // space, so the drive lists and the span verdict are rebuilt.
        if (i > 0) {
            ignoreStatus(raidManager->refresh(), REFRESH_READS_NOTHING_IT_ANSWERS);
            VdLookup previous;
            // When the request names a position, each later slice is placed after the drive made
            // before it, found again by target id after the refresh.
            if (*vdId != nullptr && afterLd != AFTER_LD_NONE &&
                previous.lookUp(raidManager, (*vdId)->getTargetId()) == 0 && previous.get() != nullptr)
                afterLd = targetIdOf(previous.get());
            if (int built = buildDriveLists(cpController, request)) {
                reportFailure(a);
                return built;
            }
            if (int code = takeSpans(static_cast<uint8_t>(a), &group))
                return code;
        }
        // checkFreeSpace returns before any drive is added, so a refused slice leaves the earlier
        // slices in place.
        if (int refused = checkFreeSpace(group, request->force, a))
            return refused;
        // The previous drive's id is released before the next add writes a new one.
        delete *vdId;
        *vdId = nullptr;
        bool stop = false;
        result = takeAddResult(
            addVdOnFreeSpace(cpController, request, group, vdId, static_cast<uint8_t>(i), afterLd), a, &stop);
        if (stop)
            return result;
        // Spares are set only after slice 0; when slice 0 came from fresh drives they were set
        // there.
        if (i == 0 && spares != nullptr && spares->count() > 0) {
            const int spareResult = addDedicatedHotSpares(cpController, spares, *vdId);
            if (spareResult != 0) {
                reportFailure(a);
                return spareResult;
            }
        }
    }
    return result;
}

// Rebuilds driveLists from the request's arrays, one device list per array in request order; the
// solid-state counters are reset because fillDriveList updates them per array.
int LdAddCp::buildDriveLists(CpController* cpController, CfgAddParsedObject* request)
{
    deleteDriveLists();
    allSolidState = 0;
    someSolidState = 0;
    ArrayList<ArrayList<PdIdListObject*>*>* arrays = request == nullptr ? nullptr : request->getArrayList();
    if (arrays == nullptr)
        return -1;
    // noThrowNew yields null instead of throwing, which is checked here and below.
    driveLists = new (noThrowNew) ArrayList<ArrayList<PhysicalDevice*>*>(LIST_ROOM);
    if (driveLists == nullptr) {
        printMessage(MSG_NO_MEMORY, "Pd List");
        return -1;
    }
    for (unsigned char j = 0; j < arrays->count(); ++j) {
        ArrayList<PhysicalDevice*>* drives = new (noThrowNew) ArrayList<PhysicalDevice*>(LIST_ROOM);
        if (drives == nullptr) {
            printMessage(MSG_NO_MEMORY, "Pd List");
            return -1;
        }
        int result = fillDriveList(cpController, arrays->get(j), j, drives);
        if (result == 0 && driveLists->add(drives) != 0) {
            printMessage(MSG_NO_MEMORY, "Pd List");
            result = -1;
        }
        // The new list is deleted here since driveLists does not hold it yet; lists already added
        // stay until the next build or the destructor.
        if (result != 0) {
            delete drives;
            return result;
        }
    }
    return 0;
}

int LdAddCp::fillDriveList(CpController* cpController, ArrayList<PdIdListObject*>* entries, unsigned char index,
                           ArrayList<PhysicalDevice*>* drives)
{
    const unsigned char n = entries == nullptr ? 0 : entries->count();
    // Every array must have as many entries as the one before it; a different count gives 9 before
    // any drive is looked up.
    if (index > 0 && n != driveLists->get(static_cast<unsigned char>(index - 1))->count())
        return 9;
    unsigned char solidState = 0;
    const uint8_t adapter = adapterNumberOf(cpController);
    for (unsigned char k = 0; k < n; ++k) {
        PdIdListObject* entry = entries->get(k);
        // A null entry resolves to enclosure 0 and slot 0, is not looked up, and ends with 12 as
        // not a disk.
        unsigned short enclosure = entry == nullptr ? 0 : entry->getEnclosureId();
        if (int status = resolveEnclosureId(cpController, &enclosure))
            return status;
        EnclSlotId address(enclosure, entry == nullptr ? 0 : entry->getSlot());
        PhysicalDevice* pd = nullptr;
        // Lookup failures are marked as read failures so no generic failure line follows.
        if (int status = entry == nullptr ? 0 : lookUpDrive(raidManager, adapter, enclosure, address.getSlotNumber(), &pd))
            return readFailed(status);
        if (pd == nullptr) {
            printMessage(MSG_CFG_NOT_A_DISK, formatEnclosureId(enclosure), static_cast<int>(address.getSlotNumber()));
            return 12;
        }
        // Whether the drive may join (its state, media and block size) is known only from its
        // information: a drive that cannot be read is not taken for one in a good state.
        uint16_t state = 0;
        if (int status = pd->getFirmwareState(&state))
            return readFailed(driveUnreadable(adapter, enclosure, address.getSlotNumber(), status));
        uint8_t media = 0;
        // A media type that cannot be read counts as not solid-state.
        if (pd->getMediaType(&media) == 0 && media == MEDIA_SOLID_STATE)
            ++solidState;
        if (isShielded(state)) {
            printMessage(MSG_TEXT, "Cannot create configuration with disks in Shielded state. \n");
            return -1;
        }
        if (drives->add(pd) != 0) {
            printMessage(MSG_NO_MEMORY, "Pd List");
            return -1;
        }
    }
    // Any array with a solid-state drive marks the configuration; the last array alone says
    // whether all of it is solid-state.
    if (solidState > 0)
        someSolidState = 1;
    allSolidState = solidState == drives->count() ? 1 : 0;
    return 0;
}

// Dedicates the requested spares to the arrays of the drive named by vdId, using the block size of
// that drive's first member as the size every spare must match.
int LdAddCp::addDedicatedHotSpares(CpController* cpController, ArrayList<PdIdListObject*>* hotSpares, VdId* vdId)
{
    if (hotSpares == nullptr || hotSpares->count() == 0)
        return 0;
    const int a = static_cast<int>(adapterNumberOf(cpController));
    if (vdId == nullptr) {
        // The drive was made but not handed out: there are no arrays to dedicate spares to.
        for (unsigned char i = 0; i < hotSpares->count(); ++i) {
            PdIdListObject* entry = hotSpares->get(i);
            if (entry != nullptr)
                printMessage(MSG_PD_HOT_SPARE_RESULT, a, "Set", formatEnclosureId(entry->getEnclosureId()),
                             static_cast<int>(entry->getSlot()), "Failed");
        }
        return 0;
    }
    ignoreStatus(raidManager->refresh(), REFRESH_READS_NOTHING_IT_ANSWERS);
    VdLookup lookup;
    // The drive is found again by its target id after the refresh; not finding it gives 3.
    int status = lookup.lookUp(raidManager, vdId->getTargetId());
    if (status != 0)
        return readFailed(vdListUnreadable(status));
    if (lookup.get() == nullptr)
        return 3;
    // Arrays are collected from the drive's spans in span order; any missing span or array gives
    // 3.
    ArrayList<Array*> arrays(LIST_ROOM);
    status = collectArrays(lookup.get(), &arrays);
    if (status != 0)
        return status;
    ArrayList<PhysicalDevice*> members(VD_DRIVES_ROOM);
    uint16_t reference = 0;
    // When the members cannot be listed, or the first is null, reference stays 0 and each spare is
    // compared against 0.
    if (raidManager->getVdPds(&members, vdId->getTargetId()) == 0 && members.count() > 0 && members.get(0) != nullptr) {
        // The refresh above read the member's information without looking at its status: a
        // size it could not read is unknown, not a mismatch that refuses every spare.
        status = members.get(0)->getLogicalSectorSize(&reference);
        if (status != 0)
            return readFailed(driveUnreadable(static_cast<uint8_t>(a), members.get(0), status));
    }
    // setHotSpares stops at the first failing spare.
    return setHotSpares(cpController, hotSpares, &arrays, reference);
}

// Sets each non-null entry, in order, as a dedicated hot spare for arrays; the first refusal ends
// the loop.
int LdAddCp::setHotSpares(CpController* cpController, ArrayList<PdIdListObject*>* hotSpares,
                          ArrayList<Array*>* arrays, uint16_t blockSize)
{
    const int a = static_cast<int>(adapterNumberOf(cpController));
    int result = 0;
    for (unsigned char i = 0; i < hotSpares->count(); ++i) {
        PdIdListObject* entry = hotSpares->get(i);
        if (entry == nullptr)
            continue;
        unsigned short enclosure = entry->getEnclosureId();
        if (int status = resolveEnclosureId(cpController, &enclosure))
            return status;
        const int slot = static_cast<int>(entry->getSlot());
        const char* enclosureText = formatEnclosureId(enclosure);
        PhysicalDevice* pd = nullptr;
        if (int status = lookUpDrive(raidManager, static_cast<uint8_t>(a), enclosure, entry->getSlot(), &pd))
            return readFailed(status);
        if (pd == nullptr) {
            printMessage(MSG_NEWLINE);
            printMessage(MSG_NEWLINE);
            printMessage(MSG_PD_NOT_FOUND, a, enclosureText, slot);
            printMessage(MSG_PD_HOT_SPARE_RESULT, a, "Set", enclosureText, slot, "Failed");
            // A spare that is not found ends the loop with the result of the previous spare, 0
            // when it is the first, so later entries are not tried.
            return result;
        }
        // The state and the block size come from the drive's information, which must be read.
        uint16_t state = 0;
        if (int status = pd->getFirmwareState(&state))
            return readFailed(driveUnreadable(static_cast<uint8_t>(a), enclosure, entry->getSlot(), status));
        if (isShielded(state)) {
            printMessage(MSG_TEXT, "Cannot set a disk in Shielded state as hotspare.\n");
            return -1;
        }
        uint16_t size = 0;
        ignoreStatus(pd->getLogicalSectorSize(&size), "the drive's information, read for its state just above");
        // The spare's block size must equal the reference exactly; a mismatch ends with -1 before
        // any later entry is tried.
        if (size != blockSize) {
            printMessage(MSG_TEXT, "Block size mismatch: Cannot set a disk with different block size as hotspare.\n");
            return -1;
        }
        // The result line is printed for success and failure alike; a nonzero result from
        // makeHotSpare is returned at once.
        result = pd->makeHotSpare(arrays, 1, 0);
        printMessage(MSG_PD_HOT_SPARE_RESULT, a, "Set", enclosureText, slot, result != 0 ? "Failed" : "Success");
        if (result != 0)
            return result;
    }
    return result;
}

// Reads the disk groups, then asks the model to judge driveLists; a failure of either is marked so
// the generic line is skipped.
int LdAddCp::takeSpans(uint8_t adapterNumber, DiskGroup** group)
{
    // The spans are judged against the configuration: one that cannot be read is no reason to
    // call a drive unfit.
    ArrayList<DiskGroup*>* groups = nullptr;
    if (int status = takeDiskGroups(raidManager, &groups))
        return readFailed(status);
    SpanCheckAnswer answer;
    if (int status = raidManager->validateSpanDrives(driveLists, &answer)) {
        if (answer.unreadableDrive != nullptr)
            return readFailed(driveUnreadable(adapterNumber, answer.unreadableDrive, status));
        // A failure that names no drive prints the operation failure and is still marked as a read
        // failure.
        printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "configuration");
        return readFailed(status);
    }
    // takeSpanAnswer fills group only on SPANS_VALID.
    return takeSpanAnswer(answer, group);
}

// Prints the generic failure line unless a read failure was already reported during this command.
void LdAddCp::reportFailure(int adapterNumber)
{
    if (!readFailureReported)
        printMessage(MSG_CFG_FAILED, adapterNumber);
}

// Marks that a read failure printed its own message, and passes the status through unchanged.
int LdAddCp::readFailed(int status)
{
    readFailureReported = true;
    return status;
}

// The controller and request are not used; the lists are handed to spinUpDriveLists with this
// command's model.
int LdAddCp::spinUpDrives(CpController*, CfgAddParsedObject*, ArrayList<ArrayList<PhysicalDevice*>*>* lists)
{
    return spinUpDriveLists(raidManager, lists);
}

namespace {

// Namespace-scope instance whose constructor runs during static initialization.
const CpRegistration<LdAddCp> registration;

}  // namespace
