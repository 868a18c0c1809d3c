/*
 * Builds and copies the request objects that hold the parsed arguments of adapter commands: each
 * class keeps the command token and adapter number in its ParsedObject base and adds the arguments
 * of its own command. Apart from AdpCountParsedObject, each clone makes a new object of the same
 * class by passing its own fields back through a constructor, so that constructor's handling of
 * absent input (null date, null schedule, null start time, null or empty list) also decides what
 * the copy holds. Fields not given keep marker values: 255 in byte fields, 0xFFFF in the date's
 * year, an all-zero start time. An allocation that fails gives null, which two clones check before
 * setting fields their constructor does not take.
 */
#include "Parser/AdpParsedObjects.h"

#include <cstring>

namespace {

// A schedule start time is taken only when one was given: a null pointer or a zero year field
// leaves it all zero.
void copyStartTime(struct tm* target, const struct tm* source)
{
    // Cleared first so the target is all zero whenever the source is skipped. A tm_year of 0 (the
    // year 1900 in the C convention) therefore reads as "no time given", and a skipped time stays
    // all zero through any number of clones.
    std::memset(target, 0, sizeof(*target));
    if (source != nullptr && source->tm_year != 0)
        *target = *source;
}

} // namespace

// Requests without fields of their own.

AdpAllInfoParsedObject::AdpAllInfoParsedObject(unsigned short commandToken, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber)
{
}

// The fieldless requests copy only the token and adapter number read back from the base; the copy
// is null when the allocation fails.
ParsedObject* AdpAllInfoParsedObject::clone()
{
    return new (noThrowNew) AdpAllInfoParsedObject(getCommandToken(), getAdapterNumber());
}

AdpCacheFlushParsedObject::AdpCacheFlushParsedObject(unsigned short commandToken, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber)
{
}

ParsedObject* AdpCacheFlushParsedObject::clone()
{
    return new (noThrowNew) AdpCacheFlushParsedObject(getCommandToken(), getAdapterNumber());
}

AdpFacDefSetPo::AdpFacDefSetPo(unsigned short commandToken, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber)
{
}

ParsedObject* AdpFacDefSetPo::clone()
{
    return new (noThrowNew) AdpFacDefSetPo(getCommandToken(), getAdapterNumber());
}

AdpShutDownParsedObject::AdpShutDownParsedObject(unsigned short commandToken, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber)
{
}

ParsedObject* AdpShutDownParsedObject::clone()
{
    return new (noThrowNew) AdpShutDownParsedObject(getCommandToken(), getAdapterNumber());
}

AdpAllInOneLogParsedObject::AdpAllInOneLogParsedObject(unsigned short commandToken, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber)
{
}

ParsedObject* AdpAllInOneLogParsedObject::clone()
{
    return new (noThrowNew) AdpAllInOneLogParsedObject(getCommandToken(), getAdapterNumber());
}

AdpGetPciInfoParsedObject::AdpGetPciInfoParsedObject(unsigned short commandToken, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber)
{
}

ParsedObject* AdpGetPciInfoParsedObject::clone()
{
    return new (noThrowNew) AdpGetPciInfoParsedObject(getCommandToken(), getAdapterNumber());
}

AdpDowngradeParsedObject::AdpDowngradeParsedObject(unsigned short commandToken, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber)
{
}

ParsedObject* AdpDowngradeParsedObject::clone()
{
    return new (noThrowNew) AdpDowngradeParsedObject(getCommandToken(), getAdapterNumber());
}

AdpRestartParsedObject::AdpRestartParsedObject(unsigned short commandToken, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber)
{
}

ParsedObject* AdpRestartParsedObject::clone()
{
    return new (noThrowNew) AdpRestartParsedObject(getCommandToken(), getAdapterNumber());
}

PhyErrCtParsedObject::PhyErrCtParsedObject(unsigned short commandToken, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber)
{
}

ParsedObject* PhyErrCtParsedObject::clone()
{
    return new (noThrowNew) PhyErrCtParsedObject(getCommandToken(), getAdapterNumber());
}

// Takes no adapter number: the base is given NO_ADAPTER.
AdpCountParsedObject::AdpCountParsedObject(unsigned short commandToken)
    : ParsedObject(commandToken, NO_ADAPTER)
{
}

// Unlike the other classes, gives no object: a caller of clone gets null here, the same value a
// failed allocation gives elsewhere.
ParsedObject* AdpCountParsedObject::clone()
{
    return nullptr;
}

// Requests with fields of their own.

AdpPhyInfoParsedObject::AdpPhyInfoParsedObject(unsigned short commandToken, unsigned char phyNumber,
                                               unsigned char adapterNumber)
    : AdpAllInfoParsedObject(commandToken, adapterNumber), phyNumber(phyNumber)
{
}

// Built as AdpPhyInfoParsedObject with its phyNumber, not through the AdpAllInfoParsedObject clone
// of the class it derives from, which would keep only the token and adapter number.
ParsedObject* AdpPhyInfoParsedObject::clone()
{
    return new (noThrowNew) AdpPhyInfoParsedObject(getCommandToken(), phyNumber, getAdapterNumber());
}

AdpPhySetLinkSpeedParsedObject::AdpPhySetLinkSpeedParsedObject(unsigned short commandToken,
                                                               unsigned char phyNumber, unsigned char linkSpeed,
                                                               unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), phyNumber(phyNumber), linkSpeed(linkSpeed)
{
}

ParsedObject* AdpPhySetLinkSpeedParsedObject::clone()
{
    // The arguments follow the constructor's order, phyNumber before linkSpeed; both are unsigned
    // char, so a swap would compile and exchange the two values.
    return new (noThrowNew) AdpPhySetLinkSpeedParsedObject(getCommandToken(), phyNumber, linkSpeed,
                                                           getAdapterNumber());
}

PciLinkSpeedParsedObject::PciLinkSpeedParsedObject(unsigned short commandToken, unsigned char linkSpeed,
                                                   unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), linkSpeed(linkSpeed)
{
}

ParsedObject* PciLinkSpeedParsedObject::clone()
{
    return new (noThrowNew) PciLinkSpeedParsedObject(getCommandToken(), linkSpeed, getAdapterNumber());
}

CliVersionPo::CliVersionPo(unsigned short commandToken, unsigned char versionKind, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), versionKind(versionKind)
{
}

ParsedObject* CliVersionPo::clone()
{
    return new (noThrowNew) CliVersionPo(getCommandToken(), versionKind, getAdapterNumber());
}

AppVersionParsedObject::AppVersionParsedObject(unsigned short commandToken, const string& helpTopic,
                                               unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), helpTopic(helpTopic)
{
}

ParsedObject* AppVersionParsedObject::clone()
{
    return new (noThrowNew) AppVersionParsedObject(getCommandToken(), helpTopic, getAdapterNumber());
}

AdpBiosParsedObject::AdpBiosParsedObject(unsigned short commandToken, unsigned short action,
                                         unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), action(action)
{
}

ParsedObject* AdpBiosParsedObject::clone()
{
    return new (noThrowNew) AdpBiosParsedObject(getCommandToken(), action, getAdapterNumber());
}

AdpAutoRbldParsedObject::AdpAutoRbldParsedObject(unsigned short commandToken, unsigned short action,
                                                 unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), action(action)
{
}

ParsedObject* AdpAutoRbldParsedObject::clone()
{
    return new (noThrowNew) AdpAutoRbldParsedObject(getCommandToken(), action, getAdapterNumber());
}

AdpTTYLogPo::AdpTTYLogPo(unsigned short commandToken, unsigned char action, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), action(action)
{
}

ParsedObject* AdpTTYLogPo::clone()
{
    return new (noThrowNew) AdpTTYLogPo(getCommandToken(), action, getAdapterNumber());
}

AdpDiagParsedObject::AdpDiagParsedObject(unsigned short commandToken, unsigned int value, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), value(value)
{
}

ParsedObject* AdpDiagParsedObject::clone()
{
    return new (noThrowNew) AdpDiagParsedObject(getCommandToken(), value, getAdapterNumber());
}

// The one-value form: value2, value3 and value4 stay at 255.
AdpPropertyPo::AdpPropertyPo(unsigned short commandToken, unsigned short property, int value,
                             unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), property(property), value(value), value2(255), value3(255),
      value4(255)
{
}

// The two-value form sets value3, not value2. For example (token, property, 5, 7, adapter) gives
// value 5, value2 255, value3 7, value4 255.
AdpPropertyPo::AdpPropertyPo(unsigned short commandToken, unsigned short property, int value, int value3,
                             unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), property(property), value(value), value2(255), value3(value3),
      value4(255)
{
}

// The full form sets all five values as given.
AdpPropertyPo::AdpPropertyPo(unsigned short commandToken, unsigned short property, int value,
                             unsigned char value2, int value3, unsigned char value4, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), property(property), value(value), value2(value2),
      value3(value3), value4(value4)
{
}

ParsedObject* AdpPropertyPo::clone()
{
    // The full form carries all five values, whichever form built the source.
    return new (noThrowNew) AdpPropertyPo(getCommandToken(), property, value, value2, value3, value4,
                                          getAdapterNumber());
}

AdpSettingsPo::AdpSettingsPo(unsigned short commandToken, const string& fileName, unsigned char direction,
                             unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), fileName(fileName), direction(direction)
{
}

ParsedObject* AdpSettingsPo::clone()
{
    return new (noThrowNew) AdpSettingsPo(getCommandToken(), fileName, direction, getAdapterNumber());
}

AdpSetVerifyPo::AdpSetVerifyPo(unsigned short commandToken, const string& fileName, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), fileName(fileName)
{
}

ParsedObject* AdpSetVerifyPo::clone()
{
    return new (noThrowNew) AdpSetVerifyPo(getCommandToken(), fileName, getAdapterNumber());
}

ShowSummaryPo::ShowSummaryPo(unsigned short commandToken, unsigned char fileGiven, const string& fileName,
                             unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), fileGiven(fileGiven), fileName(fileName)
{
}

ParsedObject* ShowSummaryPo::clone()
{
    return new (noThrowNew) ShowSummaryPo(getCommandToken(), fileGiven, fileName, getAdapterNumber());
}

AdpFwFlashPo::AdpFwFlashPo(unsigned short commandToken, const string& fileName, unsigned char resetNow,
                           unsigned char noSignatureCheck, unsigned char noVersionCheck,
                           unsigned char adapterNumber, unsigned char fwType)
    : ParsedObject(commandToken, adapterNumber), fileName(fileName), fwType(fwType), resetNow(resetNow),
      noSignatureCheck(noSignatureCheck), noVersionCheck(noVersionCheck)
{
}

ParsedObject* AdpFwFlashPo::clone()
{
    // adapterNumber comes before fwType in this constructor, not last as in most others; all four
    // trailing parameters are unsigned char, so a wrong order would still compile and silently mix
    // them.
    return new (noThrowNew) AdpFwFlashPo(getCommandToken(), fileName, resetNow, noSignatureCheck, noVersionCheck,
                                         getAdapterNumber(), fwType);
}

AdpTimeParsedObject::AdpTimeParsedObject(unsigned short commandToken, const AdpDateTime* dateTime,
                                         unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber)
{
    // A null dateTime means no time was given. The object then holds all zero fields with the year
    // 0xFFFF, the marker getDateTime tests.
    if (dateTime != nullptr) {
        this->dateTime = *dateTime;
    } else {
        std::memset(&this->dateTime, 0, sizeof(this->dateTime));
        this->dateTime.year = 0xFFFF;
    }
}

ParsedObject* AdpTimeParsedObject::clone()
{
    return new (noThrowNew) AdpTimeParsedObject(getCommandToken(), &dateTime, getAdapterNumber());
}

// Returns 1 when no time was given, -1 for a null target, else 0 after filling year to second. The
// marker is tested first, so a null target with no time gives 1, not -1.
int AdpTimeParsedObject::getDateTime(AdpDateTime* target) const
{
    if (dateTime.year == 0xFFFF)
        return 1;
    if (target == nullptr)
        return -1;
    // Only these six fields reach the target.
    target->year = dateTime.year;
    target->month = dateTime.month;
    target->day = dateTime.day;
    target->hour = dateTime.hour;
    target->minute = dateTime.minute;
    target->second = dateTime.second;
    return 0;
}

// ldList is always set from copyByteValues, whatever the input holds; the destructor deletes it,
// so each object must hold a list of its own.
AdpEventLogPo::AdpEventLogPo(unsigned short commandToken, const string& fileName, unsigned char action,
                             unsigned char classFilter, unsigned short latestCount,
                             const ArrayList<unsigned char>* ldList, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), fileName(fileName), action(action), classFilter(classFilter),
      latestCount(latestCount), ldList(copyByteValues(ldList))
{
}

AdpEventLogPo::~AdpEventLogPo()
{
    delete ldList;
}

ParsedObject* AdpEventLogPo::clone()
{
    // Passes this object's own ldList; the new object builds its list through copyByteValues in
    // its constructor.
    return new (noThrowNew)
        AdpEventLogPo(getCommandToken(), fileName, action, classFilter, latestCount, ldList, getAdapterNumber());
}

AdpBbuPo::AdpBbuPo(unsigned short commandToken, const string& fileName, unsigned char action, unsigned int offset,
                   unsigned int byteCount, unsigned char adapterNumber, unsigned char scheduleAction,
                   const unsigned char* learnSchedule, unsigned char learnDay)
    : ParsedObject(commandToken, adapterNumber), learnDay(learnDay), fileName(fileName), action(action),
      offset(offset), byteCount(byteCount), scheduleAction(scheduleAction)
{
    // A given schedule must hold at least LEARN_SCHEDULE_SIZE bytes, since exactly that many are
    // copied.
    if (learnSchedule != nullptr) {
        std::memcpy(this->learnSchedule, learnSchedule, LEARN_SCHEDULE_SIZE);
    } else {
        std::memset(this->learnSchedule, 0, LEARN_SCHEDULE_SIZE);
        // Without a schedule the hour byte is 255 and all other bytes are zero; a clone copies
        // this array back, so the marker survives copying.
        this->learnSchedule[LEARN_SCHEDULE_HOUR] = 255;
    }
}

ParsedObject* AdpBbuPo::clone()
{
    // adapterNumber sits between byteCount and scheduleAction, matching the constructor; the
    // scalar parameters around it would accept each other's values.
    return new (noThrowNew) AdpBbuPo(getCommandToken(), fileName, action, offset, byteCount, getAdapterNumber(),
                                     scheduleAction, learnSchedule, learnDay);
}

AdpCCSchedParsedObject::AdpCCSchedParsedObject(unsigned short commandToken, int action, int mode, int delay,
                                               const struct tm* startTime, const ArrayList<unsigned char>* ldList,
                                               unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), action(action), mode(mode), delay(delay), ldList(nullptr)
{
    // A null start time, or one with tm_year 0, leaves startTime all zero.
    copyStartTime(&this->startTime, startTime);
    // ldList stays null both for no list and for an empty one, so the two cases look the same
    // afterwards, and a clone of either also holds null.
    if (ldList != nullptr && ldList->count() > 0)
        this->ldList = copyByteValues(ldList);
}

AdpCCSchedParsedObject::~AdpCCSchedParsedObject()
{
    // Deletes ldList, which is either null or the object's own result of copyByteValues.
    delete ldList;
}

ParsedObject* AdpCCSchedParsedObject::clone()
{
    // Passing &startTime is never null, but an all-zero time is skipped again by copyStartTime, so
    // the copy's time is still all zero.
    return new (noThrowNew) AdpCCSchedParsedObject(getCommandToken(), action, mode, delay, &startTime, ldList,
                                                   getAdapterNumber());
}

AdpPrParsedObject::AdpPrParsedObject(unsigned short commandToken, unsigned short action, unsigned short value,
                                     const struct tm* startTime, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), action(action), value(value)
{
    // Same start-time rule as the scheduled check: null or a zero year leaves it all zero.
    copyStartTime(&this->startTime, startTime);
}

ParsedObject* AdpPrParsedObject::clone()
{
    return new (noThrowNew) AdpPrParsedObject(getCommandToken(), action, value, &startTime, getAdapterNumber());
}

// bootLd starts at 255 and is set afterwards through setLd.
AdpBootDriveParsedObject::AdpBootDriveParsedObject(unsigned short commandToken, ArrayList<EnclSlotId*>* driveList,
                                                   unsigned short action, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), action(action), bootLd(255), driveList(driveList)
{
}

ParsedObject* AdpBootDriveParsedObject::clone()
{
    // The constructor takes no bootLd, so it is copied after construction; without setLd the copy
    // would hold 255.
    AdpBootDriveParsedObject* copy = new (noThrowNew) AdpBootDriveParsedObject(getCommandToken(), driveList.get(),
                                                                               action, getAdapterNumber());
    // Skipped when the allocation failed, so a null copy is returned as it is.
    if (copy != nullptr)
        copy->setLd(bootLd);
    return copy;
}

// statType starts at 255 and is set afterwards through setStatType.
DpmStatParsedObject::DpmStatParsedObject(unsigned short commandToken, ArrayList<EnclSlotId*>* driveList,
                                         unsigned short action, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), action(action), statType(255), driveList(driveList)
{
}

ParsedObject* DpmStatParsedObject::clone()
{
    // As with the boot drive, statType is not a constructor argument and is copied separately once
    // the copy exists.
    DpmStatParsedObject* copy = new (noThrowNew) DpmStatParsedObject(getCommandToken(), driveList.get(), action,
                                                                     getAdapterNumber());
    if (copy != nullptr)
        copy->setStatType(statType);
    return copy;
}

PerfMonParsedObject::PerfMonParsedObject(unsigned short commandToken, unsigned char action, unsigned short interval,
                                         const string& fileName, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), action(action), interval(interval), fileName(fileName)
{
}

ParsedObject* PerfMonParsedObject::clone()
{
    return new (noThrowNew) PerfMonParsedObject(getCommandToken(), action, interval, fileName, getAdapterNumber());
}

AdAECPo::AdAECPo(unsigned short commandToken, unsigned char action, unsigned int eventCount, unsigned char mode,
                 unsigned int filterValue, unsigned char group, const string& fileName, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), fileName(fileName), action(action), mode(mode), group(group),
      eventCount(eventCount), filterValue(filterValue)
{
}

ParsedObject* AdAECPo::clone()
{
    // The constructor order (action, eventCount, mode, filterValue, group, fileName) differs from
    // the member order; the arguments here follow the constructor.
    return new (noThrowNew)
        AdAECPo(getCommandToken(), action, eventCount, mode, filterValue, group, fileName, getAdapterNumber());
}

MuxModeParsedObject::MuxModeParsedObject(unsigned short commandToken, unsigned short mode,
                                         const ArrayList<unsigned char>* connectors, unsigned char adapterNumber)
    : ParsedObject(commandToken, adapterNumber), mode(mode), connectors(4)
{
    // The given connector values are added through appendByteValues to the list built in the
    // initializer.
    appendByteValues(&this->connectors, connectors);
}

ParsedObject* MuxModeParsedObject::clone()
{
    // Passes the address of its own connectors, so the copy's list gets the same values appended.
    return new (noThrowNew) MuxModeParsedObject(getCommandToken(), mode, &connectors, getAdapterNumber());
}

// Returns the connector at index, or 255 past the end. For example, with two connectors stored,
// index 1 gives the second and index 2 gives 255.
unsigned char MuxModeParsedObject::getMux(unsigned char index) const
{
    if (index >= connectors.count())
        return 255;
    return connectors.get(index);
}
