/*
 * Holds the steps shared by the configuration command processors. It reads a parsed request's
 * policy bytes, turns a strip size in KiB into a power-of-two exponent, and checks the encryption
 * form against the controller's OEM. Its setters copy a request's policies onto an unconfigured
 * virtual-drive plan. The *Unreadable helpers turn a failed read into its printed line and
 * returned status. assignVdToCachePool adds a virtual drive that was just made to the first SSD
 * cache's association list. applySsdDriveCache depends on someSolidState, which CfgEachDiskCp sets
 * from the drive's media type before calling it.
 */
#include "CpMgmt/CmdPro/Config/ConfigurationCp.h"

#include <vector>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/Cache/SsdCacheList.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/CfgParsedObjects.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/UnConfiguredVd.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdValues.h"

namespace {

// 0xFFFF in a request's strip size means no size was given, the same as 0, and the plan's default
// is kept.
const uint16_t STRIP_NOT_GIVEN = 0xFFFF;

// The OEM whose controllers take the SECURE form of a request's encryption byte.
const int32_t OEM_SECURE_FORM = 2;
// OEMs whose controllers leave the solid-state drives' write cache to the plan.
const int32_t OEM_SSD_CACHE_EXEMPT_A = 7;
const int32_t OEM_SSD_CACHE_EXEMPT_B = 9;


// Copies one byte field of the request, chosen by member pointer, into value. Returns -1 for a
// null request and 0 otherwise; a null value only skips the copy.
int readByte(CfgParsedObject* request, uint8_t CfgParsedObject::*field, uint8_t* value)
{
    if (request == nullptr)
        return -1;
    if (value != nullptr)
        *value = request->*field;
    return 0;
}

}  // namespace

int ConfigurationCp::getReadPolicy(CfgParsedObject* request, uint8_t* value)
{
    return readByte(request, &CfgParsedObject::readPolicy, value);
}

int ConfigurationCp::getWritePolicy(CfgParsedObject* request, uint8_t* value)
{
    return readByte(request, &CfgParsedObject::writePolicy, value);
}

int ConfigurationCp::getIoPolicy(CfgParsedObject* request, uint8_t* value)
{
    return readByte(request, &CfgParsedObject::ioPolicy, value);
}

int ConfigurationCp::getBadBbuPolicy(CfgParsedObject* request, uint8_t* value)
{
    return readByte(request, &CfgParsedObject::badBbuPolicy, value);
}

int ConfigurationCp::getEncryption(CfgParsedObject* request, uint8_t* value)
{
    return readByte(request, &CfgParsedObject::encryption, value);
}

int ConfigurationCp::getPowerSavePolicy(CfgParsedObject* request, uint8_t* value)
{
    // A null request gives 255 here rather than readByte's -1.
    return request == nullptr ? 255 : readByte(request, &CfgParsedObject::powerSavePolicy, value);
}

// exponent is preset to STRIP_DEFAULT, so every early return leaves the default. A blockSize of 0
// is replaced by BASE_BLOCK_SIZE and written back to the caller.
int ConfigurationCp::getStripSizeExponent(CfgParsedObject* request, uint8_t* exponent, uint16_t* blockSize)
{
    uint8_t found = STRIP_DEFAULT;
    if (exponent != nullptr)
        *exponent = STRIP_DEFAULT;
    if (request == nullptr || blockSize == nullptr)
        return -1;
    if (*blockSize == 0)
        *blockSize = BASE_BLOCK_SIZE;
    const unsigned stripKib = request->stripSize;
    if (stripKib == 0 || stripKib == STRIP_NOT_GIVEN)
        return 0;
    // The strip, counted in blocks, must be a power of two, and its exponent is the number of
    // halvings. For example, 64 KiB on 512-byte blocks gives q = 128, halved seven times down to
    // 1, so the exponent is 7. 48 KiB gives 96, which turns odd at 3, so 3 is returned.
    uint16_t q = static_cast<uint16_t>((stripKib * 1024u) / *blockSize);
    uint8_t halvings = 0;
    while (q > 1) {
        if ((q & 1u) != 0)
            return 3;
        q = static_cast<uint16_t>(q >> 1);
        ++halvings;
    }
    // A strip smaller than one block makes q zero, and it is also refused with 3. For example, 1
    // KiB on 4096-byte blocks gives 1024 / 4096 = 0.
    if (q == 0)
        return 3;
    found = halvings;
    if (exponent != nullptr)
        *exponent = found;
    return 0;
}

int ConfigurationCp::deleteArraySpaceList(ArrayList<ArraySpaceInfo*>* list)
{
    if (list == nullptr)
        return 0;
    // Deletes every entry and then the list itself. A null list returns 0 with nothing deleted.
    for (unsigned char i = 0; i < list->count(); ++i)
        delete list->get(i);
    delete list;
    return 0;
}

// Maps the user's RAID level to the plan's level. Levels 0, 1, 5 and 6 pass through unchanged, 10,
// 50 and 60 become the spanned constants, and every other value becomes LEVEL_NONE.
uint8_t ConfigurationCp::planningLevel(uint8_t raidLevel)
{
    switch (raidLevel) {
    case 0:
    case 1:
    case 5:
    case 6:
        return raidLevel;
    case 10:
        return UnConfiguredVd::LEVEL_SPANNED_RAID1;
    case 50:
        return UnConfiguredVd::LEVEL_SPANNED_RAID5;
    case 60:
        return UnConfiguredVd::LEVEL_SPANNED_RAID6;
    default:
        return UnConfiguredVd::LEVEL_NONE;
    }
}

// A requested exponent is kept as given. Otherwise the plan's default is lowered by one for each
// doubling of blockSize over BASE_BLOCK_SIZE, and never goes below 0. For example, a default of 7
// with blocks eight times the base gives 7 - 3 = 4.
uint8_t ConfigurationCp::plannedStripExponent(uint8_t requested, uint8_t defaultExponent, uint16_t blockSize)
{
    if (requested != STRIP_DEFAULT)
        return requested;
    uint8_t shift = 0;
    for (unsigned blocks = blockSize / BASE_BLOCK_SIZE; blocks > 1; blocks >>= 1)
        ++shift;
    return defaultExponent > shift ? static_cast<uint8_t>(defaultExponent - shift) : 0;
}

// Refuses with -1, after "Invalid input", only two cases: SECURE on a controller not of
// OEM_SECURE_FORM, and FDE or CTRLBASED on one that is. A null adapter passes.
int ConfigurationCp::checkEncryptionForOem(Adapter* adapter, uint8_t adapterNumber, uint8_t encryption)
{
    int32_t oem = 0;
    bool present = false;
    if (adapter == nullptr)
        return 0;
    const int read = adapter->getOemId(&oem, &present);
    const bool oemDecides =
        encryption == ENCRYPTION_SECURE || encryption == ENCRYPTION_FDE || encryption == ENCRYPTION_CTRLBASED;
    // An OEM id that cannot be read fails the command only when the encryption form depends on it;
    // any other request goes on.
    if (read != 0)
        return oemDecides ? oemDataUnreadable(adapterNumber, read) : 0;
    // A controller without OEM data is not of the OEM whose form is SECURE.
    const bool secureOem = present && oem == OEM_SECURE_FORM;
    const bool secureElsewhere = encryption == ENCRYPTION_SECURE && !secureOem;
    const bool driveFormsOnSecureOem =
        (encryption == ENCRYPTION_FDE || encryption == ENCRYPTION_CTRLBASED) && secureOem;
    if (secureElsewhere || driveFormsOnSecureOem) {
        printMessage(MSG_TEXT, "Invalid input\n");
        return -1;
    }
    return 0;
}

// blockSize is passed by address, so a 0 becomes BASE_BLOCK_SIZE before it scales the plan's
// default. An invalid strip size returns 3 before the plan is touched.
int ConfigurationCp::applyStripSize(UnConfiguredVd* plan, CfgParsedObject* request, uint16_t blockSize)
{
    uint8_t exponent = STRIP_DEFAULT;
    if (int result = getStripSizeExponent(request, &exponent, &blockSize))
        return result;
    uint8_t defaultExponent = 0;
    ignoreStatus(plan->getStripSize(&defaultExponent), "a field of the plan: always 0");
    ignoreStatus(plan->setStripSize(plannedStripExponent(exponent, defaultExponent, blockSize)),
                 "a setter of the plan: always 0");
    return 0;
}

// Each policy the request gives is copied to its plan parameter. POLICY_NOT_GIVEN, or a null
// request whose getter returns -1, leaves the plan's own value.
void ConfigurationCp::applyCachePolicies(UnConfiguredVd* plan, CfgParsedObject* request)
{
    uint8_t value = POLICY_NOT_GIVEN;
    if (getWritePolicy(request, &value) == 0 && value != POLICY_NOT_GIVEN)
        ignoreStatus(plan->setParameter29(value), "a setter of the plan: always 0");
    value = POLICY_NOT_GIVEN;
    if (getReadPolicy(request, &value) == 0 && value != POLICY_NOT_GIVEN)
        ignoreStatus(plan->setParameter28(value), "a setter of the plan: always 0");
    value = POLICY_NOT_GIVEN;
    if (getIoPolicy(request, &value) == 0 && value != POLICY_NOT_GIVEN)
        ignoreStatus(plan->setParameter27(value), "a setter of the plan: always 0");
    value = POLICY_NOT_GIVEN;
    if (getBadBbuPolicy(request, &value) == 0 && value != POLICY_NOT_GIVEN)
        ignoreStatus(plan->setParameter30(value), "a setter of the plan: always 0");
}

// When the controller blocks SSD write-cache changes and someSolidState is 1, parameter 31 of the
// plan is cleared unless the OEM is one of the two exempt ones. A failed read of the block bit
// returns its status after the message.
int ConfigurationCp::applySsdDriveCache(Adapter* adapter, uint8_t adapterNumber, UnConfiguredVd* plan)
{
    uint8_t blocked = 0;
    int status = adapter->getBlockSsdWriteCacheChange(&blocked);
    if (status != 0) {
        printMessage(MSG_TEXT, "Fail To Get Adapter blockSSDWriteCacheChange bit.");
        printMessage(MSG_NEWLINE);
        return status;
    }
    int32_t oem = 0;
    bool present = false;
    status = adapter->getOemId(&oem, &present);
    // The OEM only exempts a blocked controller's solid-state configuration from the rule; a
    // controller without OEM data is not exempt.
    if (status != 0 && blocked == 1 && someSolidState == 1)
        return oemDataUnreadable(adapterNumber, status);
    const bool exempt = present && (oem == OEM_SSD_CACHE_EXEMPT_A || oem == OEM_SSD_CACHE_EXEMPT_B);
    if (status == 0 && !exempt && blocked == 1 && someSolidState == 1)
        ignoreStatus(plan->setParameter31(0), "a setter of the plan: always 0");
    return 0;
}

// Names the drive that could not be read when the room check reports one; otherwise it names the
// configuration step. Either way it returns the status.
int ConfigurationCp::freshRoomUnreadable(uint8_t adapterNumber, const VdRoom& room, int status)
{
    if (room.unreadableDrive != nullptr)
        return driveUnreadable(adapterNumber, room.unreadableDrive, status);
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), "configuration");
    return status;
}

int ConfigurationCp::planUnreadable(uint8_t adapterNumber, const UnCfgdVdOnFreshPd* plan, PhysicalDevice* pd,
                                    int status)
{
    // The plan's own unread candidate is named first, then the drive being tried. When there is
    // neither, the unused-drive list is named, and a 0 status becomes -1 so the caller still sees
    // a failure.
    PhysicalDevice* named = plan != nullptr && plan->getUnreadCandidate() != nullptr ? plan->getUnreadCandidate() : pd;
    if (named != nullptr)
        return driveUnreadable(adapterNumber, named, status);
    printMessage(MSG_OPERATION_FAILED, static_cast<int>(adapterNumber), UNUSED_DRIVES_READ);
    return status != 0 ? status : -1;
}

// The add's status is compared with the statuses the plan recorded for its controller-information
// and reserved-id reads to tell which read failed. Any other status returns without a line.
int ConfigurationCp::addReadUnreadable(uint8_t adapterNumber, const UnConfiguredVd* plan, int status)
{
    if (status != 0 && plan != nullptr && plan->getControllerInfoStatus() == status)
        return controllerInfoUnreadable(adapterNumber, status);
    if (status != 0 && plan != nullptr && plan->getReservedIdsStatus() == status)
        return reservedTargetIdsUnreadable(adapterNumber, status);
    return status;
}

// unread gets a status only when a read fails: the cache search, the cache list or the VD list.
// Capability refusals return -1 with unread left at 0, so callers can tell an unreadable state
// from a refusal. A null unread is pointed at a local variable.
int ConfigurationCp::assignVdToCachePool(CpController* cpController, uint8_t targetId, CfgParsedObject* request,
                                         RaidManager* manager, int* unread)
{
    int ignored = 0;
    if (unread == nullptr)
        unread = &ignored;
    *unread = 0;
    Adapter* adapter = nullptr;
    if (request == nullptr || manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr)
        return -1;
    uint8_t answer = 0;
    if (adapter->isSsdCachingSupported(&answer) != 0)
        return -1;
    if (answer == 0) {
        printMessage(MSG_TEXT, "Tidewell is not supported \n");
        return -1;
    }
    answer = 0;
    // A capability that cannot be read is taken as absent.
    if (adapter->isManualSscAssociationAllowed(&answer) != 0 || answer == 0) {
        printMessage(MSG_TEXT, "Vd association is not supported \n");
        return -1;
    }
    VirtualDisk* cache = nullptr;
    if ((*unread = findFirstSsdCache(manager, &cache)) != 0)
        return *unread;
    if (cache == nullptr) {
        printMessage(MSG_TEXT, NO_SSD_CACHE);
        return -1;
    }
    // Controller information that cannot be read is never taken as filled: no SSD cache.
    uint8_t info[ZprControllerInfo::SIZE] = {};
    if (sendDcmd(cpController, DCMD_ADP_GET_INFO, info) != 0 ||
        ZprControllerInfo(info, sizeof info).view().u16(ZprControllerInfo::SSC_SIZE) == 0) {
        printMessage(MSG_TEXT, NO_SSD_CACHE);
        return -1;
    }
    // The cache's current list is read, the target id is appended only if it is not already there,
    // and the whole list is written back as the new association.
    std::vector<uint8_t> ids;
    if (const int listed = readSsdCacheList(adapter, targetIdOf(cache), &ids))
        return *unread = ssdCacheListUnreadable(request->getAdapterNumber(), listed);
    uint8_t inConfig = 0;
    if (int status = manager->findTargetIdInConfig(targetId, 1, &inConfig))
        return *unread = vdListUnreadable(status);
    // A target id that is not in the configuration is refused with -1, and nothing is written.
    if (inConfig == 0) {
        printMessage(MSG_VD_NOT_FOUND, static_cast<int>(request->getAdapterNumber()), static_cast<int>(targetId));
        return -1;
    }
    bool present = false;
    for (uint8_t id : ids)
        present = present || id == targetId;
    if (!present)
        ids.push_back(targetId);
    std::vector<uint8_t> block = makeSsdCacheList(ids);
    const int status = adapter->setSsdCacheAssociation(block.data());
    printMessage(MSG_TEXT, status == 0 ? "Successfully assigned VD to Cache  \n" : "Association failed ! \n");
    return status;
}
