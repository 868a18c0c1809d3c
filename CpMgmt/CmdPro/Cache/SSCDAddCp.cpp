/*
 * Command processor that makes an SSD cache drive from solid-state drives and changes which
 * logical drives such a cache serves. process checks the name, refreshes the model, and checks
 * cache room and protection-information support. It then either only changes associations
 * (TOKEN_TIDEWELL) or creates the cache. Creating one turns enclosure and slot addresses into
 * drives kept in driveLists, has the manager check the span and the room, lays the span into a
 * fresh-drive plan, adds it and records cacheTargetId. With ASSIGN_ADD, updateTidewellAssociations
 * then reads the served list, applies the change and writes it back. raidManager, driveLists and
 * cacheTargetId carry state between these steps.
 */
#include "CpMgmt/CmdPro/Cache/SSCDAddCp.h"

#include <algorithm>
#include <cstdio>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/Help/AppVersionCp.h"
#include "CpMgmt/CmdPro/Cache/SsdCacheList.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "CpMgmt/EnclosureIdText.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/ParsedObject.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmStatus.h"
#include "RaidManager/UnConfiguredVd.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"

namespace {

// The request's write-policy value for write back; only that value makes createCache check
// write-back support.
const uint8_t WRITE_BACK = 0;
// Most drives layCacheSpan puts in the one span.
const uint8_t MAX_CACHE_DRIVES = 32;
// Result when no drive was made or the span could not take every drive; it is kept apart from -1.
const int NOT_MADE = 3;

// The text of "VD : <t> is SSCD VD ..." for a drive that is itself an SSD cache.
void printIsSsdCache(uint8_t targetId)
{
    printMessage(MSG_TEXT, " VD : ");
    printMessage(MSG_DECIMAL, static_cast<int>(targetId));
    printMessage(MSG_TEXT, " is SSCD VD, Can't associate to Tidewell Pool\n");
}

bool isSsdCache(ArrayList<VirtualDisk*>* vds, uint8_t targetId)
{
    // A target absent from the list leaves cache at 0, so it reads as not being a cache.
    VirtualDisk* vd = findVdByTargetId(vds, targetId);
    uint8_t cache = 0;
    // A drive of the configuration carries its parameters in its record: nothing is read.
    ignoreStatus(vd != nullptr ? vd->isTidewellCache(&cache) : 0, "the record's parameters answer");
    return cache == 1;
}

bool contains(const std::vector<uint8_t>& ids, uint8_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

int SSCDAddCp::process(CpController* cpController, ParsedObject* parsed)
{
    // CpDeferredStart checks the request's class but leaves the model to a later take().
    CpDeferredStart<CfgSSCDAddParsedObject> start(cpController, parsed, "CfgSSCAddParsedObject *");
    if (!start)
        return start.result();
    CfgSSCDAddParsedObject* request = start.request();
    // The model is taken after the name is checked; it is read afresh and its adapter element
    // taken without messages of their own.
    if (refusesName(request->getName(), request->getAdapterNumber()) || !start.take(CP_NEEDS_MODEL))
        return -1;
    raidManager = start.manager();
    ignoreStatus(raidManager->refresh(),
                 "a failed read leaves the adapter absent, which the next step reports");
    Adapter* adapter = nullptr;
    if (raidManager->getAdapter(&adapter) != 0 || adapter == nullptr)
        return -1;
    const uint8_t adapterNumber = request->getAdapterNumber();
    if (int result = checkCacheRoom(adapter, adapterNumber))
        return result;
    uint8_t piSupported = 0;
    if (int status = adapter->isPiSupported(&piSupported))
        return controllerInfoUnreadable(adapterNumber, status);
    // Protection information asked for (1) on an adapter that reports no support stops the
    // command.
    if (request->getEnablePi() == 1 && piSupported == 0) {
        printMessage(MSG_TEXT, "Adapter Doesn't support PI\n");
        return -1;
    }
    // TOKEN_TIDEWELL only changes the associations of an existing cache; any other command creates
    // one.
    if (request->getCommandToken() == TOKEN_TIDEWELL)
        return updateTidewellAssociations(cpController, request, raidManager);
    return createCache(cpController, request, adapter);
}

int SSCDAddCp::checkCacheRoom(Adapter* adapter, uint8_t adapterNumber)
{
    uint16_t most = 0, used = 0;
    int status = adapter->getMaxSscCount(&most);
    if (status == 0)
        status = adapter->getSscCount(&used);
    // Unread, the room is unknown: neither "not supported" nor "full".
    if (status != 0)
        return controllerInfoUnreadable(adapterNumber, status);
    // A maximum of 0, or a count above the maximum, reads as no support; a count equal to the
    // maximum reads as full. For example, most 1 and used 1 print "Maximum SSC is already
    // configured to 1".
    if (most == 0 || used > most) {
        printMessage(MSG_TEXT, "SSC is not supported \n");
        return -1;
    }
    if (used == most) {
        printMessage(MSG_TEXT, "Maximum SSC is already configured to ");
        printMessage(MSG_DECIMAL, static_cast<int>(most));
        printMessage(MSG_NEWLINE);
        return -1;
    }
    return 0;
}

int SSCDAddCp::createCache(CpController* cpController, CfgSSCDAddParsedObject* request, Adapter* adapter)
{
    const int adapterNumber = request->getAdapterNumber();
    // A missing or empty drive list ends the command with -1 and no line.
    if (request->getDriveList() == nullptr || request->getDriveList()->count() == 0)
        return -1;
    uint8_t writeBack = 0;
    if (request->getWritePolicy() == WRITE_BACK) {
        if (const int unread = adapter->isSscWriteBackSupported(&writeBack))
            return controllerInfoUnreadable(static_cast<uint8_t>(adapterNumber), unread);
        if (writeBack == 0) {
            printMessage(MSG_TEXT, "SSC is not supported WriteBack Mode \n");
            return -1;
        }
    }
    if (int result = buildCacheDriveList(cpController, request))
        return result;
    SpanCheckAnswer spans;
    // When the check names a drive, its status is that drive's failed read; any other failure ends
    // the command as the configuration step.
    if (int status = raidManager->validateSpanDrives(driveLists, &spans)) {
        if (spans.unreadableDrive != nullptr)
            return driveUnreadable(static_cast<uint8_t>(adapterNumber), spans.unreadableDrive, status);
        printMessage(MSG_OPERATION_FAILED, adapterNumber, "configuration");
        return status;
    }
    // Any verdict other than valid prints its message, if it has one, and ends the command with
    // -1.
    if (spans.verdict != RmSpanCheck::SPANS_VALID) {
        if (const unsigned message = spanCheckMessage(spans.verdict))
            printMessage(message);
        return -1;
    }
    // A null group means the drives belong to no disk group, so the room on fresh drives is
    // checked. A reason in room.why takes precedence over room.possible.
    if (spans.group == nullptr) {
        VdRoom room;
        if (int status = raidManager->canCreateVdOnFreshPds(&room))
            return freshRoomUnreadable(static_cast<uint8_t>(adapterNumber), room, status);
        // The model's "no room" and "not possible" end the command as the configuration step
        // that could not be taken.
        if (room.why != RmStatus::NONE) {
            printMessage(MSG_OPERATION_FAILED, adapterNumber, "configuration");
            return exitCodeOf(room.why);
        }
        if (room.possible == 0) {
            printMessage(MSG_CFG_NOT_POSSIBLE, adapterNumber);
            return exitCodeOf(RmStatus::NOT_POSSIBLE);
        }
    } else {
        // Drives of an existing disk group: the plan refuses them below.
        std::fputs("\n error in configuration \n", stdout);
        std::fflush(stdout);
    }
    // OS_STEP_FAILED is the one non-zero result that goes on: it prints its own line, and with
    // ASSIGN_ADD the association step's result replaces it.
    int result = addTidewellVd(cpController, request, raidManager);
    if (result != 0 && result != OS_STEP_FAILED) {
        printMessage(MSG_CFG_FAILED, adapterNumber);
        return result;
    }
    if (result == OS_STEP_FAILED)
        printMessage(MSG_OS_UPDATE_FAILED);
    if (request->assignAction == CfgSSCDAddParsedObject::ASSIGN_ADD)
        return updateTidewellAssociations(cpController, request, raidManager);
    return result;
}

int SSCDAddCp::buildCacheDriveList(CpController* cpController, CfgSSCDAddParsedObject* request)
{
    const int adapterNumber = request->getAdapterNumber();
    // Lists from an earlier run are freed before new ones are made; driveLists stays for the span
    // check, the add and layCacheSpan.
    deleteDriveLists();
    // The nothrow form makes a failed allocation show as null. The inner list is reached through
    // driveLists once added, so it is deleted here only when it was not added.
    driveLists = new (noThrowNew) ArrayList<ArrayList<PhysicalDevice*>*>(4);
    ArrayList<PhysicalDevice*>* drives = new (noThrowNew) ArrayList<PhysicalDevice*>(4);
    if (driveLists == nullptr || drives == nullptr || driveLists->add(drives) != 0) {
        delete drives;
        printMessage(MSG_NO_MEMORY, "Pd List");
        return -1;
    }
    ArrayList<EnclSlotId*>* addresses = request->getDriveList();
    // Each address becomes a drive in request order. The first address that cannot be resolved,
    // found or read, or that is not solid state, ends the command and leaves the list partly
    // filled.
    for (unsigned char i = 0; i < addresses->count(); ++i) {
        unsigned short enclosure = addresses->get(i)->getEnclosureId();
        const unsigned char slot = addresses->get(i)->getSlotNumber();
        // The enclosure id from the request may be rewritten here before the lookup.
        if (int status = resolveEnclosureId(cpController, &enclosure))
            return status;
        PhysicalDevice* pd = nullptr;
        // A drive list or drive information that cannot be read says nothing of the drive.
        if (const int unread = lookUpDrive(raidManager, static_cast<uint8_t>(adapterNumber), enclosure, slot, &pd))
            return unread;
        if (pd == nullptr) {
            printMessage(MSG_PD_NOT_FOUND, adapterNumber, formatEnclosureId(enclosure), static_cast<int>(slot));
            return -1;
        }
        uint8_t media = 0;
        if (const int unread = pd->getMediaType(&media))
            return driveUnreadable(static_cast<uint8_t>(adapterNumber), enclosure, slot, unread);
        if (media != MEDIA_SOLID_STATE) {
            printMessage(MSG_PD_NOT_SSD, adapterNumber, formatEnclosureId(enclosure), static_cast<int>(slot));
            return -1;
        }
        if (drives->add(pd) != 0) {
            printMessage(MSG_NO_MEMORY, "Pd List");
            return -1;
        }
    }
    return 0;
}

int SSCDAddCp::addTidewellVd(CpController* cpController, CfgSSCDAddParsedObject* request, RaidManager* manager)
{
    Adapter* adapter = nullptr;
    // No request, drive lists, manager or adapter gives -1 with no line.
    if (request == nullptr || driveLists == nullptr || driveLists->count() == 0 || manager == nullptr ||
        manager->getAdapter(&adapter) != 0 || adapter == nullptr)
        return -1;
    const uint8_t level = request->getRaidLevel();
    uint8_t writeBack = 0, raid5 = 0;
    // Unread, the level would be refused as unsupported: the read is named instead.
    int flags = adapter->isSscWriteBackSupported(&writeBack);
    if (flags == 0)
        flags = adapter->isSscRaid5Supported(&raid5);
    if (flags != 0)
        return controllerInfoUnreadable(static_cast<uint8_t>(request->getAdapterNumber()), flags);
    // Without write-back support only RAID 0 is allowed; with it, RAID 0, RAID 1, and RAID 5 when
    // RAID 5 is supported. For example, writeBack 1 and raid5 0 refuse level 5.
    const bool levelOk = writeBack != 1 ? level == 0 : (level == 0 || level == 1 || (level == 5 && raid5 == 1));
    if (!levelOk) {
        printMessage(MSG_TEXT, "Unsupported RAID level \n");
        return -1;
    }
    UnCfgdVdOnFreshPd* plan = nullptr;
    if (int status = UnCfgdVdOnFreshPd::create(controllerOf(cpController), &plan))
        return planDefaultsUnreadable(static_cast<uint8_t>(request->getAdapterNumber()), status);
    // spans, span and plan are all deleted before returning, whatever the outcome; the plan's span
    // slot is pointed at spans below.
    ArrayList<ArrayList<PhysicalDevice*>*>* spans = new (noThrowNew) ArrayList<ArrayList<PhysicalDevice*>*>(1);
    ArrayList<PhysicalDevice*>* span = new (noThrowNew) ArrayList<PhysicalDevice*>(4);
    // A failed allocation or a null plan gives -1 with no line.
    int result = plan == nullptr || spans == nullptr || span == nullptr ? -1 : 0;
    if (result == 0) {
        ArrayList<PhysicalDevice*>* candidates = nullptr;
        // The candidate list is only read to learn whether the plan can be read; a failure is
        // named through planUnreadable.
        result = plan->getCandidateDrives(&candidates);
        if (result != 0)
            result = planUnreadable(static_cast<uint8_t>(request->getAdapterNumber()), plan, nullptr, result);
    }
    if (result == 0) {
        ignoreStatus(plan->setRaidLevel(level),
                     "the write-policy code it would clear on OEM 2 is set from the request next");
        ignoreStatus(plan->setParameter29(request->getWritePolicy()), "a setter of the plan: always 0");
        // The drives per span are the count of the one drive list.
        ignoreStatus(plan->setDrivesPerSpan(driveLists->get(0)->count()), "a setter of the plan: always 0");
        *plan->getSpans() = spans;
        result = layCacheSpan(plan, request, span);
    }
    if (result == 0) {
        if (request->getName() != nullptr)
            ignoreStatus(plan->setName(request->getName()),
                         "a name over 15 characters is refused: the drive is made without one");
        uint64_t size = 0, aligned = 0;
        // The requested size starts as the plan's maximum and is replaced by the aligned size when
        // fitSize succeeds.
        ignoreStatus(plan->getMaximumSize(&size), "the add asks it again and fails with its status");
        ignoreStatus(plan->setRequestedSize(size), "a setter of the plan: always 0");
        if (plan->fitSize(size, &aligned) == 0)
            ignoreStatus(plan->setRequestedSize(aligned), "a setter of the plan: always 0");
        ignoreStatus(plan->setParameter58(1), "a setter of the plan: always 0");
        const int added = manager->addVdOnFreshPds(plan);
        result = addReadUnreadable(request->getAdapterNumber(), plan, added);
        // A read the add stopped at ends the command with its status (named above); any other
        // add that made no drive, as the configuration step that failed.
        const bool readFailed = added != 0 && (plan->getControllerInfoStatus() == added ||
                                               plan->getReservedIdsStatus() == added);
        VdId* id = plan->getVdId();
        // Without a drive id nothing was made: the result is the add's status when a read stopped
        // it, otherwise NOT_MADE.
        if (id == nullptr) {
            result = readFailed ? added : NOT_MADE;
        } else {
            // The target id is kept even when result is non-zero; the association step uses it in
            // place of searching for a cache.
            cacheTargetId = id->getTargetId();
            if (result == 0)
                printMessage(MSG_CFG_VD_CREATED, static_cast<int>(request->getAdapterNumber()),
                             static_cast<int>(cacheTargetId));
        }
        // The id from getVdId is deleted here once its target id has been copied.
        delete id;
    }
    delete span;
    delete spans;
    delete plan;
    return result;
}

int SSCDAddCp::layCacheSpan(UnCfgdVdOnFreshPd* plan, CfgSSCDAddParsedObject* request,
                            ArrayList<PhysicalDevice*>* span)
{
    ArrayList<PhysicalDevice*>* drives = driveLists->get(0);
    // More than 32 drives are refused before any of them is checked.
    if (drives->count() > MAX_CACHE_DRIVES) {
        printMessage(MSG_TEXT, "Can't Configure more than Max Row Size =");
        printMessage(MSG_DECIMAL, static_cast<int>(MAX_CACHE_DRIVES));
        printMessage(MSG_NEWLINE);
        return -1;
    }
    // Drives are taken in list order. The first one the plan will not accept, or that cannot join
    // the last span, stops the walk, and the count check below then fails the command with
    // NOT_MADE.
    for (unsigned char i = 0; i < drives->count(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint8_t acceptable = 0;
        uint8_t joins = 0;
        int status = plan->isDriveAcceptable(pd, &acceptable);
        if (status != 0)
            return planUnreadable(static_cast<uint8_t>(request->getAdapterNumber()), plan, pd, status);
        // canJoinLastSpan is asked only for an acceptable drive; otherwise joins stays 0.
        if (acceptable != 0)
            status = plan->canJoinLastSpan(pd, &joins);
        if (status != 0)
            return driveUnreadable(static_cast<uint8_t>(request->getAdapterNumber()), pd, status);
        if (acceptable == 0 || joins == 0)
            break;
        // Every drive of a drive with protection information must carry it.
        if (request->getEnablePi() == 1) {
            uint16_t eligible = 0;
            if (const int unread = pd->isPiEligible(&eligible))
                return driveUnreadable(static_cast<uint8_t>(request->getAdapterNumber()), pd, unread);
            if (eligible == 0) {
                printMessage(MSG_TEXT, "PD Doesn't support PI\n");
                return -1;
            }
        }
        if (span->add(pd) != 0)
            return -1;
    }
    if (span->count() != drives->count()) {
        printMessage(MSG_OPERATION_FAILED, static_cast<int>(request->getAdapterNumber()), "configuration");
        return NOT_MADE;
    }
    // The full span goes into the plan's span list, and that add's status is the result.
    return (*plan->getSpans())->add(span);
}

int SSCDAddCp::updateTidewellAssociations(CpController* cpController, CfgSSCDAddParsedObject* request,
                                          RaidManager* manager)
{
    Adapter* adapter = nullptr;
    if (manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr)
        return -1;
    uint8_t allowed = 0;
    if (const int unread = adapter->isManualSscAssociationAllowed(&allowed))
        return controllerInfoUnreadable(request->getAdapterNumber(), unread);
    if (allowed == 0) {
        printMessage(MSG_TEXT, "Manual SSC Association is not allowed\n");
        return -1;
    }
    std::vector<uint8_t> working;
    if (int result = readAssociations(cpController, request, adapter, &working))
        return result;
    // An empty list of drives only checks and reads; nothing is written.
    if (request->getLdList()->count() == 0)
        return 0;
    const uint8_t action = request->assignAction;
    const bool removeAll = action == CfgSSCDAddParsedObject::ASSIGN_REMOVE && request->getLdList()->count() == 1 &&
                           request->getLdList()->get(0) == ALL_LDS;
    // A change that leaves the size unchanged did nothing, except remove-all, which clears the
    // list below. For example, adding target 2 to {2, 5} keeps size 2 and fails.
    const size_t before = working.size();
    if (int result = changeAssociations(request, before > 0, &working))
        return result;
    if (working.size() == before && !removeAll) {
        printMessage(MSG_TEXT, action == CfgSSCDAddParsedObject::ASSIGN_REMOVE ? "failed to remove VD from Cache\n"
                                                                              : "failed to add VD to Cache \n");
        return -1;
    }
    if (removeAll)
        working.clear();
    std::vector<uint8_t> block = makeSsdCacheList(working);
    const int status = adapter->setSsdCacheAssociation(block.data());
    const bool removing = action == CfgSSCDAddParsedObject::ASSIGN_REMOVE;
    if (status == 0)
        printMessage(MSG_TEXT, removing ? "Successfully removed VD from Cache  \n" : "Successfully assigned VD to Cache  \n");
    else
        printMessage(MSG_TEXT, removing ? "Dis-association failed ! \n" : "Association failed ! \n");
    // Only the low byte of the status is returned; 0x103 becomes 3.
    return status & 0xFF;
}

int SSCDAddCp::readAssociations(CpController* cpController, CfgSSCDAddParsedObject* request, Adapter* adapter,
                                std::vector<uint8_t>* served)
{
    // The SSD-cache count is read from the controller information; one that cannot be read is
    // never taken as filled.
    uint8_t info[ZprControllerInfo::SIZE] = {};
    if (const int unread = sendDcmd(cpController, DCMD_ADP_GET_INFO, info))
        return controllerInfoUnreadable(request->getAdapterNumber(), unread);
    // Without a cache made in this run, the first SSD cache of the configuration is used, and
    // finding none ends the command with -1.
    if (cacheTargetId == NO_CACHE) {
        VirtualDisk* cache = nullptr;
        if (const int unread = findFirstSsdCache(raidManager, &cache))
            return unread;
        if (cache == nullptr) {
            printMessage(MSG_TEXT, NO_SSD_CACHE);
            return -1;
        }
        cacheTargetId = targetIdOf(cache);
    }
    // A zero SSC_SIZE in the controller information ends the command with -1 and a line that
    // depends on the action.
    if (ZprControllerInfo(info, sizeof info).view().u16(ZprControllerInfo::SSC_SIZE) == 0) {
        printMessage(MSG_TEXT, request->assignAction == CfgSSCDAddParsedObject::ASSIGN_REMOVE
                                   ? "NO VD is associated with Tidewell\n"
                                   : NO_SSD_CACHE);
        return -1;
    }
    if (const int unread = readSsdCacheList(adapter, cacheTargetId, served))
        return ssdCacheListUnreadable(request->getAdapterNumber(), unread);
    return 0;
}

int SSCDAddCp::changeAssociations(CfgSSCDAddParsedObject* request, bool served, std::vector<uint8_t>* working)
{
    const int adapterNumber = request->getAdapterNumber();
    const uint8_t action = request->assignAction;
    ArrayList<unsigned char>* lds = request->getLdList();
    const bool all = lds->count() == 1 && lds->get(0) == ALL_LDS;
    VdWalk walk(raidManager, static_cast<uint8_t>(adapterNumber), lds, all);
    // Counting the drives first lets a failed read end the command before anything changes.
    if (const int unread = walk.count(VdCountLine::LD_OPERATION))
        return unread;
    // With no drive configured this returns 0; the caller then sees the size unchanged and reports
    // failure unless every drive was being removed.
    if (walk.vdCount() == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, adapterNumber);
        return 0;
    }
    // Removing every drive needs no walk, because the caller clears the list itself.
    if (all && action == CfgSSCDAddParsedObject::ASSIGN_REMOVE)
        return 0;
    if (const int listed = walk.list())
        return listed;
    ArrayList<VirtualDisk*>* vds = walk.vds();
    // A drive the configuration does not hold ends the command.
    int result = 0;
    // Called for a requested target the configuration does not hold: it sets -1 and stops the
    // walk.
    const auto absent = [&result](uint8_t, unsigned) {
        result = -1;
        return VdWalk::Go::END;
    };
    const int stop = walk.forEach([&](uint8_t t, unsigned) {
        // A target that is itself an SSD cache is reported and skipped, and the walk goes on.
        if (isSsdCache(vds, t)) {
            printIsSsdCache(t);
            return VdWalk::Go::ON;
        }
        if (action == CfgSSCDAddParsedObject::ASSIGN_REMOVE) {
            // Removing from a cache that serves nothing stops the walk with result still 0.
            if (!served)
                return VdWalk::Go::END;
            auto at = std::find(working->begin(), working->end(), t);
            if (at == working->end()) {
                printMessage(MSG_TEXT, "VD is not associated with Tidewell\n");
                result = -1;
                return VdWalk::Go::END;
            }
            working->erase(at);
        } else if (!contains(*working, t)) {
            working->push_back(t);
        }
        return VdWalk::Go::ON;
    }, absent);
    // A non-zero status from the walk takes precedence over the callbacks' result.
    return stop != 0 ? stop : result;
}

namespace {

const CpRegistration<SSCDAddCp> registration;

}  // namespace
