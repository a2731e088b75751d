// The page editor's source lines on their own: which listing is taken at a load, and the
// marks, breaks and run-to by line over a machine the test holds in its hand.
#include "sourceLinesBridge.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// A machine with 256 words of memory and 256 break marks that executes nothing. The tests set its
// fields directly and read them back to see what the line logic asked for. Members that these
// tests don't depend on answer with a fixed value or do nothing.
class FakeMachine : public MachineAccess {
public:
    int registerValue(int) const override { return 0; }
    bool setRegister(int, int) override { return true; }
    // at() throws for an address outside 0..255, and a negative one turns into a huge index and
    // throws too, so a wrong address fails the test instead of reading a neighbouring field.
    int memoryWord(int address) const override { return memory.at(static_cast<std::size_t>(address)); }
    void storeWord(int address, int value) override { memory.at(static_cast<std::size_t>(address)) = value; }
    void movePc(int address) override { pc = address; }
    int programCounter() const override { return pc; }
    bool runsAtFullSpeed() const override { return fullSpeed; }
    bool breakMark(int address) const override { return breaks.at(static_cast<std::size_t>(address)); }
    void setBreakMark(int address, bool on) override { breaks.at(static_cast<std::size_t>(address)) = on; }
    // Only notes the address; pc stays where it was.
    void runTo(int address) override { ranTo = address; }
    void prompt(const std::string&) override {}
    bool isRunning() const override { return fullSpeed; }
    int dataSwitches() const override { return 0; }
    int addressSwitches() const override { return 0; }
    SwitchPort::Position brkSlowPosition() const override { return SwitchPort::middle; }
    void clearMemory() override {}
    void clearRegisters() override {}
    void loadProgram(const std::string&) override {}

    std::array<int, 256> memory{};
    std::array<bool, 256> breaks{};
    int pc = 0;
    bool fullSpeed = false;
    // Empty until runTo is called, so a test can tell a refused run-to from one to address 0.
    std::optional<int> ranTo;
};

const std::string source = "%c\n"
                           "        lda r1, 5\n"
                           "        jlk r7, sub\n"
                           "; a comment\n"
                           ". sub   lda r3, 3\n"
                           "        jmpi r7, r0";

// Each row has the address and word in hex, then the source line number and its text. Rows without
// a word leave the first two columns blank. The words must equal those SetUp puts in memory.
const std::string listing = "              1  %c\n"
                            "00  B105      2          lda r1, 5\n"
                            "01  8702      3          jlk r7, sub\n"
                            "              4  ; a comment\n"
                            "02  B303      5  . sub   lda r3, 3\n"
                            "03  5870      6          jmpi r7, r0\n";

class PageSourceLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name is in the path, so tests run side by side in separate processes
        // don't share a listing file.
        folder = std::filesystem::temp_directory_path() /
                 ("tavik-lines-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left behind.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const auto& [address, word] : std::vector<std::pair<int, int>>{{0, 0xB105}, {1, 0x8702}, {2, 0xB303}, {3, 0x5870}})
            machine.memory.at(static_cast<std::size_t>(address)) = word;
        lines.textChanged(source);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // An assembly of `name` that writes `written` as its listing (or none), then Load....
    void assembleAndLoad(const std::string& name, const std::optional<std::string>& written,
                         const std::optional<std::string>& read)
    {
        lines.beforeAssembly(name, folder.string());
        if (written)
            std::ofstream(folder / "call.vxl") << *written;
        lines.afterAssembly(name, folder.string());
        // Raised before loaded(), so that this load's own change is already counted; a change
        // after loaded() drops the listing.
        ++replaced; // the load titles the memory map
        lines.loaded(name, read);
    }

    std::filesystem::path folder;
    FakeMachine machine;
    int replaced = 0;
    // Declared last because members are built in order of declaration: machine and replaced are
    // ready before this takes them, and it is destroyed before they are.
    PageSourceLines lines{machine, [this] { return replaced; }};
};

// Each case runs one assembly and load on a fresh machine and a fresh PageSourceLines, so nothing
// carries over from the case before.
TEST_F(PageSourceLinesTest, TakesOnlyTheListingTheLastAssemblyWroteOfTheProgramInMemory)
{
    struct Case {
        const char* name;
        std::string source;
        std::optional<std::string> written;
        std::optional<std::string> read;
        // -1 leaves memory as the listing has it; otherwise this address gets 0x1234, which is
        // none of the listed words.
        int changedAddress = -1; // a cell the loader filled otherwise
        bool followed;
    };
    const Case cases[] = {
        {"the listing of this assembly, every word in memory", "call.vxs", listing, listing, -1, true},
        {"a word of the listing differs from memory", "call.vxs", listing, listing, 2, false},
        {"the assembly wrote no listing (one lies there from before)", "call.vxs", std::nullopt, listing, -1, false},
        {"the listing is of another source's assembly", "other.vxs", listing, listing, -1, false},
        {"the page found no listing file", "call.vxs", listing, std::nullopt, -1, false},
        {"a listing that does not read as one", "call.vxs", listing, "00  B105      2  x\nnot a line\n", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMachine fresh;
        fresh.memory = machine.memory;
        if (c.changedAddress >= 0)
            fresh.memory.at(static_cast<std::size_t>(c.changedAddress)) = 0x1234;
        int count = 0;
        PageSourceLines own(fresh, [&count] { return count; });
        own.textChanged(source);
        // The older file has the same bytes as the one most cases write next, so its contents
        // alone can't show whether this assembly wrote it.
        std::ofstream(folder / "call.vxl") << listing; // from an assembly before
        own.beforeAssembly(c.source, folder.string());
        if (c.written)
            std::ofstream(folder / "call.vxl") << *c.written;
        own.afterAssembly(c.source, folder.string());
        ++count;
        // The load is always of call.vxs, so the case that assembles other.vxs is the one where
        // the names differ.
        own.loaded("call.vxs", c.read);
        EXPECT_EQ(own.marks().at("pc"), c.followed ? json(2) : json(nullptr));
        EXPECT_EQ(own.toggleBreak(2), c.followed ? std::nullopt
                                                 : std::optional<std::string>(PageSourceLines::noListing));
        std::filesystem::remove(folder / "call.vxl");
    }
}

TEST_F(PageSourceLinesTest, MarksThePcLineAndTheBreakLinesWhileTheLinesReadAsListed)
{
    assembleAndLoad("call.vxs", listing, listing);
    machine.pc = 2;
    machine.breaks[1] = true;
    EXPECT_EQ(lines.marks(), (json{{"pc", 5}, {"breaks", {3}}}));
    // During a full-speed run, no PC line; the breaks stay.
    machine.fullSpeed = true;
    EXPECT_EQ(lines.marks(), (json{{"pc", nullptr}, {"breaks", {3}}}));
    machine.fullSpeed = false;
    // An edited line loses its marks; back as listed, it has them again.
    std::string edited = source;
    edited.replace(edited.find("jlk r7, sub"), 11, "jlk r7, sub2");
    edited.replace(edited.find("lda r3, 3"), 9, "lda r3, 4");
    lines.textChanged(edited);
    EXPECT_EQ(lines.marks(), (json{{"pc", nullptr}, {"breaks", json::array()}}));
    lines.textChanged(source);
    EXPECT_EQ(lines.marks(), (json{{"pc", 5}, {"breaks", {3}}}));
    // Handed out once; the same marks again are no news.
    EXPECT_EQ(lines.changedMarks(), std::nullopt);
    machine.pc = 3;
    EXPECT_EQ(lines.changedMarks(), (json{{"pc", 6}, {"breaks", {3}}}));
}

TEST_F(PageSourceLinesTest, BreaksAndRunToByLineTakeTheNextStatementAndSayWhenThereIsNone)
{
    assembleAndLoad("call.vxs", listing, listing);
    EXPECT_EQ(lines.toggleBreak(4), std::nullopt); // the comment: the subroutine's word
    EXPECT_TRUE(machine.breaks[2]);
    EXPECT_EQ(lines.toggleBreak(5), std::nullopt);
    EXPECT_FALSE(machine.breaks[2]);
    EXPECT_EQ(lines.runTo(4), std::nullopt);
    EXPECT_EQ(machine.ranTo, 2);
    EXPECT_EQ(lines.toggleBreak(7), "No word in memory from line 7 on");
    EXPECT_EQ(lines.runTo(7), "No word in memory from line 7 on");
    // Still the address from the run-to before: the refused one never reached the machine.
    EXPECT_EQ(machine.ranTo, 2);
}

TEST_F(PageSourceLinesTest, AnotherLoadOrAMemoryClearDropsTheListingUntilTheNextLoad)
{
    assembleAndLoad("call.vxs", listing, listing);
    machine.breaks[0] = true;
    EXPECT_EQ(lines.marks(), (json{{"pc", 2}, {"breaks", {2}}}));
    ++replaced; // CLR MEM, LOAD PRG, a tape from 00, a link's program
    // The break at address 0 is still set in the machine; only its line is no longer known.
    EXPECT_EQ(lines.marks(), (json{{"pc", nullptr}, {"breaks", json::array()}}));
    EXPECT_EQ(lines.runTo(2), PageSourceLines::noListing);
    EXPECT_EQ(machine.ranTo, std::nullopt);
    ++replaced;
    // No new assembly is needed: the listing from the last one still matches the words in memory.
    lines.loaded("call.vxs", listing);
    EXPECT_EQ(lines.marks(), (json{{"pc", 2}, {"breaks", {2}}}));
}

} // namespace
