/*
 * Prints the free space of every disk group on a refreshed model: the number of groups, then each
 * group's span (array) count, then each span's free slots with their capacities and a span total.
 * process walks the groups and their arrays, and stops with -1 at the first group or array it
 * cannot get. showSpan reads one array's free extents and owns the list it gets, releasing it
 * through deleteExtentList on both of its return paths.
 */
#include "CpMgmt/CmdPro/Config/FreeSpaceInfoCp.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/SizeFormat.h"
#include "RaidManager/Array.h"
#include "RaidManager/DiskGroup.h"
#include "RaidManager/RaidManager.h"

// Deletes each extent and then the list itself; a null list is ignored, so callers may pass
// whatever getFreeExtents left behind.
void FreeSpaceInfoCp::deleteExtentList(ArrayList<ArraySpaceInfo*>* extents)
{
    if (extents == nullptr)
        return;
    for (unsigned char i = 0; i < extents->count(); ++i)
        delete extents->get(i);
    delete extents;
}

int FreeSpaceInfoCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<FreeSpaceInfoParsedObject> start(cpController, request, "FreeSpaceInfoParsedObject *",
                                             CP_NEEDS_REFRESHED_MODEL);
    if (!start)
        return start.result();
    ArrayList<DiskGroup*>* groups = nullptr;
    // A nonzero status from the group lookup is returned as the command's result before anything
    // is printed.
    int status = takeDiskGroups(start.manager(), &groups);
    if (status != 0)
        return status;
    printMessage(MSG_DISK_GROUP_COUNT, static_cast<int>(groups->count()));
    for (unsigned char i = 0; i < groups->count(); ++i) {
        ArrayList<Array*>* arrays = nullptr;
        // A null group, a failed array lookup and a null array list all end the command with -1
        // after the same message.
        if (groups->get(i) == nullptr || groups->get(i)->getArrays(&arrays) != 0 || arrays == nullptr) {
            printMessage(MSG_GET_FAILED, "Array list");
            return -1;
        }
        // The group's loop index is printed as its number, so groups are numbered from 0.
        printMessage(MSG_DISK_GROUP_SPANS, static_cast<int>(i), static_cast<int>(arrays->count()));
        for (unsigned char j = 0; j < arrays->count(); ++j) {
            if (arrays->get(j) == nullptr) {
                printMessage(MSG_GET_FAILED, "Array");
                return -1;
            }
            showSpan(j, arrays->get(j));
        }
    }
    return 0;
}

void FreeSpaceInfoCp::showSpan(unsigned spanIndex, Array* array)
{
    ArrayList<ArraySpaceInfo*>* extents = nullptr;
    // Also when the array has no free extent: the span shows no slot.
    if (array->getFreeExtents(&extents) != 0 || extents == nullptr || extents->count() == 0) {
        printMessage(MSG_FREE_SLOT_COUNT, static_cast<int>(spanIndex), 0);
        deleteExtentList(extents);
        return;
    }
    printMessage(MSG_FREE_SLOT_COUNT, static_cast<int>(spanIndex), static_cast<int>(extents->count()));
    // Capacities are read only through ArrayHmg; when the array is of another type every extent is
    // skipped and the span total prints as 0.
    ArrayHmg* hmg = dynamic_cast<ArrayHmg*>(array);
    uint64_t total = 0;
    char text[CAPACITY_TEXT_SIZE] = {};
    for (unsigned char k = 0; k < extents->count(); ++k) {
        uint64_t capacity = 0;
        ArraySpaceInfo* extent = extents->get(k);
        // An extent that is null or whose capacity cannot be read prints nothing and adds nothing
        // to the total, though it is counted in the slot count printed above.
        if (hmg == nullptr || extent == nullptr || hmg->getExtentCapacity(extent, &capacity) != 0)
            continue;
        // An extent tied to a virtual disk is shown with the virtual-drive slot message, others as
        // plain free slots.
        if (extent->getVirtualDisk() != nullptr)
            printMessage(MSG_FREE_VD_SLOT, static_cast<int>(k));
        else
            printMessage(MSG_FREE_SLOT, static_cast<int>(k));
        printMessage(MSG_FREE_SPACE, static_cast<unsigned long long>(capacity));
        // The raw capacity is printed first, then half of it is formatted: a capacity of 2048
        // prints as 2048 and formatCapacity receives 1024. text is reused for each slot and for
        // the total.
        formatCapacity(capacity / 2, text);
        printMessage(MSG_FREE_BLOCKS, text);
        total += capacity;
    }
    printMessage(MSG_FREE_SPAN_TOTAL, static_cast<int>(spanIndex), static_cast<unsigned long long>(total));
    formatCapacity(total / 2, text);
    printMessage(MSG_FREE_TOTAL_BLOCKS, text);
    deleteExtentList(extents);
}

namespace {

// Namespace-scope instance whose constructor runs during static initialization.
const CpRegistration<FreeSpaceInfoCp> registration;

} // namespace
