// The parsers of the event-log, battery, version and help commands.
#include "LineParseSupport.h"

#include "Parser/AdpParsedObjects.h"

namespace {

// byteList prints "none" when there is no LD list. -LALL shows up as the single value 64.
std::string eventLog(const AdpEventLogPo& request)
{
    return head(request) + " action=" + std::to_string(request.getAction()) +
           " filter=" + std::to_string(request.getClassFilter()) +
           " latest=" + std::to_string(request.getLatestCount()) + " file=" + request.getFileName().c_str() +
           " lds=" + byteList(request.getLdList());
}

// Prints every byte of the learn-schedule block along with the scalar fields. learnDay is read as
// a public field.
std::string battery(const AdpBbuPo& request)
{
    const unsigned char* block = request.getLearnSchedule();
    std::string schedule;
    // LEARN_SCHEDULE_SIZE bounds the loop. The expected strings hold eight entries, with the start
    // hour at position 4.
    for (int i = 0; i < AdpBbuPo::LEARN_SCHEDULE_SIZE; ++i)
        schedule += (i ? "," : "") + std::to_string(block[i]);
    return head(request) + " action=" + std::to_string(request.getAction()) + " file=" +
           request.getFileName().c_str() + " offset=" + std::to_string(request.getOffset()) +
           " bytes=" + std::to_string(request.getByteCount()) +
           " schedule=" + std::to_string(request.getScheduleAction()) + " day=" + std::to_string(request.learnDay) +
           " block=" + schedule;
}

std::string version(const AppVersionParsedObject& request)
{
    return head(request) + " topic=" + request.getHelpTopic().c_str();
}

// The suffix expected from every battery request that has no -ScheduleLearn: schedule action 0,
// day 255, and 255 in the hour slot of the block.
const char* const NO_SCHEDULE = " schedule=0 day=255 block=255,255,0,0,255,0,0,0";

}  // namespace

// Severity words add into one filter value: -fatal alone gives 64, -warning with -info gives 24,
// and all four give 120. -GetLatest accepts up to 65535. An LD number of 256 does not fit a byte
// and is refused with its own message. When any adapter in a list is refused, the whole line is
// refused.
TEST(AdpEventLogParser, ActionsFiltersFilesAndDrives)
{
    expectLines<AdpEventLogPo>({
        {"-AdpEventLog -GetEvents -a0", {"token=20 adapter=0 action=4 filter=0 latest=0 file= lds=none"}},
        // One output file for every adapter: the first request starts it, the others append.
        {"-AdpEventLog -GetEvents -warning -info -f ev.txt -a0,1",
         {"token=20 adapter=0 action=4 filter=24 latest=0 file=ev.txt lds=none",
          "token=20 adapter=1 action=4 filter=24 latest=0 file=ev.txt lds=none"}},
        {"-AdpEventLog -GetLatest 20 -fatal -a0",
         {"token=20 adapter=0 action=6 filter=64 latest=20 file= lds=none"}},
        {"-AdpEventLog -GetLatest 65535 -a0",
         {"token=20 adapter=0 action=6 filter=0 latest=65535 file= lds=none"}},
        // A count beyond 16 bits is refused, not cut: 65556 would read as the latest 20.
        {"-AdpEventLog -GetLatest 65556 -fatal -a0", REFUSED},
        {"-AdpEventLog -GetCCIncon -f cc.txt -L0,2 -a0",
         {"token=20 adapter=0 action=7 filter=0 latest=0 file=cc.txt lds=0,2"}},
        {"-AdpEventLog -GetCCIncon -f cc.txt -LALL -a1",
         {"token=20 adapter=1 action=7 filter=0 latest=0 file=cc.txt lds=64"}},
        {"-AdpEventLog -GetCCIncon -f cc.txt -L256 -a0", REFUSED, "Invalid Logical Drive number.\n"},
        {"-AdpEventLog -Clear -aALL", {"token=20 adapter=252 action=0 filter=0 latest=0 file= lds=none"}},
        {"-AdpEventLog -GetEventLogInfo -a2",
         {"token=20 adapter=2 action=3 filter=0 latest=0 file= lds=none"}},
        {"-AdpEventLog -GetSinceReboot -critical -warning -info -fatal -a0",
         {"token=20 adapter=0 action=1 filter=120 latest=0 file= lds=none"}},
        {"-AdpEventLog -GetSinceShutdown -f out.log -a0",
         {"token=20 adapter=0 action=2 filter=0 latest=0 file=out.log lds=none"}},
        {"-AdpEventLog -IncludeDeleted -a0", {"token=20 adapter=0 action=5 filter=0 latest=0 file= lds=none"}},
        {"-AdpEventLog -GetEvents -a0,251", REFUSED, "Invalid Adapter number.\n"},
    }, eventLog);
}

// With no sub-command the action is 10, and each sub-command maps to its own action. Only
// -SetBbuProperties carries a file name here.
TEST(AdpBbuParser, SubCommandsAndTheirWords)
{
    expectLines<AdpBbuPo>({
        {"-AdpBbuCmd -a0", {std::string("token=64 adapter=0 action=10 file= offset=0 bytes=0") + NO_SCHEDULE}},
        {"-AdpBbuCmd -GetBbuStatus -aALL",
         {std::string("token=64 adapter=252 action=1 file= offset=0 bytes=0") + NO_SCHEDULE}},
        {"-AdpBbuCmd -GetBbuCapacityInfo -a0,1",
         {std::string("token=64 adapter=0 action=2 file= offset=0 bytes=0") + NO_SCHEDULE,
          std::string("token=64 adapter=1 action=2 file= offset=0 bytes=0") + NO_SCHEDULE}},
        {"-AdpBbuCmd -GetBbuDesignInfo -a0", {std::string("token=64 adapter=0 action=3 file= offset=0 bytes=0") + NO_SCHEDULE}},
        {"-AdpBbuCmd -BbuLearn -a0", {std::string("token=64 adapter=0 action=4 file= offset=0 bytes=0") + NO_SCHEDULE}},
        {"-AdpBbuCmd -GetBbuProperties -a0", {std::string("token=64 adapter=0 action=5 file= offset=0 bytes=0") + NO_SCHEDULE}},
        {"-AdpBbuCmd -SetBbuProperties -f bbu.txt -a0",
         {std::string("token=64 adapter=0 action=6 file=bbu.txt offset=0 bytes=0") + NO_SCHEDULE}},
        {"-AdpBbuCmd -BbuMfgSleep -a0", {std::string("token=64 adapter=0 action=7 file= offset=0 bytes=0") + NO_SCHEDULE}},
        {"-AdpBbuCmd -BbuMfgSeal -a0", {std::string("token=64 adapter=0 action=8 file= offset=0 bytes=0") + NO_SCHEDULE}},
        {"-AdpBbuCmd -getBbumodes -a0", {std::string("token=64 adapter=0 action=11 file= offset=0 bytes=0") + NO_SCHEDULE}},
    }, battery);
}

// The offset is read as hexadecimal with or without a 0x or 0X prefix, in either letter case, and
// leading zeros are allowed. So 0x1A and 1a both give 26, and 0XFFFFFFFF gives 4294967295, the
// largest value. -NumBytes is decimal and accepts 0.
TEST(AdpBbuParser, GasGaugeOffsetAndCount)
{
    // Builds the single expected line for a gas-gauge read on adapter 0 with no schedule.
    auto read = [](const char* offset, const char* bytes) {
        return std::vector<std::string>{std::string("token=64 adapter=0 action=9 file= offset=") + offset +
                                        " bytes=" + bytes + NO_SCHEDULE};
    };
    expectLines<AdpBbuPo>({
        {"-AdpBbuCmd -GetGGEEPData -Offset 0x1A -NumBytes 16 -a0", read("26", "16")},
        // Without an offset no word is left over to be reported as unexpected.
        {"-AdpBbuCmd -GetGGEEPData -NumBytes 16 -a0", read("0", "16")},
        {"-AdpBbuCmd -GetGGEEPData -Offset 1a -NumBytes 0 -a0", read("26", "0")},
        {"-AdpBbuCmd -GetGGEEPData -Offset 0XFFFFFFFF -NumBytes 2 -a0", read("4294967295", "2")},
        {"-AdpBbuCmd -GetGGEEPData -Offset 000000000010 -NumBytes 2 -a0", read("16", "2")},
        // An offset that is no 32-bit hexadecimal number is refused, not read in part or as 0.
        {"-AdpBbuCmd -GetGGEEPData -Offset 0x100000000 -NumBytes 2 -a0", REFUSED},
        {"-AdpBbuCmd -GetGGEEPData -Offset 0x1G -NumBytes 2 -a0", REFUSED},
        {"-AdpBbuCmd -GetGGEEPData -Offset zz -NumBytes 2 -a0", REFUSED},
        {"-AdpBbuCmd -GetGGEEPData -Offset 0x -NumBytes 2 -a0", REFUSED},
    }, battery);
}

// The day is a three-letter name in any case (Sun is 0, Mon is 1, Sat is 6), and the hour, 0
// through 23, goes into block position 4. Full day names and hour 24 are refused with their own
// messages. -Dsbl is schedule action 1 and -Info is 2; both leave the day and hour at 255.
TEST(AdpBbuParser, LearnSchedule)
{
    expectLines<AdpBbuPo>({
        {"-AdpBbuCmd -ScheduleLearn -STARTTIME mon 22 -a0",
         {"token=64 adapter=0 action=12 file= offset=0 bytes=0 schedule=3 day=1 block=255,255,0,0,22,0,0,0"}},
        {"-AdpBbuCmd -ScheduleLearn -STARTTIME SAT 0 -a0",
         {"token=64 adapter=0 action=12 file= offset=0 bytes=0 schedule=3 day=6 block=255,255,0,0,0,0,0,0"}},
        {"-AdpBbuCmd -ScheduleLearn -STARTTIME Sun 23 -a1",
         {"token=64 adapter=1 action=12 file= offset=0 bytes=0 schedule=3 day=0 block=255,255,0,0,23,0,0,0"}},
        {"-AdpBbuCmd -ScheduleLearn -STARTTIME Monday 22 -a0", REFUSED, "Invalid Day! Check help File.\n"},
        {"-AdpBbuCmd -ScheduleLearn -STARTTIME SUN 24 -a0", REFUSED, "Invalid Hour!\n"},
        {"-AdpBbuCmd -ScheduleLearn -Dsbl -a0",
         {std::string("token=64 adapter=0 action=12 file= offset=0 bytes=0 schedule=1 day=255 block=255,255,0,0,255,0,0,0")}},
        {"-AdpBbuCmd -ScheduleLearn -Info -a0",
         {std::string("token=64 adapter=0 action=12 file= offset=0 bytes=0 schedule=2 day=255 block=255,255,0,0,255,0,0,0")}},
    }, battery);
}

// With no -a the request is for adapter 0. Valid adapters are kept in typed order until the first
// refused number; when none came before it, adapter 0 is used.
TEST(AppVersionParser, VersionRequestsPerAdapter)
{
    expectLines<AppVersionParsedObject>({
        {"-v", {"token=1 adapter=0 topic="}},
        {"-v -a0,2", {"token=1 adapter=0 topic=", "token=1 adapter=2 topic="}},
        // Every controller's version, not only the first one's.
        {"-v -aALL", {"token=1 adapter=252 topic="}},
        // An adapter number that names no adapter is reported, and the version is still shown:
        // for the adapters accepted before it, or for adapter 0 when there are none.
        {"-v -a0,251", {"token=1 adapter=0 topic="}, "Invalid Adapter number.\n"},
        {"-v -a251", {"token=1 adapter=0 topic="}, "Invalid Adapter number.\n"},
        {"-v -a1,2,251,3", {"token=1 adapter=1 topic=", "token=1 adapter=2 topic="}, "Invalid Adapter number.\n"},
        {"-v -a251,1", {"token=1 adapter=0 topic="}, "Invalid Adapter number.\n"},
    }, version);
}

// -h is token 3, -help is token 2, and -? and ? are token 4. The word after the help word becomes
// the topic as typed, leading dashes included. Any -a later on the line leaves the adapter at 0.
// -h alone, or -h -aALL, gives the topic "default".
TEST(AppVersionParser, HelpTopics)
{
    expectLines<AppVersionParsedObject>({
        {"-h", {"token=3 adapter=0 topic=default"}},
        {"-help AdpAllInfo", {"token=2 adapter=0 topic=AdpAllInfo"}},
        {"-? -PdList -a1", {"token=4 adapter=0 topic=-PdList"}},
        {"? cfgldadd", {"token=4 adapter=0 topic=cfgldadd"}},
        {"-h --AdpBbuCmd -a0,1", {"token=3 adapter=0 topic=--AdpBbuCmd"}},
        // An adapter choice right after the help word leaves the topic empty: the full usage.
        {"-h -a0", {"token=3 adapter=0 topic="}},
        {"-h -a0,1", {"token=3 adapter=0 topic="}},
        {"-h -aALL", {"token=3 adapter=0 topic=default"}},
        {"-help default", {"token=2 adapter=0 topic=default"}},
        // A refused adapter number fails the rules' walk: reported, and the full usage shown.
        {"-h AdpAllInfo -a251", {"token=3 adapter=0 topic=default"}, "Invalid Adapter number.\n"},
    }, version);
}
