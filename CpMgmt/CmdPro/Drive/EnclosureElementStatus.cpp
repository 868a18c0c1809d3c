/*
 * Reads an enclosure's configuration diagnostic page to count its elements by type into the
 * caller's record, then reads the status page and copies each element's status bytes into that
 * record's entries. There are two paths. GetEnclStatusFunc fills an EnclStatusRecord whose entries
 * are grouped as -EncStatus shows them. GetEnclStatusExFunc fills an EnclStatusExRecord indexed by
 * the raw element type. Both paths work the same way. They read the configuration page through
 * readConfigurationPage and set bytesNeeded from the counts. They return 0 without reading the
 * status page when the caller's record is too small or holds no entries, so the size can be asked
 * for first. Entries lie back to back, and entry() finds one by summing the counts ahead of it.
 */
#include "CpMgmt/CmdPro/Drive/EnclosureElementStatus.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/Drive/EncInfoCp.h"
#include "CpMgmt/CmdPro/ScsiPassThrough.h"
#include "DataProvider/DpParams.h"
#include "Output/VoMessage.h"

namespace {

// The status page is read into a buffer as large as the record it fills.
const uint16_t STATUS_PAGE_SIZE = 1024;
const uint16_t STATUS_PAGE_SIZE_EX = 2048;

// A diagnostic line that goes straight to standard output, past the printer (not paged, not in
// the console log); what the printer wrote before it is flushed first.
void printToStdout(const char* format, ...) __attribute__((format(printf, 1, 2)));
void printToStdout(const char* format, ...)
{
    // The leading flush puts the printer's pending text out before this line. The trailing flush
    // makes sure this line is out before anything written after it.
    std::fflush(stdout);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

// The status element of `type`'s `index`-th element into `entry`; false when the configuration
// page has no such element or the status page does not hold it.
bool copyElement(const SesConfigBuffer& config, const ZprSesStatusPage& page, uint8_t type, uint32_t index,
                 EnclElementEntry* entry)
{
    uint8_t element[ZprSesPage::ELEMENT_SIZE];
    // The element's position comes from the configuration page, and the status page does the
    // reading, so either kind of miss shows up as this false return.
    if (!page.element(SESEnclGetElemOffset(config, type, index), element))
        return false;
    memcpy(entry->element, element, sizeof element);
    // Only the masked bits of the element's status byte make up the status code. The full element
    // bytes are kept alongside it.
    entry->statusCode = element[ZprSesStatusPage::STATUS_CODE] & ZprSesStatusPage::STATUS_CODE_MASK;
    return true;
}

// The -EncStatus groups and the element type each is filled from (the slots come last, from
// two types).
struct GroupType {
    EnclStatusRecord::Group group;
    uint8_t type;
};
// Each group is filled independently: a miss in one group stops only that group's walk, and the
// following rows are still filled.
const GroupType STATUS_FILL_ORDER[] = {
    {EnclStatusRecord::POWER_SUPPLIES, SesElement::POWER_SUPPLY},
    {EnclStatusRecord::FANS, SesElement::COOLING},
    {EnclStatusRecord::TEMPERATURE_SENSORS, SesElement::TEMPERATURE_SENSOR},
    {EnclStatusRecord::ALARMS, SesElement::AUDIBLE_ALARM},
    {EnclStatusRecord::SIM_MODULES, SesElement::SES_ELECTRONICS},
    {EnclStatusRecord::SLOTS, SesElement::ARRAY_DEVICE_SLOT},
    {EnclStatusRecord::SLOTS, SesElement::DEVICE_SLOT},
};

// The -EncInfo types in fill order, with the diagnostic of an element not found (none for the
// voltage sensors).
struct FilledType {
    uint8_t type;
    const char* missing;
};
// Only these five types are filled. Entries of any other counted type are left as the record
// already held them.
const FilledType INFO_FILL_ORDER[] = {
    {SesElement::POWER_SUPPLY, "FillEnclStatus: SESEnclGetElemOffset returned 0 for PowerSupply %d!!!\n"},
    {SesElement::COOLING, "FillEnclStatus: SESEnclGetElemOffset returned 0 for Cooling fans %d!!!\n"},
    {SesElement::TEMPERATURE_SENSOR, "FillEnclStatus: SESEnclGetElemOffset returned 0 for temp sensor %d!!!\n"},
    {SesElement::VOLTAGE_SENSOR, nullptr},
    {SesElement::ENCLOSURE, "FillEnclStatus: SESEnclGetElemOffset returned 0 for SES Ctrl Electronics %d!!!\n"},
};

// The -EncStatus group an element type counts in; GROUPS for the types it does not show.
EnclStatusRecord::Group groupOf(uint8_t type)
{
    // Both slot types count as SLOTS. GROUPS acts as the "not shown" value, and the caller checks
    // for it before it indexes counts.
    switch (type) {
    case SesElement::DEVICE_SLOT:
    case SesElement::ARRAY_DEVICE_SLOT:
        return EnclStatusRecord::SLOTS;
    case SesElement::POWER_SUPPLY:
        return EnclStatusRecord::POWER_SUPPLIES;
    case SesElement::COOLING:
        return EnclStatusRecord::FANS;
    case SesElement::TEMPERATURE_SENSOR:
        return EnclStatusRecord::TEMPERATURE_SENSORS;
    case SesElement::AUDIBLE_ALARM:
        return EnclStatusRecord::ALARMS;
    case SesElement::SES_ELECTRONICS:
        return EnclStatusRecord::SIM_MODULES;
    default:
        return EnclStatusRecord::GROUPS;
    }
}

// A zeroed page buffer; null when it cannot be had.
std::unique_ptr<uint8_t[]> newPage(size_t size)
{
    // With nothrow, a failed allocation gives null instead of throwing, and each caller turns that
    // into -1.
    std::unique_ptr<uint8_t[]> page(new (std::nothrow) uint8_t[size]);
    if (page)
        memset(page.get(), 0, size);
    return page;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The records.

EnclElementEntry* EnclStatusRecord::entry(Group group, uint32_t index)
{
    // The position is the index plus the counts of every group from SLOTS up to, but not
    // including, `group`. For example, with counts of 12 and 2 for the two groups ahead of it,
    // index 1 lands at entry 15. The result is null for GROUPS or beyond, for an index past the
    // group's count, or for a position past ROOM.
    uint32_t at = index;
    for (int g = SLOTS; g < group; ++g)
        at += counts[g];
    return group < GROUPS && index < counts[group] && at < ROOM ? &entries[at] : nullptr;
}

const EnclElementEntry* EnclStatusRecord::entry(Group group, uint32_t index) const
{
    // This overload reuses the non-const lookup, which only computes an address and writes
    // nothing.
    return const_cast<EnclStatusRecord*>(this)->entry(group, index);
}

EnclElementEntry* EnclStatusExRecord::entry(uint8_t type, uint32_t index)
{
    // Counts are indexed by the type itself, so type 0 and types above LAST_COUNTED have no slot.
    // For example, with counts[1]=4 and counts[2]=3, type 3 index 0 sits at entry 7.
    if (type == 0 || type > SesElement::LAST_COUNTED || index >= counts[type])
        return nullptr;
    uint32_t at = index;
    for (uint8_t t = 1; t < type; ++t)
        at += counts[t];
    return at < ROOM ? &entries[at] : nullptr;
}

const EnclElementEntry* EnclStatusExRecord::entry(uint8_t type, uint32_t index) const
{
    return const_cast<EnclStatusExRecord*>(this)->entry(type, index);
}

// ---------------------------------------------------------------------------------------------
// Reading the pages.

uint16_t SESEnclGetElemOffset(const SesConfigBuffer& config, uint8_t type, uint32_t index)
{
    return config.page().elementOffset(type, index);
}

int EncInfoCp::receiveDiagnostic(CpController* cpController, uint16_t deviceId, uint8_t pageCode, uint8_t* buffer,
                                 uint16_t allocation)
{
    // The read goes into a zeroed scratch buffer and is copied out only on success, so on failure
    // the caller's buffer is left untouched. The result is -1 when memory runs out, otherwise the
    // pass-through status.
    std::unique_ptr<uint8_t[]> data = newPage(allocation);
    if (!data)
        return -1;
    uint8_t cdb[ZprReceiveDiagnosticCdb::SIZE];
    ZprReceiveDiagnosticCdb::build(cdb, pageCode, allocation);
    const int status = sendScsiPassThrough(cpController, static_cast<uint8_t>(deviceId), DP_DIRECTION_READ, cdb,
                                           sizeof cdb, data.get(), allocation);
    if (status == 0)
        memcpy(buffer, data.get(), allocation);
    return status;
}

int EncInfoCp::readConfigurationPage(uint8_t /*adapterNumber*/, uint16_t deviceId, SesConfigBuffer* buffer,
                                     CpController* cpController)
{
    // The whole buffer is zeroed so that bytes the page did not fill read as zero. The page lands
    // at offset PAGE, and the bytes ahead of it receive the two derived words written below.
    memset(buffer->bytes, 0, sizeof buffer->bytes);
    const int status = receiveDiagnostic(cpController, deviceId, ZprSesConfigPage::CODE,
                                         buffer->bytes + ZprSesConfigBuffer::PAGE, ZprSesConfigBuffer::PAGE_SIZE);
    if (status != 0) {
        startOwnLine();
        printMessage(MSG_SES_PAGE_READ_FAILED, ZprSesConfigPage::CODE, static_cast<int>(deviceId), status);
        return status;
    }
    // These words can only be written after a successful read, because they are derived from the
    // page just read. They go into the header bytes that sit ahead of the page.
    LeView words(buffer->bytes, ZprSesConfigBuffer::PAGE);
    const ZprSesConfigPage page = buffer->page();
    words.setU32(ZprSesConfigBuffer::TYPE_HEADERS_OFFSET, static_cast<uint32_t>(page.typeHeadersOffset()));
    words.setU32(ZprSesConfigBuffer::TYPE_HEADERS, page.typeHeaderCount());
    return 0;
}

int EncInfoCp::fillEnclStatusRecord(const SesConfigBuffer& config, EnclStatusRecord* record,
                                    const uint8_t* statusPage, size_t pageSize)
{
    const ZprSesStatusPage page(LeView(statusPage, pageSize));
    // The status is always 0: a missing element or a full record ends that group's walk quietly.
    for (const GroupType& g : STATUS_FILL_ORDER)
        for (uint32_t i = 0; i < record->counts[g.group]; ++i) {
            EnclElementEntry* entry = record->entry(g.group, i);
            if (entry == nullptr || !copyElement(config, page, g.type, i, entry))
                break;
        }
    return 0;
}

int FillEnclStatus(const SesConfigBuffer& config, EnclStatusExRecord* record, const uint8_t* statusPage,
                   size_t pageSize)
{
    const ZprSesStatusPage page(LeView(statusPage, pageSize));
    for (const FilledType& f : INFO_FILL_ORDER)
        for (uint32_t i = 0; i < record->counts[f.type]; ++i) {
            EnclElementEntry* entry = record->entry(f.type, i);
            // The diagnostic is printed whether the entry ran out of room or the element was
            // missing. The voltage sensors are the exception and print nothing.
            if (entry == nullptr || !copyElement(config, page, f.type, i, entry)) {
                if (f.missing != nullptr)
                    printToStdout(f.missing, static_cast<int>(i));
                break;
            }
        }
    return 0;
}

int GetEnclStatusFunc(EncInfoCp*, uint8_t adapterNumber, uint16_t deviceId, uint32_t recordSize,
                      EnclStatusRecord* record, CpController* cpController)
{
    // This format is shared by both page reads. Its arguments are the page code, the device id,
    // and the status as hex.
    const char* const failed = "GetEnclStatusFunc: Receive Diagnostic for page code %d failed!!! Encl Dev Id %d, "
                               "rval 0x%X\n";
    SesConfigBuffer config;
    int status = EncInfoCp::readConfigurationPage(adapterNumber, deviceId, &config, cpController);
    if (status != 0) {
        printToStdout(failed, ZprSesConfigPage::CODE, static_cast<int>(deviceId), static_cast<unsigned>(status));
        return status;
    }
    const ZprSesConfigPage page = config.page();
    const uint32_t headers = page.typeHeaderCount();
    // Only the types that map to a group set a count.
    for (uint32_t t = 0; t < headers; ++t) {
        const EnclStatusRecord::Group group = groupOf(page.elementType(t));
        if (group != EnclStatusRecord::GROUPS)
            record->counts[group] = page.elementCount(t);
    }
    uint32_t elements = 0;
    for (uint32_t count : record->counts)
        elements += count;
    // Each element takes 8 bytes after the header. For example, 12 slots, 2 supplies and 3 fans
    // need HEADER_SIZE + 136.
    record->bytesNeeded = EnclStatusRecord::HEADER_SIZE + 8 * elements;
    // Returning 0 here leaves bytesNeeded set and the entries unread, so the caller can find the
    // size it must supply.
    if (record->bytesNeeded > recordSize || !record->holdsEntries())
        return 0;

    std::unique_ptr<uint8_t[]> statusPage = newPage(STATUS_PAGE_SIZE);
    if (!statusPage)
        return -1;
    status = EncInfoCp::receiveDiagnostic(cpController, deviceId, ZprSesStatusPage::CODE, statusPage.get(),
                                          STATUS_PAGE_SIZE);
    if (status != 0) {
        printToStdout(failed, ZprSesStatusPage::CODE, static_cast<int>(deviceId), static_cast<unsigned>(status));
        return status;
    }
    // The status page read is always the fixed 1024 bytes, whatever the element count.
    return EncInfoCp::fillEnclStatusRecord(config, record, statusPage.get(), STATUS_PAGE_SIZE);
}

int GetEnclStatusExFunc(EncInfoCp*, uint8_t adapterNumber, uint16_t deviceId, uint32_t recordSize,
                        EnclStatusExRecord* record, CpController* cpController)
{
    SesConfigBuffer config;
    int status = EncInfoCp::readConfigurationPage(adapterNumber, deviceId, &config, cpController);
    if (status != 0) {
        printMessage(MSG_SES_PAGE_READ_FAILED, ZprSesConfigPage::CODE, static_cast<int>(deviceId), status);
        return status;
    }
    const ZprSesConfigPage page = config.page();
    const uint32_t headers = page.typeHeaderCount();
    for (uint32_t t = 0; t < headers; ++t) {
        const uint8_t type = page.elementType(t);
        if (type >= 1 && type <= SesElement::LAST_COUNTED)
            record->counts[type] = page.elementCount(t);
    }
    // The element total is reset before it is summed, so it reflects only types 1 through
    // LAST_COUNTED.
    record->elements = 0;
    for (uint8_t type = 1; type <= SesElement::LAST_COUNTED; ++type)
        record->elements += record->counts[type];
    record->bytesNeeded = EnclStatusExRecord::HEADER_SIZE + 8 * record->elements;
    // This is the same size probe as the grouped path: when the record can't take the entries, 0
    // is returned with only the counts and the size filled in.
    if (!record->holdsEntries() || record->bytesNeeded > recordSize)
        return 0;

    std::unique_ptr<uint8_t[]> statusPage = newPage(STATUS_PAGE_SIZE_EX);
    if (!statusPage) {
        printMessage(MSG_TEXT, "GetEnclExStatusFunc : Memory Alloc failed\n");
        return -1;
    }
    status = EncInfoCp::receiveDiagnostic(cpController, deviceId, ZprSesStatusPage::CODE, statusPage.get(),
                                          STATUS_PAGE_SIZE_EX);
    if (status != 0) {
        startOwnLine();
        printMessage(MSG_SES_PAGE_READ_FAILED, ZprSesStatusPage::CODE, static_cast<int>(deviceId), status);
        return status;
    }
    return FillEnclStatus(config, record, statusPage.get(), STATUS_PAGE_SIZE_EX);
}
