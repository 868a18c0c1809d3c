/*
 * Parses the event-log command into one AdpEventLogPo per adapter. The constructor routes every
 * action and class word of the WORDS table to onEventLogOption, and the file word to onFileOption.
 * As acceptTokens meets those tokens, the handlers fill in the parser's action, class filter,
 * latest count and file name. parse then rejects a command that has no action word, and gives
 * those fields to each adapter's request, with the LD list when one was given.
 */
#include "Parser/Cmd/Reports/AdpEventLogParser.h"

#include "Parser/AdpParsedObjects.h"
#include "Parser/ParserFactory.h"
#include "Parser/ParserUtil.h"
#include "Parser/Token.h"
#include "Parser/TokenIds.h"

namespace {

// An action word sets the action; a class word adds its bit to the class filter.
struct EventLogWord {
    unsigned short word;
    unsigned char action;    // ACTION_NONE for a class word
    unsigned char classBit;  // 0 for an action word
};

// Class words carry separate bits, so any mix of them can be given: warning and fatal together
// give a filter of 0x10 | 0x40 = 0x50.
const EventLogWord WORDS[] = {
    {TOKEN_CLEAR, AdpEventLogParser::ACTION_CLEAR, 0},
    {TOKEN_GETSINCEREBOOT, AdpEventLogParser::ACTION_SINCE_REBOOT, 0},
    {TOKEN_GETSINCESHUTDOWN, AdpEventLogParser::ACTION_SINCE_SHUTDOWN, 0},
    {TOKEN_GETEVENTLOGINFO, AdpEventLogParser::ACTION_LOG_INFO, 0},
    {TOKEN_GETEVENTS, AdpEventLogParser::ACTION_EVENTS, 0},
    {TOKEN_INCLUDEDELETED, AdpEventLogParser::ACTION_INCLUDE_DELETED, 0},
    {TOKEN_GETLATEST, AdpEventLogParser::ACTION_LATEST, 0},
    {TOKEN_GETCCINCON, AdpEventLogParser::ACTION_CC_INCONSISTENCIES, 0},
    {TOKEN_PRINFO, AdpEventLogParser::ACTION_NONE, 0x08},
    {TOKEN_EVENT_WARNING, AdpEventLogParser::ACTION_NONE, 0x10},
    {TOKEN_EVENT_CRITICAL, AdpEventLogParser::ACTION_NONE, 0x20},
    {TOKEN_EVENT_FATAL, AdpEventLogParser::ACTION_NONE, 0x40},
};

// The largest value that latestCount, an unsigned short, can hold.
const int LARGEST_LATEST_COUNT = 0xFFFF;

}  // namespace

AdpEventLogParser::AdpEventLogParser(int commandToken)
    : LdObjectsParser(commandToken), action(ACTION_NONE), classFilter(0), latestCount(0)
{
    // All the table's words share one handler, which tells an action word from a class word by the
    // table entry it finds.
    for (const EventLogWord& word : WORDS)
        addRule(static_cast<short>(word.word), makeHandler(&AdpEventLogParser::onEventLogOption));
    addRule(TOKEN_FILE, makeHandler(&AdpEventLogParser::onFileOption));
}

Parser* AdpEventLogParser::create(unsigned short commandToken)
{
    return new (noThrowNew) AdpEventLogParser(commandToken);
}

ArrayList<unsigned short>* AdpEventLogParser::commandTokens()
{
    return ParserUtil::tokenList({TOKEN_ADPEVENTLOG});
}

int AdpEventLogParser::onEventLogOption(ArrayList<Token*>* tokens, unsigned char position)
{
    Token* token = ParserUtil::tokenAt(tokens, position);
    const EventLogWord* found = nullptr;
    // A null token, or an id that is not in the table, ends in -1 below.
    for (const EventLogWord& word : WORDS) {
        if (token != nullptr && word.word == token->getId())
            found = &word;
    }
    if (found == nullptr)
        return -1;
    token->setConsumed(1);
    if (found->action == ACTION_NONE) {
        classFilter = static_cast<unsigned char>(classFilter | found->classBit);
        return 0;
    }
    // An action word replaces any earlier one, so when several are given the last one is used.
    action = found->action;
    if (action != ACTION_LATEST)
        return 0;
    int count = 0;
    // The count must be the token right after the word: a 20 there gives latestCount 20, and a
    // missing or out-of-range number fails the whole option.
    if (ParserUtil::takeNumber(tokens, position + 1, LARGEST_LATEST_COUNT, &count) != 0)
        return -1;
    latestCount = static_cast<unsigned short>(count);
    return 0;
}

int AdpEventLogParser::onFileOption(ArrayList<Token*>* tokens, unsigned char position)
{
    return ParserUtil::takeTextAfterWord(tokens, position, TOKEN_FILE, &fileName);
}

ArrayList<ParsedObject*>* AdpEventLogParser::parse(ArrayList<Token*>* tokens)
{
    // Class words or a file name alone make no request: some action word is required.
    if (acceptTokens(tokens) != 0 || action == ACTION_NONE)
        return nullptr;
    // An empty LD list is passed as null, so the requests then carry no list rather than an empty
    // one.
    const ArrayList<unsigned char>* drives = logicalDrives.count() > 0 ? &logicalDrives : nullptr;
    return makeRequestsPerAdapter([this, drives](unsigned char adapter) -> ParsedObject* {
        return new (noThrowNew)
            AdpEventLogPo(getCommandToken(), fileName, action, classFilter, latestCount, drives, adapter);
    });
}

namespace {

const ParserFactoryRegistration<AdpEventLogParser> registration;

}  // namespace
