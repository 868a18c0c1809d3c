// The parsers of the adapter settings, connector mode, PCI link speed, event capture, drive
// performance monitor, performance monitor, consistency-check schedule and summary commands.
#include "LineParseSupport.h"

#include "Parser/AdpParsedObjects.h"

namespace {

// Renders an AdpSettingsPo as the single expected line that each case below compares against: the
// head text (token and adapter, as the expected strings show), then the direction number and the
// file name. The file name is appended through c_str() so that the request's string type joins a
// std::string.
std::string settings(const AdpSettingsPo& request)
{
    return head(request) + " direction=" + std::to_string(request.getDirection()) +
           " file=" + request.getFileName().c_str();
}

// Joins the connector numbers with commas in index order and keeps duplicates, so connectors {1,1}
// print as "1,1". A request with a count of 0 prints an empty list after "connectors=".
std::string connectorMode(const MuxModeParsedObject& request)
{
    std::string connectors;
    // Only the first entry, at i == 0, is written without a leading separator.
    for (unsigned char i = 0; i < request.getMuxCount(); ++i)
        connectors += (i ? "," : "") + std::to_string(request.getMux(i));
    return head(request) + " mode=" + std::to_string(request.getMode()) + " connectors=" + connectors;
}

std::string linkSpeed(const PciLinkSpeedParsedObject& request)
{
    return head(request) + " speed=" + std::to_string(request.getLinkSpeed());
}

// The labels follow what each accessor carries in these tests: getValue is the event count,
// getSecondValue is the filter or clear number, and getOption is the group.
std::string eventCapture(const AdAECPo& request)
{
    return head(request) + " action=" + std::to_string(request.getAction()) +
           " events=" + std::to_string(request.getValue()) + " mode=" + std::to_string(request.getMode()) +
           " filter=" + std::to_string(request.getSecondValue()) + " group=" + std::to_string(request.getOption()) +
           " file=" + request.getFileName().c_str();
}

// driveList comes from the support header. The cases show that it prints "none" for no list and
// prints enclosure:slot pairs otherwise.
std::string driveStatistics(const DpmStatParsedObject& request)
{
    return head(request) + " action=" + std::to_string(request.getAction()) +
           " type=" + std::to_string(request.getStatType()) + " drives=" + driveList(request.getDriveList());
}

std::string performanceMonitor(const PerfMonParsedObject& request)
{
    return head(request) + " action=" + std::to_string(request.getAction()) +
           " interval=" + std::to_string(request.getInterval()) + " file=" + request.getFileName().c_str();
}

// startTimeText prints "none" when there is no start time. Otherwise it prints the struct tm
// fields as stored: years since 1900 and months counted from 0. So 20280229 23 prints as 128/1/29
// 23:0:0.
std::string schedule(const AdpCCSchedParsedObject& request)
{
    std::string time = startTimeText(request.getStartTime());
    return head(request) + " action=" + std::to_string(request.getAction()) +
           " mode=" + std::to_string(request.getMode()) + " delay=" + std::to_string(request.getDelay()) +
           " start=" + time + " excluded=" + byteList(request.getLdList());
}

// fileGiven is read as a public field because no accessor for it is used here.
std::string summary(const ShowSummaryPo& request)
{
    return head(request) + " toFile=" + std::to_string(request.fileGiven) + " file=" + request.getFileName().c_str();
}

// The expected refusal message for an out-of-range delay. The space before the newline is part of
// the text and must match exactly.
const char* const INVALID_DELAY = "Invalid Delay Value \n";

}  // namespace

// -Read gives direction 0 and -Write gives direction 1. This command takes a single adapter, so a
// list such as 0,1 is refused by the grammar itself, while 251 passes the grammar and is then
// refused with a message.
TEST(AdpSettingsParser, DirectionAndFileName)
{
    expectLines<AdpSettingsPo>({
        {"-AdpSettings -Read -f settings.txt -a0", {"token=18 adapter=0 direction=0 file=settings.txt"}},
        {"-AdpSettings -Write -f settings.txt -a1", {"token=18 adapter=1 direction=1 file=settings.txt"}},
        {"-AdpSettings -Read -f settings.txt -a0,1", REFUSED_BY_GRAMMAR},
        {"-AdpSettings -Read -f s.txt -a251", REFUSED, "Invalid Adapter number.\n"},
    }, settings);
}

// -ConnectorAll yields the single connector 255, and -aALL yields one request with adapter 252
// rather than one per adapter. The Get form carries mode 0 whatever the connectors are. A repeated
// connector such as 1,1 is kept as typed.
TEST(MuxModeParser, ModeAndConnectorNumbers)
{
    expectLines<MuxModeParsedObject>({
        {"-AdpSetConnectorMode -External -Connector0,1 -a0", {"token=76 adapter=0 mode=411 connectors=0,1"}},
        {"-AdpSetConnectorMode -Internal -Connector1,1 -a0", {"token=76 adapter=0 mode=410 connectors=1,1"}},
        {"-AdpSetConnectorMode -Auto -ConnectorAll -aALL", {"token=76 adapter=252 mode=412 connectors=255"}},
        {"-AdpGetConnectorMode -ConnectorAll -a0,1",
         {"token=75 adapter=0 mode=0 connectors=255", "token=75 adapter=1 mode=0 connectors=255"}},
        {"-AdpGetConnectorMode -Connector2 -a0", {"token=75 adapter=0 mode=0 connectors=2"}},
        // A number that is no connector is refused, never cut (256 would be connector 0).
        {"-AdpGetConnectorMode -Connector256 -a0", REFUSED},
        {"-AdpSetConnectorMode -External -Connector0,300 -a0", REFUSED},
    }, connectorMode);
}

// The speed must fit in a byte, so 255 is the largest value accepted. 258 is refused rather than
// wrapped to 2 (258 - 256).
TEST(PciLinkSpeedParser, SpeedWithinItsByte)
{
    expectLines<PciLinkSpeedParsedObject>({
        {"-PciSetLinkSpeed 2 -aALL", {"token=138 adapter=252 speed=2"}},
        {"-PciSetLinkSpeed 255 -a0,1", {"token=138 adapter=0 speed=255", "token=138 adapter=1 speed=255"}},
        {"-PciSetLinkSpeed 258 -a0", REFUSED},
    }, linkSpeed);
}

// Each sub-command sets its own action number. When no -f is given, the file is KWAEC.dat.
// -CaptureMode -Full sets mode 1 and -Continuous sets mode 0. -Filter and -Clear both put their
// number in the filter slot, and -Group fills the group slot up to 255.
TEST(AdAECParser, ActionsAndTheirValues)
{
    expectLines<AdAECPo>({
        {"-AdpAEC -Start -a0", {"token=123 adapter=0 action=1 events=0 mode=0 filter=0 group=0 file=KWAEC.dat"}},
        {"-AdpAEC -Start -NumEvents 500 -a0",
         {"token=123 adapter=0 action=1 events=500 mode=0 filter=0 group=0 file=KWAEC.dat"}},
        {"-AdpAEC -Stop -a0", {"token=123 adapter=0 action=2 events=0 mode=0 filter=0 group=0 file=KWAEC.dat"}},
        {"-AdpAEC -Disable -a0", {"token=123 adapter=0 action=3 events=0 mode=0 filter=0 group=0 file=KWAEC.dat"}},
        {"-AdpAEC -CaptureMode -Full -a0",
         {"token=123 adapter=0 action=4 events=0 mode=1 filter=0 group=0 file=KWAEC.dat"}},
        {"-AdpAEC -CaptureMode -Continuous -a0",
         {"token=123 adapter=0 action=4 events=0 mode=0 filter=0 group=0 file=KWAEC.dat"}},
        {"-AdpAEC -Get -a0", {"token=123 adapter=0 action=5 events=0 mode=0 filter=0 group=0 file=KWAEC.dat"}},
        {"-AdpAEC -Get -f cap.dat -a0,1",
         {"token=123 adapter=0 action=5 events=0 mode=0 filter=0 group=0 file=cap.dat",
          "token=123 adapter=1 action=5 events=0 mode=0 filter=0 group=0 file=cap.dat"}},
        {"-AdpAEC -Show -aALL", {"token=123 adapter=252 action=6 events=0 mode=0 filter=0 group=0 file=KWAEC.dat"}},
        {"-AdpAEC -Filter 12 -Group 3 -a0",
         {"token=123 adapter=0 action=7 events=0 mode=0 filter=12 group=3 file=KWAEC.dat"}},
        {"-AdpAEC -Clear 12 -Group 255 -a0",
         {"token=123 adapter=0 action=8 events=0 mode=0 filter=12 group=255 file=KWAEC.dat"}},
        // A group that does not fit its byte is refused, never cut (259 would be group 3).
        {"-AdpAEC -Filter 12 -Group 259 -a0", REFUSED},
    }, eventCapture);
}

// At most one drive is accepted: two drives are refused, and so is a slot that does not fit a byte
// (300). An empty enclosure in [:3] becomes 65535. -Clear takes no -PhysDrv at all, so the grammar
// refuses it.
TEST(DpmStatParser, OperationStatisticsAndOneDrive)
{
    expectLines<DpmStatParsedObject>({
        {"-DpmStat -Dsply -Ra -a0", {"token=122 adapter=0 action=359 type=553 drives=none"}},
        {"-DpmStat -Dsply -Hist -PhysDrv[252:3] -a0", {"token=122 adapter=0 action=359 type=608 drives=252:3"}},
        {"-DpmStat -Dsply -Ext -PhysDrv[:3] -a0,1",
         {"token=122 adapter=0 action=359 type=615 drives=65535:3",
          "token=122 adapter=1 action=359 type=615 drives=65535:3"}},
        {"-DpmStat -Dsply -Hist -PhysDrv[252:3,252:4] -a0", REFUSED},
        {"-DpmStat -Dsply -Hist -PhysDrv[252:300] -a0", REFUSED},
        {"-DpmStat -Clear -Lct -a0,1",
         {"token=122 adapter=0 action=320 type=607 drives=none", "token=122 adapter=1 action=320 type=607 drives=none"}},
        {"-DpmStat -Clear -Lct -PhysDrv[252:3] -a0", REFUSED_BY_GRAMMAR},
    }, driveStatistics);
}

// A given interval must lie in 1..1440, and an absent one reads as 0. -GetResults -Format CSV
// shows up through getInterval as 5, so that field also carries the output format.
TEST(PerfMonParser, ActionIntervalAndResultsFile)
{
    expectLines<PerfMonParsedObject>({
        {"-PerfMon -Start -a0", {"token=115 adapter=0 action=0 interval=0 file="}},
        {"-PerfMon -Start -Interval 1440 -a0", {"token=115 adapter=0 action=0 interval=1440 file="}},
        {"-PerfMon -Start -Interval 1 -aALL", {"token=115 adapter=252 action=0 interval=1 file="}},
        {"-PerfMon -Start -Interval 0 -a0", REFUSED},
        {"-PerfMon -Start -Interval 1441 -a0", REFUSED},
        // Tested as typed: 65541 is no interval, though it would be 5 cut to 16 bits.
        {"-PerfMon -Start -Interval 65541 -a0", REFUSED},
        {"-PerfMon -Stop -a0", {"token=115 adapter=0 action=1 interval=0 file="}},
        {"-PerfMon -GetResults -f out.txt -a0", {"token=115 adapter=0 action=2 interval=0 file=out.txt"}},
        {"-PerfMon -GetResults -Format CSV -f out.csv -a0", {"token=115 adapter=0 action=2 interval=5 file=out.csv"}},
    }, performanceMonitor);
}

// With no -SetDelay the delay is -1, and with no start time it is "none". -Info is action 0 with
// mode 3, -Dsbl is action 1 with mode 0, and -ModeSeq and -ModeConc are action 1 with modes 1 and
// 2. The excluded drives come from -L after -ExcludeLD.
TEST(AdpCCSchedParser, SubCommandsGiveTheirRequests)
{
    expectLines<AdpCCSchedParsedObject>({
        {"-AdpCcSched -Info -a0", {"token=80 adapter=0 action=0 mode=3 delay=-1 start=none excluded=none"}},
        {"-AdpCcSched -Dsbl -a0", {"token=80 adapter=0 action=1 mode=0 delay=-1 start=none excluded=none"}},
        {"-AdpCcSched -ModeSeq -a0", {"token=80 adapter=0 action=1 mode=1 delay=-1 start=none excluded=none"}},
        {"-AdpCcSched -ModeConc -ExcludeLD -L1,3 -SetStartTime 20280229 23 -SetDelay 168 -a0",
         {"token=80 adapter=0 action=1 mode=2 delay=168 start=128/1/29 23:0:0 excluded=1,3"}},
        {"-AdpCcSched -SetStartTime 20000101 6 -a0,1",
         {"token=80 adapter=0 action=2 mode=3 delay=-1 start=100/0/1 6:0:0 excluded=none",
          "token=80 adapter=1 action=2 mode=3 delay=-1 start=100/0/1 6:0:0 excluded=none"}},
        {"-AdpCcSched -SetDelay 5 -aALL", {"token=80 adapter=252 action=3 mode=3 delay=5 start=none excluded=none"}},
    }, schedule);
}

// Year, month, day and hour are checked separately. Years before 2000, month 0 or 13, day 0, a day
// past the month's end (April 31, or February 29 in a year not divisible by 4) and hour 24 are all
// refused. Hours 0 through 23 are accepted.
TEST(AdpCCSchedParser, StartDatesAndHours)
{
    // Builds a command that sets only the start time on adapter 0, so every accepted case shares
    // action 2, mode 3 and no delay.
    auto startLine = [](const char* date, const char* hour) {
        return std::string("-AdpCcSched -SetStartTime ") + date + " " + hour + " -a0";
    };
    // The accepted start is passed in already printed in the startTimeText form, for example
    // "128/3/30 1:0:0" for 20280430 1.
    auto accepted = [](const char* start) {
        return std::vector<std::string>{"token=80 adapter=0 action=2 mode=3 delay=-1 start=" + std::string(start) +
                                        " excluded=none"};
    };
    expectLines<AdpCCSchedParsedObject>({
        {startLine("20280229", "0"), accepted("128/1/29 0:0:0")},
        // The only leap-year rule is divisibility by 4.
        {startLine("21000229", "12"), accepted("200/1/29 12:0:0")},
        {startLine("20270229", "1"), REFUSED},
        {startLine("20280230", "1"), REFUSED},
        {startLine("19991231", "1"), REFUSED},
        {startLine("20281301", "1"), REFUSED},
        {startLine("20280001", "1"), REFUSED},
        {startLine("20280431", "1"), REFUSED},
        {startLine("20280430", "1"), accepted("128/3/30 1:0:0")},
        {startLine("20281231", "23"), accepted("128/11/31 23:0:0")},
        {startLine("20280100", "1"), REFUSED},
        {startLine("20280101", "24"), REFUSED},
    }, schedule);
}

// Both ends are inclusive: 0 and 1193046 are accepted, and 1193047 is refused with INVALID_DELAY.
// 2147483647 is refused as well, even when it comes with a mode word.
TEST(AdpCCSchedParser, DelayUpToTheLongest)
{
    expectLines<AdpCCSchedParsedObject>({
        {"-AdpCcSched -SetDelay 1193046 -a0",
         {"token=80 adapter=0 action=3 mode=3 delay=1193046 start=none excluded=none"}},
        {"-AdpCcSched -SetDelay 0 -a0", {"token=80 adapter=0 action=3 mode=3 delay=0 start=none excluded=none"}},
        {"-AdpCcSched -SetDelay 1193047 -a0", REFUSED, INVALID_DELAY},
        {"-AdpCcSched -ModeSeq -SetDelay 2147483647 -a0", REFUSED, INVALID_DELAY},
    }, schedule);
}

// The parsed start time's tm_isdst is expected to equal the current local time's flag rather than
// one worked out for the June 2030 date. The reference flag is read once, before the parse.
TEST(AdpCCSchedParser, StartTimeTakesTheDaylightSavingStateOfNow)
{
    time_t now = time(nullptr);
    struct tm local;
    // The ASSERT stops the test when localtime_r fails, because local would then hold no flag to
    // compare with.
    ASSERT_NE(localtime_r(&now, &local), nullptr);
    expectLines<AdpCCSchedParsedObject>({
        {"-AdpCcSched -SetStartTime 20300615 12 -a0", {"dst=" + std::to_string(local.tm_isdst)}},
    }, [](const AdpCCSchedParsedObject& request) {
        return "dst=" + std::to_string(request.getStartTime()->tm_isdst);
    });
}

// Without -f, toFile is 0 and the file is empty. With -f, every adapter's request carries toFile 1
// and the same name.
TEST(ShowSummaryParser, ScreenOrFile)
{
    expectLines<ShowSummaryPo>({
        {"-ShowSummary -a0", {"token=10 adapter=0 toFile=0 file="}},
        {"-ShowSummary -f summary.txt -a0", {"token=10 adapter=0 toFile=1 file=summary.txt"}},
        {"-ShowSummary -f s.txt -a0,1",
         {"token=10 adapter=0 toFile=1 file=s.txt", "token=10 adapter=1 toFile=1 file=s.txt"}},
    }, summary);
}
