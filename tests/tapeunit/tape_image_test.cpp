/*
 * Checks how tape images in text form become row values: single lines go through parse_tape_row,
 * whole files through read_tape_image, and paths through tape_name_of. The file tests write their
 * input into a temporary folder of their own, then read it back. An empty optional stands for a
 * file that cannot be read, while a tape over the row limit still yields an image, flagged and
 * without rows.
 */
#include "tape_files.h"
#include "tape_image.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>

namespace tapeunit {
namespace {

struct RowCase {
    const char* line;
    // The magnitude is still the byte read: one hole in the top bit gives -0x80. Zero has an even
    // count, so the sign is never lost.
    int value;  // negative for an odd number of holes
    bool bad;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RowCase.
void PrintTo(const RowCase& c, std::ostream* out)
{
    *out << '"' << c.line << '"';
}

class TapeRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(TapeRowTest, ReadsHolesAndParity)
{
    const RowCase& c = GetParam();
    const TapeRow row = parse_tape_row(c.line);
    EXPECT_EQ(row.value, c.value) << c.line;
    EXPECT_EQ(row.bad_characters, c.bad) << c.line;
}

// In "X-O--.---" the X takes no bit, so the dash is bit 7 and the O bit 6: 0x40, negative for its
// single hole. Test names carry the index, so a case inserted in the middle renames those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Rows, TapeRowTest,
    ::testing::Values(RowCase{"-----.---", 0, false}, RowCase{"-O--O.---", 0x48, false},
                      RowCase{"-OO-O.--O", 0x69, false}, RowCase{"O-OO-.--O", 0xB1, false},
                      RowCase{"-----.O-O", 0x05, false}, RowCase{"O--O-.---", 0x90, false},
                      RowCase{"O----.---", -0x80, false}, RowCase{"OOOOO.OOO", 0xFF, false},
                      // the sprocket position and anything after the ninth character are not looked at
                      RowCase{"-O--OX---", 0x48, false}, RowCase{"-O--O.---OOO junk", 0x48, false},
                      // a bad character is skipped without using up its bit
                      RowCase{"X-O--.---", -0x40, true}, RowCase{"-O--O.XO-", -0x4C, true},
                      RowCase{"o----.---", 0, true},
                      // a multi-byte character is one position
                      RowCase{"\xC3\xA9-O--.---", -0x40, true},
                      // missing positions of a short line count as bad characters
                      RowCase{"O-O", 0xA0, true}, RowCase{"O----.-O", 0x82, true}, RowCase{"O", -0x80, true}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return "row_" + std::to_string(info.index); });

TEST(TapeImage, SkipsEmptyLinesAndCarriageReturns)
{
    testing::TapeFolder folder;
    // write_lines adds the line feed, so the first line ends in CR LF and the third holds a lone
    // carriage return, which must not count as a short, bad row.
    const std::string path = folder.write_lines("t.vx8", {"-O--O.---\r", "", "\r", "O----.---"});
    const std::optional<TapeImage> image = read_tape_image(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rows, (std::vector<int>{0x48, -0x80}));
    EXPECT_FALSE(image->bad_characters);
}

// Writes a tape whose rows all read 0x48.
std::string write_rows(const testing::TapeFolder& folder, const std::string& name, std::size_t rows)
{
    const std::filesystem::path path = folder.path() / name;
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < rows; ++i)
        out << "-O--O.---\n";
    return path.string();
}

TEST(TapeImage, TheLongestTapeLoads)
{
    testing::TapeFolder folder;
    const std::optional<TapeImage> image = read_tape_image(write_rows(folder, "longest.vx8", max_tape_rows));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->too_long);
    EXPECT_EQ(image->rows.size(), max_tape_rows);
    EXPECT_EQ(image->rows.back(), 0x48);
}

TEST(TapeImage, ALongerTapeIsRefusedWithNoRows)
{
    testing::TapeFolder folder;
    const std::optional<TapeImage> image = read_tape_image(write_rows(folder, "longer.vx8", max_tape_rows + 1));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->too_long);
    EXPECT_TRUE(image->rows.empty());
}

long peak_memory_kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(TapeImage, AVeryLongLineIsReadWithoutHoldingIt)
{
    testing::TapeFolder folder;
    const std::filesystem::path path = folder.path() / "wide.vx8";
    constexpr std::size_t megabytes = 64;
    {
        std::ofstream out(path, std::ios::binary);
        out << "-OO-O.--O";
        const std::string filler(1 << 20, 'O');
        for (std::size_t i = 0; i < megabytes; ++i)
            out << filler;
        out << "\r\nO-OO-.--O\n";
    }
    // The peak never falls, so the baseline is taken after writing, when the filler string is
    // already counted. Only growth beyond it shows: under 8 MiB for a 64 MiB line.
    const long before = peak_memory_kib();
    const std::optional<TapeImage> image = read_tape_image(path.string());
    const long grown_mib = (peak_memory_kib() - before) / 1024;
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rows, (std::vector<int>{0x69, 0xB1}));
    EXPECT_FALSE(image->bad_characters);
    EXPECT_LT(grown_mib, static_cast<long>(megabytes / 8)) << "the line was held whole";
}

TEST(TapeImage, UnreadableFileGivesNothing)
{
    testing::TapeFolder folder;
    EXPECT_FALSE(read_tape_image((folder.path() / "missing.vx8").string()));
    // On Linux a folder can be opened for reading and fails only at the first read, so this case
    // differs from the missing file.
    EXPECT_FALSE(read_tape_image(folder.path().string()));
}

TEST(TapeImage, NameIsFileNameWithoutFolderAndLastExtension)
{
    EXPECT_EQ(tape_name_of("programs/my_tape-1.vx8"), "my_tape-1");
    EXPECT_EQ(tape_name_of("/a/b/count.old.ptr"), "count.old");
    EXPECT_EQ(tape_name_of("plain"), "plain");
}

}  // namespace
}  // namespace tapeunit
