// Patrol read and the scheduled consistency check of the adapter data over described
// controllers: setters write their record at once, start times in the firmware's epoch of
// 1 January 2000 local time under fixed time zones (one with daylight saving time), the status
// records, and the patrol-read run of the simulated controller over its clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "DescribedAdapter.h"
#include "PavUtil/IgnoreStatus.h"
#include "TestSupport.h"

namespace {

using testsupport::TimeZone;

// Opcodes that the tests count with sent() and target with fault edits; the suspend/resume value
// also shows up in the host's command log, where the run test looks for it.
const uint32_t ADP_GET_PROPERTIES = 0x01020100;
const uint32_t ADP_PR_GET_STATUS = 0x01070100;
const uint32_t ADP_PR_GET_PROPERTIES = 0x01070200;
const uint32_t ADP_PR_SET_PROPERTIES = 0x01070300;
const uint32_t ADP_PR_START = 0x01070400;
const uint32_t ADP_PR_SUSPEND_RESUME = 0x01070600;
const uint32_t ADP_CC_SCHEDULE_GET_PROPERTIES = 0x01140200;
const uint32_t ADP_CC_SCHEDULE_SET_PROPERTIES = 0x01140300;

using describedadapter::DescribedAdapter;
using describedadapter::failing;

// The time zones the conversions run under: one without daylight saving time, one with it.
const char* const ZONES[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"};

// Builds a calendar time with every other field zeroed. A tm_isdst of -1 is the C library's
// "unknown" marker, so the test does not choose daylight saving itself. For example,
// localTime(2000, 7, 1, 12, 0) gives tm_year 100, tm_mon 6 and tm_mday 1.
struct tm localTime(int year, int month, int day, int hour, int minute)
{
    struct tm t;
    memset(&t, 0, sizeof t);
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return t;
}

// Three online disks: a patrol read scans them in 60 s each.
const std::string THREE_DISKS =
    "\"drives\": [{\"deviceId\": 8, \"state\": \"0x18\"}, {\"deviceId\": 9, \"state\": \"0x18\"},"
    " {\"deviceId\": 10, \"state\": \"0x2\"}, {\"deviceId\": 11, \"state\": \"0x18\", \"media\": \"SSD\"},"
    " {\"deviceId\": 12}]";

// The seconds are captured by value, so the returned edit stays valid after this call returns;
// a.host.change applies it to the simulated clock.
simhost::StateEdit advance(uint64_t seconds)
{
    return [seconds](sim::HostModel& m) { m.clock += seconds; };
}

// The answer of a patrol-read query on a host whose read succeeds.
template <typename T>
T answerOf(AdapterDataZpr* data, int (AdapterDataZpr::*query)(T*))
{
    // The seed marks a query that never wrote its answer. For a one-byte T the cast keeps the low
    // byte, 0xEE. EXPECT_EQ only records a failure, so the seed is still returned and the caller's
    // own check fails too.
    T answer = static_cast<T>(0xEEEEEEEE);
    EXPECT_EQ((data->*query)(&answer), 0);
    return answer;
}

// A fault on one opcode: `status` 0 for a failed ioctl; `from` 0 for every send, else the
// first send that fails.
simhost::StateEdit faultOn(uint32_t opcode, uint8_t status, uint32_t from)
{
    // A status of 0 makes an ioctl fault; any other status makes a status fault. A `from` of 0
    // gives an ALWAYS fault with count 1; otherwise a FROM fault whose count is `from`. For
    // example, faultOn(op, 0x0C, 2) lets one send pass before sends start failing with 0x0C, as
    // the last test expects.
    return [=](sim::HostModel& model) {
        sim::Fault f;
        f.type = status == 0 ? sim::FaultType::IOCTL : sim::FaultType::STATUS;
        f.opcode = opcode;
        // Only status faults carry a status; an ioctl fault leaves f.status at its default.
        if (status != 0)
            f.status = status;
        f.mode = from == 0 ? sim::FaultMode::ALWAYS : sim::FaultMode::FROM;
        f.count = from == 0 ? 1 : from;
        model.faults.push_back(f);
    };
}

}  // namespace

// Every case runs under both zones, and each setter must store the same count of seconds. Worked
// values: 2000-01-02 01:30 is 86400 + 5400 = 91800. 1 July is 31+29+31+30+31+30 = 182 days in,
// since 2000 is a leap year. Under the zone with daylight saving, that summer noon must still
// store 182 days plus 12 h, with no hour taken off for summer time.
TEST(AdapterSchedules, StartTimesCountFromTheFirstOfJanuary2000LocalTime)
{
    struct Case {
        struct tm start;
        uint32_t stored;
    } cases[] = {
        {localTime(2000, 1, 1, 0, 0), 0},
        {localTime(2000, 1, 2, 1, 30), 86400 + 5400},
        // Summer: daylight saving is forced off for the conversion.
        {localTime(2000, 7, 1, 12, 0), 182 * 86400 + 12 * 3600},
    };
    for (const char* zone : ZONES) {
        TimeZone tz(zone);
        for (Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + std::to_string(c.stored));
            // Each case gets a fresh adapter, so saved() shows only this case's writes.
            DescribedAdapter a("");
            ASSERT_EQ(a.data->setPatrolReadStartTime(&c.start), 0);
            ASSERT_EQ(a.data->setCcStartTime(&c.start), 0);
            EXPECT_EQ(a.saved().patrolRead.nextStart, c.stored);
            EXPECT_EQ(a.saved().ccSchedule.nextStart, c.stored);
        }
    }
}

// This is the reverse of the previous test: a stored count read back by getCcNextStartTime must
// give the same local wall-clock fields in both zones, including the summer case.
TEST(AdapterSchedules, NextStartTimeComesBackAsLocalTime)
{
    struct Case {
        uint32_t stored;
        int month, day, hour;
    } cases[] = {
        {0, 1, 1, 0},
        {182 * 86400 + 12 * 3600, 7, 1, 12},
    };
    for (const char* zone : ZONES) {
        TimeZone tz(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + std::to_string(c.stored));
            DescribedAdapter a("\"ccSchedule\": {\"nextStart\": " + std::to_string(c.stored) + "}");
            // Starting from 1999 means the getter must overwrite every field checked below for
            // them to match.
            struct tm start = localTime(1999, 1, 1, 0, 0);
            ASSERT_EQ(a.data->getCcNextStartTime(&start), 0);
            // tm_year counts from 1900, so 100 is the year 2000.
            EXPECT_EQ(start.tm_year, 100);
            EXPECT_EQ(start.tm_mon + 1, c.month);
            EXPECT_EQ(start.tm_mday, c.day);
            EXPECT_EQ(start.tm_hour, c.hour);
            EXPECT_EQ(start.tm_min, 0);
        }
    }
}

// Under UTC0, 23:00 on 31 December 1999 is 3600 s before the epoch. The setter still answers 0 and
// sends one record, but the nextStart of 500 from the description survives. A null time answers -1
// and sends nothing, so the count stays at 1.
TEST(AdapterSchedules, TimesBeforeTheEpochAreNotStored)
{
    TimeZone tz("UTC0");
    DescribedAdapter a("\"patrolRead\": {\"nextStart\": 500}");
    struct tm before = localTime(1999, 12, 31, 23, 0);
    EXPECT_EQ(a.data->setPatrolReadStartTime(&before), 0) << "the record is still sent";
    EXPECT_EQ(a.sent(ADP_PR_SET_PROPERTIES), 1u);
    EXPECT_EQ(a.saved().patrolRead.nextStart, 500u);
    EXPECT_EQ(a.data->setPatrolReadStartTime(nullptr), -1);
    EXPECT_EQ(a.sent(ADP_PR_SET_PROPERTIES), 1u);
}

// A delay of 0 is written as 0xFFFFFFFF and read back as 0, while 3600 passes through unchanged.
// Two getters and a setter cost only one schedule read, so the record is read once and then
// reused.
TEST(AdapterSchedules, CcDelayZeroIsStoredAsContinuous)
{
    DescribedAdapter a("\"ccSchedule\": {\"executionDelay\": 3600}");
    uint32_t delay = 7;
    ASSERT_EQ(a.data->getCcExecutionDelay(&delay), 0);
    EXPECT_EQ(delay, 3600u);
    ASSERT_EQ(a.data->setCcExecutionDelay(0), 0);
    EXPECT_EQ(a.saved().ccSchedule.executionDelay, 0xFFFFFFFFu);
    ASSERT_EQ(a.data->getCcExecutionDelay(&delay), 0);
    EXPECT_EQ(delay, 0u);
    EXPECT_EQ(a.sent(ADP_CC_SCHEDULE_GET_PROPERTIES), 1u);
    EXPECT_EQ(a.sent(ADP_CC_SCHEDULE_SET_PROPERTIES), 1u);
}

// setCcSchedule replaces only what it is given. A date with day and year 0 keeps the stored start,
// a delay of 0xFFFFFFFF keeps the stored delay, and a null list keeps the stored list. The mode
// and a given list are always replaced.
TEST(AdapterSchedules, SetCcScheduleKeepsWhatItIsNotGiven)
{
    TimeZone tz("UTC0");
    DescribedAdapter a("\"ccSchedule\": {\"mode\": 1, \"excluded\": [4], \"nextStart\": 777, \"executionDelay\": 3600}");
    // Zeroing the struct leaves tm_mday and tm_year at 0. The hour of 5 shows that an hour alone
    // does not count as a date.
    struct tm noDate;
    memset(&noDate, 0, sizeof noDate);
    noDate.tm_hour = 5;
    ArrayList<unsigned short> excluded;
    excluded.add(3);
    excluded.add(5);
    ASSERT_EQ(a.data->setCcSchedule(2, &excluded, &noDate, 0xFFFFFFFF), 0);
    sim::CcSchedule saved = a.saved().ccSchedule;
    EXPECT_EQ(saved.mode, 2);
    EXPECT_EQ(saved.excluded, (std::vector<uint16_t>{3, 5}));
    EXPECT_EQ(saved.nextStart, 777u) << "day and year 0: the start is kept";
    EXPECT_EQ(saved.executionDelay, 3600u) << "0xFFFFFFFF: the delay is kept";

    // 00:10 on the epoch day is 600 s. The delay of 0 passed with it is stored as 0xFFFFFFFF, by
    // the same rule as in the previous test.
    struct tm start = localTime(2000, 1, 1, 0, 10);
    ASSERT_EQ(a.data->setCcSchedule(1, nullptr, &start, 0), 0);
    saved = a.saved().ccSchedule;
    EXPECT_EQ(saved.excluded, (std::vector<uint16_t>{3, 5})) << "no list: the list is kept";
    EXPECT_EQ(saved.nextStart, 600u);
    EXPECT_EQ(saved.executionDelay, 0xFFFFFFFFu);

    // The next run reads the schedule as written.
    a.renew();
    // After renew, the list read back holds exactly what was written, in order: 3, then 5.
    ArrayList<unsigned short> read;
    ASSERT_EQ(a.data->getCcExcludedVirtualDrives(&read), 0);
    ASSERT_EQ(read.count(), 2);
    EXPECT_EQ(read.get(0), 3);
    EXPECT_EQ(read.get(1), 5);
}

// Per the comments here, there is room for (152 - 4) / 2 = 74 two-byte ids. Writing one more is
// refused whole: the answer is -1, nothing is sent, and even the mode stays at 1.
TEST(AdapterSchedules, ExcludedListsBeyondTheRecordsRoom)
{
    // Set: 75 target ids do not fit between offsets 4 and 152; nothing changes, nothing is sent.
    {
        DescribedAdapter a("\"ccSchedule\": {\"mode\": 1}");
        ArrayList<unsigned short> excluded;
        // Ids 0 through 74 make 75 entries.
        for (unsigned short i = 0; i < 75; ++i)
            excluded.add(i);
        EXPECT_EQ(a.data->setCcSchedule(2, &excluded, nullptr, 0xFFFFFFFF), -1);
        EXPECT_EQ(a.sent(ADP_CC_SCHEDULE_SET_PROPERTIES), 0u);
        uint8_t mode = 0;
        ASSERT_EQ(a.data->getCcMode(&mode), 0);
        EXPECT_EQ(mode, 1);
    }
    // Read: a count byte of 200 is kept to the 74 that fit.
    DescribedAdapter a("\"ccSchedule\": {\"patch\": {\"3\": \"c8\"}}");
    // The patch puts 0xc8 in byte 3 of the record, the count byte; the getter still gives back
    // only the 74 ids that fit.
    ArrayList<unsigned short> read;
    ASSERT_EQ(a.data->getCcExcludedVirtualDrives(&read), 0);
    EXPECT_EQ(read.count(), 74);
}

// reloadCcSchedule reads the schedule again even after a read has already been made. A controller
// whose description says unsupported answers 0 with supported set to 0. Any other failure returns
// its status and leaves the output untouched.
TEST(AdapterSchedules, ReloadTellsAControllerWithoutSchedule)
{
    struct Case {
        const char* name;
        const char* fields;
        simhost::StateEdit faults;
        int status;
        // 0xEE is the seed put into `supported`; expecting it means the reload never wrote an
        // answer.
        uint8_t expected;   // 0xEE: no answer
    } cases[] = {
        {"a schedule", "", nullptr, 0, 1},
        {"no schedule: status 2", "\"ccSchedule\": {\"supported\": false}", nullptr, 0, 0},
        {"another failure is not \"no schedule\"", "", failing(ADP_CC_SCHEDULE_GET_PROPERTIES, 0x2d, sim::FaultMode::ALWAYS),
         0x2d, 0xEE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DescribedAdapter a(c.fields, c.faults);
        uint8_t mode = 0;
        // The first read's result does not matter; it is sent so that the reload's read can be
        // seen as the second.
        ignoreStatus(a.data->getCcMode(&mode), "only the reads it sends matter here");
        uint8_t supported = 0xEE;
        EXPECT_EQ(a.data->reloadCcSchedule(&supported), c.status);
        EXPECT_EQ(supported, c.expected);
        EXPECT_EQ(a.sent(ADP_CC_SCHEDULE_GET_PROPERTIES), 2u) << "the reload reads again";
    }
    // On the unsupported controller, getters and setters alike answer 2, outputs keep their seeds,
    // and no schedule write is sent.
    DescribedAdapter none("\"ccSchedule\": {\"supported\": false}");
    uint8_t state = 9;
    EXPECT_EQ(none.data->getCcMode(&state), 2) << "the firmware's refusal, as the getters answer a read";
    EXPECT_EQ(none.data->setCcExecutionDelay(5), 2) << "the read's status: nothing is written";
    EXPECT_EQ(none.data->getCcState(&state), 2);
    EXPECT_EQ(state, 9);
    EXPECT_EQ(none.sent(ADP_CC_SCHEDULE_SET_PROPERTIES), 0u);
}

// When the schedule read always fails, every schedule setter answers that read's status (0x0c
// here) and none of them sends a write.
TEST(AdapterSchedules, CcSettersAnswerTheStatusWhenTheScheduleCannotBeRead)
{
    DescribedAdapter a("\"ccSchedule\": {\"mode\": 1}", failing(ADP_CC_SCHEDULE_GET_PROPERTIES, 0x0c, sim::FaultMode::ALWAYS));
    struct tm start = localTime(2024, 1, 1, 10, 0);
    EXPECT_EQ(a.data->setCcSchedule(2, nullptr, &start, 0xFFFFFFFF), 0x0c);
    EXPECT_EQ(a.data->setCcStartTime(&start), 0x0c);
    EXPECT_EQ(a.data->setCcExecutionDelay(24), 0x0c);
    EXPECT_EQ(a.sent(ADP_CC_SCHEDULE_SET_PROPERTIES), 0u);
}

// 70000 is above 65535, so an iteration count cut to 16 bits would fail this check.
TEST(AdapterSchedules, CcStatus)
{
    DescribedAdapter a("\"ccSchedule\": {\"state\": 2, \"iterations\": 70000, \"vdsCompleted\": 3}");
    uint8_t state = 0, done = 0;
    uint32_t iterations = 0;
    EXPECT_EQ(a.data->getCcState(&state), 0);
    EXPECT_EQ(a.data->getCcIterations(&iterations), 0);
    EXPECT_EQ(a.data->getCcVdsCompleted(&done), 0);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(iterations, 70000u);
    EXPECT_EQ(done, 3);
}

// The fault fails only the first write here, as the 0 answers from the later setters show. That
// first setter answers 0x2d, yet the new mode stays in the cache. The three setters share a single
// properties read and send three writes.
TEST(AdapterPatrolRead, SettersWriteTheRecordAtOnce)
{
    DescribedAdapter a("\"patrolRead\": {\"mode\": 0, \"executionDelay\": 168}", failing(ADP_PR_SET_PROPERTIES, 0x2d));
    EXPECT_EQ(a.data->setPatrolReadMode(1), 0x2d);
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadMode), 1) << "a failed write keeps the new value in the cache";
    EXPECT_EQ(a.data->setPatrolReadExecutionDelay(24), 0);
    EXPECT_EQ(a.data->setPatrolReadMaxConcurrentPds(4), 0);
    EXPECT_EQ(a.sent(ADP_PR_GET_PROPERTIES), 1u);
    EXPECT_EQ(a.sent(ADP_PR_SET_PROPERTIES), 3u);
    // The saved mode is 1 even though the write that set it failed: the later writes carried the
    // cached mode along with their own values.
    const sim::PatrolReadProperties saved = a.saved().patrolRead;
    EXPECT_EQ(saved.mode, 1);
    EXPECT_EQ(saved.executionDelay, 24u);
    EXPECT_EQ(saved.maxConcurrentPds, 4);

    // After renew, the values are read back from the controller's saved record and match the
    // writes.
    a.renew();
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadMode), 1);
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadExecutionDelay), 24u);
}

// With every properties read failing, getters answer 0x2d and leave their seeds. Setters answer
// the same status and send nothing, including the SSD-mode pair. driveFlags 0x40, which the next
// test shows is needed, keeps the SSD setter from being refused for a different reason.
TEST(AdapterPatrolRead, ValueGettersAnswerTheStatusWhenTheRecordCannotBeRead)
{
    DescribedAdapter a("\"patrolRead\": {\"mode\": 2}, \"properties\": {\"driveFlags\": \"0x40\"}",
                       failing(ADP_PR_GET_PROPERTIES, 0x2d, sim::FaultMode::ALWAYS));
    uint8_t readMode = 0xEE;
    uint32_t delay = 0xEEEEEEEE;
    EXPECT_EQ(a.data->getPatrolReadMode(&readMode), 0x2d);
    EXPECT_EQ(a.data->getPatrolReadExecutionDelay(&delay), 0x2d);
    EXPECT_EQ(readMode, 0xEE);
    EXPECT_EQ(delay, 0xEEEEEEEEu);
    // A setter answers the failed read's status and sends nothing.
    EXPECT_EQ(a.data->setPatrolReadMode(1), 0x2d);
    EXPECT_EQ(a.data->setPatrolReadExecutionDelay(24), 0x2d);
    EXPECT_EQ(a.data->setPatrolReadMaxConcurrentPds(4), 0x2d);
    struct tm start = localTime(2024, 1, 1, 10, 0);
    EXPECT_EQ(a.data->setPatrolReadStartTime(&start), 0x2d);
    uint8_t mode = 9;
    EXPECT_EQ(a.data->getPatrolReadOnSsdMode(&mode), 0x2d);
    EXPECT_EQ(a.data->setPatrolReadOnSsdMode(1), 0x2d);
    EXPECT_EQ(mode, 9);
    EXPECT_EQ(a.sent(ADP_PR_SET_PROPERTIES), 0u);
}

// 0xbf has every bit of its byte except 0x40, and that alone makes the SSD setter answer -1
// without sending. With 0x40 set, one controller-properties read is made and the new mode is
// saved.
TEST(AdapterPatrolRead, SsdModeNeedsPatrolReadOnSsdsInTheControllerProperties)
{
    {
        DescribedAdapter a("\"properties\": {\"driveFlags\": \"0xbf\"}");
        EXPECT_EQ(a.data->setPatrolReadOnSsdMode(1), -1);
        EXPECT_EQ(a.sent(ADP_PR_SET_PROPERTIES), 0u);
    }
    DescribedAdapter a("\"properties\": {\"driveFlags\": \"0x40\"}, \"patrolRead\": {\"onSsd\": 0}");
    EXPECT_EQ(a.data->setPatrolReadOnSsdMode(1), 0);
    uint8_t mode = 0;
    EXPECT_EQ(a.data->getPatrolReadOnSsdMode(&mode), 0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(a.sent(ADP_GET_PROPERTIES), 1u);
    EXPECT_EQ(a.saved().patrolRead.onSsd, 1);
}

// Per THREE_DISKS, three drives are scanned at 60 s each. After 130 s two are done (120 ≤ 130 <
// 180) and the state is 2. Suspended, 600 s change nothing. After resuming, 50 more seconds bring
// the run time to 180 s, so the third drive finishes. The state returns to 0 and the iterations go
// from 4 to 5.
TEST(AdapterPatrolRead, ARunOverTheSimulatedClock)
{
    DescribedAdapter a(THREE_DISKS + ", \"patrolRead\": {\"iterations\": 4}");
    // Before the start, both the state and the count answer 0.
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadState), 0);
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadPdsCompleted), 0);
    ASSERT_EQ(a.data->startPatrolRead(), 0);
    a.host.change(advance(130));
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadState), 2);
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadPdsCompleted), 2);

    // Suspended, the run stands still; resumed, it finishes its third drive (the SSD and the
    // unconfigured drive are not scanned).
    ASSERT_EQ(a.data->suspendPatrolRead(), 0);
    a.host.change(advance(600));
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadPdsCompleted), 2);
    ASSERT_EQ(a.data->resumePatrolRead(), 0);
    a.host.change(advance(50));
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadState), 0);
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadPdsCompleted), 0) << "no count while the state is not active";
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadIterations), 5u);
    EXPECT_EQ(a.sent(ADP_PR_START), 1u);
    EXPECT_EQ(a.sent(ADP_PR_SUSPEND_RESUME), 2u);
    // Each matching log line adds a bool, counted as 0 or 1. The first mailbox word tells the two
    // commands apart: 0 for suspend, 1 for resume.
    const std::vector<std::string> log = a.host.commands();
    size_t suspend = 0, resume = 0;
    for (const std::string& line : log) {
        suspend += line.find("opcode=0x01070600 mbox=0x00000000,0x00000000,0x00000000") != std::string::npos;
        resume += line.find("opcode=0x01070600 mbox=0x00000001,0x00000000,0x00000000") != std::string::npos;
    }
    EXPECT_EQ(suspend, 1u);
    EXPECT_EQ(resume, 1u);
}

// The run started before renew is still active after 61 s, with one drive done. Stopping it
// returns the state to 0 and adds no iteration; the description gave none, so the count stays 0.
TEST(AdapterPatrolRead, StopEndsTheRunAndStateSurvivesBetweenRuns)
{
    DescribedAdapter a(THREE_DISKS);
    ASSERT_EQ(a.data->startPatrolRead(), 0);
    a.renew();
    a.host.change(advance(61));
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadState), 2);
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadPdsCompleted), 1);
    ASSERT_EQ(a.data->stopPatrolRead(), 0);
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadState), 0);
    EXPECT_EQ(answerOf(a.data.get(), &AdapterDataZpr::getPatrolReadIterations), 0u);
}

// The only drive has no state, so start answers 0x58. Every status read fails with 0x2d, and each
// query then leaves its seed rather than filling in a value.
TEST(AdapterPatrolRead, StartWithoutEligibleDrivesAndFailedStatusReads)
{
    DescribedAdapter a("\"drives\": [{\"deviceId\": 8}]", failing(ADP_PR_GET_STATUS, 0x2d, sim::FaultMode::ALWAYS));
    EXPECT_EQ(a.data->startPatrolRead(), 0x58);
    uint8_t state = 0xEE, completed = 0xEE;
    uint32_t iterations = 0xEEEEEEEE;
    EXPECT_EQ(a.data->getPatrolReadState(&state), 0x2d);
    EXPECT_EQ(a.data->getPatrolReadIterations(&iterations), 0x2d);
    EXPECT_EQ(a.data->getPatrolReadPdsCompleted(&completed), 0x2d);
    EXPECT_EQ(state, 0xEE) << "not the \"unknown\" state 3 of a record that was read";
    EXPECT_EQ(iterations, 0xEEEEEEEEu);
    EXPECT_EQ(completed, 0xEE);
}

// Each patrol-read query with its read failing in each way: the read's status comes back apart
// from the answer, which stays untouched (0x03, 0x0C and 0x1A are no mode, state or count);
// a failure from a later send lets the first query answer. An active run of one drive done.
TEST(AdapterPatrolRead, EachQueryGivesTheReadsStatusApartFromItsAnswer)
{
    // The status the tests expect from a failed ioctl, which differs from every one-byte firmware
    // status.
    const int IOCTL = 0xFFFF;
    const struct Kind {
        const char* what;
        uint8_t status;   // 0: a failed ioctl
        uint32_t from;    // 0: every send
        int expected;
    } kinds[] = {
        {"status 0x03", 0x03, 0, 0x03}, {"status 0x0C", 0x0C, 0, 0x0C},   {"status 0x1A", 0x1A, 0, 0x1A},
        {"a failed ioctl", 0, 0, IOCTL}, {"from the second send", 0x0C, 2, 0x0C},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        {
            // The properties record, read once and cached: mode first, then the delay.
            DescribedAdapter a("\"patrolRead\": {\"mode\": 1, \"executionDelay\": 3600}",
                               faultOn(ADP_PR_GET_PROPERTIES, k.status, k.from));
            uint8_t mode = 0xEE;
            uint32_t delay = 0xEEEEEEEE;
            // With `from` 2, the first properties read succeeds and both getters answer from it.
            // Otherwise each getter answers the fault's status and leaves its seed.
            EXPECT_EQ(a.data->getPatrolReadMode(&mode), k.from != 0 ? 0 : k.expected);
            EXPECT_EQ(mode, k.from != 0 ? 1 : 0xEE);
            EXPECT_EQ(a.data->getPatrolReadExecutionDelay(&delay), k.from != 0 ? 0 : k.expected);
            EXPECT_EQ(delay, k.from != 0 ? 3600u : 0xEEEEEEEEu);
        }
        {
            // The status record, sent by every query: state, then iterations, then the count.
            DescribedAdapter a(THREE_DISKS + ", \"patrolRead\": {\"iterations\": 4}");
            // The fault is added only after the start and 61 s of run time, so the run is active
            // with one drive done when the status queries begin.
            ASSERT_EQ(a.data->startPatrolRead(), 0);
            a.host.change(advance(61));
            a.host.change(faultOn(ADP_PR_GET_STATUS, k.status, k.from));
            uint8_t state = 0xEE, completed = 0xEE;
            uint32_t iterations = 0xEEEEEEEE;
            // With `from` 2, only the state query (the first send after the fault) answers, with
            // state 2. The iteration and count queries always fail with the fault's status.
            EXPECT_EQ(a.data->getPatrolReadState(&state), k.from != 0 ? 0 : k.expected);
            EXPECT_EQ(state, k.from != 0 ? 2 : 0xEE);
            EXPECT_EQ(a.data->getPatrolReadIterations(&iterations), k.expected);
            EXPECT_EQ(iterations, 0xEEEEEEEEu);
            EXPECT_EQ(a.data->getPatrolReadPdsCompleted(&completed), k.expected);
            EXPECT_EQ(completed, 0xEE);
        }
        {
            // The schedule's reload: only 0x01 (invalid command) says "no schedule".
            DescribedAdapter a("", faultOn(ADP_CC_SCHEDULE_GET_PROPERTIES, k.status, k.from));
            uint8_t supported = 0xEE;
            // With `from` 2, the reload's read succeeds and reports a schedule. For every other
            // kind, its status comes back and `supported` keeps its seed, so none of these
            // statuses is taken to mean no schedule.
            EXPECT_EQ(a.data->reloadCcSchedule(&supported), k.from != 0 ? 0 : k.expected);
            EXPECT_EQ(supported, k.from != 0 ? 1 : 0xEE);
        }
    }
}
