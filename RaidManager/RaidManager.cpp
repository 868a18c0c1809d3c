#include "RaidManager/RaidManager.h"

#include "Output/VoError.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/Memory.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/DiskGroup.h"
#include "RaidManager/DriveMixMatrix.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/EnclosureIds.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidElementFactory.h"
#include "RaidManager/RmCfg.h"
#include "RaidManager/RmData.h"
#include "RaidManager/Spare.h"
#include "RaidManager/Span.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/RmDataZpr.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"
#include "System/PavError.h"

namespace {

RaidManager* managers[MAX_RAID_MANAGERS];
uint8_t managerCount = 0;
bool creatorsRegistered = false;

}  // namespace

RaidManager::RaidManager(RmData* rmData, Controller* controller) : controller(controller), rmData(rmData) {}

RaidManager::~RaidManager()
{
    delete rmData;
}


SnapShotRaidManager::SnapShotRaidManager(RmData* rmData, Controller* controller)
    : RaidManager(rmData, controller), driveMix(nullptr), driveMixStatus(0), adapter(nullptr), allPds(nullptr), config(nullptr),
      snapshotComplete(false), unusedPds(nullptr), jbodPds(nullptr), foreignScan(0), foreignScanStatus(0), foreignScanned(false),
      replacedConfigs(nullptr), builtLists(nullptr)
{
}

SnapShotRaidManager::~SnapShotRaidManager()
{
    dropSnapshot();
}

void SnapShotRaidManager::dropSnapshot()
{
    delete allPds;
    allPds = nullptr;
    delete unusedPds;
    unusedPds = nullptr;
    delete config;
    config = nullptr;
    for (unsigned char i = 0; replacedConfigs != nullptr && i < replacedConfigs->count(); ++i)
        delete replacedConfigs->get(i);
    delete replacedConfigs;
    replacedConfigs = nullptr;
    for (unsigned char i = 0; builtLists != nullptr && i < builtLists->count(); ++i)
        delete builtLists->get(i);
    delete builtLists;
    builtLists = nullptr;
    delete adapter;
    adapter = nullptr;
    delete jbodPds;
    jbodPds = nullptr;
    snapshotComplete = false;
}

namespace {

// Appends the drives of `from` to `to`, without looking for duplicates.
void appendDrives(ArrayList<PhysicalDevice*>* to, ArrayList<PhysicalDevice*>* from)
{
    for (unsigned char i = 0; from != nullptr && i < from->count(); ++i)
        to->add(from->get(i));
}

}  // namespace

int SnapShotRaidManager::refresh()
{
    // The snapshot goes before the data access drops the drives it holds.
    dropSnapshot();
    if (rmData == nullptr)
        return -1;
    ignoreStatus(rmData->resetCaches(), "frees the cached records: always 0");
    Adapter* loaded = nullptr;
    int status = rmData->getAdapter(&loaded);
    if (status != 0)
        return status;
    adapter = loaded;
    // A part that cannot be read stays unknown; the lookups read it again (completeSnapshot).
    snapshotComplete = loadDrivesAndConfig() == 0;
    buildDriveMixMatrix();
    return 0;
}

int SnapShotRaidManager::loadDrivesAndConfig()
{
    int status = rmData->getUnusedPds(&unusedPds);
    if (status != 0)
        return status;
    allPds = new (noThrowNew) ArrayList<PhysicalDevice*>(4);
    if (allPds == nullptr)
        return -1;
    appendDrives(allPds, unusedPds);
    // Without the JBOD drives the drive lists are not whole.
    if ((status = rmData->getPdsInStateX40(&jbodPds)) != 0) {
        jbodPds = nullptr;
        return status;
    }
    appendDrives(allPds, jbodPds);
    // The drives take their arrays and spares from the configuration: a drive list without it
    // would show configured drives and spares as free ones. A configuration read by a lookup
    // since the refresh already linked the drives, and elements taken from it stay valid.
    if (config == nullptr && (status = rmData->readConfig(&config)) != 0) {
        config = nullptr;
        return status;
    }
    ArrayList<Array*>* arrays = config->getArrays();
    for (unsigned char i = 0; arrays != nullptr && i < arrays->count(); ++i) {
        ArrayList<PhysicalDevice*>* members = nullptr;
        if (arrays->get(i)->getPdList(&members) == 0)
            appendDrives(allPds, members);
    }
    return 0;
}

int SnapShotRaidManager::completeSnapshot()
{
    if (snapshotComplete)
        return 0;
    if (rmData == nullptr)
        return -1;
    // The lists of the part that was read are made again with the rest; none was handed out
    // while the snapshot was incomplete, only the drives, which the drive cache keeps.
    delete allPds;
    allPds = nullptr;
    delete unusedPds;
    unusedPds = nullptr;
    delete jbodPds;
    jbodPds = nullptr;
    const int status = loadDrivesAndConfig();
    snapshotComplete = status == 0;
    return status;
}

void SnapShotRaidManager::buildDriveMixMatrix()
{
    driveMix = DriveMixMatrix::instance();
    driveMixStatus = driveMix == nullptr ? -1 : 0;
    if (driveMix == nullptr)
        return;
    // A flag that could not be read is unknown, not "mixing not allowed": the matrix is left
    // unbuilt, so a later refresh may build it, and the checks answer the read's status.
    uint8_t mediaMix = 0;
    uint8_t ssdInterfaceMix = 0;
    uint8_t hddInterfaceMix = 0;
    // Each flag is asked, as always, so a failing host sees the same reads; the first failure
    // is the one kept.
    const int statuses[] = {adapter->getDriveMixFlag5f0Bit6(&mediaMix), adapter->getDriveMixFlag5f0Bit5(&ssdInterfaceMix),
                            adapter->getDriveMixFlag5f0Bit3(&hddInterfaceMix)};
    for (int status : statuses)
        if (driveMixStatus == 0)
            driveMixStatus = status;
    if (driveMixStatus != 0)
        return;
    driveMix->build(mediaMix, ssdInterfaceMix, hddInterfaceMix);
}

int SnapShotRaidManager::mixingFlagsStatus()
{
    // Flags the refresh could not read are read again, as the lookups read again what failed.
    if (driveMixStatus != 0 && adapter != nullptr)
        buildDriveMixMatrix();
    return driveMixStatus;
}

int SnapShotRaidManager::getConfig(RmCfg** out)
{
    if (out == nullptr || rmData == nullptr)
        return -1;
    if (config == nullptr) {
        RmCfg* read = nullptr;
        int status = rmData->readConfig(&read);
        if (status != 0)
            return status;
        config = read;
    }
    *out = config;
    return 0;
}

int SnapShotRaidManager::ensureConfig()
{
    RmCfg* cached = nullptr;
    return getConfig(&cached);
}

int SnapShotRaidManager::getAdapter(Adapter** out)
{
    if (out == nullptr)
        return -1;
    if (adapter == nullptr) {
        if (rmData == nullptr)
            return -1;
        Adapter* loaded = nullptr;
        int status = rmData->getAdapter(&loaded);
        if (status != 0)
            return status;
        adapter = loaded;
    }
    *out = adapter;
    return 0;
}

namespace {

// Hands out a list of the cached configuration: -1 without one.
template <class T>
int cachedList(RmCfg* config, ArrayList<T>* (RmCfg::*get)() const, ArrayList<T>** out)
{
    if (config == nullptr)
        return -1;
    if (out != nullptr)
        *out = (config->*get)();
    return 0;
}

}  // namespace

int SnapShotRaidManager::getDiskGroups(ArrayList<DiskGroup*>** list)
{
    const int read = ensureConfig();
    return read != 0 ? read : cachedList(config, &RmCfg::getDiskGroups, list);
}

int SnapShotRaidManager::getVds(ArrayList<VirtualDisk*>** list)
{
    const int read = ensureConfig();
    return read != 0 ? read : cachedList(config, &RmCfg::getVds, list);
}

int SnapShotRaidManager::getArrays(ArrayList<Array*>** list)
{
    const int read = ensureConfig();
    return read != 0 ? read : cachedList(config, &RmCfg::getArrays, list);
}

int SnapShotRaidManager::getSpares(ArrayList<Spare*>** list)
{
    const int read = ensureConfig();
    return read != 0 ? read : cachedList(config, &RmCfg::getSpares, list);
}

int SnapShotRaidManager::getAllPds(ArrayList<PhysicalDevice*>** list)
{
    // Never a list without the configuration's links: the drives' arrays and spares.
    if (const int status = completeSnapshot())
        return status;
    if (list != nullptr)
        *list = allPds;
    return 0;
}

int SnapShotRaidManager::getUnusedPds(ArrayList<PhysicalDevice*>** list)
{
    if (!snapshotComplete) {
        // The free drives need neither the JBOD list nor the configured drives, but their
        // spares come from the configuration: without it a spare would look like a free drive.
        if (const int status = ensureConfig())
            return status;
        return keepBuiltList(&RmData::getUnusedPds, list);
    }
    if (list != nullptr)
        *list = unusedPds;
    return 0;
}

int SnapShotRaidManager::keepBuiltList(int (RmData::*build)(ArrayList<PhysicalDevice*>**),
                                       ArrayList<PhysicalDevice*>** list)
{
    if (rmData == nullptr)
        return -1;
    ArrayList<PhysicalDevice*>* built = nullptr;
    int status = (rmData->*build)(&built);
    if (status != 0 || built == nullptr)
        return status;
    if (appendToList(builtLists, built) != 0) {
        delete built;
        return -1;
    }
    if (list != nullptr)
        *list = built;
    return 0;
}

int SnapShotRaidManager::getPdsInStateX40(ArrayList<PhysicalDevice*>** list)
{
    if (const int status = completeSnapshot())
        return status;
    if (list != nullptr)
        *list = jbodPds;
    return 0;
}

int SnapShotRaidManager::findPdByEnclSlot(EnclSlotId* address, PhysicalDevice** found)
{
    if (address == nullptr || found == nullptr || rmData == nullptr)
        return -1;
    for (unsigned char i = 0; allPds != nullptr && i < allPds->count(); ++i) {
        PhysicalDevice* pd = allPds->get(i);
        uint8_t type = 0xFF;
        // A drive whose record cannot be read is left to the data access, which finds it at the
        // address the drive list gave.
        if (pd->getScsiDeviceType(&type) != 0 || type > 1)
            continue;
        uint16_t enclosure = 0;
        uint8_t slot = 0;
        if (pd->getEnclosureDeviceId(&enclosure) != 0 || pd->getSlotNumber(&slot) != 0)
            break;
        if (enclosure == address->getEnclosureId() && slot == address->getSlotNumber()) {
            *found = pd;
            return 0;
        }
    }
    return rmData->findPdByEnclSlot(address, found);
}

int SnapShotRaidManager::findPdByDeviceId(uint16_t deviceId, PhysicalDevice** pd)
{
    if (pd == nullptr || rmData == nullptr)
        return -1;
    *pd = nullptr;
    for (unsigned char i = 0; allPds != nullptr && i < allPds->count(); ++i) {
        uint16_t id = 0;
        // The records are read as they always were; a drive whose record cannot be read is left
        // to the data access, which answers from the drive list.
        if (allPds->get(i)->getDeviceId(&id) != 0)
            break;
        if (id == deviceId) {
            *pd = allPds->get(i);
            return 0;
        }
    }
    return rmData->findPdByDeviceId(deviceId, pd);
}

int SnapShotRaidManager::getVd(VdId* id, VirtualDisk** out)
{
    if (id == nullptr || out == nullptr || rmData == nullptr)
        return -1;
    // Without the configuration a drive it holds would look like one it does not.
    const int read = ensureConfig();
    if (read != 0)
        return read;
    ArrayList<VirtualDisk*>* vds = config->getVds();
    for (unsigned char i = 0; vds != nullptr && i < vds->count(); ++i) {
        VdId* own = dynamic_cast<VdId*>(vds->get(i)->getId());
        if (own == nullptr)
            break;
        if (own->getTargetId16() == id->getTargetId16()) {
            // The given id learns its sequence number from the logical-drive list.
            int status = rmData->refreshVd(dynamic_cast<VdIdZpr*>(id), vds->get(i), 1);
            *out = vds->get(i);
            return status;
        }
    }
    VirtualDisk* made = nullptr;
    const int status = rmData->createVd(id, &made);
    *out = status == 0 ? made : nullptr;
    return status;
}

int SnapShotRaidManager::getOnlyEnclosureId(uint16_t* enclosureId, RmStatus* refusal)
{
    if (enclosureId == nullptr || refusal == nullptr || rmData == nullptr)
        return -1;
    *refusal = RmStatus::NONE;
    uint32_t count = 0;
    if (int status = rmData->getEnclosureCount(&count))
        return status;
    if (count == 0) {
        *enclosureId = ENCLOSURE_ID_NONE;
        return 0;
    }
    if (count > 1) {
        *refusal = RmStatus::SEVERAL_ENCLOSURES;
        return 0;
    }
    if (config == nullptr)
        if (int status = refresh())
            return status;
    // A drive attached without an enclosure can be ruled out only from a drive list that was read.
    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (int status = getAllPds(&drives))
        return status;
    if (drives != nullptr && drives->count() > 0) {
        uint16_t last = ENCLOSURE_ID_NONE;
        for (unsigned char i = 0; i < drives->count(); ++i) {
            // A drive whose information cannot be read is placed by the address the list gave it.
            uint16_t id = 0;
            if (drives->get(i)->getEnclosureDeviceId(&id) != 0) {
                const PdIdZpr* listed = dynamic_cast<const PdIdZpr*>(drives->get(i)->getId());
                if (listed == nullptr)
                    return -1;
                id = listed->getEnclosureDeviceId();
            }
            if (id == ENCLOSURE_ID_NONE) {
                *refusal = RmStatus::DRIVE_WITHOUT_ENCLOSURE;
                return 0;
            }
            last = id;
        }
        *enclosureId = last;
        return 0;
    }
    uint16_t id = 0;
    if (int status = rmData->getEnclosureId(0, &id))
        return status;
    *enclosureId = id;
    return 0;
}

int SnapShotRaidManager::getVdCount(uint8_t* count)
{
    return rmData != nullptr ? rmData->getVdCount(count) : -1;
}

int SnapShotRaidManager::getSsdCacheVdCount(uint8_t* count)
{
    return rmData != nullptr ? rmData->countTidewellVds(count) : -1;
}

int SnapShotRaidManager::countDiskPds(uint16_t* count)
{
    return rmData != nullptr ? rmData->countDiskPds(count) : -1;
}

int SnapShotRaidManager::getEnclosureCount(uint32_t* count)
{
    return rmData != nullptr ? rmData->getEnclosureCount(count) : -1;
}

int SnapShotRaidManager::getEnclosureId(uint32_t index, uint16_t* enclosureId)
{
    return rmData != nullptr ? rmData->getEnclosureId(index, enclosureId) : -1;
}

int SnapShotRaidManager::getEnclosureProperty(uint16_t enclosureId, uint8_t* property)
{
    return rmData != nullptr ? rmData->getEnclosureProperty(enclosureId, property) : -1;
}

int SnapShotRaidManager::countLockedForeignPds(uint16_t* count)
{
    return rmData != nullptr ? rmData->countLockedForeignPds(count) : -1;
}

int SnapShotRaidManager::countEkmAttentionPds(uint16_t* count)
{
    return rmData != nullptr ? rmData->countEkmAttentionPds(count) : -1;
}

int SnapShotRaidManager::findTargetIdInConfig(uint8_t targetId, uint8_t reread, uint8_t* inConfig)
{
    return rmData != nullptr ? rmData->findTargetIdInConfig(targetId, reread, inConfig) : -1;
}

int SnapShotRaidManager::sortVdsByTargetId(ArrayList<VirtualDisk*>* list)
{
    return rmData != nullptr ? rmData->sortVdsByTargetId(list) : -1;
}

int SnapShotRaidManager::getVdPds(ArrayList<PhysicalDevice*>* list, uint8_t targetId)
{
    return rmData != nullptr ? rmData->getVdPds(list, targetId) : -1;
}

int SnapShotRaidManager::deleteVd(VdId* id, uint8_t skipOs, uint8_t mailbox4, ClearUnread* unread)
{
    return rmData != nullptr ? rmData->deleteVd(id, skipOs, mailbox4, unread) : -1;
}

int SnapShotRaidManager::clearConfig(uint8_t force, ClearUnread* unread)
{
    return rmData != nullptr ? rmData->clearConfig(force, unread) : -1;
}

int SnapShotRaidManager::saveConfig(const char* fileName)
{
    return rmData != nullptr ? rmData->saveConfig(fileName) : -1;
}

int SnapShotRaidManager::restoreConfig(const char* fileName, RestoreUnread* unread)
{
    return rmData != nullptr ? rmData->restoreConfig(fileName, unread) : -1;
}

int SnapShotRaidManager::spinUpDrives(ArrayList<ArrayList<PhysicalDevice*>*>* spans, uint32_t* spunUp,
                                      uint32_t* total)
{
    return rmData != nullptr ? rmData->spinUpDrives(spans, spunUp, total) : -1;
}

int SnapShotRaidManager::parseConfigBuffer(const ZprConfigBuffer& buffer)
{
    if (rmData == nullptr)
        return -1;
    RmCfg* parsed = nullptr;
    int status = rmData->parseConfigBuffer(buffer, &parsed);
    if (status != 0)
        return status;
    // Elements taken from the snapshot replaced stay valid until the next refresh.
    if (config != nullptr && appendToList(replacedConfigs, config) != 0) {
        delete parsed;
        return -1;
    }
    config = parsed;
    return 0;
}

int SnapShotRaidManager::isPdUnconfiguredGood(PhysicalDevice* pd, uint8_t* answer)
{
    return pd != nullptr ? pd->isUnconfiguredGoodDisk(answer) : -1;
}


int SnapShotRaidManager::checkDriveMix(PhysicalDevice* pd, PhysicalDevice* other, uint8_t* allowed)
{
    *allowed = 0;
    if (int status = mixingFlagsStatus())
        return status;
    // A manager that was never refreshed has no matrix and allows no mixing.
    if (driveMix == nullptr)
        return 0;
    uint8_t kind = 0, otherKind = 0;
    if (int status = DriveMixMatrix::kindOf(pd, &kind))
        return status;
    if (int status = DriveMixMatrix::kindOf(other, &otherKind))
        return status;
    *allowed = driveMix->isAllowed(kind, otherKind);
    return 0;
}

int SnapShotRaidManager::checkDriveMixList(PhysicalDevice* pd, ArrayList<PhysicalDevice*>* list, uint8_t* allowed)
{
    *allowed = 0;
    if (int status = mixingFlagsStatus())
        return status;
    *allowed = 1;
    for (unsigned char i = 0; list != nullptr && i < list->count(); ++i) {
        PhysicalDevice* other = list->get(i);
        if (other == nullptr)
            continue;
        uint8_t media = 0;
        const int read = other->getMediaType(&media);
        if (read == STATUS_NO_DEVICE) {
            // A drive that vanished since the drive list was read must not decide the exit code.
            setLastErrorCode(0);
            continue;
        }
        if (read != 0) {
            *allowed = 0;
            return read;
        }
        if (int status = checkDriveMix(pd, other, allowed))
            return status;
        if (*allowed == 0)
            return 0;
    }
    *allowed = 1;
    return 0;
}

int SnapShotRaidManager::takeFirmwareStatus()
{
    uint32_t word = PavError::takeLastError();
    if ((word & PAVERROR_KIND_MASK) == PAVERROR_KIND_FW_STATUS && (word & 0xFFFFu) != 0)
        return static_cast<int>(word & 0xFFu);
    return 0;
}

void registerRaidCreators()
{
    RaidElementFactory* elements = RaidElementFactory::instance();
    if (elements == nullptr)
        return;
    ignoreStatus(elements->registerCreator(ELEMENT_TYPE_ADAPTER, makeFunctor(&Adapter::create)),
                 "registered once at start; a full table only loses a kind");
    ignoreStatus(elements->registerCreator(ELEMENT_TYPE_PD, makeFunctor(&PhysicalDevice::create)),
                 "registered once at start; a full table only loses a kind");
    ignoreStatus(elements->registerCreator(ELEMENT_TYPE_VD, makeFunctor(&VirtualDisk::create)),
                 "registered once at start; a full table only loses a kind");
    ignoreStatus(elements->registerCreator(ELEMENT_TYPE_ARRAY, makeFunctor(&ArrayHmg::create)),
                 "registered once at start; a full table only loses a kind");
    ignoreStatus(elements->registerCreator(ELEMENT_TYPE_DISK_GROUP, makeFunctor(&DiskGroup::create)),
                 "registered once at start; a full table only loses a kind");
    ignoreStatus(elements->registerCreator(ELEMENT_TYPE_SPARE, makeFunctor(&Spare::create)),
                 "registered once at start; a full table only loses a kind");
    ignoreStatus(elements->registerCreator(ELEMENT_TYPE_SPAN, makeFunctor(&Span::create)),
                 "registered once at start; a full table only loses a kind");
    RmDataFactory* data = RmDataFactory::instance();
    if (data == nullptr)
        return;
    data->registerCreator(makeFunctor(&RmDataZpr::create));
}

RaidManager* getRaidManager(Controller* controller)
{
    if (!creatorsRegistered) {
        for (uint8_t i = 0; i < MAX_RAID_MANAGERS; ++i)
            managers[i] = nullptr;
        managerCount = 0;
        registerRaidCreators();
        creatorsRegistered = true;
    }
    for (uint8_t i = 0; i < managerCount; ++i) {
        if (managers[i] != nullptr && managers[i]->getController() == controller)
            return managers[i];
    }
    // One manager per controller; a controller beyond the table gets none rather than a
    // write past its end.
    if (managerCount >= MAX_RAID_MANAGERS)
        return nullptr;
    RmDataFactory* factory = RmDataFactory::instance();
    if (factory == nullptr)
        return nullptr;
    RmData* rmData = factory->create(controller);
    if (rmData == nullptr)
        return nullptr;
    RaidManager* manager = new (noThrowNew) SnapShotRaidManager(rmData, controller);
    if (manager == nullptr) {
        delete rmData;
        return nullptr;
    }
    managers[managerCount] = manager;
    ++managerCount;
    return manager;
}

void releaseRaidManagers()
{
    for (uint8_t i = 0; i < managerCount; ++i) {
        delete managers[i];
        managers[i] = nullptr;
    }
    managerCount = 0;
}

uint8_t raidManagerCount()
{
    return managerCount;
}
