#include "CpMgmt/CmdPro/VirtualDrive/LdInfoCp.h"

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/Display/TitlePrefixes.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/TokenIds.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Spare.h"
#include "RaidManager/VirtualDisk.h"

namespace {

const char* const SPARE_INDENT = "    ";
const char* const SPARE_SEPARATOR = ": ";

} // namespace

int LdInfoCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<LdInfoParsedObject> start(cpController, request, "LdInfoParsedObject *...", CP_NEEDS_MODEL);
    if (!start)
        return start.result();
    const uint8_t adapterNumber = start.number();
    LdInfoParsedObject* own = start.request();
    RaidManager* manager = start.manager();
    VdWalk walk(manager, adapterNumber, own);
    if (const int counted = walk.count())
        return counted;
    printMessage(MSG_VD_INFO_HEADER, static_cast<int>(adapterNumber));
    if (walk.vdCount() == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, static_cast<int>(adapterNumber));
        return 0;
    }
    if (const int listed = walk.list())
        return listed;
    int result = 0;
    const auto absent = [&result](uint8_t, unsigned) {
        result = -1;
        return VdWalk::Go::ON;
    };
    const int stop = walk.forEach([&](uint8_t targetId, unsigned i) {
        // The configuration and the list of drives are two views of the model: an id that one
        // confirms and the other lacks is reported as missing rather than shown from nothing.
        VirtualDisk* vd = walk.all() ? walk.vds()->get(static_cast<unsigned char>(i)) : findVdByTargetId(walk.vds(), targetId);
        if (vd == nullptr) {
            printMessage(MSG_VD_NOT_FOUND, static_cast<int>(adapterNumber), static_cast<int>(targetId));
            result = -1;
            return VdWalk::Go::ON;
        }
        // A drive that cannot be shown is reported; the drives after it are still shown.
        result = walk.failed(showVd(vd, adapterNumber, targetId));
        return VdWalk::Go::ON;
    }, absent);
    return stop != 0 ? stop : walk.end(result);
}

int LdInfoCp::showVd(VirtualDisk* vd, uint8_t adapterNumber, uint8_t targetId)
{
    // The block is made from the drive's information and the reads after it: a drive whose
    // block cannot be made whole is reported, neither its title nor an empty block shown. The
    // first read is the one the title's first question would send.
    uint64_t blocks = 0;
    const int read = vd->getLdInfoBlock256(&blocks);
    if (read != 0)
        return vdUnreadable(adapterNumber, targetId, read);
    uint8_t cache = 0;
    if (const int unread = vd->isTidewellCache(&cache))
        return vdUnreadable(adapterNumber, targetId, unread);
    string block;
    VdBlockRead failed = VdBlockRead::Drive;
    if (const int unread = vd->toString(&block, &failed))
        return vdBlockUnreadable(adapterNumber, targetId, failed, unread);
    printMessage(MSG_VD_TITLE, cache != 0 ? SSD_VD_PREFIX : "", static_cast<int>(targetId),
                 static_cast<int>(targetId));
    printMessage(MSG_TEXT, block.c_str());
    printMessage(MSG_NEWLINE);
    printMessage(MSG_NEWLINE);
    return showDedicatedSpares(vd, adapterNumber);
}

int LdInfoCp::showDedicatedSpares(VirtualDisk* vd, uint8_t adapterNumber)
{
    ArrayList<Spare*>* spares = nullptr;
    PhysicalDevice* unread = nullptr;
    int status = vd->getDedicatedSpares(&spares, &unread);
    if (status != 0 && unread != nullptr)
        return driveUnreadable(adapterNumber, unread, status);
    if (status != 0) {
        printMessage(MSG_GET_FAILED, "Hot Spare");
        return status;
    }
    if (spares == nullptr || spares->count() == 0)
        return 0;
    printMessage(MSG_DEDICATED_SPARE_COUNT, static_cast<int>(spares->count()));
    for (unsigned char j = 0; j < spares->count(); ++j) {
        PhysicalDevice* drive = nullptr;
        if (spares->get(j) == nullptr || (status = spares->get(j)->getPd(&drive)) != 0 || drive == nullptr) {
            printMessage(MSG_GET_FAILED, "PD object");
            return status != 0 ? status : -1;
        }
        uint16_t enclosure = 0;
        uint8_t slot = 0;
        if ((status = drive->getEnclosureDeviceId(&enclosure)) != 0 || (status = drive->getSlotNumber(&slot)) != 0)
            return driveUnreadable(adapterNumber, drive, status);
        printMessage(MSG_TEXT, SPARE_INDENT);
        printMessage(MSG_DECIMAL, static_cast<int>(j));
        printMessage(MSG_TEXT, SPARE_SEPARATOR);
        printMessage(MSG_SPARE_ADDRESS, formatEnclosureId(enclosure), static_cast<int>(slot));
    }
    return 0;
}

namespace {

const CpRegistration<LdInfoCp> registration;

} // namespace
