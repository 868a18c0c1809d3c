// The item lines of the progress display: the bar, the percentage over it, ERROR, the elapsed
// time and the drive and virtual-drive prefixes.
#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CmdPro/Display/ProgressDisplay.h"
#include "Output/VtMessages.h"

namespace {

// The fill character shows in the expected bars: '*' for STARS and STARS_ZERO_IS_FULL, and a blank
// for BLANKS, which also puts a blank instead of '*' in the hundreds column of "00 %".
const ProgressDisplayStyle STARS = {MSG_PD_REBUILD_PROGRESS_TITLE, MSG_PD_PROGRESS_COLUMNS, '*', false,
                                    ElapsedRule::UNTIL_ENDED, false, true};
// Differs from STARS only in its title and its fourth member, which ZeroShowsFull... shows turning
// a progress of 0 into a full bar once firstRead is false.
const ProgressDisplayStyle STARS_ZERO_IS_FULL = {MSG_PD_COPYBACK_PROGRESS_TITLE, MSG_PD_PROGRESS_COLUMNS, '*', true,
                                                 ElapsedRule::UNTIL_ENDED, false, true};
const ProgressDisplayStyle BLANKS = {MSG_VD_PROGRESS_TITLE, MSG_VD_PROGRESS_COLUMNS, ' ', false,
                                     ElapsedRule::UNTIL_ENDED_ONCE_STARTED, true, false};

// Formats one item line into a 128-byte buffer; a line is 50 bar columns, a space, eight time
// characters and "\n\r", 61 characters in all, so it fits.
std::string rest(uint16_t progress, uint16_t elapsed, const ProgressDisplayStyle& style, bool firstRead = true,
                 bool error = false)
{
    char out[128];
    formatProgressBar(ProgressRecord{progress, elapsed}, firstRead, error, style, out, sizeof out);
    return out;
}

std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

TEST(ProgressLine, BarAndPercentage)
{
    struct Case {
        uint16_t progress;
        const ProgressDisplayStyle* style;
        std::string bar;
    } cases[] = {
        // 50 %: columns 0-22 '#', then "50 %" and the fill.
        {32768, &STARS, repeat('#', 23) + "50 %" + repeat('*', 23)},
        // ended (0xFFFF) and full: '1' in column 22.
        {0xFFFF, &STARS, repeat('#', 22) + "100 %" + repeat('#', 23)},
        // one short of full: 99 %, '#' everywhere but column 49.
        {0xFFFE, &STARS, repeat('#', 23) + "99 %" + repeat('#', 22) + "*"},
        {0, &STARS, repeat('*', 22) + "*00 %" + repeat('*', 23)},
        {0, &BLANKS, repeat(' ', 22) + " 00 %" + repeat(' ', 23)},
        {6553, &BLANKS, repeat('#', 4) + repeat(' ', 18) + " 09 %" + repeat(' ', 23)},
    };
    // The bar has 50 columns, with progress*50/65535 of them filled, truncated (6553 fills 4). The
    // percentage overwrites columns 22-26, or 23-26 with two digits, hiding the '#' under it:
    // 32768 fills 25 columns but only 23 show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(rest(c.progress, 0, *c.style), c.bar + " 00:00:00\n\r");
    }
}

TEST(ProgressLine, ZeroShowsFullOnlyOnceReadAndOnlyWhereTheMemberSaysSo)
{
    const std::string full = repeat('#', 22) + "100 %" + repeat('#', 23) + " 00:00:00\n\r";
    const std::string none = repeat('*', 22) + "*00 %" + repeat('*', 23) + " 00:00:00\n\r";
    EXPECT_EQ(rest(0, 0, STARS_ZERO_IS_FULL, true), none);
    EXPECT_EQ(rest(0, 0, STARS_ZERO_IS_FULL, false), full);
    EXPECT_EQ(rest(0, 0, STARS, false), none);
}

// The five characters of ERROR take columns 22-26, as "100 %" does, and the line ends right after
// the bar.
TEST(ProgressLine, ErrorOverTheLastBar)
{
    // A refresh that failed shows no elapsed time: the record holds none that was read now.
    EXPECT_EQ(rest(32768, 61, STARS, false, true), repeat('#', 22) + "ERROR" + repeat('*', 23) + "\n\r");
}

TEST(ProgressLine, ElapsedTime)
{
    // 3725 seconds are 1 h 2 min 5 s and 65535 seconds are 18 h 12 min 15 s; substr(50) drops the
    // 50 bar columns.
    EXPECT_EQ(rest(0xFFFF, 3725, STARS).substr(50), " 01:02:05\n\r");
    // Hours are not limited to two digits.
    EXPECT_EQ(rest(0xFFFF, 65535, STARS).substr(50), " 18:12:15\n\r");
}

TEST(ProgressLine, Prefixes)
{
    char out[64];
    // The enclosure is printed with three digits (8 becomes 008) and the slot with two; an
    // enclosure of 0xFFFF prints "--", one column narrower.
    formatDrivePrefix(252, 3, out, sizeof out);
    EXPECT_EQ(std::string(out), "       252 :03     ");
    formatDrivePrefix(8, 11, out, sizeof out);
    EXPECT_EQ(std::string(out), "       008 :11     ");
    formatDrivePrefix(0xFFFF, 4, out, sizeof out);
    EXPECT_EQ(std::string(out), "       -- :04     ");
    formatVdPrefix(3, out, sizeof out);
    EXPECT_EQ(std::string(out), "          3         ");
    formatVdPrefix(12, out, sizeof out);
    EXPECT_EQ(std::string(out), "         12         ");
}

TEST(ProgressLine, Percent)
{
    // Truncates progress*100/65535: 32767 gives 49.998, hence 49, so only 0xFFFF reaches 100.
    EXPECT_EQ(progressPercent(0xFFFF), 100);
    EXPECT_EQ(progressPercent(32767), 49);
    EXPECT_EQ(progressPercent(32768), 50);
    EXPECT_EQ(progressPercent(0xFFFE), 99);
}

}  // namespace
