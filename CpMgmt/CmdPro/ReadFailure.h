// The lines a processor prints when a read it depends on fails. Unknown is not absent: a drive
// list, a configuration or a drive's information that could not be read never stands for "no
// such drive" or "nothing to do". The processor prints the line that names the read, sends
// nothing that changes the object it could not read, and ends with the read's status, which each
// of these gives back (-1 when the read gave none, so that the command still ends non-zero).
// A walk over several drives or virtual drives goes on past a drive whose own record failed, as
// past a drive it refuses, and ends with the first failure's status and its last-error word
// (VdWalk, VdSelection.h); a failed read of what the whole command depends on (the
// configuration, the drive list, the logical-drive list) stops it on that adapter. The
// configuration's disk groups have their own step, takeDiskGroups (AdpCpSteps.h).
#ifndef READFAILURE_H
#define READFAILURE_H

#include <cstdint>

class Adapter;
class PhysicalDevice;
class RaidManager;
enum class PdBlockRead : uint8_t;
struct ClearUnread;
enum class VdBlockRead : uint8_t;

// The configuration (its virtual drives) could not be read: message 0x30025.
int vdListUnreadable(int status);
// The virtual drive's information could not be read: message 0x32105.
int vdUnreadable(uint8_t adapterNumber, uint8_t targetId, int status);
// A virtual drive's display block could not be made (VirtualDisk::toString): the line of the
// read that stopped it, the drive's own (message 0x32105) or one of the controller's reads the
// block is made from (the OEM data, the SSD-cache association list, the controller information).
int vdBlockUnreadable(uint8_t adapterNumber, uint8_t targetId, VdBlockRead read, int status);
// The drive at the enclosure and slot could not be looked up (the drive list) or its
// information could not be read: message 0x33006.
int driveUnreadable(uint8_t adapterNumber, uint16_t enclosureId, uint8_t slot, int status);
// The information of a drive the command holds as a model element could not be read, so the
// drive cannot name its own address: message 0x33006 with the address the drive list gave the
// element; for an element made from the configuration, which knows only the drive's device
// id, message 0x36017 naming the read.
int driveUnreadable(uint8_t adapterNumber, PhysicalDevice* drive, int status);
// The controller's drive list could not be read: message 0x36017 naming that read.
int driveListUnreadable(uint8_t adapterNumber, int status);
// The controller's configuration could not be read: message 0x36017 naming that read.
int configUnreadable(uint8_t adapterNumber, int status);
// The controller properties could not be read: message 0x36017 naming that read.
int controllerPropertiesUnreadable(uint8_t adapterNumber, int status);
// One of a drive's display blocks could not be made (PhysicalDevice::toString and its details):
// the line of the read that stopped it, the drive's own (as driveUnreadable above) or one the
// block is made from: the configuration (message 0x30024), the drive list, the controller
// information or the connector information (message 0x36017 naming that read). A page the drive
// gives itself never stops a block.
int driveBlockUnreadable(uint8_t adapterNumber, PhysicalDevice* drive, PdBlockRead read, int status);
// The list of the virtual drives an SSD cache serves could not be read: message 0x36017.
int ssdCacheListUnreadable(uint8_t adapterNumber, int status);
// The controller information could not be read: message 0x36017 naming that read.
int controllerInfoUnreadable(uint8_t adapterNumber, int status);
// The controller's list of reserved target ids, which a new virtual drive's target id must
// avoid, could not be read: message 0x36017 naming that read. No id is chosen without it.
int reservedTargetIdsUnreadable(uint8_t adapterNumber, int status);
// The defaults a new virtual drive's plan starts from (the manufacturing defaults, the
// controller information, and the OEM data behind the drive-cache and write-policy defaults)
// could not be read: message 0x36017 naming that read. Nothing is created from a plan whose
// default is unknown.
int planDefaultsUnreadable(uint8_t adapterNumber, int status);
// The controller's OEM data, which names the OEM whose wording or key dialect a command takes,
// could not be read: message 0x36017 naming that read.
int oemDataUnreadable(uint8_t adapterNumber, int status);
// Whether the controller is of the OEM `oemId`, from its OEM data: 0 with the answer (a controller
// without OEM data is of none); a failed read is named (oemDataUnreadable) and its status given.
[[nodiscard]] int readIsOfOem(Adapter* adapter, uint8_t adapterNumber, int32_t oemId, bool* isOfOem);
// The controller's BIOS data could not be read: message 0x36017 naming that read.
int biosDataUnreadable(uint8_t adapterNumber, int status);
// The allowed-operations word of a drive or a virtual drive could not be read: the object was
// not refused, its answer is unknown. Message 0x36017 naming that read.
int allowedOperationsUnreadable(uint8_t adapterNumber, int status);
// The patrol read's properties or status record (or the controller properties that tell its
// mode on SSDs) could not be read: message 0x36017 naming that read.
int patrolReadUnreadable(uint8_t adapterNumber, int status);
// The progress record of a drive's long operation (rebuild, copyback, clear) could not be read:
// the operation is unknown, not "not running". Message 0x36017 naming that read and the drive.
int driveProgressUnreadable(uint8_t adapterNumber, uint16_t enclosureId, uint8_t slot, int status);
// The same for a drive of the model (a drive not in the list is named by the read alone).
int driveProgressUnreadable(uint8_t adapterNumber, PhysicalDevice* drive, int status);
// The information of a virtual drive's mirror could not be read: message 0x36017 naming that
// read.
int mirrorInfoUnreadable(uint8_t adapterNumber, int status);
// A read that stopped a configuration change before anything was sent (ClearUnread,
// RmStatus.h): the line of that read (the SSD-cache association list, the logical-drive list, a
// drive's information, the controller information). Read::NONE prints nothing: the caller
// names what it knows.
int changeStepUnreadable(uint8_t adapterNumber, const ClearUnread& unread);
// The controller's connector information (the names and locations of its connectors) could not
// be read: message 0x36017 naming that read.
int connectorInfoUnreadable(uint8_t adapterNumber, int status);

// Why a status of a record read is not looked at: an earlier read of the same command loaded
// the record, and a loaded record answers without a read (ignoreStatus, PavUtil/IgnoreStatus.h).
// The controller information of the adapter element that the controller check read for the
// compatibility levels; it holds only for an element no refresh has replaced since.
inline constexpr const char* LOADED_BY_CONTROLLER_CHECK =
    "the controller information, read by the controller check on this adapter element";
// A virtual drive made from the configuration carries its properties and parameters as bytes
// of the configuration's record, which the lookup that found the drive read.
inline constexpr const char* LOADED_WITH_CONFIGURATION =
    "the drive's properties and parameters: bytes of the configuration's record, read by the lookup that found it";
// A refresh's status is not that of a read: it fails only when it cannot make the adapter
// element (no data access, no memory), which the adapter step after it reports; a part it could
// not read stays unknown, and the lookups read it again and answer that read's status.
inline constexpr const char* REFRESH_READS_NOTHING_IT_ANSWERS =
    "fails only without an adapter element, which the next step reports; the lookups read again what failed";
// The information of a drive that lookUpDrive (below) gave: it read the drive's state.
inline constexpr const char* LOADED_BY_DRIVE_LOOKUP = "the drive's information, read by lookUpDrive for its state";

// The drive at the enclosure and slot, looked up in the model before a command acts on it (the
// one lookup of a drive named by -PhysDrv): 0 with `pd` when
// its information can be read; 0 with `pd` null when the drive list that was read has no such
// drive (the caller reports that as it always has); else, after message 0x33006, the status of
// the drive list or of the drive's information, which could not be read (-1 without a model).
// The drive's information is read here only when the model does not hold it yet: every command
// on a drive reads it next anyway, so a healthy controller sees the same commands in the same
// order.
int lookUpDrive(RaidManager* manager, uint8_t adapterNumber, uint16_t enclosureId, uint8_t slot, PhysicalDevice** pd);

#endif
