// The RAID manager's foreign-configuration operations: the scan, asked once per manager, and
// the guard that keeps a whole-set preview or import away from a controller that cannot take
// all foreign configurations at once.
#include "RaidManager/Adapter.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmData.h"
#include "RaidManager/Zpr/Records/Config/ZprForeignScan.h"

// Asks the controller only on the first call for this manager. The flag is set whatever the
// status, so a failed scan is not asked again, and later calls give back the stored count and
// status.
int SnapShotRaidManager::scanForeignConfigs(uint32_t* count)
{
    if (count == nullptr)
        return -1;
    if (!foreignScanned) {
        if (rmData == nullptr)
            return -1;
        // A failed scan leaves foreignScan without meaning, so the count given out is 0 and not
        // the stored value.
        foreignScanStatus = rmData->scanForeignConfigs(&foreignScan);
        foreignScanned = true;
    }
    *count = foreignScanStatus == 0 ? foreignScan : 0;
    return foreignScanStatus;
}

// Reads the adapter first, then its import-all capability. A failure of either read is returned
// even for a single index, because the index is looked at only after both reads.
int SnapShotRaidManager::checkForeignIndex(uint8_t index)
{
    Adapter* adapter = nullptr;
    int status = getAdapter(&adapter);
    if (status != 0)
        return status;
    if (adapter == nullptr)
        return -1;
    uint8_t importAll = 0;
    status = adapter->isForeignImportAllSupported(&importAll);
    if (status != 0)
        return status;
    // For example, importAll 0 with index 255 gives -1; importAll 0 with index 2 gives 0, and so
    // does importAll 1 with any index.
    return importAll == 0 && index == ALL_FOREIGN_CONFIGS ? -1 : 0;
}

int SnapShotRaidManager::previewForeignConfig(RmCfg** config, uint8_t index, uint8_t mode)
{
    if (rmData == nullptr)
        return -1;
    // In any mode other than 1 the request goes to the RmData without reading the adapter.
    if (mode == 1) {
        const int status = checkForeignIndex(index);
        if (status != 0)
            return status;
    }
    return rmData->previewForeignConfig(config, index, mode);
}

int SnapShotRaidManager::importForeignConfig(uint8_t index)
{
    if (rmData == nullptr)
        return -1;
    const int status = checkForeignIndex(index);
    if (status != 0)
        return status;
    return rmData->importForeignConfig(index);
}

int SnapShotRaidManager::clearForeignConfigs(uint8_t index)
{
    return rmData != nullptr ? rmData->clearForeignConfigs(index) : -1;
}

int SnapShotRaidManager::getForeignPdsOutsidePreview(ArrayList<PhysicalDevice*>* list)
{
    return rmData != nullptr ? rmData->getForeignPdsOutsidePreview(list) : -1;
}
