// Every request class against the clone contract: a copy is of the same class, carries every
// field of its source (the adapter number included), shares nothing with it except the
// parser's drive list, and the two can be deleted in either order, also after the parser's
// own lists are gone. Run under the sanitizers, the deletions also prove that every list and
// entry is freed exactly once.
#include <functional>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "RequestTestSupport.h"

namespace {

// Builds one table entry per request class and checks each against a pipe-separated literal. Each
// entry pairs a factory that constructs the request from a ParserLists fixture with a describer
// that prints the request's class-specific fields. describe puts the command token and adapter
// number in front of those fields, withoutAddresses strips the shared list's address so the text
// can meet the literal, and expectedFor swaps the literal's adapter slot for a renumbered copy's.
// The CloneContract fixture zeroes the destruction counters and records sharedDriveListUsers in
// SetUp. Each of its three tests runs for every case, building, cloning, releasing the parser's
// lists and deleting in its own order before checking the counters and user count. kAdapter is
// passed to every constructor that takes an adapter number, so 3 is the second field of nearly
// every literal.
const unsigned char kAdapter = 3;

// One row of the parameterized suite; gtest copies it into each test, so the factory and describer
// are held as std::function values rather than as raw function pointers.
struct RequestCase {
    // Becomes the gtest parameter name, so it must be unique and contain only letters, digits and
    // underscores.
    const char* name;
    // The request's command id, adapter number and fields as the constructor was given them
    // ("shared" for the parser's drive list, which is compared by identity).
    const char* expected;
    // Builds a fresh request on the heap; the caller owns and deletes it. It may draw lists from
    // the given ParserLists, which must stay alive until it returns.
    std::function<ParsedObject*(ParserLists&)> make;
    // Prints only the class's own fields, without the token and adapter prefix that describe adds.
    std::function<std::string(ParsedObject*)> fields;
    // True for the cases whose factory calls takeSharedList; expectSharedListFreed then expects
    // that list to be destroyed once the last holder is deleted.
    bool takesSharedList;
};

// Wraps a typed field printer so it can be applied to a plain ParsedObject pointer, as clone
// returns one.
template <class R, class F>
std::function<std::string(ParsedObject*)> fieldsOf(F describe)
{
    return [describe](ParsedObject* p) {
        // A clone of the wrong class makes dynamic_cast return null; the fixed text then fails the
        // string comparison instead of dereferencing a mistyped pointer.
        R* r = dynamic_cast<R*>(p);
        if (r == nullptr)
            return std::string("not the expected class");
        Fields out;
        describe(out, r);
        return out.str();
    };
}

// For requests whose literal ends right after the adapter number, as "5|3|" does.
template <class R>
std::function<std::string(ParsedObject*)> noFields()
{
    return fieldsOf<R>([](Fields&, R*) {});
}

// Every field is set, so the six values printed after getDateTime's result in
// AdpTimeParsedObject's literal all come from here rather than from defaults.
AdpDateTime sampleDateTime()
{
    AdpDateTime t;
    t.year = 2024;
    t.month = 2;
    t.day = 29;
    t.hour = 23;
    t.minute = 59;
    t.second = 58;
    return t;
}

// The table is rebuilt on each call; ValuesIn copies the vector into the suite's parameters.
std::vector<RequestCase> allCases()
{
    // Captured by value in AdpBbuPo's factory, so the lambda keeps its own copy after allCases
    // returns. The literal lists these eight values in order after the learn day.
    const unsigned char schedule[8] = {1, 2, 3, 4, 17, 6, 7, 8};
    std::vector<RequestCase> c;

    // Adapter commands.
    c.push_back({"AdpAllInfoParsedObject", "5|3|",
                 [](ParserLists&) -> ParsedObject* { return new AdpAllInfoParsedObject(5, kAdapter); }, noFields<AdpAllInfoParsedObject>(), false});
    // Argument-free requests check only that the token and adapter survive cloning, for example
    // "9|3|" for token 9 on adapter 3.
    c.push_back({"AdpCacheFlushParsedObject", "9|3|",
                 [](ParserLists&) -> ParsedObject* { return new AdpCacheFlushParsedObject(9, kAdapter); }, noFields<AdpCacheFlushParsedObject>(), false});
    c.push_back({"AdpFacDefSetPo", "8|3|",
                 [](ParserLists&) -> ParsedObject* { return new AdpFacDefSetPo(8, kAdapter); }, noFields<AdpFacDefSetPo>(), false});
    c.push_back({"AdpShutDownParsedObject", "67|3|",
                 [](ParserLists&) -> ParsedObject* { return new AdpShutDownParsedObject(67, kAdapter); }, noFields<AdpShutDownParsedObject>(), false});
    c.push_back({"AdpAllInOneLogParsedObject", "105|3|",
                 [](ParserLists&) -> ParsedObject* { return new AdpAllInOneLogParsedObject(105, kAdapter); }, noFields<AdpAllInOneLogParsedObject>(), false});
    c.push_back({"AdpGetPciInfoParsedObject", "120|3|",
                 [](ParserLists&) -> ParsedObject* { return new AdpGetPciInfoParsedObject(120, kAdapter); }, noFields<AdpGetPciInfoParsedObject>(), false});
    c.push_back({"AdpDowngradeParsedObject", "139|3|",
                 [](ParserLists&) -> ParsedObject* { return new AdpDowngradeParsedObject(139, kAdapter); }, noFields<AdpDowngradeParsedObject>(), false});
    c.push_back({"AdpRestartParsedObject", "140|3|",
                 [](ParserLists&) -> ParsedObject* { return new AdpRestartParsedObject(140, kAdapter); }, noFields<AdpRestartParsedObject>(), false});
    c.push_back({"PhyErrCtParsedObject", "77|3|",
                 [](ParserLists&) -> ParsedObject* { return new PhyErrCtParsedObject(77, kAdapter); }, noFields<PhyErrCtParsedObject>(), false});
    // Classes with fields print them in getter order after the prefix: phy number 6 gives
    // "62|3|6|".
    c.push_back({"AdpPhyInfoParsedObject", "62|3|6|",
                 [](ParserLists&) -> ParsedObject* { return new AdpPhyInfoParsedObject(62, 6, kAdapter); },
                 fieldsOf<AdpPhyInfoParsedObject>([](Fields& f, AdpPhyInfoParsedObject* r) { f << r->getPhyNumber(); }), false});
    // Two fields appear in the order the describer writes them: phy 5, then link speed 12.
    c.push_back({"AdpPhySetLinkSpeedParsedObject", "121|3|5|12|",
                 [](ParserLists&) -> ParsedObject* { return new AdpPhySetLinkSpeedParsedObject(121, 5, 12, kAdapter); },
                 fieldsOf<AdpPhySetLinkSpeedParsedObject>([](Fields& f, AdpPhySetLinkSpeedParsedObject* r) { f << r->getPhyNumber() << r->getLinkSpeed(); }), false});
    c.push_back({"PciLinkSpeedParsedObject", "138|3|3|",
                 [](ParserLists&) -> ParsedObject* { return new PciLinkSpeedParsedObject(138, 3, kAdapter); },
                 fieldsOf<PciLinkSpeedParsedObject>([](Fields& f, PciLinkSpeedParsedObject* r) { f << r->getLinkSpeed(); }), false});
    c.push_back({"CliVersionPo", "126|3|4|",
                 [](ParserLists&) -> ParsedObject* { return new CliVersionPo(126, 4, kAdapter); },
                 fieldsOf<CliVersionPo>([](Fields& f, CliVersionPo* r) { f << r->getVersionKind(); }), false});
    // String fields print in quotes, as the literal's "\"AdpAllInfo\"" shows, so an empty or
    // truncated copy would stand out.
    c.push_back({"AppVersionParsedObject", "1|3|\"AdpAllInfo\"|",
                 [](ParserLists&) -> ParsedObject* { return new AppVersionParsedObject(1, string("AdpAllInfo"), kAdapter); },
                 fieldsOf<AppVersionParsedObject>([](Fields& f, AppVersionParsedObject* r) { f << r->getHelpTopic(); }), false});
    // The constructor gets 0x1a5 and the literal expects 421, its decimal value, because fields
    // print in decimal.
    c.push_back({"AdpBiosParsedObject", "13|3|421|",
                 [](ParserLists&) -> ParsedObject* { return new AdpBiosParsedObject(13, 0x1a5, kAdapter); },
                 fieldsOf<AdpBiosParsedObject>([](Fields& f, AdpBiosParsedObject* r) { f << r->getAction(); }), false});
    c.push_back({"AdpAutoRbldParsedObject", "7|3|356|",
                 [](ParserLists&) -> ParsedObject* { return new AdpAutoRbldParsedObject(7, 356, kAdapter); },
                 fieldsOf<AdpAutoRbldParsedObject>([](Fields& f, AdpAutoRbldParsedObject* r) { f << r->getAction(); }), false});
    c.push_back({"AdpTTYLogPo", "21|3|4|",
                 [](ParserLists&) -> ParsedObject* { return new AdpTTYLogPo(21, 4, kAdapter); },
                 fieldsOf<AdpTTYLogPo>([](Fields& f, AdpTTYLogPo* r) { f << r->getAction(); }), false});
    c.push_back({"AdpDiagParsedObject", "22|3|3600|",
                 [](ParserLists&) -> ParsedObject* { return new AdpDiagParsedObject(22, 3600u, kAdapter); },
                 fieldsOf<AdpDiagParsedObject>([](Fields& f, AdpDiagParsedObject* r) { f << r->getValue(); }), false});
    // Five values, including a negative one and 70000, which does not fit in 16 bits, so a
    // narrowed or swapped field in a copy changes the text.
    c.push_back({"AdpPropertyPo", "11|3|4176|-7|9|70000|11|",
                 [](ParserLists&) -> ParsedObject* { return new AdpPropertyPo(11, 4176, -7, 9, 70000, 11, kAdapter); },
                 fieldsOf<AdpPropertyPo>([](Fields& f, AdpPropertyPo* r) { f << r->getProperty() << r->getValue() << r->getValue2() << r->getValue3() << r->getValue4(); }), false});
    c.push_back({"AdpSettingsPo", "18|3|\"settings.txt\"|1|",
                 [](ParserLists&) -> ParsedObject* { return new AdpSettingsPo(18, string("settings.txt"), 1, kAdapter); },
                 fieldsOf<AdpSettingsPo>([](Fields& f, AdpSettingsPo* r) { f << r->getFileName() << r->getDirection(); }), false});
    c.push_back({"AdpSetVerifyPo", "65|3|\"verify.ini\"|",
                 [](ParserLists&) -> ParsedObject* { return new AdpSetVerifyPo(65, string("verify.ini"), kAdapter); },
                 fieldsOf<AdpSetVerifyPo>([](Fields& f, AdpSetVerifyPo* r) { f << r->getFileName(); }), false});
    c.push_back({"ShowSummaryPo", "10|3|1|\"summary.txt\"|",
                 [](ParserLists&) -> ParsedObject* { return new ShowSummaryPo(10, 1, string("summary.txt"), kAdapter); },
                 fieldsOf<ShowSummaryPo>([](Fields& f, ShowSummaryPo* r) { f << r->fileGiven << r->getFileName(); }), false});
    c.push_back({"AdpFwFlashPo", "60|3|\"fw.rom\"|1|0|1|2|",
                 [](ParserLists&) -> ParsedObject* { return new AdpFwFlashPo(60, string("fw.rom"), 1, 0, 1, kAdapter, 2); },
                 fieldsOf<AdpFwFlashPo>([](Fields& f, AdpFwFlashPo* r) { f << r->getFileName() << r->getFlag1() << r->getFlag2() << r->getFlag3() << r->getFwType(); }), false});
    c.push_back({"AdpTimeParsedObject", "15|3|0|2024|2|29|23|59|58|",
                 [](ParserLists&) -> ParsedObject* { AdpDateTime t = sampleDateTime(); return new AdpTimeParsedObject(15, &t, kAdapter); },
                 fieldsOf<AdpTimeParsedObject>([](Fields& f, AdpTimeParsedObject* r) {
                     // Zeroed so that any field getDateTime leaves untouched prints as 0 rather
                     // than as stack garbage. The literal's first value after the prefix is
                     // getDateTime's return, 0 here.
                     AdpDateTime t = {};
                     f << r->getDateTime(&t) << t.year << t.month << t.day << t.hour << t.minute << t.second;
                 }), false});
    c.push_back({"AdpEventLogPo", "20|3|\"events.log\"|6|48|25|[3 7 3 ]|",
                 [](ParserLists& l) -> ParsedObject* { return new AdpEventLogPo(20, string("events.log"), 6, 0x30, 25, l.lds(), kAdapter); },
                 fieldsOf<AdpEventLogPo>([](Fields& f, AdpEventLogPo* r) { f << r->getFileName() << r->getAction() << r->getClassFilter() << r->getLatestCount() << r->getLdList(); }), false});
    c.push_back({"AdpBbuPo", "64|3|\"bbu.cfg\"|12|64|16|3|5|1|2|3|4|17|6|7|8|",
                 [schedule](ParserLists&) -> ParsedObject* { return new AdpBbuPo(64, string("bbu.cfg"), 12, 0x40, 16, kAdapter, 3, schedule, 5); },
                 fieldsOf<AdpBbuPo>([](Fields& f, AdpBbuPo* r) {
                     f << r->getFileName() << r->getAction() << r->getOffset() << r->getByteCount() << r->getScheduleAction() << r->learnDay;
                     // Reads LEARN_SCHEDULE_SIZE entries from the request's own schedule; the
                     // literal holds eight values, matching the captured array.
                     for (int i = 0; i < AdpBbuPo::LEARN_SCHEDULE_SIZE; ++i)
                         f << r->getLearnSchedule()[i];
                 }), false});
    c.push_back({"AdpCCSchedParsedObject", "80|3|2|1|72|124-5-17 22:0:0|[3 7 3 ]|",
                 [](ParserLists& l) -> ParsedObject* { return new AdpCCSchedParsedObject(80, 2, 1, 72, l.startTime(), l.lds(), kAdapter); },
                 fieldsOf<AdpCCSchedParsedObject>([](Fields& f, AdpCCSchedParsedObject* r) { f << r->getAction() << r->getMode() << r->getDelay() << r->getStartTime() << r->getLdList(); }), false});
    c.push_back({"AdpPrParsedObject", "24|3|4660|168|124-5-17 22:0:0|",
                 [](ParserLists& l) -> ParsedObject* { return new AdpPrParsedObject(24, 0x1234, 168, l.startTime(), kAdapter); },
                 fieldsOf<AdpPrParsedObject>([](Fields& f, AdpPrParsedObject* r) { f << r->getAction() << r->getValue() << r->getStartTime(); }), false});
    c.push_back({"AdpBootDriveParsedObject", "14|3|360|9|shared|",
                 [](ParserLists& l) -> ParsedObject* {
                     // The parser's drive list is handed over, and every copy must hold this very
                     // list; the literal shows only "shared" because withoutAddresses strips the
                     // address that follows the mark.
                     AdpBootDriveParsedObject* r = new AdpBootDriveParsedObject(14, l.takeSharedList(), 360, kAdapter);
                     // Set after construction rather than passed in, so the literal's 9 checks
                     // that clone also carries fields set through setters.
                     r->setLd(9);
                     return r; },
                 fieldsOf<AdpBootDriveParsedObject>([](Fields& f, AdpBootDriveParsedObject* r) { f << r->getAction() << r->getLd() << r->getDriveList(); }), true});
    c.push_back({"DpmStatParsedObject", "122|3|359|607|shared|",
                 [](ParserLists& l) -> ParsedObject* {
                     DpmStatParsedObject* r = new DpmStatParsedObject(122, l.takeSharedList(), 359, kAdapter);
                     // Like setLd above: stat type 607 is set after construction and must reach
                     // the copy.
                     r->setStatType(607);
                     return r; },
                 fieldsOf<DpmStatParsedObject>([](Fields& f, DpmStatParsedObject* r) { f << r->getAction() << r->getStatType() << r->getDriveList(); }), true});
    c.push_back({"PerfMonParsedObject", "115|3|2|5|\"perf.csv\"|",
                 [](ParserLists&) -> ParsedObject* { return new PerfMonParsedObject(115, 2, 5, string("perf.csv"), kAdapter); },
                 fieldsOf<PerfMonParsedObject>([](Fields& f, PerfMonParsedObject* r) { f << r->getAction() << r->getInterval() << r->getFileName(); }), false});
    c.push_back({"AdAECPo", "123|3|7|500|1|3735928559|4|\"KWAEC.dat\"|",
                 [](ParserLists&) -> ParsedObject* { return new AdAECPo(123, 7, 500u, 1, 0xDEADBEEFu, 4, string("KWAEC.dat"), kAdapter); },
                 fieldsOf<AdAECPo>([](Fields& f, AdAECPo* r) { f << r->getAction() << r->getValue() << r->getMode() << r->getSecondValue() << r->getOption() << r->getFileName(); }), false});
    c.push_back({"MuxModeParsedObject", "76|3|411|3|3|7|3|255|",
                 [](ParserLists& l) -> ParsedObject* { return new MuxModeParsedObject(76, 411, l.lds(), kAdapter); },
                 fieldsOf<MuxModeParsedObject>([](Fields& f, MuxModeParsedObject* r) {
                     f << r->getMode() << r->getMuxCount();
                     // Inclusive bound: with a count of 3 it prints indices 0 to 3, four values.
                     // The literal's "3|7|3|255|" holds the three list entries and then 255 at
                     // index 3.
                     for (unsigned char i = 0; i <= r->getMuxCount(); ++i)
                         f << r->getMux(i);
                 }), false});

    // Configuration and logical-drive commands.
    c.push_back({"CfgDsplyParsedObject", "131|3|",
                 [](ParserLists&) -> ParsedObject* { return new CfgDsplyParsedObject(131, kAdapter); }, noFields<CfgDsplyParsedObject>(), false});
    c.push_back({"FreeSpaceInfoParsedObject", "56|3|",
                 [](ParserLists&) -> ParsedObject* { return new FreeSpaceInfoParsedObject(56, kAdapter); }, noFields<FreeSpaceInfoParsedObject>(), false});
    c.push_back({"LdPdInfoParsedObject", "31|3|",
                 [](ParserLists&) -> ParsedObject* { return new LdPdInfoParsedObject(31, kAdapter); }, noFields<LdPdInfoParsedObject>(), false});
    c.push_back({"ObjNumberParsedObject", "35|3|",
                 [](ParserLists&) -> ParsedObject* { return new ObjNumberParsedObject(35, kAdapter); }, noFields<ObjNumberParsedObject>(), false});
    c.push_back({"LdMakeSecureParsedObject", "92|3|ld[3 7 3 ]|",
                 [](ParserLists& l) -> ParsedObject* { return new LdMakeSecureParsedObject(92, l.lds(), kAdapter); },
                 fieldsOf<LdMakeSecureParsedObject>([](Fields& f, LdMakeSecureParsedObject* r) { f.ldList(r); }), false});
    c.push_back({"LdBBMClearParsedObject", "99|3|ld[3 7 3 ]|",
                 [](ParserLists& l) -> ParsedObject* { return new LdBBMClearParsedObject(99, l.lds(), kAdapter); },
                 fieldsOf<LdBBMClearParsedObject>([](Fields& f, LdBBMClearParsedObject* r) { f.ldList(r); }), false});
    c.push_back({"LdExpansionInfoParsedObject", "106|3|ld[3 7 3 ]|",
                 [](ParserLists& l) -> ParsedObject* { return new LdExpansionInfoParsedObject(106, l.lds(), kAdapter); },
                 fieldsOf<LdExpansionInfoParsedObject>([](Fields& f, LdExpansionInfoParsedObject* r) { f.ldList(r); }), false});
    c.push_back({"LdBbtEntriesParsedObject", "127|3|ld[3 7 3 ]|",
                 [](ParserLists& l) -> ParsedObject* { return new LdBbtEntriesParsedObject(127, l.lds(), kAdapter); },
                 fieldsOf<LdBbtEntriesParsedObject>([](Fields& f, LdBbtEntriesParsedObject* r) { f.ldList(r); }), false});
    c.push_back({"LdInfoParsedObject", "95|3|ld[3 7 3 ]|1|",
                 [](ParserLists& l) -> ParsedObject* { return new LdInfoParsedObject(95, l.lds(), 1, kAdapter); },
                 fieldsOf<LdInfoParsedObject>([](Fields& f, LdInfoParsedObject* r) { f.ldList(r) << r->getForce(); }), false});
    // full and force are read as members; the literal ends with operation 353 and both flags at 1.
    c.push_back({"LdOperationParsedObject", "29|3|ld[3 7 3 ]|353|1|1|",
                 [](ParserLists& l) -> ParsedObject* { return new LdOperationParsedObject(29, l.lds(), 353, 1, 1, kAdapter); },
                 fieldsOf<LdOperationParsedObject>([](Fields& f, LdOperationParsedObject* r) { f.ldList(r) << r->getOperation() << r->full << r->force; }), false});
    // 0x2b7 prints as 695. The name comes from the parser's lists and prints unquoted as CacheVD,
    // unlike the quoted string arguments.
    c.push_back({"LdPropParsedObject", "34|3|ld[3 7 3 ]|695|1|CacheVD|",
                 [](ParserLists& l) -> ParsedObject* { return new LdPropParsedObject(34, l.lds(), 0x2b7, 1, l.nameText(), kAdapter); },
                 fieldsOf<LdPropParsedObject>([](Fields& f, LdPropParsedObject* r) { f.ldList(r) << r->getProperty() << r->immediate << r->getName(); }), false});
    c.push_back({"LdPowerPolicyParsedObject", "119|3|ld[3 7 3 ]|597|",
                 [](ParserLists& l) -> ParsedObject* { return new LdPowerPolicyParsedObject(119, l.lds(), 597, kAdapter); },
                 fieldsOf<LdPowerPolicyParsedObject>([](Fields& f, LdPowerPolicyParsedObject* r) { f.ldList(r) << r->getPowerSavePolicy(); }), false});
    c.push_back({"LdMirrorParsedObject", "118|3|ld[3 7 3 ]|1|1|",
                 [](ParserLists& l) -> ParsedObject* { return new LdMirrorParsedObject(118, l.lds(), 1, 1, kAdapter); },
                 fieldsOf<LdMirrorParsedObject>([](Fields& f, LdMirrorParsedObject* r) { f.ldList(r) << r->getDataSource() << r->force; }), false});
    c.push_back({"LdExpansionParsedObject", "107|3|ld[3 7 3 ]|40|1|",
                 [](ParserLists& l) -> ParsedObject* { return new LdExpansionParsedObject(107, 40, 1, l.lds(), kAdapter); },
                 fieldsOf<LdExpansionParsedObject>([](Fields& f, LdExpansionParsedObject* r) { f.ldList(r) << r->getPercentage() << r->getDontExpandArray(); }), false});
    c.push_back({"LdDelParsedObject", "112|3|[3 7 3 ]|0|1|",
                 [](ParserLists& l) -> ParsedObject* { return new LdDelParsedObject(112, l.lds(), 0, 1, kAdapter); },
                 fieldsOf<LdDelParsedObject>([](Fields& f, LdDelParsedObject* r) { f << static_cast<const ArrayList<unsigned char>*>(r->ldList) << r->allDrives << r->force; }), false});
    c.push_back({"LdReconstructParsedObject", "32|3|shared|353|362|2|5|1|",
                 [](ParserLists& l) -> ParsedObject* { return new LdReconstructParsedObject(32, l.takeSharedList(), 353, 362, 2, 5, 1, kAdapter); },
                 fieldsOf<LdReconstructParsedObject>([](Fields& f, LdReconstructParsedObject* r) {
                     f << r->getDriveList() << r->getAction() << r->getDriveAction() << r->getLd() << r->getRaidLevel() << r->force;
                 }), true});
    c.push_back({"AdpCfgClrParsedObject", "55|3|1|",
                 [](ParserLists&) -> ParsedObject* { return new AdpCfgClrParsedObject(55, 1, kAdapter); },
                 fieldsOf<AdpCfgClrParsedObject>([](Fields& f, AdpCfgClrParsedObject* r) { f << r->force; }), false});
    c.push_back({"CfgSaveRestorePo", "53|3|\"saved.cfg\"|",
                 [](ParserLists&) -> ParsedObject* { return new CfgSaveRestorePo(53, string("saved.cfg"), kAdapter); },
                 fieldsOf<CfgSaveRestorePo>([](Fields& f, CfgSaveRestorePo* r) { f << r->getFileName(); }), false});
    c.push_back({"ForeignCfgParsedObject", "59|3|350|2|\"Pass phrase 1!\"|2|",
                 [](ParserLists&) -> ParsedObject* {
                     // The literal shows KEY_PASSPHRASE as 2 because keyKind prints as its numeric
                     // value.
                     return new ForeignCfgParsedObject(59, 350, 2, string("Pass phrase 1!"), ForeignCfgParsedObject::KEY_PASSPHRASE, kAdapter); },
                 fieldsOf<ForeignCfgParsedObject>([](Fields& f, ForeignCfgParsedObject* r) { f << r->getAction() << r->getForeignConfigNumber() << r->getKeyText() << r->keyKind; }), false});
    // Shared by CfgAddParsedObject and CfgAutoParsedObject. The casts pick the Fields overload for
    // each list type, so the nested array list prints as "{...}", the size list as "[...]" and the
    // hot-spare list as enclosure:slot pairs.
    auto cfgAddFields = [](Fields& f, CfgAddParsedObject* r) {
        f << r->raidLevel << r->readPolicy << r->writePolicy << r->ioPolicy << r->badBbuPolicy << r->stripSize << r->encryption
          << r->getPowerSavePolicy() << r->force << r->getEnablePi() << r->cache << r->getAfterLd()
          << static_cast<const ArrayList<ArrayList<PdIdListObject*>*>*>(r->getArrayList())
          << static_cast<const ArrayList<unsigned long long*>*>(r->getSizeList())
          << static_cast<const ArrayList<PdIdListObject*>*>(r->getHotSpareList());
    };
    // The literal follows the describer's order, not the constructor's. The size list holds
    // 2199023255551, which needs more than 32 bits, so it also checks that 64-bit sizes survive
    // the copy.
    c.push_back({"CfgAddParsedObject", "50|3|10|0|1|1|0|256|2|6|1|1|1|4|{[10:0 10:1 10:2 ]|[11:0 11:1 11:2 ]|}|[2097152 2199023255551 ]|[252:5 65535:9 ]|",
                 [](ParserLists& l) -> ParsedObject* {
                     // Sizes, arrays and hot-spare drives are all drawn from the parser's lists,
                     // which the tests release before reading the copies.
                     return new CfgAddParsedObject(50, 10, 1, 1, 0, 1, 1, 0, 256, l.sizes(), l.arrays(), l.pds(), 2, 6, 1, 4, kAdapter); },
                 fieldsOf<CfgAddParsedObject>(cfgAddFields), false});
    // No lists are passed to this constructor, so all three list slots print "(no list)"; after
    // them come the six automatic-configuration fields.
    c.push_back({"CfgAutoParsedObject", "82|3|6|2|0|1|1|128|3|254|0|1|1|255|(no list)|(no list)|(no list)|1|1|0|1|2|3|",
                 [](ParserLists&) -> ParsedObject* {
                     return new CfgAutoParsedObject(82, 6, 2, 0, 1, 1, 128, 1, 2, 3, 1, 1, 0, 3, 254, 1, 1, kAdapter); },
                 fieldsOf<CfgAutoParsedObject>([cfgAddFields](Fields& f, CfgAutoParsedObject* r) {
                     // CfgAutoParsedObject* converts implicitly to the CfgAddParsedObject* this
                     // lambda takes, so it derives from it. Its inherited fields therefore print
                     // first, in the same order as the CfgAdd case.
                     cfgAddFields(f, r);
                     f << r->getEnclAffinity() << r->getDedicated() << r->getRevertible() << r->getSataOnly() << r->getSpanCount() << r->getHotSpareCount();
                 }), false});
    c.push_back({"CfgSSCDAddParsedObject", "130|3|shared|CacheVD|1|1|3|2|[3 7 3 ]|",
                 [](ParserLists& l) -> ParsedObject* {
                     // This request takes both the shared drive list and an ordinary logical-drive
                     // list; the literal shows ASSIGN_REMOVE as 2.
                     return new CfgSSCDAddParsedObject(130, l.takeSharedList(), l.nameText(), 1, 1, 3, CfgSSCDAddParsedObject::ASSIGN_REMOVE, l.lds(), kAdapter); },
                 fieldsOf<CfgSSCDAddParsedObject>([](Fields& f, CfgSSCDAddParsedObject* r) {
                     f << r->getDriveList() << r->getName() << r->getEnablePi() << r->getRaidLevel() << r->getWritePolicy() << r->assignAction
                       << static_cast<const ArrayList<unsigned char>*>(r->getLdList());
                 }), true});
    // The only request built without an adapter number, so its literal has 0 in the adapter slot;
    // in the three-controller test that slot still follows the renumbering.
    c.push_back({"TidexCmdParsedObject", "137|0|11|8|[sdb sdc ]|1|1|0|2|0|",
                 [](ParserLists& l) -> ParsedObject* { return new TidexCmdParsedObject(137, 11, 8, l.names(), 1, 1, 0, 2, 0); },
                 fieldsOf<TidexCmdParsedObject>([](Fields& f, TidexCmdParsedObject* r) {
                     f << r->getObjectKind() << r->getAction() << static_cast<const ArrayList<string*>*>(r->getNameList()) << r->getConfigured() << r->getForce()
                       << r->getAllIndices() << r->getIndex() << r->getCardInfo();
                 }), false});

    // Physical-drive, enclosure and security commands.
    c.push_back({"PdListParsedObject", "94|3|",
                 [](ParserLists&) -> ParsedObject* { return new PdListParsedObject(94, kAdapter); }, noFields<PdListParsedObject>(), false});
    c.push_back({"EncInfoParsedObject", "113|3|",
                 [](ParserLists&) -> ParsedObject* { return new EncInfoParsedObject(113, kAdapter); }, noFields<EncInfoParsedObject>(), false});
    // The shared list's mark stands where the drive list is printed, right after the prefix.
    c.push_back({"PdInfoParsedObject", "37|3|shared|",
                 [](ParserLists& l) -> ParsedObject* { return new PdInfoParsedObject(37, l.takeSharedList(), kAdapter); },
                 fieldsOf<PdInfoParsedObject>([](Fields& f, PdInfoParsedObject* r) { f << r->getDriveList(); }), true});
    c.push_back({"PdReplaceMissingParsedObject", "44|3|shared|2|1|",
                 [](ParserLists& l) -> ParsedObject* { return new PdReplaceMissingParsedObject(44, l.takeSharedList(), 2, 1, kAdapter); },
                 fieldsOf<PdReplaceMissingParsedObject>([](Fields& f, PdReplaceMissingParsedObject* r) { f << r->getDriveList() << r->getArrayNumber() << r->getRowNumber(); }), true});
    c.push_back({"PdOffLineParsedObject", "66|3|shared|1|",
                 [](ParserLists& l) -> ParsedObject* { return new PdOffLineParsedObject(66, l.takeSharedList(), 1, kAdapter); },
                 fieldsOf<PdOffLineParsedObject>([](Fields& f, PdOffLineParsedObject* r) { f << r->getDriveList() << r->force; }), true});
    // action is read directly as a member and prints as 3.
    c.push_back({"PdClrParsedObject", "41|3|shared|3|",
                 [](ParserLists& l) -> ParsedObject* { return new PdClrParsedObject(41, l.takeSharedList(), 3, kAdapter); },
                 fieldsOf<PdClrParsedObject>([](Fields& f, PdClrParsedObject* r) { f << r->getDriveList() << r->action; }), true});
    c.push_back({"PdPrpRmvParsedObject", "46|3|shared|1|",
                 [](ParserLists& l) -> ParsedObject* { return new PdPrpRmvParsedObject(46, l.takeSharedList(), 1, kAdapter); },
                 fieldsOf<PdPrpRmvParsedObject>([](Fields& f, PdPrpRmvParsedObject* r) { f << r->getDriveList() << r->undo; }), true});
    c.push_back({"PdReprovisionParsedObject", "110|3|shared|1|",
                 [](ParserLists& l) -> ParsedObject* { return new PdReprovisionParsedObject(110, l.takeSharedList(), 1, kAdapter); },
                 fieldsOf<PdReprovisionParsedObject>([](Fields& f, PdReprovisionParsedObject* r) { f << r->getDriveList() << r->force; }), true});
    // Uses the parser's enclosure:slot list rather than the shared list. The literal shows
    // OPERATION_LOCATE as 3, followed by the stop flag 1.
    c.push_back({"PdOnLineParsedObject", "39|3|[252:5 65535:9 ]|3|1|",
                 [](ParserLists& l) -> ParsedObject* {
                     return new PdOnLineParsedObject(39, l.pds(), PdOnLineParsedObject::OPERATION_LOCATE, 1, kAdapter); },
                 fieldsOf<PdOnLineParsedObject>([](Fields& f, PdOnLineParsedObject* r) {
                     f << static_cast<const ArrayList<PdIdListObject*>*>(r->driveList) << r->getOperation() << r->getStop(); }), false});
    c.push_back({"PdRebuildParsedObject", "40|3|[252:5 65535:9 ]|627|",
                 [](ParserLists& l) -> ParsedObject* { return new PdRebuildParsedObject(40, l.pds(), 627, kAdapter); },
                 fieldsOf<PdRebuildParsedObject>([](Fields& f, PdRebuildParsedObject* r) {
                     f << static_cast<const ArrayList<PdIdListObject*>*>(r->driveList) << r->getAction(); }), false});
    c.push_back({"PdCopyBackParsedObject", "81|3|[252:5 65535:9 ]|628|",
                 [](ParserLists& l) -> ParsedObject* { return new PdCopyBackParsedObject(81, l.pds(), 628, kAdapter); },
                 fieldsOf<PdCopyBackParsedObject>([](Fields& f, PdCopyBackParsedObject* r) {
                     f << static_cast<const ArrayList<PdIdListObject*>*>(r->driveList) << r->getAction(); }), false});
    // Two parser lists are used, drives and array numbers. The last constructor argument is passed
    // as 1u and prints as set, the last field.
    c.push_back({"PdHspParsedObject", "47|3|[252:5 65535:9 ]|[0 2 ]|1|1|0|1|",
                 [](ParserLists& l) -> ParsedObject* { return new PdHspParsedObject(47, l.pds(), l.arrayNumbers(), 1, 1, 0, 1u, kAdapter); },
                 fieldsOf<PdHspParsedObject>([](Fields& f, PdHspParsedObject* r) {
                     // The casts select the Fields overloads for an enclosure:slot list and for a
                     // list of byte pointers, printed as "[252:5 65535:9 ]" and "[0 2 ]".
                     f << static_cast<const ArrayList<PdIdListObject*>*>(r->driveList) << static_cast<const ArrayList<unsigned char*>*>(r->arrayNumbers)
                       << r->enclAffinity << r->dedicated << r->revertible << r->set;
                 }), false});
    c.push_back({"PdMappingParsedObject", "79|3|356|",
                 [](ParserLists&) -> ParsedObject* { return new PdMappingParsedObject(79, 356, kAdapter); },
                 fieldsOf<PdMappingParsedObject>([](Fields& f, PdMappingParsedObject* r) { f << r->getAction(); }), false});
    c.push_back({"PdFwDownloadPo", "73|3|1|1|shared|\"drive.fw\"|5|1|",
                 [](ParserLists& l) -> ParsedObject* { return new PdFwDownloadPo(73, 1, 1, l.takeSharedList(), string("drive.fw"), 5u, 1, kAdapter); },
                 fieldsOf<PdFwDownloadPo>([](Fields& f, PdFwDownloadPo* r) {
                     f << r->getForceActivate() << r->getSataBridge() << r->getDeviceList() << r->getFileName() << r->getMode() << r->getEncDevId();
                 }), true});
    c.push_back({"SecureErasePo", "124|3|ld[3 7 3 ]|353|shared|618|129|126|1|",
                 [](ParserLists& l) -> ParsedObject* { return new SecureErasePo(124, l.lds(), 353, l.takeSharedList(), 618, 0x81, 0x7E, 1, kAdapter); },
                 fieldsOf<SecureErasePo>([](Fields& f, SecureErasePo* r) {
                     f.ldList(r) << r->getAction() << r->getDriveList() << r->getEraseType() << r->getPattern1() << r->getPattern2() << r->deleteVd;
                 }), true});
    c.push_back({"AdPdKeyIDGetSetParsedObject", "91|3|shared|\"Key-ID 7\"|",
                 [](ParserLists& l) -> ParsedObject* { return new AdPdKeyIDGetSetParsedObject(91, l.takeSharedList(), string("Key-ID 7"), kAdapter); },
                 fieldsOf<AdPdKeyIDGetSetParsedObject>([](Fields& f, AdPdKeyIDGetSetParsedObject* r) { f << r->getDriveList() << r->getKeyId(); }), true});
    c.push_back({"LockKeyParsedObject", "88|3|\"NewKey#1\"|\"new phrase\"|\"kid\"|1|\"OldPhrase\"|1|",
                 [](ParserLists&) -> ParsedObject* {
                     // Here too kAdapter sits among the arguments rather than at the end, and the
                     // fields print in getter order: the new key, passphrase and key id, the
                     // management flag, the old key and its flag.
                     return new LockKeyParsedObject(88, string("NewKey#1"), string("new phrase"), string("kid"), 1, kAdapter, string("OldPhrase"), 1); },
                 fieldsOf<LockKeyParsedObject>([](Fields& f, LockKeyParsedObject* r) {
                     f << r->getSecurityKey() << r->getPassphrase() << r->getKeyId() << r->useExternalKeyManagement << r->getOldSecurityKey() << r->oldIsPassphrase;
                 }), false});
    c.push_back({"DestroyLockKeyParsedObject", "87|3|1|1|",
                 [](ParserLists&) -> ParsedObject* { return new DestroyLockKeyParsedObject(87, 1, 1, kAdapter); },
                 fieldsOf<DestroyLockKeyParsedObject>([](Fields& f, DestroyLockKeyParsedObject* r) { f << r->force << r->deleteWord; }), false});
    return c;
}

// Full text of a request: "token|adapter|" followed by the case's fields, for example "62|3|" plus
// "6|" gives "62|3|6|".
std::string describe(const RequestCase& rc, ParsedObject* r)
{
    Fields base;
    base << r->getCommandToken() << r->getAdapterNumber();
    return base.str() + rc.fields(r);
}

// A description with the shared list's address left out, to compare with a case's literal.
std::string withoutAddresses(std::string text)
{
    // The mark's trailing "@" and the address up to the next '|' are erased, keeping "shared":
    // "9|shared@A|" becomes "9|shared|".
    const std::string mark = "shared@";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        size_t end = text.find('|', at);
        text.erase(at + mark.size() - 1, end - (at + mark.size() - 1));
        // Moves past the kept "shared" so the next search starts at the '|' after it and finds any
        // later mark.
        at += mark.size() - 1;
    }
    return text;
}

// A case's literal for the copy renumbered to `adapter`.
std::string expectedFor(const RequestCase& rc, unsigned adapter)
{
    std::string text = rc.expected;
    // The first '|' ends the token and the second ends the adapter number. For "62|3|6|" and
    // adapter 0, token is 2 and fields is 4, giving "62|" + "0" + "|6|" = "62|0|6|".
    size_t token = text.find('|');
    size_t fields = text.find('|', token + 1);
    return text.substr(0, token + 1) + std::to_string(adapter) + text.substr(fields);
}

// Runs once per table entry. Counters and the user count are static state in the support header,
// so SetUp resets them before each test, and every test compares against usersBefore rather than
// against zero.
class CloneContract : public ::testing::TestWithParam<RequestCase> {
protected:
    void SetUp() override
    {
        // Zeroed here because earlier tests in the same process have already destroyed lists and
        // entries.
        CountedEnclSlotId::destroyed = 0;
        CountedDriveList::destroyed = 0;
        // Taken after the reset and before the factory runs, so a test that ends back at this
        // value has released every hold it took on the shared list.
        usersBefore = sharedDriveListUsers;
    }

    // The shared list is freed (entries first) exactly when no holder is left, and only then.
    void expectSharedListFreed(bool freed)
    {
        // Cases without the shared list must never destroy a counted drive list, whether the
        // parser's lists or the requests are deleted.
        if (!GetParam().takesSharedList) {
            EXPECT_EQ(CountedDriveList::destroyed, 0);
            return;
        }
        // Two entries and one list: the shared list built by ParserLists holds two entries, and
        // freeing them more than once would push these counts above 2 and 1.
        EXPECT_EQ(CountedEnclSlotId::destroyed, freed ? 2 : 0);
        EXPECT_EQ(CountedDriveList::destroyed, freed ? 1 : 0);
    }

    // Value of sharedDriveListUsers when SetUp ran.
    unsigned int usersBefore = 0;
};

TEST_P(CloneContract, CopyCarriesEveryFieldAndOutlivesItsSource)
{
    const RequestCase& rc = GetParam();
    ParserLists lists;
    // The source is built while the parser's lists are alive, as it would be right after parsing.
    ParsedObject* source = rc.make(lists);
    // The literal fixes the values; the full description also holds the shared list's address.
    std::string expected = describe(rc, source);
    // ASSERT stops the test here, since the cloning checks below mean little if the source already
    // differs from the literal.
    ASSERT_EQ(withoutAddresses(expected), rc.expected) << "the request keeps what its constructor was given";
    lists.release();  // the parser's own lists go before any copy is made

    // Same full text as before the release, shared address included, so the source kept what it
    // read rather than pointing into the released lists.
    EXPECT_EQ(describe(rc, source), expected) << "the request must not read the parser's lists";
    ParsedObject* copy = source->clone();
    ASSERT_NE(copy, nullptr);
    // Comparing typeid of the dereferenced pointers uses the dynamic type, so a clone that slices
    // to a base class fails here.
    EXPECT_EQ(typeid(*copy), typeid(*source));
    EXPECT_NE(copy, source);
    EXPECT_EQ(describe(rc, copy), expected);

    // Deleting the source first must leave the shared list alive for the copy, and the copy's text
    // must stay the same.
    delete source;
    expectSharedListFreed(false);
    EXPECT_EQ(describe(rc, copy), expected);
    delete copy;
    // Only after the last holder goes do the list and its two entries get destroyed, each once.
    expectSharedListFreed(true);
    EXPECT_EQ(sharedDriveListUsers, usersBefore);
}

// Reverse order: the copy is deleted while the source and the parser's lists still exist, then the
// lists are released before the source is read and deleted.
TEST_P(CloneContract, SourceOutlivesItsCopy)
{
    const RequestCase& rc = GetParam();
    ParserLists lists;
    ParsedObject* source = rc.make(lists);
    std::string expected = describe(rc, source);
    ASSERT_EQ(withoutAddresses(expected), rc.expected);
    ParsedObject* copy = source->clone();
    ASSERT_NE(copy, nullptr);

    delete copy;
    // The copy's deletion must not free the list that the source still holds.
    expectSharedListFreed(false);
    // Released after the copy is gone, so the source alone must keep its data.
    lists.release();
    EXPECT_EQ(describe(rc, source), expected);
    delete source;
    expectSharedListFreed(true);
    EXPECT_EQ(sharedDriveListUsers, usersBefore);
}

// The dispatcher's use: clone per controller, renumber, delete the source, run the copies.
TEST_P(CloneContract, ThreeControllerCopiesAfterTheSourceIsGone)
{
    const RequestCase& rc = GetParam();
    ParserLists lists;
    ParsedObject* source = rc.make(lists);
    // Set before cloning so that each copy starts from the all-adapters value and the test can
    // check that clone carries it over.
    source->setAdapterNumber(ALL_ADAPTERS);
    // Only the class fields are kept, so for shared cases this text contains the list's address
    // and comparing it checks identity, not just equal contents. For other cases it simply has to
    // match the copies' fields.
    const std::string sharedListOfSource = rc.fields(source);   // the list's address, for identity

    ParsedObject* copies[3];
    // unsigned char matches setAdapterNumber's use of adapter numbers; three copies stand for
    // three controllers.
    for (unsigned char a = 0; a < 3; ++a) {
        copies[a] = source->clone();
        ASSERT_NE(copies[a], nullptr);
        EXPECT_EQ(copies[a]->getAdapterNumber(), ALL_ADAPTERS);
        // Renumbered only after the check above, so the copy's own field is changed and not the
        // source's.
        copies[a]->setAdapterNumber(a);
    }
    delete source;
    lists.release();
    // With the source and the parser's lists gone, the three copies are now the only holders, so
    // the list must still be alive.
    expectSharedListFreed(false);

    for (unsigned char a = 0; a < 3; ++a) {
        // Each copy must match the literal with only its adapter slot changed, for example
        // "62|1|6|" for copy 1.
        EXPECT_EQ(withoutAddresses(describe(rc, copies[a])), expectedFor(rc, a));
        EXPECT_EQ(rc.fields(copies[a]), sharedListOfSource) << "every copy holds the parser's very drive list";
    }
    // Out of creation order, to show the list is freed by the last holder whatever the order of
    // deletion: after copies 1 and 0 it must still exist.
    delete copies[1];
    delete copies[0];
    expectSharedListFreed(false);
    delete copies[2];
    expectSharedListFreed(true);
    EXPECT_EQ(sharedDriveListUsers, usersBefore);
}

// The lambda names each instantiation after its class, so a failure shows which request broke.
INSTANTIATE_TEST_SUITE_P(EveryRequest, CloneContract, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// The controller count never runs per controller: its request clones to null.
TEST(NullCloningRequests, AdapterCountClonesToNull)
{
    // This constructor takes only the token, and the request reports NO_ADAPTER as its adapter
    // number.
    AdpCountParsedObject count(6);
    EXPECT_EQ(count.getAdapterNumber(), NO_ADAPTER);
    EXPECT_EQ(count.getCommandToken(), 6);
    // Comparing with nullptr also means no object was allocated, so nothing needs deleting.
    EXPECT_EQ(count.clone(), nullptr);
}

} // namespace
