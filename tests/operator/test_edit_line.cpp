#include <gtest/gtest.h>

#include <string>

#include "OperatorFixture.h"
#include "operator/EditLine.h"
#include "screen/DeskState.h"

namespace {

using platform::CharKey;
using platform::ExtendedKey;
using platform::FunctionKey;

using op::EntryMode;

// An entry as the tests write it: the text, or [Enter] (Enter on an empty field) or [Esc].
const std::string kEnter = "[Enter]";
const std::string kEsc = "[Esc]";
std::string Written(const op::LineEntry& entry) {
    switch (entry.end) {
        case op::EntryEnd::Text: break;
        case op::EntryEnd::Empty: return kEnter;
        case op::EntryEnd::Esc: return kEsc;
    }
    return entry.text;
}

struct EditLineTest : OperatorFixture {
    // A command-style entry at row 23 column 6 with the prompt "> " (field from column 8).
    std::string Edit(size_t maxLength = 18, EntryMode mode = EntryMode::AnyText) {
        sim.Grid().Locate(23, 6);
        return Written(op::EditLine(sim, "> ", maxLength, mode));
    }
    std::string Last() const { return Written(sim.desk.lastEntry); }
    std::string Field(int length = 20) { return sim.Grid().Text(23, 8, length); }
};

TEST_F(EditLineTest, TypedLettersAreUpperCasedAndShownInTheField) {
    Type("sound off\r");
    EXPECT_EQ(Edit(), "SOUND OFF");
    EXPECT_EQ(Last(), "SOUND OFF");
    EXPECT_EQ(sim.Grid().Text(23, 6, 2), "> ");
    EXPECT_EQ(Field(10), "SOUND OFF ");
}

TEST_F(EditLineTest, TheBlockCursorBlinksAfterTheLastCharacter) {
    Type("ab");
    EXPECT_THROW(Edit(), platform::OutOfKeys);  // still waiting for the next key
    const platform::Cell cursor = sim.Grid().At(23, 10);
    EXPECT_EQ(cursor.ch, 219);
    EXPECT_EQ(platform::AttrForeground(cursor.attr), 15);
    EXPECT_TRUE(platform::AttrBlink(cursor.attr));
}

TEST_F(EditLineTest, EditingKeysAndFilters) {
    struct Case {
        std::vector<platform::Key> keys;
        EntryMode mode;
        std::string result;
    };
    auto text = [](const std::string& t) {
        std::vector<platform::Key> k;
        for (char c : t) k.push_back(CharKey(static_cast<uint8_t>(c)));
        return k;
    };
    auto join = [](std::vector<platform::Key> a, const std::vector<platform::Key>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {text("abc\bd\r"), EntryMode::AnyText, "ABD"},
        {join(text("ab"), {ExtendedKey(platform::scan::Left), CharKey('x'), CharKey('\r')}), EntryMode::AnyText, "AX"},
        {text("\b\bq\r"), EntryMode::AnyText, "Q"},  // Backspace at the start of the field does nothing
        {text("a/b\r"), EntryMode::AnyText, "A-B"},
        {join(text("a"), {ExtendedKey(platform::scan::Home), CharKey('b'), CharKey('\r')}), EntryMode::AnyText, "A B"},
        {text("a,b*c\r"), EntryMode::AnyText, "ABC"},
        {text("a_b-1\r"), EntryMode::AnyText, "A_B-1"},  // a snapshot's name as the help allows it
        {text("1_2\r"), EntryMode::DigitsOnly, "12"},
        {text("12.5x-q\r"), EntryMode::DigitsOnly, "12.5-Q"},
        {join(text("4"), {FunctionKey(5), ExtendedKey(platform::scan::Up), CharKey('2'), CharKey('\r')}),
         EntryMode::DigitsOnly, "42"},
        {text("   \r"), EntryMode::AnyText, kEnter},
        {text("\r"), EntryMode::AnyText, kEnter},
        {text("  go  \r"), EntryMode::AnyText, "GO"},
        {text("abc\x1B"), EntryMode::AnyText, kEsc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        for (platform::Key k : c.keys) Key(k);
        EXPECT_EQ(Edit(18, c.mode), c.result);
        EXPECT_EQ(Last(), c.result);
        EXPECT_EQ(io.PendingKeys(), 0u);
    }
}

TEST_F(EditLineTest, AFullFieldTakesNoMoreCharacters) {
    Type("DAMAGE CONTROL OFFX\r");
    EXPECT_EQ(Edit(), "DAMAGE CONTROL OFF");
    Type("1234\r");
    EXPECT_EQ(Edit(3, EntryMode::DigitsOnly), "123");
    EXPECT_EQ(Field(4), "123 ");
}

TEST_F(EditLineTest, FOneToFThreeRecallTheLastEntry) {
    Type("speed 3\r");
    Edit();
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        Type("xyz");
        Key(FunctionKey(n));
        Type("\r");
        EXPECT_EQ(Edit(), "SPEED 3");
        EXPECT_EQ(Field(9), "SPEED 3  ");  // nothing of the longer typing stays in the field
    }
}

TEST_F(EditLineTest, ARecalledEscEndsTheEntryAsEscAgain) {
    Type("\x1B");
    Edit();
    Key(FunctionKey(3));
    Type("\r");
    EXPECT_EQ(Edit(), kEsc);
    EXPECT_EQ(Field(3), "   ");  // a recalled Esc shows as an empty field
}

TEST_F(EditLineTest, ARecalledEmptyEntryGivesWayToTyping) {
    Type("\r");
    Edit();
    Key(FunctionKey(1));
    Type("ok\r");
    EXPECT_EQ(Edit(), "OK");
}

TEST_F(EditLineTest, TheLastEntryIsSharedBetweenCommandAndNumberFields) {
    Type("inspection\r");
    Edit();
    Key(FunctionKey(2));
    Type("\r");
    EXPECT_EQ(Edit(3, EntryMode::DigitsOnly), "INS");  // cut to the shorter field
}

// A longer recalled entry is cut to the field: what shows is what counts, and Backspace
// takes off what shows. Recall "12345" into the 3-character force field: 123 is entered.
TEST_F(EditLineTest, ARecalledEntryLongerThanTheFieldIsCutToIt) {
    sim.Grid().Put(23, 12, '#', 0x07);  // the first cell past a 3-character field
    const struct {
        const char* typed;
        const char* entry;
        const char* field;  // columns 8 to 12 once the entry has ended
    } cases[] = {
        {"", "DAM", "DAM #"},
        {"\b", "DA", "DA  #"},
        {"\b\b7", "D7", "D7  #"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sim.desk.lastEntry = {"DAMAGE CONTROL OFF"};
        Key(FunctionKey(1));
        Type(std::string(c.typed) + "\r");
        EXPECT_EQ(Edit(3, EntryMode::DigitsOnly), c.entry);
        EXPECT_EQ(Field(5), c.field);
    }
    sim.desk.lastEntry = {"12345"};
    Key(FunctionKey(3));
    Type("\r");
    EXPECT_EQ(Edit(3, EntryMode::DigitsOnly), "123");
}

TEST_F(EditLineTest, TheFinishRemovesTheBlockAndRestoresTheTextColour) {
    Type("ab\r");
    Edit();
    EXPECT_EQ(sim.Grid().At(23, 10).ch, ' ');
    EXPECT_EQ(platform::AttrForeground(sim.Grid().AttrAt(23, 10)), 11);
    EXPECT_EQ(sim.display.textColour, platform::Colour::LightCyan);
    screen::ChooseColourScheme(sim, false);
    Type("\r");
    Edit();
    EXPECT_EQ(sim.display.textColour, platform::Colour::Grey);
}

}  // namespace
