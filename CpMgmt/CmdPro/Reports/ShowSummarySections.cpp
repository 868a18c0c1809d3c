// The system summary's enclosure, drive and virtual-drive parts.
#include "CpMgmt/CmdPro/Reports/ShowSummaryCp.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CmdPro/ReadFailure.h"
#include "DataProvider/DcmdOpcodes.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/PrintableText.h"
#include "PavUtil/SizeFormat.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Sas/ZprConnectorInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprPdList.h"
#include "RaidManager/Zpr/Records/Drive/ZprPdProgressBlock.h"

namespace {

// A name by a byte value; values past the table take `other`.
const char* nameOf(const char* const* names, size_t count, unsigned value, const char* other)
{
    // Any value at or past `count` gives `other` instead of indexing the table. For example,
    // enclosure type 7 against the four enclosure type names gives "Unknown".
    return value < count ? names[value] : other;
}

const char* const ENCLOSURE_TYPE_NAMES[] = {"Unknown", "SAFTE", "SES", "SGPIO"};
const char* const CONNECTOR_LOCATION_NAMES[] = {"Unknown", "", "Internal", "External"};
// Each name ends in a comma because the "Disk Type" line joins the interface, FDE and media texts
// with no separator. For example, "SAS," then "FDE," then "Solid State Device" print as
// "SAS,FDE,Solid State Device".
const char* const INTERFACE_NAMES[] = {"Unknown,", "Parallel SCSI,", "SAS,", "SATA,", "FC,"};

const char* enclosureTypeName(uint8_t type)
{
    return nameOf(ENCLOSURE_TYPE_NAMES, sizeof ENCLOSURE_TYPE_NAMES / sizeof ENCLOSURE_TYPE_NAMES[0], type, "Unknown");
}

const char* connectorLocationName(uint8_t location)
{
    return nameOf(CONNECTOR_LOCATION_NAMES, sizeof CONNECTOR_LOCATION_NAMES / sizeof CONNECTOR_LOCATION_NAMES[0],
                  location, "Unknown");
}

struct StateName {
    uint16_t state;
    const char* name;
};
// Searched for an exact firmware state value. A state not listed here, other than the hot-spare
// state handled before the search, prints as "Unknown".
const StateName DRIVE_STATE_NAMES[] = {
    {0, "Unconfigured Good"}, {1, "Unconfigured Bad"}, {16, "Offline"}, {17, "Failed"}, {20, "Rebuild"},
    {24, "Online"},           {32, "Copyback"},        {64, "System"},
};
// Passed together with CONFIG_FLAGS to ZprDriveInfo::bit to test the drive's configuration flags.
const unsigned DRIVE_TYPE_GLOBAL_SPARE = 2;
const unsigned DRIVE_TYPE_FOREIGN = 4;

const char* driveStateName(const ZprDriveInfo& info)
{
    // The foreign flag is tested before the state, so a foreign drive shows "Foreign" whatever its
    // firmware state, even as a hot spare.
    if (info.bit(ZprDriveInfo::CONFIG_FLAGS, DRIVE_TYPE_FOREIGN))
        return "Foreign";
    const uint16_t state = info.firmwareState();
    // A hot spare is split by the global-spare flag: set gives "Global HotSpare", clear gives
    // "Dedicated HotSpare".
    if (state == PD_STATE_HOT_SPARE)
        return info.bit(ZprDriveInfo::CONFIG_FLAGS, DRIVE_TYPE_GLOBAL_SPARE) ? "Global HotSpare" : "Dedicated HotSpare";
    for (const StateName& row : DRIVE_STATE_NAMES)
        if (row.state == state)
            return row.name;
    return "Unknown";
}

// The running drive operation shown, in this order of precedence.
struct OperationName {
    uint32_t bit;
    const char* name;
};
const OperationName DRIVE_OPERATIONS[] = {
    {PdProgressBlock::OP_REBUILD, "Rebuild"},
    {PdProgressBlock::OP_CLEAR, "Clear"},
    {PdProgressBlock::OP_COPYBACK, "Copyback"},
    {PdProgressBlock::OP_PATROL_READ, "Patrol Read"},
};
// Every set bit is printed, unlike the drive operations. Together the four bits make the 0x0F mask
// tested before the label is printed.
const OperationName LD_OPERATIONS[] = {
    {0x01, "Consistency Check"},
    {0x02, "Background Initialization"},
    {0x04, "Initialization"},
    {0x08, "Reconstruction"},
};

// Indexed by the virtual drive's state byte through nameOf. States 0 to 2 take these names, and
// any other value prints as "Optimal".
const char* const LD_STATE_NAMES[] = {"Offline", "Partially Degraded", "Degraded"};

// Inquiry bytes as text, a byte that is not printable shown as a blank.
void inquiryText(const ZprDriveInfo& info, size_t offset, size_t width, char* out)
{
    // Always writes exactly `width` characters and then a terminator, so `out` needs width + 1
    // bytes.
    for (size_t i = 0; i < width; ++i) {
        const uint8_t c = info.view().u8(offset + i);
        // The byte is passed to isprint as an unsigned value. Control and non-ASCII bytes become
        // blanks, so the field keeps its width.
        out[i] = std::isprint(c) ? static_cast<char>(c) : ' ';
    }
    out[width] = '\0';
}

} // namespace

int ShowSummaryCp::printEnclosures(CpController* cpController, RaidManager* manager, int adapterNumber)
{
    const ZprEnclosureList enclosures(enclosureList, sizeof enclosureList);
    // The heading appears only when the list has entries, so an adapter with no enclosures adds
    // nothing here.
    if (enclosures.entryCount() != 0)
        put("\n        Enclosure\n");
    for (uint32_t i = 0; i < enclosures.entryCount(); ++i) {
        const ZprEnclosureEntry entry = enclosures.entry(i);
        // An enclosure the drive list does not hold is passed over; one that cannot be looked up
        // is not known to be absent.
        PhysicalDevice* element = nullptr;
        int status = manager->findPdByDeviceId(entry.deviceId(), &element);
        if (status == 0 && element == nullptr)
            continue;
        uint8_t record[ZprDriveInfo::SIZE] = {};
        // The info read is sent only after a successful lookup. A failed lookup and a failed read
        // therefore share the message below and the status returned.
        if (status == 0)
            status = sendDcmdWithWord(cpController, DCMD_PD_GET_INFO, entry.deviceId(), record, 0);
        if (status != 0) {
            printMessage(MSG_ADAPTER_TEXT, adapterNumber, "Failed to get Inquiry data of the Enclosure\n");
            // The first failing enclosure ends the section with its status; enclosures printed
            // before it stay in the output.
            return status;
        }
        char product[ZprDriveInfo::PRODUCT_SIZE + 1];
        inquiryText(ZprDriveInfo(record, sizeof record), ZprDriveInfo::PRODUCT, ZprDriveInfo::PRODUCT_SIZE, product);
        putf("                 Product Id        : %s\n", product);
        putf("                 Type              : %s\n", enclosureTypeName(entry.type()));
        // Any nonzero status byte counts as "Faulty".
        putf("                 Status            : %s\n\n", entry.status() != 0 ? "Faulty" : "OK");
    }
    return 0;
}

int ShowSummaryCp::readConnector(CpController* cpController, PhysicalDevice* drive, bool behindEnclosure,
                                 const ZprDriveInfo& info, char* text, size_t size)
{
    if (behindEnclosure) {
        // A drive behind an enclosure without a connector of the adapter's table shows an empty
        // name, location 0 and position 0, as it always has; a read that fails is no such answer.
        string* name = nullptr;
        uint8_t found = 0;
        uint8_t location = 0;
        uint8_t position = 0;
        int status = drive->getConnectorName(&name);
        // Taking the name into a unique_ptr deletes it on every return from this branch, including
        // the return after a failed location or position read.
        std::unique_ptr<string> ownedName(name);
        if (status == 0)
            status = drive->getConnectorLocation(&found, &location);
        if (status == 0)
            status = drive->getEnclosurePosition(&found, &position);
        if (status != 0)
            return status;
        // With name "X", location 2 and position 3, the file gets "X<Internal><Encl Pos 3>" and
        // the screen gets "X<Internal><Encl Pos 3 >".
        snprintf(text, size, toFile() ? "%s<%s><Encl Pos %d>" : "%s<%s><Encl Pos %d >",
                 ownedName ? printableText(ownedName->c_str()).c_str() : "", connectorLocationName(location), position);
        return 0;
    }
    uint8_t connectors[ZprConnectorInfo::SIZE] = {};
    // For a drive not behind an enclosure, the adapter's connector table is read again for each
    // such drive. A failed read returns its status and writes no text.
    const int status = sendDcmd(cpController, DCMD_SAS_GET_CONNECTOR_INFO, connectors);
    if (status != 0)
        return status;
    const ZprConnectorInfo table(connectors, sizeof connectors);
    // Only the drive's first connector index is used. An index at or past MAX_ENTRIES leaves an
    // empty name and location 0, which prints as "<Unknown>".
    const uint8_t index = info.connectorIndex(0);
    char name[ZprConnectorInfo::NAME_WIDTH + 1] = {};
    uint8_t location = 0;
    if (index < ZprConnectorInfo::MAX_ENTRIES) {
        table.name(index, name, sizeof name);
        location = table.location(index);
    }
    snprintf(text, size, toFile() ? "%s<%s> " : "%s<%s>", makePrintable(name), connectorLocationName(location));
    return 0;
}

int ShowSummaryCp::printDrive(CpController* cpController, RaidManager* manager, uint16_t deviceId,
                              uint16_t enclosureId, uint8_t slot)
{
    uint8_t record[ZprDriveInfo::SIZE] = {};
    int status = sendDcmdWithWord(cpController, DCMD_PD_GET_INFO, deviceId, record, 0);
    // The failure message names the enclosure and slot from the drive list, not from the record,
    // because the record could not be read.
    if (status != 0)
        return driveUnreadable(adapterNumber, enclosureId, slot, status);
    const ZprDriveInfo info(record, sizeof record);
    // The drive was just read, so the model's drive list holds it unless that list cannot be
    // read (its status) or changed since (-1): either way the drive cannot be shown.
    PhysicalDevice* drive = nullptr;
    status = manager->findPdByDeviceId(info.deviceId(), &drive);
    if (status != 0 || drive == nullptr)
        return driveUnreadable(adapterNumber, enclosureId, slot, status);
    // An entry whose enclosure device id equals its own device id prints nothing here. It returns
    // success, so the drive loop goes on.
    if (info.enclosureDeviceId() == info.deviceId())
        return 0;
    uint8_t behind = 0;
    if ((status = drive->isBehindEnclosure(&behind)) != 0)
        return driveUnreadable(adapterNumber, enclosureId, slot, status);
    // The label goes out with its value, once the value is read.
    char connector[256];
    if ((status = readConnector(cpController, drive, behind == 1, info, connector, sizeof connector)) != 0) {
        // Behind an enclosure the connector comes from the drive's and its enclosure's
        // information (the connector table was read with the records); else from the table.
        return behind == 1 ? driveUnreadable(adapterNumber, enclosureId, slot, status)
                           : connectorInfoUnreadable(adapterNumber, status);
    }
    put("                Connector          : ");
    put(connector);
    // The screen form puts a blank before the newline, for example "Slot 4 " on screen against
    // "Slot 4" in the file.
    putf(toFile() ? ": Slot %d\n" : ": Slot %d \n", info.slotNumber());
    // This buffer is sized for the product field and reused for the vendor field, so it relies on
    // VENDOR_SIZE being no larger than PRODUCT_SIZE.
    char text[ZprDriveInfo::PRODUCT_SIZE + 1];
    inquiryText(info, ZprDriveInfo::VENDOR, ZprDriveInfo::VENDOR_SIZE, text);
    putf("                Vendor Id          : %s\n", text);
    inquiryText(info, ZprDriveInfo::PRODUCT, ZprDriveInfo::PRODUCT_SIZE, text);
    putf("                Product Id         : %s\n", text);
    putf("                State              : %s\n", driveStateName(info));
    putf("                Disk Type          : %s%s%s\n",
         nameOf(INTERFACE_NAMES, sizeof INTERFACE_NAMES / sizeof INTERFACE_NAMES[0], info.interfaceType(), "Unknown,"),
         info.bit(ZprDriveInfo::SECURITY_FLAGS, ZprDriveInfo::SEC_FDE_CAPABLE) ? "FDE," : "",
         info.mediaType() != 0 ? "Solid State Device" : "Hard Disk Device");
    char capacity[CAPACITY_TEXT_SIZE];
    // formatCapacity gets half the coerced size, the same halving the virtual-drive Size line
    // applies to its block count.
    formatCapacity(info.coercedSize() / 2, capacity);
    putf("                Capacity           : %s\n", capacity);
    // Any power state other than PD_POWER_SPUN_UP prints "Spun down".
    putf("                Power State        : %s\n", info.powerState() == PD_POWER_SPUN_UP ? "Active" : "Spun down");
    uint8_t progress[PdProgressBlock::SIZE] = {};
    // A failed progress read is not an error. The operation line is left out and the drive still
    // counts as printed.
    if (drive->getProgress(progress) == 0) {
        const uint32_t running = PdProgressBlock(progress, sizeof progress).running();
        // Only the first match in table order prints. For example, rebuild and patrol read running
        // together show just "Rebuild".
        for (const OperationName& op : DRIVE_OPERATIONS) {
            if ((running & op.bit) != 0) {
                putf("                Operation In Progress : %s\n", op.name);
                break;
            }
        }
    }
    put("\n");
    return 0;
}

int ShowSummaryCp::printDrives(CpController* cpController, RaidManager* manager)
{
    const ZprPdList drives(pdList, pdListSize);
    if (drives.entryCount() != 0) {
        if (toFile())
            put("        PD \n");
        else
            put("        PD ");
        // In file mode the file's heading carries its own newline, while screenNewline ends the
        // console line in both modes.
        screenNewline();
    }
    for (uint32_t i = 0; i < drives.entryCount(); ++i) {
        const ZprPdListEntry entry = drives.entry(i);
        // The first drive that fails stops the section and returns its status; drives already
        // printed remain in the output.
        int status = printDrive(cpController, manager, entry.deviceId(), entry.enclosureId(), entry.slotNumber());
        if (status != 0)
            return status;
    }
    return 0;
}

void ShowSummaryCp::printLdOperationsAndLevel(const uint8_t* record, size_t size)
{
    const ZprLdInfo info(record, size);
    const ZprLdParameters parameters = info.parameters();
    const uint32_t running = info.runningOperations();
    // The label is printed only when one of the four operation bits is set, followed by every set
    // name. In the file each name goes on its own line; on screen the names follow one another on
    // one line, which a single console newline then ends.
    if ((running & 0x0F) != 0) {
        put("                Operation In Progress : ");
        for (const OperationName& op : LD_OPERATIONS) {
            if ((running & op.bit) != 0) {
                put(op.name);
                if (toFile())
                    put("\n");
            }
        }
        if (!toFile())
            screenNewline();
    }
    put("                RAID Level         : ");
    // A nonzero SSD_CACHE byte prints the fixed text and returns before the level is read. Both
    // forms end in a newline themselves, so no screenNewline follows.
    if (parameters.byteAt(ZprLdParameters::SSD_CACHE) != 0) {
        putEither("Tidewell\n", "Tidewell \n");
        return;
    }
    uint8_t level = parameters.byteAt(ZprLdParameters::PRIMARY_RAID_LEVEL);
    // A multi-mirror primary level is reported as level 1.
    if (level == ZprLdParameters::RAID_LEVEL_MULTI_MIRROR)
        level = 1;
    // A spanned drive's level reads as the level followed by 0: 10, 50, 60.
    const char* format = toFile() ? "%d\n" : "%d ";
    // With primary level 5 and span depth 2, "5" is printed and then "0", giving "50" in the file
    // and "50 " on screen before the console newline.
    if (parameters.byteAt(ZprLdParameters::SPAN_DEPTH) > 1) {
        putf("%d", level);
        putf(format, 0);
    } else {
        putf(format, level);
    }
    screenNewline();
}

int ShowSummaryCp::printLogicalDrives(CpController* cpController, Adapter* adapter)
{
    const ZprLdList lds(ldList, sizeof ldList);
    if (lds.entryCount() != 0) {
        put("Storage\n\n");
        putEither("       Virtual Drives\n", "       Virtual Drives");
        screenNewline();
    }
    uint8_t snapshots = 0;
    // A failed snapshot-support query counts as no support, so the Snapshot State line is left out
    // and the report does not fail.
    if (adapter->isSnapshotSupported(&snapshots) != 0)
        snapshots = 0;
    for (uint32_t i = 0; i < lds.entryCount(); ++i) {
        uint8_t record[ZprLdInfo::SIZE] = {};
        // Each drive is read by the target id from the list. The first failed read ends the
        // section through vdUnreadable, which names that id.
        int status = sendDcmdWithWord(cpController, DCMD_LD_GET_INFO, lds.targetId(i), record, 0);
        if (status != 0)
            return vdUnreadable(adapterNumber, lds.targetId(i), status);
        const ZprLdInfo info(record, sizeof record);
        char name[ZprLdProperties::NAME_SIZE + 1];
        info.properties().name(name, sizeof name);
        // The printed target id comes from the record's properties, not from the list entry used
        // for the read.
        const int targetId = info.properties().byteAt(ZprLdProperties::TARGET_ID);
        putf(toFile() ? "                Virtual drive      : Target Id %d,VD name %s\n"
                      : "                Virtual drive      : Target Id %d ,VD name %s\n",
             targetId, makePrintable(name));
        char capacity[CAPACITY_TEXT_SIZE];
        // Half the block count is passed to formatCapacity, matching the drive Capacity line.
        formatCapacity(info.sizeBlocks() / 2, capacity);
        putf("                Size               : %s\n", capacity);
        const uint8_t state = info.parameters().state();
        putf("                State              : %s\n",
             nameOf(LD_STATE_NAMES, sizeof LD_STATE_NAMES / sizeof LD_STATE_NAMES[0], state, "Optimal"));
        printLdOperationsAndLevel(record, sizeof record);
        if (snapshots != 0)
            putf("                Snapshot State     : %s\n", info.snapshotEnabled() != 0 ? "Enabled" : "Disabled");
        put("\n");
    }
    return 0;
}
