// The three text blocks of a drive: identity, state and security. Each is built whole from the
// cached drive information record, the controller's answers and the drive's own pass-through
// reads, and given as one string that the processors print at once. A read of the controller
// the block depends on that fails stops the block: its status is returned and no text is given,
// never a block with lines left out or changed. Only a line shown when its query answers (the
// connected ports) stays out when that query fails. The drive's own pages (its identify or
// inquiry data, its temperature and bridge log pages) are asked of the drive through the
// controller and are display-only: whatever status their read ends with, the drive is one
// without that page, and the block shows what it shows for such a drive (the inquiry text of
// the drive's record, no FRU/CRU line, "N/A", no bridge versions) and goes on (devicePageGiven).
#include "RaidManager/Zpr/PdDataZpr.h"

#include <cstdio>
#include <cstring>

#include "Output/VoMessage.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/PrintableText.h"
#include "PavUtil/SizeFormat.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/DiskGroup.h"
#include "RaidManager/EnclosureIds.h"
#include "RaidManager/OptionalRecords.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"

namespace {

typedef ZprDriveInfo Info;

const uint8_t SCSI_TYPE_TAPE = 1;
const size_t WWN_AREA_SIZE = 2 * Info::DEVICE_ID_DATA_SIZE;
const unsigned WWN_TYPE_SCSI_NAME = 8;
const size_t ATA_TEXT_SIZE = 68;
const size_t FRU_CRU_SIZE = 12;
const size_t TEMPERATURE_PAGE_SIZE = 32;
const size_t TEMPERATURE_PAGE_VALUE = 9;
const size_t BRIDGE_PAGE_SIZE = 158;

// The interface and speed words by code 1 to 4; any other code reads "Unknown".
const char* const INTERFACE_WORDS[] = {"Parallel SCSI", "SAS", "SATA", "FC"};
const char* const SPEED_WORDS[] = {"1.5Gb/s", "3.0Gb/s", "6.0Gb/s", "12.0Gb/s"};
const char* const UNKNOWN_WORD = "Unknown";
const char* const NOT_AVAILABLE = "N/A";

const char* codeWord(const char* const (&words)[4], unsigned code)
{
    return code >= 1 && code <= 4 ? words[code - 1] : UNKNOWN_WORD;
}

struct StateText {
    uint16_t state;
    const char* spunUp;      // the text itself for a state without power forms
    const char* spunDown;    // null: the state has one text
    const char* transition;
};

const StateText STATE_TEXTS[] = {
    {0x00, "Unconfigured(good), Spun Up", "Unconfigured(good), Spun down", "Unconfigured(good), Transition"},
    {0x01, "Unconfigured(bad)", nullptr, nullptr},
    {0x02, "Hotspare, Spun Up", "Hotspare, Spun down", "Hotspare, Transition"},
    {0x10, "Offline", nullptr, nullptr},
    {0x11, "Failed", nullptr, nullptr},
    {0x14, "Rebuild", nullptr, nullptr},
    {0x18, "Online, Spun Up", "Online, Spun down", "Online, Transition"},
    {0x20, "Copyback", nullptr, nullptr},
    {0x40, "JBOD", nullptr, nullptr},
    {0x80, "UnConfigured - shielded", nullptr, nullptr},
    {0x82, "Hot Spare - shielded", nullptr, nullptr},
    {0x90, "Configured - shielded", nullptr, nullptr},
};

const char* stateText(uint16_t state, uint8_t power)
{
    for (const StateText& row : STATE_TEXTS) {
        if (row.state != state)
            continue;
        if (row.spunDown == nullptr || power == PD_POWER_SPUN_UP)
            return row.spunUp;
        return power == PD_POWER_TRANSITION ? row.transition : row.spunDown;
    }
    return UNKNOWN_WORD;
}

const char* const PI_TEXTS[] = {"No PI",          "PI with type 1", "PI with type 2", "PI with type 3",
                                "PI with type 4", "PI with type 5", "PI with type 6", "PI with type 7"};

const char* yesNo(bool yes)
{
    return yes ? "Yes" : "No";
}

bool isPrintable(uint8_t c)
{
    return c >= 0x20 && c < 0x7F;
}

// `count` bytes, each one that is not printable shown as a blank.
void appendPrintable(string& out, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out += static_cast<char>(isPrintable(bytes[i]) ? bytes[i] : ' ');
}

// `count` bytes as they are, up to the first NUL (a text ends there), but never a control byte:
// the drive's own text must not drive the terminal.
void appendRaw(string& out, const uint8_t* bytes, size_t count)
{
    out += printableText(reinterpret_cast<const char*>(bytes), count);
}

// The controller's adapter element, or null (its answers then count as 0: a model without one
// reads no controller information).
Adapter* adapterOf(Controller* controller)
{
    RaidManager* manager = controller != nullptr ? getRaidManager(controller) : nullptr;
    Adapter* adapter = nullptr;
    if (manager == nullptr || manager->getAdapter(&adapter) != 0)
        return nullptr;
    return adapter;
}

// The adapter's answer to a yes/no question of the controller information: 0 with the flag (0
// without an adapter), or the read's status.
template <typename Ask>
int adapterFlag(Adapter* adapter, Ask ask, uint8_t* flag)
{
    *flag = 0;
    return adapter != nullptr ? ask(adapter, flag) : 0;
}

// A size line: the label with the capacity text of the sector count, then the count in hex.
void appendSizeLine(string& out, unsigned int label, uint64_t sectors, uint16_t sectorSize)
{
    unsigned long long kb = sectorSize == 0 || sectorSize == 512
                                ? sectors >> 1
                                : static_cast<unsigned long long>(sectorSize >> 10) * sectors;
    char capacity[CAPACITY_TEXT_SIZE];
    formatCapacity(kb, capacity);
    appendMessage(out, label, capacity);
    appendMessage(out, MSG_PD_SECTOR_COUNT, static_cast<unsigned long long>(sectors));
}

// The device id of an array member: from its information, or, when that cannot be read, the id
// the configuration made the member with (another drive's failed read is not this drive's).
uint32_t memberId(PhysicalDevice* member)
{
    uint16_t id = 0;
    if (member->getDeviceId(&id) == 0)
        return id;
    const PdIdZpr* made = dynamic_cast<const PdIdZpr*>(member->getId());
    return made != nullptr ? made->getDeviceId() : 0x10000u;
}

// The caller's slot for the read that stops a block, or `spare` without one; set to the drive's
// own information, which every block reads first.
PdBlockRead& readSlot(PdBlockRead* failed, PdBlockRead& spare)
{
    PdBlockRead& read = failed != nullptr ? *failed : spare;
    read = PdBlockRead::Drive;
    return read;
}

} // namespace

int PdDataZpr::toString(string* out, PdBlockRead* failed)
{
    PdBlockRead spare = PdBlockRead::Drive;
    PdBlockRead& read = readSlot(failed, spare);
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    string text;
    Info r(driveInfo, Info::SIZE);
    if (r.scsiDeviceType() == SCSI_TYPE_TAPE) {
        appendMessage(text, MSG_PD_DEVICE_ID, static_cast<int>(r.deviceId()));
        appendMessage(text, MSG_PD_INQUIRY_DATA);
        appendPrintable(text, driveInfo + Info::INQUIRY + 8, 48);
        appendMessage(text, MSG_NEWLINE);
        appendMessage(text, MSG_PD_TAPE_TYPE);
        appendMessage(text, MSG_PD_INTERFACE_TYPE, codeWord(INTERFACE_WORDS, r.interfaceCode()));
        appendMessage(text, MSG_PD_LINK_SPEED, codeWord(SPEED_WORDS, r.linkSpeed()));
        *out = text;
        return 0;
    }
    if ((status = appendPlace(text, read)) != 0)
        return status;
    appendMessage(text, MSG_PD_DEVICE_ID, static_cast<int>(r.deviceId()));
    char wwn[WWN_TEXT_SIZE];
    ignoreStatus(formatWwn(wwn), "it reads only the drive's information, loaded above");
    appendMessage(text, MSG_PD_WWN, wwn);
    appendMessage(text, MSG_PD_SEQUENCE_NUMBER, static_cast<int>(r.sequenceNumber()));
    appendMessage(text, MSG_PD_MEDIA_ERRORS, static_cast<unsigned long>(r.mediaErrors()));
    appendMessage(text, MSG_PD_OTHER_ERRORS, static_cast<unsigned long>(r.otherErrors()));
    appendMessage(text, MSG_PD_PREDICTIVE_FAILURES, static_cast<unsigned long>(r.predictiveFailures()));
    appendMessage(text, MSG_PD_LAST_PREDICTIVE_SEQ, static_cast<unsigned long>(r.lastPredictiveFailureSeq()));
    appendMessage(text, MSG_PD_TYPE, codeWord(INTERFACE_WORDS, r.interfaceType()));
    *out = text;
    return 0;
}

// The identity block's place lines: enclosure, slot, the drive's position in the configuration
// and its enclosure position.
int PdDataZpr::appendPlace(string& text, PdBlockRead& read)
{
    Info r(driveInfo, Info::SIZE);
    if (r.enclosureDeviceId() == ENCLOSURE_ID_NONE)
        appendMessage(text, MSG_PD_ENCLOSURE_ID_TEXT, NOT_AVAILABLE);
    else
        appendMessage(text, MSG_PD_ENCLOSURE_ID, static_cast<int>(r.enclosureDeviceId()));
    appendMessage(text, MSG_PD_SLOT_NUMBER, static_cast<int>(r.slotNumber()));
    uint8_t found = 0;
    uint8_t group = 0;
    uint8_t span = 0;
    uint8_t arm = 0;
    // The drive's own id, which the search also asks, came with its information, read above.
    read = PdBlockRead::Configuration;
    int status = findDrivePosition(&found, &group, &span, &arm);
    if (status != 0)
        return status;
    if (found != 0)
        appendMessage(text, MSG_PD_POSITION, static_cast<int>(group), static_cast<int>(span), static_cast<int>(arm));
    uint8_t position = r.view().u8(Info::ENCLOSURE_POSITION);
    uint8_t behind = 0;
    if ((status = behindEnclosure(&behind, read)) != 0)
        return status;
    // The enclosure's position is asked only where connector information leads to it; a drive
    // that gives none shows no position, as it always did. A read that fails on the way stops
    // the block.
    if (behind == 1) {
        uint8_t found = 0;
        if ((status = enclosurePosition(&found, &position, read)) != 0)
            return status;
        if (found == 0)
            position = 0;
    }
    if (position != 0)
        appendMessage(text, MSG_PD_ENCLOSURE_POSITION, static_cast<int>(position));
    else
        appendMessage(text, MSG_PD_ENCLOSURE_POSITION_TEXT, NOT_AVAILABLE);
    return 0;
}

int PdDataZpr::formatWwn(char* out)
{
    if (out == nullptr)
        return -1;
    out[0] = '\0';
    if (fetchDriveInfo() != 0)
        return -1;
    uint8_t area[WWN_AREA_SIZE];
    memcpy(area, driveInfo + Info::DEVICE_ID_DATA, Info::DEVICE_ID_DATA_SIZE);
    memcpy(area + Info::DEVICE_ID_DATA_SIZE, driveInfo + Info::DEVICE_ID_DATA_2, Info::DEVICE_ID_DATA_SIZE);
    uint8_t code = driveInfo[Info::INTERFACE_CODE];
    if (code == INTERFACE_SATA) {
        for (size_t i = 0; i < 8; ++i)
            snprintf(out + 2 * i, 3, "%02x", area[8 + i]);
        return 0;
    }
    if (code != INTERFACE_SAS)
        return 0;
    // Identification descriptors: a 4-byte header (identifier type in the low nibble of byte
    // 1, identifier length in byte 3), then the identifier. A SCSI name string is copied from
    // its fifth byte on; a later one replaces an earlier one. A descriptor too short to hold
    // a name, or one that would reach past the area, is never copied from.
    size_t remaining = area[3];
    size_t at = 4;
    while (remaining > 0 && at + 4 <= WWN_AREA_SIZE) {
        size_t length = area[at + 3];
        size_t end = at + 4 + length;
        if ((area[at + 1] & 0x0F) == WWN_TYPE_SCSI_NAME && length >= 5 && end <= WWN_AREA_SIZE) {
            size_t copied = length - 4 < WWN_TEXT_SIZE - 1 ? length - 4 : WWN_TEXT_SIZE - 1;
            memcpy(out, area + at + 8, copied);
            out[copied] = '\0';
        }
        if (length + 4 >= remaining)
            break;
        remaining -= length + 4;
        at = end;
    }
    return 0;
}

int PdDataZpr::findDrivePosition(uint8_t* found, uint8_t* group, uint8_t* span, uint8_t* arm)
{
    *found = 0;
    uint16_t ownId = 0;
    int status = getDeviceId(&ownId);
    if (status != 0)
        return status;
    RaidManager* manager = controller != nullptr ? getRaidManager(controller) : nullptr;
    ArrayList<DiskGroup*>* groups = nullptr;
    if (manager == nullptr)
        return -1;
    if ((status = manager->getDiskGroups(&groups)) != 0)
        return status;
    for (unsigned char g = 0; groups != nullptr && g < groups->count(); ++g) {
        ArrayList<Array*>* arrays = nullptr;
        if (groups->get(g) == nullptr)
            return -1;
        if ((status = groups->get(g)->getArrays(&arrays)) != 0)
            return status;
        for (unsigned char a = 0; a < arrays->count(); ++a) {
            ArrayList<PhysicalDevice*>* drives = nullptr;
            if (arrays->get(a) == nullptr)
                return -1;
            if ((status = arrays->get(a)->getPdList(&drives)) != 0)
                return status;
            for (unsigned char d = 0; d < drives->count(); ++d) {
                if (drives->get(d) != nullptr && memberId(drives->get(d)) == ownId) {
                    *found = 1;
                    *group = g;
                    *span = a;
                    *arm = d;
                    return 0;
                }
            }
        }
    }
    return 0;
}

int PdDataZpr::formatStateDetails(string* out, PdBlockRead* failed)
{
    PdBlockRead spare = PdBlockRead::Drive;
    PdBlockRead& read = readSlot(failed, spare);
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    string text;
    Info r(driveInfo, Info::SIZE);
    if (r.scsiDeviceType() == SCSI_TYPE_TAPE) {
        *out = text;
        return 0;
    }
    Adapter* adapter = adapterOf(controller);
    if ((status = appendSectorSizes(text, adapter, read)) != 0)
        return status;
    uint16_t state = foreignState != FOREIGN_STATE_NONE ? foreignState : r.firmwareState();
    string label;
    appendMessage(label, MSG_PD_FIRMWARE_STATE);
    appendMessage(text, MSG_PD_LABELLED_TEXT, label.c_str(), stateText(state, r.powerState()));
    uint8_t emergencySpares = 0;
    read = PdBlockRead::ControllerInfo;
    status = adapterFlag(adapter, [](Adapter* a, uint8_t* f) { return a->isEmergencySpareSupported(f); }, &emergencySpares);
    if (status != 0)
        return status;
    if (emergencySpares != 0 && foreignState == FOREIGN_STATE_NONE && r.bit(Info::CONFIG_FLAGS, Info::CONFIG_SPARE)) {
        appendMessage(text, MSG_PD_COMMISSIONED_SPARE, yesNo(r.bit(Info::PROTECTION, Info::PI_COMMISSIONED_SPARE)));
        appendMessage(text, MSG_PD_EMERGENCY_SPARE, yesNo(r.bit(Info::SPARE_FLAGS, Info::SPARE_EMERGENCY)));
    }
    appendMessage(text, MSG_PD_FIRMWARE_LEVEL);
    appendRaw(text, driveInfo + Info::REVISION, Info::REVISION_SIZE);
    appendStateTail(text, adapter);
    *out = text;
    return 0;
}

// The sizes and the sector sizes; the logical and physical ones where the controller gives them.
int PdDataZpr::appendSectorSizes(string& text, Adapter* adapter, PdBlockRead& read)
{
    Info r(driveInfo, Info::SIZE);
    uint16_t sectorSize = r.logicalSectorSize();
    appendSizeLine(text, MSG_PD_RAW_SIZE, r.rawSize(), sectorSize);
    appendSizeLine(text, MSG_PD_NON_COERCED_SIZE, r.nonCoercedSize(), sectorSize);
    appendSizeLine(text, MSG_PD_COERCED_SIZE, r.coercedSize(), sectorSize);
    appendMessage(text, MSG_PD_SECTOR_SIZE);
    appendMessage(text, MSG_PD_SIZE_VALUE, static_cast<int>(sectorSize));
    uint8_t both = 0;
    read = PdBlockRead::ControllerInfo;
    const int status = adapterFlag(adapter, [](Adapter* a, uint8_t* f) { return a->getInfoFlag7a6Bit1(f); }, &both);
    if (status != 0)
        return status;
    if (both != 0) {
        appendMessage(text, MSG_PD_LOGICAL_SECTOR_SIZE);
        appendMessage(text, MSG_PD_SIZE_VALUE, static_cast<int>(sectorSize));
        appendMessage(text, MSG_PD_PHYSICAL_SECTOR_SIZE);
        appendMessage(text, MSG_PD_SIZE_VALUE, static_cast<int>(sectorSize) << (r.physicalSectorExponent() & 31));
    }
    return 0;
}

// The state block from the shield counter on: diagnostics date, SAS addresses, connected ports,
// inquiry data and the FRU/CRU text.
void PdDataZpr::appendStateTail(string& text, Adapter* adapter)
{
    Info r(driveInfo, Info::SIZE);
    string label;
    appendMessage(label, MSG_PD_SHIELD_COUNTER_LABEL);
    appendMessage(text, MSG_PD_SHIELD_COUNTER, label.c_str(), static_cast<int>(r.shieldCounter()));
    label = string();
    if (r.diagnosticsDatePart(0) != 0) {
        appendMessage(label, MSG_PD_DIAGNOSTICS_DATE_LABEL);
        appendMessage(text, MSG_PD_DIAGNOSTICS_DATE, label.c_str(), static_cast<int>(r.diagnosticsDatePart(0)), "-",
                      static_cast<int>(r.diagnosticsDatePart(1)), "-", static_cast<int>(r.diagnosticsYear()), " ",
                      static_cast<int>(r.diagnosticsDatePart(2)), ":", static_cast<int>(r.diagnosticsDatePart(3)), ":",
                      static_cast<int>(r.diagnosticsDatePart(4)));
    } else {
        appendMessage(label, MSG_PD_DIAGNOSTICS_NONE_LABEL);
        appendMessage(text, MSG_PD_DIAGNOSTICS_NONE, label.c_str(), NOT_AVAILABLE);
    }
    uint32_t ports = r.portEntryCount();
    for (uint32_t i = 0; i < ports; ++i)
        appendMessage(text, MSG_PD_SAS_ADDRESS, static_cast<int>(i), static_cast<unsigned long long>(r.sasAddress(i)));
    uint8_t pathMode = 0;
    if (adapter != nullptr && adapter->getInfoFlag5e2Bit2(&pathMode) == 0) {
        appendMessage(text, MSG_PD_CONNECTED_PORTS);
        uint8_t connected = r.connectedPorts();
        if (pathMode == 0) {
            for (int bit = 0; bit < 8; ++bit)
                if ((connected >> bit) & 1u)
                    appendMessage(text, MSG_DECIMAL, bit);
        } else {
            if (r.sasAddress(0) != 0)
                appendMessage(text, MSG_PD_PATH0, connected & 0x0F);
            if (r.sasAddress(1) != 0)
                appendMessage(text, MSG_PD_PATH1, connected >> 4);
        }
        appendMessage(text, MSG_NEWLINE);
    }
    appendInquiryText(text);
}

// "Inquiry Data: " with the drive's identification, and the FRU/CRU line when it has one.
void PdDataZpr::appendInquiryText(string& text)
{
    appendMessage(text, MSG_PD_INQUIRY_DATA);
    uint8_t fruFound = 0;
    uint8_t fru[FRU_CRU_SIZE];
    memset(fru, 0, sizeof fru);
    bool shown = false;
    uint8_t type = 0;
    ignoreStatus(getInterfaceType(&type), "the block read the drive's information first");
    const uint16_t deviceId = Info(driveInfo, Info::SIZE).deviceId();
    if (type == INTERFACE_SATA) {
        char ata[ATA_TEXT_SIZE + 1];
        uint8_t length = 0;
        memset(ata, 0, sizeof ata);
        // A SATA drive whose identify cannot be read (behind a bridge, one that takes no ATA
        // pass-through) shows the inquiry text of its record, as a drive of another interface.
        if (devicePageGiven(OptionalRecord::ATA_IDENTIFY, deviceId, getAtaIdentifyText(ata, &length))) {
            appendPrintable(text, reinterpret_cast<const uint8_t*>(ata), ATA_TEXT_SIZE);
            shown = true;
            // The model number (characters 20-59) of an IBM drive carries its FRU text.
            if (memcmp(ata + 20 + 36, "IBM", 3) == 0) {
                memcpy(fru, ata + 20 + 20, 8);
                fruFound = 1;
            }
        }
    } else if (type == INTERFACE_SAS) {
        // A drive whose inquiry data cannot be read shows no FRU/CRU text, as a drive without one.
        if (!devicePageGiven(OptionalRecord::STANDARD_INQUIRY, deviceId, getFruCru(&fruFound, fru)))
            fruFound = 0;
    }
    if (!shown)
        appendPrintable(text, driveInfo + Info::INQUIRY + 8, 48);
    if (fruFound != 0) {
        appendMessage(text, MSG_NEWLINE);
        appendMessage(text, MSG_PD_FRU_CRU);
        appendPrintable(text, fru, FRU_CRU_SIZE);
    }
}

int PdDataZpr::formatSecurityDetails(string* out, PdBlockRead* failed)
{
    PdBlockRead spare = PdBlockRead::Drive;
    PdBlockRead& read = readSlot(failed, spare);
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    string text;
    Info r(driveInfo, Info::SIZE);
    if (r.scsiDeviceType() == SCSI_TYPE_TAPE) {
        *out = text;
        return 0;
    }
    appendMessage(text, MSG_PD_FDE_CAPABLE, r.bit(Info::SECURITY_FLAGS, Info::SEC_FDE_CAPABLE) ? "Capable" : "Not Capable");
    appendMessage(text, MSG_PD_FDE_ENABLE, r.bit(Info::SECURITY_FLAGS, Info::SEC_ENABLED) ? "Enable" : "Disable");
    appendMessage(text, MSG_PD_SECURED, r.bit(Info::SECURITY_FLAGS, Info::SEC_SECURED) ? "Secured" : "Unsecured");
    appendMessage(text, MSG_PD_LOCKED, r.bit(Info::SECURITY_FLAGS, Info::SEC_LOCKED) ? "Locked" : "Unlocked");
    appendMessage(text, MSG_PD_EKM_ATTENTION, yesNo(r.bit(Info::SECURITY_FLAGS, Info::SEC_EKM_ATTENTION)));
    appendMessage(text, MSG_PD_FOREIGN_STATE);
    if (foreignState == FOREIGN_STATE_NONE && r.isForeign()) {
        appendMessage(text, MSG_PD_FOREIGN);
        appendMessage(text, MSG_PD_FOREIGN_SECURE, r.bit(Info::SECURITY_FLAGS, Info::SEC_FOREIGN_LOCKED)
                                                       ? "Drive is secured by a foreign lock key"
                                                       : "Drive is not secured by a foreign lock key");
    } else {
        appendMessage(text, MSG_PD_FOREIGN_NONE);
    }
    appendMessage(text, MSG_PD_DEVICE_SPEED, codeWord(SPEED_WORDS, r.deviceSpeed()));
    appendMessage(text, MSG_PD_LINK_SPEED, codeWord(SPEED_WORDS, r.linkSpeed()));
    appendMessage(text, MSG_PD_MEDIA_TYPE, r.mediaType() != 0 ? "Solid State Device" : "Hard Disk Device");
    if (r.unsupported() != 0)
        appendMessage(text, MSG_PD_NOT_SUPPORTED);
    else if (r.notCertified() != 0)
        appendMessage(text, MSG_PD_NOT_CERTIFIED);
    if ((status = appendTemperature(text, read)) != 0)
        return status;
    if (r.bit(Info::PROTECTION, Info::PI_ELIGIBLE)) {
        appendMessage(text, MSG_PD_PI_ELIGIBLE);
        appendMessage(text, MSG_PD_PI_LBA_BYTES, static_cast<unsigned>(r.logicalSectorSize()));
    } else {
        appendMessage(text, MSG_PD_PI_NOT_ELIGIBLE);
    }
    appendMessage(text, r.bit(Info::PROTECTION, Info::PI_FORMATTED) ? MSG_PD_PI_FORMATTED : MSG_PD_PI_NOT_FORMATTED);
    appendMessage(text, MSG_PD_PI_TYPE, PI_TEXTS[r.piType()]);
    appendSecurityTail(text);
    *out = text;
    return 0;
}

// The temperature from the record when the controller keeps it there, else from the drive's
// temperature log page, which is read only from a spun-up drive.
int PdDataZpr::appendTemperature(string& text, PdBlockRead& read)
{
    Info r(driveInfo, Info::SIZE);
    uint8_t kept = 0;
    read = PdBlockRead::ControllerInfo;
    const int status = adapterFlag(adapterOf(controller), [](Adapter* a, uint8_t* f) { return a->getInfoFlag5edBit3(f); }, &kept);
    if (status != 0)
        return status;
    uint8_t celsius = r.temperature();
    bool inRecord = kept == 1 && celsius != 0 && celsius != 0xFF;
    if (!inRecord) {
        celsius = 0;
        if (r.powerState() == PD_POWER_SPUN_UP) {
            uint8_t page[TEMPERATURE_PAGE_SIZE];
            memset(page, 0, sizeof page);
            // A drive whose temperature page cannot be read has no temperature to show.
            const bool given = devicePageGiven(OptionalRecord::TEMPERATURE_PAGE, r.deviceId(), readTemperaturePage(page));
            celsius = given ? page[TEMPERATURE_PAGE_VALUE] : 0;
        }
    }
    if (celsius == 0) {
        appendMessage(text, MSG_PD_TEMPERATURE_NONE);
        return 0;
    }
    float fahrenheit = static_cast<float>(1.8 * celsius) + 32.0f;
    appendMessage(text, MSG_PD_TEMPERATURE, static_cast<int>(celsius), static_cast<double>(fahrenheit));
    return 0;
}

// The security block from the port lines on: ports, S.M.A.R.T alert, bridge data, wide port.
void PdDataZpr::appendSecurityTail(string& text)
{
    Info r(driveInfo, Info::SIZE);
    uint8_t passive = r.portFlags() & 0x0F;
    uint32_t ports = r.portEntryCount();
    for (uint32_t i = 0; i < ports; ++i) {
        appendMessage(text, MSG_PD_PORT, static_cast<int>(i));
        bool isPassive = ((passive >> i) & 1u) != 0;
        uint8_t speed = isPassive || (i == 1 && passive == 0) ? r.secondLinkSpeed() : r.linkSpeed();
        appendMessage(text, MSG_PD_PORT_STATUS, isPassive ? "Passive" : "Active");
        appendMessage(text, MSG_PD_PORT_LINK_SPEED);
        appendMessage(text, MSG_PD_SPEED_WORD, codeWord(SPEED_WORDS, speed));
    }
    appendMessage(text, MSG_PD_SMART_ALERT, yesNo(r.predictiveFailures() != 0));
    if (r.hasBridge()) {
        appendMessage(text, MSG_PD_BRIDGE_VENDOR);
        appendPrintable(text, driveInfo + Info::BRIDGE_VENDOR, 8);
        appendMessage(text, MSG_PD_BRIDGE_PRODUCT);
        appendPrintable(text, driveInfo + Info::BRIDGE_PRODUCT, 8);
        appendMessage(text, MSG_PD_BRIDGE_REVISION);
        appendPrintable(text, driveInfo + Info::BRIDGE_REVISION, Info::BRIDGE_REVISION_SIZE);
        uint8_t page[BRIDGE_PAGE_SIZE];
        memset(page, 0, sizeof page);
        // A bridge whose firmware page cannot be read shows no versions.
        if (devicePageGiven(OptionalRecord::BRIDGE_FIRMWARE_PAGE, r.deviceId(), readBridgeFirmwarePage(page, r.deviceId()))) {
            appendMessage(text, MSG_PD_BRIDGE_FW_VERSION);
            appendRaw(text, page + 126, 12);
            appendMessage(text, MSG_PD_BRIDGE_BOOTLOADER);
            appendRaw(text, page + 138, 12);
            appendMessage(text, MSG_PD_BRIDGE_CFG_VERSION);
            appendRaw(text, page + 150, 8);
        }
    }
    if (r.isWidePortCapable())
        appendMessage(text, MSG_PD_WIDE_PORT);
    appendMessage(text, MSG_PD_BLOCK_END);
}
