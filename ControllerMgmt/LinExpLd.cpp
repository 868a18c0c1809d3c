/*
 * Makes a controller's logical drives appear as Linux SCSI disks or disappear from the kernel.
 * Firmware commands yield each drive's device-identification page: the drive list, each drive's
 * information, and the controller information that bounds target ids. That page is matched against
 * the pages the kernel's disks return to a SCSI inquiry. From kernel 2.5 on, disks are found by
 * walking sysfs and new drives are added by writing a rescan to the host's scan attribute. Older
 * kernels take add-single-device and remove-single-device lines through /proc/scsi/scsi, for
 * /dev/sd nodes matched in a map. ExposeRead keeps the first firmware read that failed so that
 * callers can report it.
 */
#include "ControllerMgmt/LinExpLd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <scsi/scsi.h>
#include <scsi/scsi_ioctl.h>
#include <scsi/sg.h>
#include <sys/utsname.h>

#include "ControllerMgmt/Controller.h"
#include "ControllerMgmt/LinuxControllerExplorer.h"
#include "ControllerMgmt/SysfsAccess.h"
#include "DataProvider/ControllerId.h"
#include "DataProvider/DcmdOpcodes.h"
#include "DataProvider/DpParams.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/Memory.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/Records/ZprFrameLayout.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdInfo.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdList.h"
#include "System/OsBoundary.h"

namespace {

// The proc directories of the hardware-RAID and software-RAID drivers. proc_get_host lists the
// slash-terminated hba_map forms, while proc_add_new_ld joins each directory with HBA_MAP itself.
const char PROC_SCSI_SCSI[] = "/proc/scsi/scsi";
const char HWR_PROC_DIR[] = "/proc/scsi/quillraid_sas";
const char SWR_PROC_DIR[] = "/proc/scsi/quillsr";
const char HBA_MAP[] = "hba_map";
const char HWR_HBA_MAP_DIR[] = "/proc/scsi/quillraid_sas/hba_map/";
const char SWR_HBA_MAP_DIR[] = "/proc/scsi/quillsr/hba_map/";

// Logical drives sit on this SCSI channel of the controller's host.
const int LD_SCSI_CHANNEL = 2;

// Kernels from this release on have sysfs and the SCSI generic interface.
const int NEW_KERNEL_MAJOR = 2;
const int NEW_KERNEL_MINOR = 5;

// The sysfs search and the /proc matching each try up to ten times, sleeping RETRY_SLEEP_SECONDS
// between tries, so a drive that never appears costs about ten seconds.
const int MAX_PASSES = 10;
const unsigned int RETRY_SLEEP_SECONDS = 1;

const uint8_t SCSI_INQUIRY = 0x12;
const uint8_t VPD_DEVICE_IDENTIFICATION = 0x83;
const uint8_t DESIGNATOR_TYPE_NAA = 3;
const int SG_MIN_VERSION = 30000;
// Twenty seconds for one SG_IO inquiry.
const unsigned int SG_TIMEOUT_MS = 20000;
// SCSI_IOCTL_SEND_COMMAND block: input length, output length, then the command; the answer
// overwrites the block from the command on.
const size_t SEND_COMMAND_HEADER = 8;

// Text that a proc_name attribute is read into: at most 32 bytes and a NUL.
const size_t PROC_NAME_READ = 32;
const size_t HOST_NAME_SIZE = 64;

// The identification pages compared here are the ones the logical-drive information carries.
static_assert(VPD83_PAGE_SIZE == ZprLdInfo::DEVICE_ID_PAGE_SIZE, "a page as compared is a page as reported");

// The logical-drive list as read by get_ld_list.
ZprLdList ldListOf(const uint8_t* list)
{
    // Views the whole ZprLdList::SIZE buffer, so the caller's buffer must be at least that large.
    return ZprLdList(list, ZprLdList::SIZE);
}

// Records a read that failed into `unread` (its first failure only) and gives its status back.
int failedRead(ExposeRead* unread, ExposeRead::Read read, int targetId, int status)
{
    // Only the first failure is kept: once status is nonzero, later failures leave the record
    // unchanged, but their status is still returned.
    if (unread->status == 0) {
        unread->read = read;
        unread->targetId = static_cast<uint16_t>(targetId);
        unread->status = status;
    }
    return status;
}

bool isDotEntry(const char* name) { return strcmp(name, ".") == 0 || strcmp(name, "..") == 0; }

// Opens the sysfs class directory of the SCSI hosts, whose path goes to classDir
// (SYSFS_PATH_SIZE bytes); null when there is none.
DIR* openScsiHostClass(char* classDir)
{
    if (cli_get_class_path(classDir, "scsi_host") != 0) {
        return nullptr;
    }
    return osBoundary().opendir(classDir);
}

// The path of a class entry into hostDir (SYSFS_PATH_SIZE bytes); false unless it fits and is a
// directory or a link.
bool hostDirPath(char* hostDir, const char* classDir, const char* entryName)
{
    // Class entries may be symbolic links into the device tree, so a link counts as well as a
    // directory.
    return sysfsFormatPath(hostDir, SYSFS_PATH_SIZE, "%s/%s", classDir, entryName) &&
           (cli_is_path_dir(hostDir) == 0 || cli_is_path_link(hostDir) == 0);
}

void releaseListing(struct dirent** names, int count)
{
    if (names == nullptr) {
        return;
    }
    // scandir allocates each entry and the array with malloc, so both go back through free; a null
    // listing does nothing.
    for (int i = 0; i < count; ++i) {
        free(names[i]);
    }
    free(names);
}

// The hba_map listing of the hardware-RAID driver, else of the software-RAID driver, in
// alphabetical order; -1 when neither can be read.
int listHbaMap(const char* hwrDir, const char* swrDir, struct dirent*** names)
{
    *names = nullptr;
    // Each failed scandir resets names to null so that releaseListing never frees a partial
    // result.
    int count = osBoundary().scandir(hwrDir, names, nullptr, alphasort);
    if (count < 0) {
        *names = nullptr;
        count = osBoundary().scandir(swrDir, names, nullptr, alphasort);
    }
    if (count < 0) {
        *names = nullptr;
    }
    return count;
}

// Writes one line to /proc/scsi/scsi through its own open; false when it cannot be opened. The
// kernel's answer to the write is not examined: a line written counts.
bool writeProcScsi(const char* line)
{
    // Each line gets its own open and close, so a failed open affects only that line.
    int fd = osBoundary().open(PROC_SCSI_SCSI, O_RDWR);
    if (fd < 0) {
        return false;
    }
    ignoreStatus(osBoundary().write(fd, line, strlen(line)), "the kernel's answer is not examined: a line written counts");
    osBoundary().close(fd);
    return true;
}

} // namespace

LinExpLd* LinExpLd::instance(uint8_t)
{
    // One exposer for the process; the argument is not read.
    static LinExpLd exposer;
    return &exposer;
}

// ---------------------------------------------------------------------------------------------
// Firmware reads

int LinExpLd::get_ld_list(Controller* controller, uint8_t* list)
{
    if (controller == nullptr || list == nullptr) {
        return -1;
    }
    // The buffer is zeroed before the command, so any bytes the firmware does not fill stay zero.
    memset(list, 0, ZprLdList::SIZE);
    DcmdZprDpParams request(DCMD_LD_GET_LIST, 0u, 0u, 0u, list, ZprLdList::SIZE, 0, 0);
    int status = controller->execute(&request);
    if (status != 0) {
        return status;
    }
    // The list holds at most ZprLdList::MAX_ENTRIES entries; a larger count cannot be walked.
    if (ldListOf(list).count() > ZprLdList::MAX_ENTRIES) {
        return -1;
    }
    return 0;
}

int LinExpLd::get_ld_info(Controller* controller, uint16_t targetId, uint8_t* info)
{
    if (controller == nullptr || info == nullptr) {
        return -1;
    }
    // The target id goes in the first command parameter, and the answer fills ZprLdInfo::SIZE
    // bytes of info.
    DcmdZprDpParams request(DCMD_LD_GET_INFO, static_cast<uint32_t>(targetId), 0u, 0u, info, ZprLdInfo::SIZE, 0, 0);
    return controller->execute(&request);
}

int LinExpLd::get_ld_vpd83(Controller* controller, int targetId, uint8_t* page)
{
    // The failure record is local, so this entry point reports only the status.
    ExposeRead unread;
    return pageOf(controller, targetId, page, &unread);
}

int LinExpLd::pageOf(Controller* controller, int targetId, uint8_t* page, ExposeRead* unread)
{
    if (controller == nullptr || page == nullptr) {
        return -1;
    }
    uint8_t controllerInfo[ZprControllerInfo::SIZE];
    memset(controllerInfo, 0, sizeof controllerInfo);
    DcmdZprDpParams request(DCMD_ADP_GET_INFO, 0u, 0u, 0u, controllerInfo, sizeof controllerInfo, 0, 0);
    int status = controller->execute(&request);
    if (status != 0) {
        return failedRead(unread, ExposeRead::Read::CONTROLLER_INFO, targetId, status);
    }
    // A target id outside 0 to maxVirtualDrives minus 1 returns -1 without being recorded as a
    // failed read. For example, with 64 drives supported, target 64 is rejected before any drive
    // information is requested.
    if (targetId < 0 || targetId >= ZprControllerInfo(controllerInfo, sizeof controllerInfo).maxVirtualDrives()) {
        return -1;
    }
    uint8_t info[ZprLdInfo::SIZE];
    memset(info, 0, sizeof info);
    status = get_ld_info(controller, static_cast<uint16_t>(targetId), info);
    if (status != 0) {
        return failedRead(unread, ExposeRead::Read::LD_INFO, targetId, status);
    }
    // Copies the device-identification page carried in the drive information; by the static_assert
    // above it is VPD83_PAGE_SIZE bytes.
    ZprLdInfo(info, sizeof info).copyDeviceIdPage(page);
    return 0;
}

int LinExpLd::get_ld_vpd83_table(Controller* controller, uint8_t, LdVpd83Table* table, ExposeRead* unread)
{
    if (table == nullptr) {
        return -1;
    }
    // The table starts empty, and entries are appended only for drives whose page was read.
    memset(table, 0, sizeof *table);
    uint8_t* list = new (noThrowNew) uint8_t[ZprLdList::SIZE];
    if (list == nullptr) {
        return -1;
    }
    // The first read that failed, whatever the drives after it answer.
    ExposeRead first;
    int status = get_ld_list(controller, list);
    if (status != 0) {
        failedRead(&first, ExposeRead::Read::LD_LIST, 0, status);
    } else {
        const ZprLdList ldList = ldListOf(list);
        const uint32_t count = ldList.entryCount();
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t targetId = ldList.targetId(i);
            // The page is read straight into the next free slot. A failed read leaves that slot to
            // be overwritten by the next drive, because count does not advance.
            LdVpd83Entry& entry = table->entries[table->count];
            ExposeRead read;
            status = pageOf(controller, targetId, entry.page, &read);
            if (first.status == 0) {
                first = read;
            }
            if (status == 0) {
                entry.targetId = targetId;
                ++table->count;
            }
        }
    }
    delete[] list;
    if (unread != nullptr && first.status != 0) {
        *unread = first;
    }
    // The result is the status of the last step: the list read when it failed, otherwise the page
    // read of the last listed drive. An earlier failure shows only through unread.
    return status;
}

// ---------------------------------------------------------------------------------------------
// The kernel

int LinExpLd::is_kernel_at_least(int major, int minor)
{
    // Callers treat 1 as a kernel from major.minor on and a negative value as failure; any other
    // value selects the older-kernel paths.
    return isKernelAtLeast(major, minor);
}

// ---------------------------------------------------------------------------------------------
// Kernels from 2.5: sysfs

int LinExpLd::sysfs_get_host(int index)
{
    char classDir[SYSFS_PATH_SIZE];
    DIR* dir = openScsiHostClass(classDir);
    if (dir == nullptr) {
        return -1;
    }
    // Hosts are counted in readdir order. Only hosts with a recognised proc_name and a device link
    // that resolves to a hostN name count, and index 0 is the first such host. With fewer
    // qualifying hosts than index + 1 the answer stays -1.
    int found = -1;
    int hosts = 0;
    while (struct dirent* entry = osBoundary().readdir(dir)) {
        if (isDotEntry(entry->d_name)) {
            continue;
        }
        char hostDir[SYSFS_PATH_SIZE];
        if (!hostDirPath(hostDir, classDir, entry->d_name)) {
            continue;
        }
        char attribute[SYSFS_PATH_SIZE];
        if (!sysfsFormatPath(attribute, sizeof attribute, "%s/proc_name", hostDir) ||
            (cli_is_path_file(attribute) != 0 && cli_is_path_link(attribute) != 0)) {
            continue;
        }
        char procName[PROC_NAME_READ + 1];
        memset(procName, 0, sizeof procName);
        // proc_name is read into at most PROC_NAME_READ bytes of a zeroed buffer, so it stays
        // NUL-terminated; a negative scsiHostKind skips the host.
        if (cli_read_attribute(attribute, procName, PROC_NAME_READ) < 0 || scsiHostKind(procName) < 0) {
            continue;
        }
        char deviceLink[SYSFS_PATH_SIZE];
        if (!sysfsFormatPath(deviceLink, sizeof deviceLink, "%s/device", hostDir) || cli_is_path_link(deviceLink) != 0) {
            continue;
        }
        char resolved[SYSFS_PATH_SIZE];
        memset(resolved, 0, sizeof resolved);
        if (cli_resolve_link(deviceLink, resolved, sizeof resolved) != 0) {
            continue;
        }
        char hostName[HOST_NAME_SIZE];
        memset(hostName, 0, sizeof hostName);
        unsigned int hostNumber = 0;
        // The host number comes from the last component of the resolved device path; for example,
        // a path ending in host3 gives 3.
        if (cli_get_path_name(resolved, hostName, sizeof hostName) != 0 || sscanf(hostName, "host%u", &hostNumber) != 1) {
            continue;
        }
        // index counts qualifying hosts only, so skipped entries do not shift the numbering.
        if (hosts == index) {
            found = static_cast<int>(hostNumber);
            break;
        }
        ++hosts;
    }
    osBoundary().closedir(dir);
    return found;
}

int LinExpLd::sysfs_scan_host(uint8_t adapterNumber)
{
    // The adapter number is mapped to a SCSI host number through the same ordering as
    // sysfs_get_host.
    int host = sysfs_get_host(adapterNumber);
    if (host < 0) {
        return -1;
    }
    char classDir[SYSFS_PATH_SIZE];
    DIR* dir = openScsiHostClass(classDir);
    if (dir == nullptr) {
        return -1;
    }
    int result = -1;
    while (struct dirent* entry = osBoundary().readdir(dir)) {
        unsigned int hostNumber = 0;
        // The class directory is walked again for the entry named hostN with that number; all
        // other entries are skipped.
        if (sscanf(entry->d_name, "host%u", &hostNumber) != 1 || hostNumber != static_cast<unsigned int>(host)) {
            continue;
        }
        char hostDir[SYSFS_PATH_SIZE];
        char scan[SYSFS_PATH_SIZE];
        if (!hostDirPath(hostDir, classDir, entry->d_name) ||
            !sysfsFormatPath(scan, sizeof scan, "%s/scan", hostDir) || cli_is_path_file(scan) != 0) {
            continue;
        }
        // Every channel, target and lun of the host.
        static const char RESCAN_ALL[] = "- - -";
        // Success needs all five bytes of the rescan request written; a short or failed write
        // gives -1.
        result = cli_write_attribute(scan, RESCAN_ALL, sizeof RESCAN_ALL - 1) == static_cast<int>(sizeof RESCAN_ALL - 1)
                     ? 0
                     : -1;
        break;
    }
    osBoundary().closedir(dir);
    return result;
}

int LinExpLd::sysfs_find_ld_device(uint8_t, uint16_t, char* path, const uint8_t* page, int mode)
{
    if (page == nullptr) {
        return -1;
    }
    int status = -1;
    // Each pass looks up the scsi bus path again and walks its devices anew, since a disk may
    // appear between passes.
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        char devicesDir[SYSFS_PATH_SIZE];
        char busDir[SYSFS_PATH_SIZE];
        int lookup = cli_get_bus_path(busDir, "scsi");
        if (lookup != 0) {
            return lookup;
        }
        if (!sysfsFormatPath(devicesDir, sizeof devicesDir, "%s/devices", busDir)) {
            return -1;
        }
        DIR* dir = osBoundary().opendir(devicesDir);
        if (dir == nullptr) {
            return -1;
        }
        // status starts each pass at 0 (lookup) and takes the result of each inquiry sent. It ends
        // the pass as the last inquiry's status, or 0 when a page matched.
        status = lookup;
        while (struct dirent* entry = osBoundary().readdir(dir)) {
            if (isDotEntry(entry->d_name)) {
                continue;
            }
            char deviceLink[SYSFS_PATH_SIZE];
            if (!sysfsFormatPath(deviceLink, sizeof deviceLink, "%s/%s", devicesDir, entry->d_name) ||
                cli_is_path_link(deviceLink) != 0) {
                continue;
            }
            char deviceDir[SYSFS_PATH_SIZE];
            memset(deviceDir, 0, sizeof deviceDir);
            if (cli_resolve_link(deviceLink, deviceDir, sizeof deviceDir) != 0) {
                continue;
            }
            char node[SYSFS_PATH_SIZE];
            memset(node, 0, sizeof node);
            // Only devices with a block node can be inquired; the rest are skipped.
            if (cli_find_block_node(deviceDir, node, "block") != 0) {
                continue;
            }
            uint8_t answer[VPD83_PAGE_SIZE];
            status = scsi_inquiry(node, VPD_DEVICE_IDENTIFICATION, VPD83_PAGE_SIZE, answer);
            if (status != 0) {
                continue;
            }
            if (vpd83_equal(answer, page)) {
                // Only EXPOSE_FIND_COPY_PATH with a path buffer receives the node, truncated to
                // EXPOSE_PATH_SIZE; EXPOSE_FIND_ONLY only reports the outcome.
                if (mode == EXPOSE_FIND_COPY_PATH && path != nullptr) {
                    snprintf(path, EXPOSE_PATH_SIZE, "%s", node);
                }
                break;
            }
        }
        osBoundary().closedir(dir);
        // A pass that ends with status 0 returns at once. Otherwise the search sleeps and retries,
        // and after the tenth pass it returns the last status.
        if (status == 0) {
            return 0;
        }
        osBoundary().sleep(RETRY_SLEEP_SECONDS);
    }
    return status;
}

// ---------------------------------------------------------------------------------------------
// Older kernels: /proc

int LinExpLd::proc_get_host(int index)
{
    struct dirent** names = nullptr;
    int count = listHbaMap(HWR_HBA_MAP_DIR, SWR_HBA_MAP_DIR, &names);
    if (count < 0) {
        return -1;
    }
    // The listing begins with "." and "..".
    int host = -1;
    // Valid indexes run from 0 to count minus 3. For example, the listing ".", "..", "0", "2" has
    // count 4, so index 1 gives host 2 and index 2 gives -1.
    if (index >= 0 && index < count - 2) {
        host = atoi(names[index + 2]->d_name);
    }
    releaseListing(names, count);
    return host;
}

int proc_add_new_ld(uint8_t adapterNumber, uint32_t ldCount)
{
    char hwrDir[EXPOSE_PATH_SIZE];
    char swrDir[EXPOSE_PATH_SIZE];
    snprintf(hwrDir, sizeof hwrDir, "%s/%s", HWR_PROC_DIR, HBA_MAP);
    snprintf(swrDir, sizeof swrDir, "%s/%s", SWR_PROC_DIR, HBA_MAP);
    struct dirent** names = nullptr;
    int count = listHbaMap(hwrDir, swrDir, &names);
    if (count < 0) {
        printf("proc_add_new_ld: scandir failed\n");
        return -1;
    }
    // The host number comes from proc_get_host's own listing. The entry used here is the one in
    // the listing just read whose name parses as that number.
    int host = LinExpLd::instance()->proc_get_host(adapterNumber);
    bool written = false;
    for (int e = 0; e < count && !written; ++e) {
        int entryHost = 0;
        if (sscanf(names[e]->d_name, "%d", &entryHost) != 1 || entryHost != host) {
            continue;
        }
        for (uint32_t target = 0; target < ldCount; ++target) {
            char line[96];
            // Writes one add-single-device line per target on channel 2, lun 0; host 3 with
            // ldCount 2 writes "3 2 0 0" and then "3 2 1 0".
            snprintf(line, sizeof line, "scsi add-single-device %d %d %d %d\n", host, LD_SCSI_CHANNEL,
                     static_cast<int>(target), 0);
            if (!writeProcScsi(line)) {
                printf("proc_add_new_ld: Failed to open handle to /proc/scsi/scsi\n");
                continue;
            }
            // One line written marks success and stops the walk over later entries; lines that
            // could not be written are only reported.
            written = true;
        }
    }
    releaseListing(names, count);
    return written ? 0 : -1;
}

int LinExpLd::match_sd_devices(const LdVpd83Table* table, LdDeviceMap* map)
{
    if (table == nullptr || map == nullptr) {
        return -1;
    }
    memset(map, 0, sizeof *map);
    // At most ZprLdList::MAX_ENTRIES table entries are looked for.
    uint32_t wanted = table->count < ZprLdList::MAX_ENTRIES ? table->count : ZprLdList::MAX_ENTRIES;
    for (int n = 0; n < SD_DEVICE_WALK; ++n) {
        uint8_t page[VPD83_PAGE_SIZE];
        char node[SD_NODE_PATH_SIZE];
        uint8_t identity[SCSI_IDENTITY_SIZE];
        // Skips indexes whose node, identity or page cannot be read, and those whose page is not
        // NAA-designated.
        if (sd_get_vpd83(n, page, node, identity) != 0) {
            continue;
        }
        // Each disk is recorded against the first table entry whose page equals its own, together
        // with its sd index, channel, SCSI id and node path.
        for (uint32_t t = 0; t < wanted; ++t) {
            if (!vpd83_equal(table->entries[t].page, page)) {
                continue;
            }
            LdDeviceMapEntry& entry = map->entries[map->count];
            entry.targetId = static_cast<int32_t>(table->entries[t].targetId);
            entry.sdIndex = n;
            entry.channel = identity[SCSI_IDENTITY_CHANNEL];
            entry.scsiId = identity[SCSI_IDENTITY_ID];
            snprintf(entry.nodePath, sizeof entry.nodePath, "%s", node);
            ++map->count;
            // The walk stops as soon as every wanted drive has a disk. Otherwise it ends with
            // EXPOSE_NOT_ALL_MATCHED and keeps the matches already made.
            if (map->count == wanted) {
                return 0;
            }
            break;
        }
    }
    return map->count < wanted ? EXPOSE_NOT_ALL_MATCHED : 0;
}

int LinExpLd::proc_build_ld_device_map(Controller* controller, uint8_t adapterNumber, LdDeviceMap* map,
                                        ExposeRead* unread)
{
    if (map == nullptr) {
        return -1;
    }
    memset(map, 0, sizeof *map);
    LdVpd83Table table;
    int status = get_ld_vpd83_table(controller, adapterNumber, &table, unread);
    // A failed firmware read is returned as its own status before any matching.
    if (unread != nullptr && unread->status != 0) {
        return unread->status;
    }
    // A table with no drives returns the table read's status with an empty map.
    if (status != 0 || table.count == 0) {
        return status;
    }
    // A device the kernel has just added may need a moment before it answers.
    for (int attempt = 0; attempt < MAX_PASSES; ++attempt) {
        status = match_sd_devices(&table, map);
        if (status != EXPOSE_NOT_ALL_MATCHED) {
            break;
        }
        // No sleep follows the last attempt.
        if (attempt + 1 < MAX_PASSES) {
            osBoundary().sleep(RETRY_SLEEP_SECONDS);
        }
    }
    return status;
}

int LinExpLd::proc_remove_ld(uint16_t targetId, const LdDeviceMap* map)
{
    if (map == nullptr) {
        return -1;
    }
    // The map's count is clamped to its capacity before the walk.
    uint32_t count = map->count < LD_DEVICE_MAP_MAX_ENTRIES ? map->count : LD_DEVICE_MAP_MAX_ENTRIES;
    for (uint32_t i = 0; i < count; ++i) {
        if (map->entries[i].targetId != static_cast<int32_t>(targetId)) {
            continue;
        }
        char node[SD_NODE_PATH_SIZE];
        uint8_t identity[SCSI_IDENTITY_SIZE];
        // The disk's host, channel, id and lun are read again from its sd node rather than taken
        // from the map.
        int status = sd_get_idlun(map->entries[i].sdIndex, node, identity);
        if (status != 0) {
            return status;
        }
        char line[96];
        snprintf(line, sizeof line, "scsi remove-single-device %d %d %d %d\n", identity[SCSI_IDENTITY_HOST],
                 identity[SCSI_IDENTITY_CHANNEL], identity[SCSI_IDENTITY_ID], identity[SCSI_IDENTITY_LUN]);
        // Only the first map entry for the target is removed; with no entry for it the answer is
        // -1.
        return writeProcScsi(line) ? 0 : -1;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// SCSI devices

int LinExpLd::scsi_inquiry(const char* node, uint8_t page, uint32_t length, uint8_t* out)
{
    if (node == nullptr || out == nullptr) {
        return -1;
    }
    memset(out, 0, length);
    int kernel = is_kernel_at_least(NEW_KERNEL_MAJOR, NEW_KERNEL_MINOR);
    if (kernel < 0) {
        return -1;
    }
    // The EVPD bit in byte 1 is set only for a nonzero page, so page 0 asks for standard inquiry
    // data. Byte 4 asks for INQUIRY_ALLOCATION_LENGTH bytes.
    uint8_t cdb[6] = {SCSI_INQUIRY, static_cast<uint8_t>(page != 0 ? 1 : 0), page, 0,
                      static_cast<uint8_t>(INQUIRY_ALLOCATION_LENGTH), 0};
    // Only what the device was asked for can be handed on; a longer request keeps its zeros.
    uint32_t copy = length < INQUIRY_ALLOCATION_LENGTH ? length : INQUIRY_ALLOCATION_LENGTH;

    // Newer kernels go through SG_IO on the node; older ones use SCSI_IOCTL_SEND_COMMAND.
    if (kernel == 1) {
        int fd = osBoundary().open(node, O_RDONLY);
        if (fd < 0) {
            return -1;
        }
        int version = 0;
        // Refuses the node when its driver reports no SG version, or one below SG_MIN_VERSION.
        if (osBoundary().ioctl(fd, SG_GET_VERSION_NUM, &version) < 0 || version < SG_MIN_VERSION) {
            osBoundary().close(fd);
            return -1;
        }
        uint8_t data[INQUIRY_ALLOCATION_LENGTH];
        uint8_t sense[zprframe::SENSE_SIZE];
        memset(data, 0, sizeof data);
        memset(sense, 0, sizeof sense);
        sg_io_hdr_t header;
        memset(&header, 0, sizeof header);
        header.interface_id = 'S';
        header.dxfer_direction = SG_DXFER_FROM_DEV;
        header.cmd_len = sizeof cdb;
        header.mx_sb_len = zprframe::SENSE_SIZE;
        header.dxfer_len = INQUIRY_ALLOCATION_LENGTH;
        header.dxferp = data;
        header.cmdp = cdb;
        header.sbp = sense;
        header.timeout = SG_TIMEOUT_MS;
        int rc = osBoundary().ioctl(fd, SG_IO, &header);
        osBoundary().close(fd);
        // A device that rejected the command (check condition, transport or driver error)
        // answered nothing usable.
        if (rc < 0 || (header.info & SG_INFO_OK_MASK) != SG_INFO_OK) {
            return -1;
        }
        memcpy(out, data, copy);
        return 0;
    }

    // The block is the eight-byte header, holding input length 0 and output length
    // INQUIRY_ALLOCATION_LENGTH, followed by the six-byte command.
    uint8_t block[SEND_COMMAND_HEADER + INQUIRY_ALLOCATION_LENGTH];
    memset(block, 0, sizeof block);
    uint32_t inLength = 0;
    uint32_t outLength = INQUIRY_ALLOCATION_LENGTH;
    memcpy(block, &inLength, sizeof inLength);
    memcpy(block + 4, &outLength, sizeof outLength);
    memcpy(block + SEND_COMMAND_HEADER, cdb, sizeof cdb);
    int fd = osBoundary().open(node, O_RDONLY);
    if (fd < 0) {
        return -1;
    }
    // A positive answer is the SCSI status of a command that failed.
    int rc = osBoundary().ioctl(fd, SCSI_IOCTL_SEND_COMMAND, block);
    osBoundary().close(fd);
    if (rc != 0) {
        return -1;
    }
    memcpy(out, block + SEND_COMMAND_HEADER, copy);
    return 0;
}

int LinExpLd::sd_inquiry(const char* node, uint8_t page, uint32_t length, uint8_t* out)
{
    return scsi_inquiry(node, page, length, out);
}

int LinExpLd::get_idlun(const char* node, uint8_t* identity)
{
    if (node == nullptr || identity == nullptr) {
        return -1;
    }
    memset(identity, 0, SCSI_IDENTITY_SIZE);
    int fd = osBoundary().open(node, O_RDONLY);
    if (fd < 0) {
        return -1;
    }
    // dev_id, then host_unique_id.
    uint32_t idlun[2] = {0, 0};
    int rc = osBoundary().ioctl(fd, SCSI_IOCTL_GET_IDLUN, idlun);
    osBoundary().close(fd);
    if (rc < 0) {
        return -1;
    }
    // idlun[0] packs id, lun, channel and host from the low byte up; 0x01020304 gives host 1,
    // channel 2, id 4, lun 3.
    identity[SCSI_IDENTITY_ID] = static_cast<uint8_t>(idlun[0] & 0xFF);
    identity[SCSI_IDENTITY_LUN] = static_cast<uint8_t>((idlun[0] >> 8) & 0xFF);
    identity[SCSI_IDENTITY_CHANNEL] = static_cast<uint8_t>((idlun[0] >> 16) & 0xFF);
    identity[SCSI_IDENTITY_HOST] = static_cast<uint8_t>((idlun[0] >> 24) & 0xFF);
    return 0;
}

int LinExpLd::sd_get_idlun(int n, char* node, uint8_t* identity)
{
    char letters[4];
    if (node == nullptr || identity == nullptr || sd_name(n, letters, sizeof letters) != 0) {
        return -1;
    }
    // The node is /dev/sd followed by the letters of index n, such as /dev/sdab for 27.
    snprintf(node, SD_NODE_PATH_SIZE, "/dev/sd%s", letters);
    return get_idlun(node, identity);
}

int LinExpLd::sd_get_vpd83(int n, uint8_t* page, char* node, uint8_t* identity)
{
    if (page == nullptr) {
        return -1;
    }
    memset(page, 0, VPD83_PAGE_SIZE);
    int status = sd_get_idlun(n, node, identity);
    if (status != 0) {
        return status;
    }
    uint8_t answer[INQUIRY_ALLOCATION_LENGTH];
    status = sd_inquiry(node, VPD_DEVICE_IDENTIFICATION, sizeof answer, answer);
    if (status != 0) {
        return status;
    }
    // Only a device-identification page whose first designator is an NAA name identifies a
    // logical drive.
    if (answer[1] != VPD_DEVICE_IDENTIFICATION || (answer[5] & 0x0F) != DESIGNATOR_TYPE_NAA) {
        return -1;
    }
    // The length is the page-length byte plus the four-byte header, clipped to VPD83_PAGE_SIZE; a
    // length byte of 20 copies 24 bytes.
    size_t length = static_cast<size_t>(answer[3]) + 4;
    memcpy(page, answer, length < VPD83_PAGE_SIZE ? length : VPD83_PAGE_SIZE);
    return 0;
}

int LinExpLd::sd_name(int n, char* out, size_t size)
{
    // SD_NAME_COUNT bounds n, and three bytes are needed for two letters and a NUL.
    if (out == nullptr || size < 3 || n < 0 || n >= SD_NAME_COUNT) {
        return -1;
    }
    if (n < 26) {
        out[0] = static_cast<char>('a' + n);
        out[1] = '\0';
    } else {
        // From 26 on the name has two letters: 26 gives "aa", 27 "ab" and 52 "ba".
        out[0] = static_cast<char>('a' + n / 26 - 1);
        out[1] = static_cast<char>('a' + n % 26);
        out[2] = '\0';
    }
    return 0;
}

bool LinExpLd::vpd83_equal(const uint8_t* first, const uint8_t* second)
{
    // Pages whose length bytes differ are unequal. Pages with equal length bytes are compared over
    // length + 4 bytes, clipped to VPD83_PAGE_SIZE.
    if (first[3] != second[3]) {
        return false;
    }
    size_t length = static_cast<size_t>(first[3]) + 4;
    return memcmp(first, second, length < VPD83_PAGE_SIZE ? length : VPD83_PAGE_SIZE) == 0;
}

// ---------------------------------------------------------------------------------------------
// The operations

int LinExpLd::removeAllOnNewKernel(Controller* controller, uint8_t adapterNumber, const uint8_t* list,
                                   ExposeRead* unread)
{
    // result holds the outcome of the last drive handled. A failed information or page read stops
    // the walk at once, with its status recorded in unread.
    int result = 0;
    const ZprLdList ldList = ldListOf(list);
    const uint32_t count = ldList.entryCount();
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t targetId = ldList.targetId(i);
        uint8_t info[ZprLdInfo::SIZE];
        memset(info, 0, sizeof info);
        // Of a drive whose information cannot be read it is unknown whether it has a disk.
        const int infoRead = get_ld_info(controller, targetId, info);
        if (infoRead != 0) {
            return failedRead(unread, ExposeRead::Read::LD_INFO, targetId, infoRead);
        }
        // SSD caches and offline drives present no disk.
        const ZprLdParameters parameters = ZprLdInfo(info, sizeof info).parameters();
        if (parameters.isSsdCache() || parameters.state() == ZprLdParameters::STATE_OFFLINE) {
            continue;
        }
        uint8_t page[VPD83_PAGE_SIZE];
        int status = pageOf(controller, targetId, page, unread);
        // unread is dereferenced, so it must be non-null. An out-of-range target fails without a
        // record and only sets result.
        if (unread->status != 0) {
            return unread->status;
        }
        if (status != 0) {
            result = status;
            continue;
        }
        // The drive's page is looked up among the sysfs disks in EXPOSE_FIND_ONLY mode, and that
        // lookup's status becomes result.
        result = sysfs_find_ld_device(adapterNumber, targetId, nullptr, page, EXPOSE_FIND_ONLY);
    }
    return result;
}

int LinExpLd::withLdList(Controller* controller, const std::function<int(const uint8_t* list)>& listed,
                         const std::function<void(int status)>& unread)
{
    // A controller without an identifier is refused before any read, and neither callback runs.
    if (controller == nullptr || controller->controllerId() == nullptr) {
        return -1;
    }
    uint8_t* list = new (noThrowNew) uint8_t[ZprLdList::SIZE];
    if (list == nullptr) {
        return -1;
    }
    int result = get_ld_list(controller, list);
    // A failed list read is passed to unread and returned; only a good list reaches listed, and
    // the buffer is freed on both paths.
    if (result != 0) {
        unread(result);
    } else {
        result = listed(list);
    }
    delete[] list;
    return result;
}

int LinExpLd::removeAll(Controller* controller, ExposeRead* unread)
{
    // List-read failures are recorded as LD_LIST against target 0.
    return withLdList(
        controller, [&](const uint8_t* list) { return removeAllListed(controller, list, unread); },
        [&](int status) { failedRead(unread, ExposeRead::Read::LD_LIST, 0, status); });
}

int LinExpLd::removeAllListed(Controller* controller, const uint8_t* list, ExposeRead* unread)
{
    const uint8_t adapterNumber = controller->controllerId()->getNumber();
    const ZprLdList ldList = ldListOf(list);
    const uint32_t count = ldList.entryCount();
    // An empty list needs no removal and succeeds without checking the kernel.
    if (count == 0) {
        return 0;
    }
    const int kernel = is_kernel_at_least(NEW_KERNEL_MAJOR, NEW_KERNEL_MINOR);
    if (kernel < 0) {
        return -1;
    }
    if (kernel == 1) {
        return removeAllOnNewKernel(controller, adapterNumber, list, unread);
    }
    // The target ids are widened to 16 bits for removeOnOldKernel, which gets no RemovalReads on
    // this path.
    uint16_t targets[ZprLdList::MAX_ENTRIES];
    for (uint32_t i = 0; i < count; ++i) {
        targets[i] = ldList.targetId(i);
    }
    return removeOnOldKernel(controller, adapterNumber, targets, count, nullptr, unread);
}

int LinExpLd::expose(Controller* controller, uint16_t targetId, int operation)
{
    RemovalReads reads;
    const int result = exposeWithRead(controller, targetId, operation, &reads);
    // The removal of a drive whose information cannot be read removes no disk.
    return reads.info != 0 ? 0 : result;
}

int LinExpLd::removeOne(Controller* controller, uint16_t targetId, ExposeRead* unread)
{
    RemovalReads reads;
    const int result = exposeWithRead(controller, targetId, EXPOSE_REMOVE_ONE, &reads);
    *unread = reads.first;
    return result;
}

int LinExpLd::exposeWithRead(Controller* controller, uint16_t targetId, int operation, RemovalReads* reads)
{
    return withLdList(
        controller, [&](const uint8_t* list) { return exposeListed(controller, targetId, operation, list, reads); },
        [&](int status) { failedRead(&reads->first, ExposeRead::Read::LD_LIST, 0, status); });
}

int LinExpLd::exposeListed(Controller* controller, uint16_t targetId, int operation, const uint8_t* list,
                           RemovalReads* reads)
{
    // The adapter number is the controller identifier's number, which sysfs_get_host and
    // proc_get_host map to a host.
    const uint8_t adapterNumber = controller->controllerId()->getNumber();
    const ZprLdList ldList = ldListOf(list);
    const uint32_t count = ldList.entryCount();
    if (count == 0) {
        // Nothing to remove is success; nothing to add is not.
        return operation == EXPOSE_REMOVE_ALL ? 0 : -1;
    }
    const int kernel = is_kernel_at_least(NEW_KERNEL_MAJOR, NEW_KERNEL_MINOR);
    if (kernel < 0) {
        return -1;
    }
    const bool newKernel = kernel == 1;

    if (operation == EXPOSE_ADD_NEW) {
        // Adding needs no drive pages: the new kernel rescans the whole host, and the old one adds
        // every target from 0 to count minus 1.
        return newKernel ? sysfs_scan_host(adapterNumber) : proc_add_new_ld(adapterNumber, count);
    }
    if (operation == EXPOSE_REMOVE_ONE) {
        uint8_t info[ZprLdInfo::SIZE];
        memset(info, 0, sizeof info);
        // reads->info keeps the information read's status, so that expose can turn a failed read
        // into 0.
        reads->info = get_ld_info(controller, targetId, info);
        if (reads->info != 0) {
            failedRead(&reads->first, ExposeRead::Read::LD_INFO, targetId, reads->info);
        }
        // An offline drive has no disk to remove; of one whose information cannot be read the
        // disk is unknown.
        if (reads->info != 0 || ZprLdInfo(info, sizeof info).parameters().state() == ZprLdParameters::STATE_OFFLINE) {
            return 0;
        }
        if (newKernel) {
            uint8_t page[VPD83_PAGE_SIZE];
            // A target id beyond the controller's range is no read that failed: Read::NONE.
            int status = pageOf(controller, targetId, page, &reads->first);
            if (status != 0) {
                failedRead(&reads->first, ExposeRead::Read::NONE, targetId, status);
                return status;
            }
            return sysfs_find_ld_device(adapterNumber, targetId, nullptr, page, EXPOSE_FIND_ONLY);
        }
        // On older kernels the single target goes through the same map-and-remove path as a full
        // removal, with failures recorded in reads.
        return removeOnOldKernel(controller, adapterNumber, &targetId, 1, reads);
    }
    if (operation == EXPOSE_REMOVE_ALL) {
        ExposeRead unread;
        // Failed reads of a full removal are recorded only in this local record.
        return removeAllListed(controller, list, &unread);
    }
    // An unknown operation does nothing and succeeds.
    return 0;
}

int LinExpLd::removeOnOldKernel(Controller* controller, uint8_t adapterNumber, const uint16_t* targets,
                                uint32_t count, RemovalReads* reads, ExposeRead* unread)
{
    // The map lives on the heap and is deleted on every return after this point.
    LdDeviceMap* map = new (noThrowNew) LdDeviceMap;
    if (map == nullptr) {
        return -1;
    }
    int result = proc_build_ld_device_map(controller, adapterNumber, map, unread);
    if (unread != nullptr && unread->status != 0) {
        delete map;
        return unread->status;
    }
    // Apart from a device left unmatched, the map fails only on a read of the drives' pages.
    if (reads != nullptr && result != 0 && result != EXPOSE_NOT_ALL_MATCHED) {
        failedRead(&reads->first, ExposeRead::Read::NONE, 0, result);
    }
    // The drives that were matched are removed even when some were not.
    if (result == 0 || result == EXPOSE_NOT_ALL_MATCHED) {
        for (uint32_t i = 0; i < count; ++i) {
            // result becomes the status of the last target's removal, so an earlier target's
            // failure is not returned.
            result = proc_remove_ld(targets[i], map);
        }
    }
    delete map;
    return result;
}
