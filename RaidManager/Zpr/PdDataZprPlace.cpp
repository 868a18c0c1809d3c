// Where a drive sits and what only the drive itself can tell.
//
// An enclosure is a device of the drive list whose record names itself as its enclosure; its
// record tells the connector it hangs on (the first port that is not passive and is cabled).
// A drive in an enclosure answers the enclosure's position and connector through the
// enclosure's record, one hop: an enclosure record that names another device is not followed,
// so two records naming each other cannot lead a query round in circles.
//
// The drive's own data comes from SCSI pass-through reads: ATA identify data, standard inquiry
// data (the FRU/CRU text, an enclosure model's identification), the VPD pages 0x01 and 0xC3,
// and the temperature and bridge-firmware log pages.
#include "RaidManager/Zpr/PdDataZpr.h"

#include <cctype>
#include <cstring>

#include "ControllerMgmt/Controller.h"
#include "DataProvider/DpParams.h"
#include "DataProvider/LinuxZprDataProvider.h"
#include "PavUtil/Memory.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/EnclosureIds.h"
#include "RaidManager/OptionalRecords.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmData.h"
#include "RaidManager/Zpr/ZprData.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/ZprFrameLayout.h"
#include "RaidManager/Zpr/Records/Drive/ZprScsiPages.h"

namespace {

// The frame kind and transfer direction that readFromDevice places in every pass-through request
// it builds.
const uint8_t FRAME_PD_SCSI = 4;
const uint8_t DIRECTION_FROM_DEVICE = 2;

// The enclosure models whose identification pages are read.
const char* const MODEL_VENDOR = "IBM";
// Compared exactly and case-sensitively against the product text after its spaces are trimmed.
const char* const MODEL_PRODUCTS[] = {"EXP2512", "EXP2524"};
// The vendor whose drives carry a FRU/CRU text in their inquiry data.
const char FRU_CRU_VENDOR[] = "IBM-ESXS";

bool isModelProduct(const char* product)
{
    for (const char* model : MODEL_PRODUCTS)
        if (strcmp(product, model) == 0)
            return true;
    return false;
}

}  // namespace

// Only the low byte of deviceId goes into the request. A sense buffer, when given, is passed as a
// 64-bit address with length SENSE_SIZE; without one, the length is 0.
int PdDataZpr::readFromDevice(uint16_t deviceId, const uint8_t* cdb, uint8_t cdbLength, void* data, uint32_t length,
                              uint8_t* sense)
{
    if (controller == nullptr)
        return -1;
    DcdbZprDpParams request(FRAME_PD_SCSI, static_cast<uint8_t>(deviceId & 0xFF), 0, cdbLength, cdb, length, data,
                            DIRECTION_FROM_DEVICE, sense != nullptr ? zprframe::SENSE_SIZE : 0,
                            reinterpret_cast<uint64_t>(sense), 0, 0);
    return controller->execute(&request);
}

// On any failure *adapter is set to nullptr. 0 is returned only when a non-null adapter was
// obtained.
int PdDataZpr::getAdapterElement(Adapter** adapter)
{
    if (adapter == nullptr)
        return -1;
    RaidManager* manager = getRaidManager(controller);
    if (manager == nullptr || manager->getAdapter(adapter) != 0) {
        *adapter = nullptr;
        return -1;
    }
    return *adapter != nullptr ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------
// Where the drive sits.

int PdDataZpr::connectorPreconditions(Adapter** adapter, uint8_t* applies, PdBlockRead& read)
{
    *applies = 0;
    uint8_t behind = 0;
    int status = behindEnclosure(&behind, read);
    if (status != 0 || behind != 1)
        return status;
    if (getRaidManager(controller) == nullptr || getAdapterElement(adapter) != 0)
        return -1;
    uint8_t supported = 0;
    read = PdBlockRead::ControllerInfo;
    if ((status = (*adapter)->isConnectorInfoSupported(&supported)) != 0 || supported != 1)
        return status;
    read = PdBlockRead::Drive;
    if ((status = fetchDriveInfo()) != 0)
        return status;
    *applies = 1;
    return 0;
}

// Looks at no more than MAX_PORTS ports, and only the low four bits of the passive mask. Example:
// mask 0x1 with connectors {3, 7} skips passive port 0 and answers 7.
bool PdDataZpr::ownConnector(uint8_t* connector)
{
    if (fetchDriveInfo() != 0)
        return false;
    ZprDriveInfo r(driveInfo, ZprDriveInfo::SIZE);
    const uint32_t ports = clampCount(r.view().u8(ZprDriveInfo::PORT_COUNT), ZprDriveInfo::MAX_PORTS);
    const uint8_t passive = r.view().u8(ZprDriveInfo::PORT_FLAGS) & 0x0F;
    for (uint32_t i = 0; i < ports; ++i) {
        const uint8_t cabled = r.view().u8(ZprDriveInfo::CONNECTOR_INDEX + i);
        if ((passive & (1u << i)) == 0 && cabled != NO_CONNECTOR) {
            *connector = cabled;
            return true;
        }
    }
    return false;
}

// Returns 0 with no enclosure when the drive names none or the manager or its data is missing.
int PdDataZpr::findEnclosure(PhysicalDevice** enclosure, PdBlockRead& read)
{
    *enclosure = nullptr;
    read = PdBlockRead::Drive;
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    const uint16_t enclosureId = ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE).enclosureDeviceId();
    RaidManager* manager = getRaidManager(controller);
    if (enclosureId == ENCLOSURE_ID_NONE || manager == nullptr || manager->getRmData() == nullptr)
        return 0;
    PhysicalDevice* found = nullptr;
    read = PdBlockRead::DriveList;
    status = manager->getRmData()->findPdByDeviceId(enclosureId, &found);
    if (status != 0 || found == nullptr)
        return status;
    read = PdBlockRead::Drive;
    uint16_t ownId = 0, itsEnclosure = 0;
    if ((status = found->getDeviceId(&ownId)) != 0 || (status = found->getEnclosureDeviceId(&itsEnclosure)) != 0)
        return status;
    // Accepted only when the device found has the requested id and names itself as its enclosure;
    // any other device leaves *enclosure null with status 0.
    if (ownId == enclosureId && itsEnclosure == enclosureId)
        *enclosure = found;
    return 0;
}

int PdDataZpr::isBehindEnclosure(uint8_t* behind)
{
    PdBlockRead read = PdBlockRead::Drive;
    return behindEnclosure(behind, read);
}

int PdDataZpr::behindEnclosure(uint8_t* behind, PdBlockRead& read)
{
    // *behind is written only after the record has been read; a failed read leaves it untouched.
    read = PdBlockRead::Drive;
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    ZprDriveInfo r(driveInfo, ZprDriveInfo::SIZE);
    *behind = 0;
    if (r.enclosureDeviceId() == ENCLOSURE_ID_NONE)
        return 0;
    *behind = 1;
    // A drive that names itself as its enclosure is the enclosure device, and it counts as behind.
    if (r.enclosureDeviceId() == r.deviceId())
        return 0;
    // Without connector information nothing tells otherwise: the drive counts as behind its
    // enclosure. A read that fails on the way is no such answer.
    Adapter* adapter = nullptr;
    uint8_t supported = 0;
    if (getAdapterElement(&adapter) != 0)
        return 0;
    read = PdBlockRead::ControllerInfo;
    // Without connector support the answer stays 1; a failed query returns its status.
    if ((status = adapter->isConnectorInfoSupported(&supported)) != 0 || supported == 0)
        return status;
    PhysicalDevice* enclosure = nullptr;
    // When no enclosure can be found, the answer stays 1.
    if ((status = findEnclosure(&enclosure, read)) != 0 || enclosure == nullptr)
        return status;
    uint8_t found = 0;
    uint8_t connector = NO_CONNECTOR;
    // The enclosure answers from its record and the controller information, both read above.
    if ((status = enclosure->getConnectorNumber(&found, &connector)) != 0)
        return status;
    // An enclosure on no connector is not behind one of the adapter's.
    uint8_t count = 0;
    if (found == 0) {
        *behind = 0;
        return 0;
    }
    read = PdBlockRead::ConnectorInfo;
    if ((status = adapter->getConnectorInfoCount(&count)) != 0)
        return status;
    read = PdBlockRead::Drive;
    *behind = connector < count ? 1 : 0;
    return 0;
}

int PdDataZpr::findPlace(Adapter** adapter, Place* place, PdBlockRead& read)
{
    *place = Place();
    uint8_t applies = 0;
    int status = connectorPreconditions(adapter, &applies, read);
    if (status != 0 || applies == 0)
        return status;
    ZprDriveInfo r(driveInfo, ZprDriveInfo::SIZE);
    // The enclosure device answers for itself: the position comes from its own record and the
    // connector from ownConnector.
    if (r.enclosureDeviceId() == r.deviceId()) {
        place->known = true;
        place->position = r.view().u8(ZprDriveInfo::ENCLOSURE_POSITION);
        place->cabled = ownConnector(&place->connector);
        return 0;
    }
    // A drive answers through its enclosure, one hop: the enclosure is its own enclosure.
    PhysicalDevice* enclosure = nullptr;
    if ((status = findEnclosure(&enclosure, read)) != 0 || enclosure == nullptr)
        return status;
    // The enclosure answers from its record and the controller information, both read above.
    uint8_t known = 0;
    uint8_t cabled = 0;
    if ((status = enclosure->getEnclosurePosition(&known, &place->position)) != 0 ||
        (status = enclosure->getConnectorNumber(&cabled, &place->connector)) != 0)
        return status;
    // A connector counts only when the position is known.
    place->known = known != 0;
    place->cabled = place->known && cabled != 0;
    return 0;
}

int PdDataZpr::getEnclosurePosition(uint8_t* found, uint8_t* position)
{
    PdBlockRead read = PdBlockRead::Drive;
    return enclosurePosition(found, position, read);
}

int PdDataZpr::enclosurePosition(uint8_t* found, uint8_t* position, PdBlockRead& read)
{
    Adapter* adapter = nullptr;
    Place place;
    const int status = findPlace(&adapter, &place, read);
    *found = status == 0 && place.known ? 1 : 0;
    if (*found != 0)
        *position = place.position;
    return status;
}

int PdDataZpr::getConnectorNumber(uint8_t* found, uint8_t* connector)
{
    Adapter* adapter = nullptr;
    Place place;
    PdBlockRead read = PdBlockRead::Drive;
    const int status = findPlace(&adapter, &place, read);
    *found = status == 0 && place.cabled ? 1 : 0;
    if (*found != 0)
        *connector = place.connector;
    return status;
}

// On success *connector is written even when it lies outside the adapter's table; *found is then
// 0.
int PdDataZpr::connectorEntry(Adapter** adapter, uint8_t* found, uint8_t* connector)
{
    Place place;
    PdBlockRead read = PdBlockRead::Drive;
    int status = findPlace(adapter, &place, read);
    *found = 0;
    if (status != 0 || !place.cabled)
        return status;
    // The connector is the adapter's only when its table has an entry for it.
    uint8_t count = 0;
    if ((status = (*adapter)->getConnectorInfoCount(&count)) != 0)
        return status;
    *found = place.connector < count ? 1 : 0;
    *connector = place.connector;
    return 0;
}

int PdDataZpr::getConnectorName(string** name)
{
    *name = nullptr;
    Adapter* adapter = nullptr;
    uint8_t found = 0;
    uint8_t connector = NO_CONNECTOR;
    const int status = connectorEntry(&adapter, &found, &connector);
    if (status != 0 || found == 0)
        return status;
    return adapter->getConnectorName(connector, name);
}

int PdDataZpr::getConnectorLocation(uint8_t* found, uint8_t* location)
{
    Adapter* adapter = nullptr;
    uint8_t connector = NO_CONNECTOR;
    const int status = connectorEntry(&adapter, found, &connector);
    if (status != 0 || *found == 0)
        return status;
    // The byte comes from the adapter's table entry for this connector.
    return adapter->getConnectorEntryByte(connector, location);
}

int PdDataZpr::getEnclosureSlotCount(uint16_t* slots)
{
    Adapter* adapter = nullptr;
    uint8_t flag = 0;
    // Every failure up to the adapter flag, and a clear flag, gives -1.
    if (getRaidManager(controller) == nullptr || getAdapterElement(&adapter) != 0 ||
        adapter->getInfoFlag5e3Bit0(&flag) != 0 || flag == 0)
        return -1;
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    *slots = ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE).view().u16(ZprDriveInfo::SLOT_COUNT);
    return 0;
}

int PdDataZpr::hasNoEnclosureProperty(uint8_t* answer)
{
    const int status = fetchDriveInfo();
    if (status != 0)
        return status;
    RaidManager* manager = getRaidManager(controller);
    if (manager == nullptr || manager->getRmData() == nullptr)
        return -1;
    uint8_t property = 0xFF;
    const uint16_t enclosureId = ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE).enclosureDeviceId();
    const int read = manager->getRmData()->getEnclosureProperty(enclosureId, &property);
    if (read != 0)
        return read;
    *answer = property == 0xFF ? 1 : 0;
    return 0;
}

int PdDataZpr::getPartnerDevice(PhysicalDevice** partner)
{
    // A failed record read becomes -1 rather than its own status.
    if (fetchDriveInfo() != 0)
        return -1;
    const uint16_t partnerId = ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE).view().u16(ZprDriveInfo::PARTNER_DEVICE_ID);
    RaidManager* manager = getRaidManager(controller);
    // A partner id of 0xFFFF, a missing manager or data, or a null out-pointer gives -1; otherwise
    // the status of the lookup.
    if (partnerId == 0xFFFF || manager == nullptr || manager->getRmData() == nullptr || partner == nullptr)
        return -1;
    return manager->getRmData()->findPdByDeviceId(partnerId, partner);
}

// ---------------------------------------------------------------------------------------------
// What the drive itself tells.

int PdDataZpr::getAtaIdentifyData(uint8_t* identify)
{
    // identify needs ZprAtaIdentify::SIZE bytes. The command is sent to pdId's device id, after
    // the record has been read.
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    if (identify == nullptr || LinuxZprDataProvider::instance() == nullptr)
        return -1;
    return readFromDevice(pdId->getDeviceId(), ZprAtaIdentify::CDB, sizeof ZprAtaIdentify::CDB, identify,
                          ZprAtaIdentify::SIZE);
}

// text needs room for the serial, model and firmware sizes together; it is not NUL-terminated.
// Example: stored bytes 'B','A' come out as "AB".
int PdDataZpr::getAtaIdentifyText(char* text, uint8_t* length)
{
    uint8_t identify[ZprAtaIdentify::SIZE];
    memset(identify, 0, sizeof identify);
    int status = getAtaIdentifyData(identify);
    if (status != 0)
        return status;
    // ATA text fields hold two characters per word, the second one first.
    static const size_t fields[][2] = {{ZprAtaIdentify::SERIAL, ZprAtaIdentify::SERIAL_SIZE},
                                       {ZprAtaIdentify::MODEL, ZprAtaIdentify::MODEL_SIZE},
                                       {ZprAtaIdentify::FIRMWARE, ZprAtaIdentify::FIRMWARE_SIZE}};
    size_t out = 0;
    for (const auto& field : fields)
        for (size_t i = field[0]; i < field[0] + field[1]; i += 2) {
            text[out++] = static_cast<char>(identify[i + 1]);
            text[out++] = static_cast<char>(identify[i]);
        }
    *length = static_cast<uint8_t>(out);
    return 0;
}

int PdDataZpr::getFruCru(uint8_t* found, uint8_t* text)
{
    *found = 0;
    if (LinuxZprDataProvider::instance() == nullptr)
        return -1;
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    uint8_t inquiry[ZprInquiry::SIZE];
    memset(inquiry, 0, sizeof inquiry);
    status = readFromDevice(pdId->getDeviceId(), ZprInquiry::CDB, sizeof ZprInquiry::CDB, inquiry, sizeof inquiry);
    if (status != 0)
        return status;
    // All VENDOR_SIZE bytes must match. Only then is text, which needs FRU_CRU_SIZE bytes,
    // written.
    if (memcmp(inquiry + ZprInquiry::VENDOR, FRU_CRU_VENDOR, ZprInquiry::VENDOR_SIZE) == 0) {
        *found = 1;
        memcpy(text, inquiry + ZprInquiry::FRU_CRU, ZprInquiry::FRU_CRU_SIZE);
    }
    return 0;
}

int PdDataZpr::readTemperaturePage(uint8_t* page)
{
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    // page needs ZprTemperaturePage::SIZE bytes.
    return readFromDevice(pdId->getDeviceId(), ZprTemperaturePage::CDB, sizeof ZprTemperaturePage::CDB, page,
                          ZprTemperaturePage::SIZE);
}

int PdDataZpr::readBridgeFirmwarePage(uint8_t* page, uint16_t deviceId)
{
    // The sense data lands in a local buffer and is dropped. Only the low 8 bits of the status are
    // returned.
    uint8_t sense[zprframe::SENSE_SIZE];
    memset(sense, 0, sizeof sense);
    return readFromDevice(deviceId, ZprBridgeFirmwarePage::CDB, sizeof ZprBridgeFirmwarePage::CDB, page,
                          ZprBridgeFirmwarePage::SIZE, sense) &
           0xFF;
}

int PdDataZpr::getEnclosureModelData(EnclosureModel* model, uint8_t* serial, uint8_t* field3, uint8_t* fruPartNumber,
                                     uint8_t* esmSerial, uint8_t* zoningMode)
{
    *model = EnclosureModel::NOT_READ;
    // zoningMode is cleared on every path. serial, field3, fruPartNumber and esmSerial are written
    // only when their page is read.
    memset(zoningMode, 0, ZprVpdPageC3::ZONING_MODE_SIZE);
    // Asked only of a drive that was already queried: this does not read its record. Nothing
    // is sent then; the record's own read may have failed, and then the identification is not
    // "not read" but unknown.
    if (driveInfo == nullptr || LinuxZprDataProvider::instance() == nullptr) {
        // No command is sent on this path. Failure of an earlier record read is reported as
        // RECORD_FAILED with its status; otherwise the result is 0 and the model stays NOT_READ.
        ZprData* cache = controller != nullptr && pdId != nullptr ? ZprData::existing(controller) : nullptr;
        const int failed = cache != nullptr ? cache->failedDriveInfo(pdId->getDeviceId()) : 0;
        if (failed != 0)
            *model = EnclosureModel::RECORD_FAILED;
        return failed;
    }
    // Each read is the device's own and display-only: one that cannot be read, whatever its
    // status, leaves the enclosure without identification (its lines show "N/A").
    const uint16_t deviceId = pdId->getDeviceId();
    uint8_t page[ZprInquiry::SIZE];
    // A single buffer is cleared before each page. devicePageGiven decides from the status whether
    // the page counts as given; when it does not, the model becomes NOT_GIVEN and the caller
    // returns 0.
    const auto readPage = [&](OptionalRecord record, const uint8_t* cdb, uint8_t cdbLength) {
        memset(page, 0, sizeof page);
        const bool given = devicePageGiven(record, deviceId, readFromDevice(deviceId, cdb, cdbLength, page, sizeof page));
        if (!given)
            *model = EnclosureModel::NOT_GIVEN;
        return given;
    };
    if (!readPage(OptionalRecord::STANDARD_INQUIRY, ZprInquiry::CDB, sizeof ZprInquiry::CDB))
        return 0;
    // One byte more than each field, so both stay terminated after the copy.
    char vendor[ZprInquiry::VENDOR_SIZE + 1] = {};
    char product[ZprInquiry::PRODUCT_SIZE + 1] = {};
    memcpy(vendor, page + ZprInquiry::VENDOR, ZprInquiry::VENDOR_SIZE);
    memcpy(product, page + ZprInquiry::PRODUCT, ZprInquiry::PRODUCT_SIZE);
    // Both texts are trimmed in place. A vendor or product outside the list gives OTHER, and no
    // further pages are read.
    if (strcmp(trimSpaces(vendor), MODEL_VENDOR) != 0 || !isModelProduct(trimSpaces(product))) {
        *model = EnclosureModel::OTHER;
        return 0;
    }
    memcpy(serial, page + ZprInquiry::ENCLOSURE_SERIAL, ZprInquiry::ENCLOSURE_SERIAL_SIZE);

    // Read only for the listed models. The three fields are taken from the same page.
    if (!readPage(OptionalRecord::ENCLOSURE_PRODUCT_DATA, ZprVpdPage01::CDB, sizeof ZprVpdPage01::CDB))
        return 0;
    memcpy(field3, page + ZprVpdPage01::FIELD_5, ZprVpdPage01::FIELD_5_SIZE);
    memcpy(fruPartNumber, page + ZprVpdPage01::FRU_PART_NUMBER, ZprVpdPage01::FRU_PART_NUMBER_SIZE);
    memcpy(esmSerial, page + ZprVpdPage01::ESM_SERIAL, ZprVpdPage01::ESM_SERIAL_SIZE);

    if (!readPage(OptionalRecord::ENCLOSURE_IDENTIFICATION, ZprVpdPageC3::CDB, sizeof ZprVpdPageC3::CDB))
        return 0;
    // IDENTIFIED is set only after all three pages were given.
    memcpy(zoningMode, page + ZprVpdPageC3::ZONING_MODE, ZprVpdPageC3::ZONING_MODE_SIZE);
    *model = EnclosureModel::IDENTIFIED;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Texts.

char* PdDataZpr::trimTrailingSpaces(char* text)
{
    if (text == nullptr)
        return text;
    size_t n = strlen(text);
    // Every whitespace character is cut from the end, not only spaces.
    while (n > 0 && isspace(static_cast<unsigned char>(text[n - 1])))
        text[--n] = '\0';
    return text;
}

char* PdDataZpr::trimLeadingSpaces(char* text)
{
    if (text == nullptr)
        return text;
    size_t start = 0;
    while (text[start] != '\0' && isspace(static_cast<unsigned char>(text[start])))
        ++start;
    // The move includes the terminator. Nothing is moved when the text starts without whitespace.
    if (start > 0)
        memmove(text, text + start, strlen(text + start) + 1);
    return text;
}

char* PdDataZpr::trimSpaces(char* text)
{
    // Trims the end first, then the start. Example: "  ab  " becomes "ab", and an all-space text
    // becomes "".
    return trimLeadingSpaces(trimTrailingSpaces(text));
}
