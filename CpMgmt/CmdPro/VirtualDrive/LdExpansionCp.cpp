#include "CpMgmt/CmdPro/VirtualDrive/LdExpansionCp.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/Config/FreeSpaceInfoCp.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/SizeFormat.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmStatus.h"
#include "RaidManager/Span.h"
#include "RaidManager/VirtualDisk.h"

namespace {

// Both commands print this class text when the request is of another class.
const char* const REQUEST_TEXT = "LdExpansionInfoParsedObject *...";
const unsigned MAX_PERCENTAGE = 100;
const uint8_t NO_DRIVE_CHANGE = 0;

// What both commands check before the first drive, after the opening (`start`, with the model
// and its adapter element), then the walk over the selected drives (VdWalk::forEach): `step(vd,
// number, walk, &status)` handles one drive and answers whether the walk goes on. A read of the
// drive's own records that fails is named and noted on the walk by the step, and the walk goes
// on to the next drive; a drive the configuration does not hold is reported and leaves -1. The
// result: the first noted failure's status, else the status left by the last drive (or the one
// a step ended the walk with). A `percentage` above 100 ends the command with 0 (-LdExpansion
// only: the info command passes 0).
template <class Step>
int walkExpansion(const CpOpening& start, LdParsedObject* request, unsigned percentage, Step step)
{
    const uint8_t adapterNumber = start.number();
    RaidManager* manager = start.manager();
    uint8_t supported = 0;
    if (start.adapter()->isOnlineCapacityExpansionSupported(&supported) != 0) {
        printMessage(MSG_ADAPTER_COMM_FAILED, static_cast<int>(adapterNumber));
        return -1;
    }
    if (supported == 0) {
        printMessage(MSG_OCE_NOT_SUPPORTED);
        return 0;
    }
    VdWalk walk(manager, adapterNumber, request);
    if (const int counted = walk.count())
        return counted;
    if (percentage > MAX_PERCENTAGE) {
        printMessage(MSG_TEXT, "Invalid input, Percentage of expansion cannot be more than 100 \n");
        return 0;
    }
    if (walk.vdCount() == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, static_cast<int>(adapterNumber));
        return 0;
    }
    if (const int listed = walk.list())
        return listed;
    int status = 0;
    const auto absent = [&status](uint8_t, unsigned) {
        status = -1;
        return VdWalk::Go::ON;
    };
    const int stop = walk.forEach([&](uint8_t number, unsigned) {
        VirtualDisk* vd = findVdByTargetId(walk.vds(), number);
        if (vd == nullptr) {
            printMessage(MSG_VD_NOT_FOUND, static_cast<int>(adapterNumber), static_cast<int>(number));
            status = -1;
            return VdWalk::Go::ON;
        }
        return step(vd, number, &walk, &status) ? VdWalk::Go::ON : VdWalk::Go::END;
    }, absent);
    return stop != 0 ? stop : walk.end(status);
}

// A read of one drive's records failed: its line `what` (message 0x35017), noted on the walk.
int driveReadFailed(VdWalk* walk, const char* what, int status)
{
    printMessage(MSG_GET_FAILED, what);
    return walk->failed(status != 0 ? status : -1);
}

// The sizes of the array's drives could not be read: its line, noted on the walk.
int arrayDrivesUnreadable(VdWalk* walk, uint8_t adapterNumber, int status)
{
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "to get PD list");
    return walk->failed(status != 0 ? status : -1);
}

// The array's smallest drive is known only when every drive's information could be read (the
// model leaves an unreadable drive out of the smallest size): 0, or the failure, named and noted
// on the walk.
int checkArrayDrives(Array* array, uint8_t adapterNumber, VdWalk* walk)
{
    ArrayList<PhysicalDevice*>* drives = nullptr;
    int status = array->getPdList(&drives);
    if (status != 0 || drives == nullptr)
        return arrayDrivesUnreadable(walk, adapterNumber, status);
    for (unsigned char i = 0; i < drives->count(); ++i) {
        uint16_t state = 0;
        if (drives->get(i) != nullptr && (status = drives->get(i)->getFirmwareState(&state)) != 0)
            return walk->failed(driveUnreadable(adapterNumber, drives->get(i), status));
    }
    return 0;
}

// The drive's spans: 0 with the model's list, else the status that ends the command (-1
// without a list).
int spansOf(VirtualDisk* vd, ArrayList<Span*>** spans)
{
    *spans = nullptr;
    int status = vd->getSpans(spans);
    if (status == 0 && *spans == nullptr)
        status = -1;
    return status;
}

// The array under a span: 0 with the array, 0 with null for an array the configuration has no
// record of (the span is passed over), else the status that ends the command.
int recordedArrayOf(Span* span, Array** array)
{
    *array = nullptr;
    Array* under = nullptr;
    if (span == nullptr)
        return -1;
    int status = span->getArray(&under);
    if (status != 0 || under == nullptr)
        return status != 0 ? status : -1;
    uint8_t none = 0;
    status = under->hasNoRecord(&none);
    if (status == 0 && none == 0)
        *array = under;
    return status;
}

} // namespace

// --- -getLdExpansionInfo -----------------------------------------------------------------

int LdExpansionInfoCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<LdExpansionInfoParsedObject> start(cpController, request, REQUEST_TEXT, CP_NEEDS_MODEL_ADAPTER);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    return walkExpansion(start, start.request(), 0,
                         [this, adapterNumber](VirtualDisk* vd, uint8_t number, VdWalk* walk, int* status) {
                             return showDrive(vd, adapterNumber, number, targetIdOf(vd), walk, status);
                         });
}

bool LdExpansionInfoCp::showDrive(VirtualDisk* vd, uint8_t adapterNumber, uint8_t number, uint8_t targetId,
                                  VdWalk* walk, int* status)
{
    // Allowed operations that cannot be read leave the answer unknown, not "not possible".
    uint8_t allowed = 0;
    const int read = vd->isExpansionAllowed(&allowed);
    if (read != 0) {
        *status = walk->failed(allowedOperationsUnreadable(adapterNumber, read));
        return true;
    }
    if (allowed == 0) {
        printMessage(MSG_EXPANSION_NOT_POSSIBLE, static_cast<int>(number), static_cast<int>(targetId));
        return true;
    }
    ArrayList<Span*>* spans = nullptr;
    if ((*status = spansOf(vd, &spans)) != 0) {
        *status = driveReadFailed(walk, "Span list", *status);
        return true;
    }
    const Target target = {adapterNumber, number, targetId};
    for (unsigned char i = 0; i < spans->count(); ++i) {
        switch (showSpan(vd, spans->get(i), target, walk, status)) {
        case SpanGo::NEXT_SPAN:
            break;
        case SpanGo::NEXT_DRIVE:
            return true;
        case SpanGo::END:
            return false;
        }
    }
    return true;
}

SpanGo LdExpansionInfoCp::showSpan(VirtualDisk* vd, Span* span, const Target& target, VdWalk* walk, int* status)
{
    Array* array = nullptr;
    if ((*status = recordedArrayOf(span, &array)) != 0) {
        *status = driveReadFailed(walk, "Array", *status);
        return SpanGo::NEXT_DRIVE;
    }
    if (array == nullptr)
        return SpanGo::NEXT_SPAN;
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    *status = array->getFreeExtents(&extents);
    if (*status != 0 || extents == nullptr) {
        // The array's free space is unknown, not "none": its line, and the next span.
        *status = driveReadFailed(walk, "Array", *status);
        return SpanGo::NEXT_SPAN;
    }
    const int number = static_cast<int>(target.number);
    const int targetId = static_cast<int>(target.targetId);
    if (extents->count() == 0) {
        FreeSpaceInfoCp::deleteExtentList(extents);
        printMessage(MSG_EXPANSION_NOT_POSSIBLE, number, targetId);
        return SpanGo::NEXT_SPAN;
    }
    // The span's lines are shown whole or not at all: the room within the drives needs every
    // drive's information.
    if ((*status = checkArrayDrives(array, target.adapterNumber, walk)) != 0) {
        FreeSpaceInfoCp::deleteExtentList(extents);
        return SpanGo::NEXT_DRIVE;
    }
    printMessage(MSG_EXPANSION_POSSIBLE, number, targetId);
    ArrayHmg* hmg = dynamic_cast<ArrayHmg*>(array);
    ArraySpaceInfo* last = extents->get(static_cast<unsigned char>(extents->count() - 1));
    uint64_t capacity = 0;
    *status = hmg != nullptr && last != nullptr ? hmg->getExtentCapacity(last, &capacity) : -1;
    FreeSpaceInfoCp::deleteExtentList(extents);
    if (*status != 0)
        return SpanGo::NEXT_SPAN;
    char text[CAPACITY_TEXT_SIZE] = {};
    formatCapacity(capacity / 2, text);
    printMessage(MSG_EXPANSION_ARRAY_ROOM, text);
    return showDiskRoom(vd, array, target.adapterNumber, walk, status);
}

SpanGo LdExpansionInfoCp::showDiskRoom(VirtualDisk* vd, Array* array, uint8_t adapterNumber, VdWalk* walk,
                                        int* status)
{
    uint64_t arraySize = 0;
    uint64_t smallest = 0;
    *status = -1;
    if (array->getSize(&arraySize) != 0)
        return SpanGo::END;
    if (const int unread = array->getSmallestPdSize(&smallest)) {
        *status = arrayDrivesUnreadable(walk, adapterNumber, unread);
        return SpanGo::NEXT_DRIVE;
    }
    uint64_t room = 0;
    if (arraySize < smallest) {
        uint8_t level = 0;
        uint8_t drivesPerSpan = 0;
        uint64_t vdSize = 0;
        if (vd->getPrimaryRaidLevel(&level) != 0 || vd->getDrivesPerSpan(&drivesPerSpan) != 0 ||
            vd->getSize(&vdSize) != 0 || roomWithinDisks(level, drivesPerSpan, smallest, vdSize, &room) != 0)
            return SpanGo::END;
    }
    char text[CAPACITY_TEXT_SIZE] = {};
    formatCapacity(room / 2, text);
    printMessage(MSG_EXPANSION_DISK_ROOM, text);
    *status = 0;
    return SpanGo::NEXT_SPAN;
}

int LdExpansionInfoCp::roomWithinDisks(uint8_t raidLevel, uint8_t drivesPerSpan, uint64_t smallestDrive,
                                       uint64_t vdSize, uint64_t* room)
{
    const uint64_t d = drivesPerSpan;
    uint64_t total = 0;
    switch (raidLevel) {
    case 0:
        total = d * smallestDrive;
        break;
    case 1:
        total = d * smallestDrive / 2;
        break;
    case 5:
        total = d >= 1 ? (d - 1) * smallestDrive : 0;
        break;
    case 6:
        total = d >= 2 ? (d - 2) * smallestDrive : 0;
        break;
    default:
        return -1;
    }
    // A drive that already holds the whole room has none left, rather than an enormous amount.
    *room = total > vdSize ? total - vdSize : 0;
    return 0;
}

// --- -LdExpansion ------------------------------------------------------------------------

int LdExpansionCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<LdExpansionParsedObject> start(cpController, request, REQUEST_TEXT, CP_NEEDS_MODEL_ADAPTER);
    if (!start)
        return start.result();
    LdExpansionParsedObject* own = start.request();
    return walkExpansion(start, own, own->getPercentage(),
                         [this, own](VirtualDisk* vd, uint8_t number, VdWalk* walk, int* status) {
                             return expandDrive(own, vd, number, walk, status);
                         });
}

bool LdExpansionCp::expandDrive(const LdExpansionParsedObject* request, VirtualDisk* vd, uint8_t number,
                                VdWalk* walk, int* status)
{
    const uint8_t adapterNumber = request->getAdapterNumber();
    // Allowed operations that cannot be read leave the drive untouched, after their line.
    uint8_t allowed = 0;
    int answer = vd->isExpansionAllowed(&allowed);
    if (answer != 0) {
        *status = walk->failed(allowedOperationsUnreadable(adapterNumber, answer));
        return true;
    }
    if (allowed == 0) {
        printMessage(MSG_EXPANSION_NOT_ALLOWED, static_cast<int>(number), static_cast<int>(adapterNumber));
        return true;
    }
    ArrayList<Span*>* spans = nullptr;
    if ((*status = spansOf(vd, &spans)) != 0) {
        *status = driveReadFailed(walk, "Span list", *status);
        return true;
    }
    for (unsigned char i = 0; i < spans->count(); ++i) {
        switch (expandSpan(request, vd, spans->get(i), number, walk, status)) {
        case SpanGo::NEXT_SPAN:
            break;
        case SpanGo::NEXT_DRIVE:
            return true;
        case SpanGo::END:
            return false;
        }
    }
    return true;
}

SpanGo LdExpansionCp::expandSpan(const LdExpansionParsedObject* request, VirtualDisk* vd, Span* span,
                                  uint8_t number, VdWalk* walk, int* status)
{
    const uint8_t adapterNumber = request->getAdapterNumber();
    Array* array = nullptr;
    if ((*status = recordedArrayOf(span, &array)) != 0) {
        *status = driveReadFailed(walk, "Array", *status);
        return SpanGo::NEXT_DRIVE;
    }
    if (array == nullptr)
        return SpanGo::NEXT_SPAN;
    if (request->getDontExpandArray() != 1) {
        // The array first takes what its smallest drive holds, so that the drive has room to
        // grow: drives whose sizes cannot be read leave the array as it is.
        if ((*status = checkArrayDrives(array, adapterNumber, walk)) != 0)
            return SpanGo::NEXT_DRIVE;
        if ((*status = array->setSizeToSmallestPd()) != 0) {
            printMessage(MSG_EXPANSION_FAILED, static_cast<int>(number), static_cast<int>(adapterNumber));
            return SpanGo::END;
        }
    }
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    *status = array->getFreeExtents(&extents);
    const bool empty = *status == 0 && extents != nullptr && extents->count() == 0;
    FreeSpaceInfoCp::deleteExtentList(extents);
    if (empty) {
        printMessage(MSG_EXPANSION_NO_SPACE, static_cast<int>(number), static_cast<int>(adapterNumber));
        return SpanGo::NEXT_SPAN;
    }
    if (*status != 0 || extents == nullptr) {
        // The array's free space is unknown, not "none": its line, and the next span.
        *status = driveReadFailed(walk, "Array", *status);
        return SpanGo::NEXT_SPAN;
    }
    uint8_t level = 0;
    if ((*status = vd->getPrimaryRaidLevel(&level)) != 0) {
        *status = walk->failed(vdUnreadable(adapterNumber, targetIdOf(vd), *status));
        return SpanGo::NEXT_DRIVE;
    }
    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (const int unread = array->getPdList(&drives)) {
        *status = arrayDrivesUnreadable(walk, adapterNumber, unread);
        return SpanGo::NEXT_DRIVE;
    }
    // A drive whose expansion the controller refused is a failure of the walk, whatever the drives after it do.
    *status = walk->failed(vd->startReconstruction(level, NO_DRIVE_CHANGE, drives, request->getPercentage()));
    printMessage(*status != 0 ? MSG_EXPANSION_FAILED : MSG_EXPANSION_STARTED, static_cast<int>(number),
                 static_cast<int>(adapterNumber));
    return SpanGo::NEXT_SPAN;
}

namespace {

const CpRegistration<LdExpansionInfoCp> infoRegistration;
const CpRegistration<LdExpansionCp> registration;

} // namespace
