// Where Save writes: the file itself or the file its link names, and never anything but a
// regular file. Each case builds its own scratch folders with files, links and a named pipe.

#include "editorRules/saveTarget.h"
#include "namedPipe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

// Two scratch folders, "programs" and "elsewhere", removed with everything in them.
class Scratch {
public:
    // mkdtemp overwrites the six X in place, so it needs a writable buffer, which pattern.data()
    // gives. Its result points into that buffer; assigning it to root copies the text before
    // pattern goes out of scope. The two folders can only be made once root is set.
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "saveTarget.XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directory(programs());
        fs::create_directory(elsewhere());
    }
    ~Scratch()
    {
        // The overload with an error code reports a failed removal instead of throwing, which must
        // not happen in a destructor. remove_all removes links themselves and does not follow
        // them, so looped links do no harm.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // A copy would share root, and the first of the two to be destroyed would remove the folders
    // under the other.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    fs::path programs() const { return root / "programs"; }
    fs::path elsewhere() const { return root / "elsewhere"; }

    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the caller goes on. The folder must already exist, as a stream does not create it.
    static void file(const fs::path& at) { std::ofstream(at) << "hlt\n"; }

private:
    fs::path root;
};

TEST(SaveTarget, AFileIsItsOwnTarget)
{
    Scratch scratch;
    const fs::path source = scratch.programs() / "demo.vxs";
    Scratch::file(source);
    const auto target = saveTarget(source);
    ASSERT_TRUE(std::holds_alternative<SaveTarget>(target));
    // The path must come back exactly as it was given, not merely lead to the same file.
    EXPECT_EQ(std::get<SaveTarget>(target).path, source);
    EXPECT_TRUE(std::get<SaveTarget>(target).exists);
}

TEST(SaveTarget, AMissingFileIsMadeWhereItIsNamed)
{
    Scratch scratch;
    const fs::path source = scratch.programs() / "new.vxs";
    // The folder exists but the file does not: that is a target with exists false, not a refusal.
    const auto target = saveTarget(source);
    ASSERT_TRUE(std::holds_alternative<SaveTarget>(target));
    EXPECT_EQ(std::get<SaveTarget>(target).path, source);
    EXPECT_FALSE(std::get<SaveTarget>(target).exists);
}

// One way of laying links to a regular file; the two flags are independent, and the table holds
// their four combinations.
struct LinkCase {
    const char* name;
    bool relative;   // the link names its file relative to the link's folder
    bool chained;    // through a second link in the other folder
};

const LinkCase linkCases[] = {
    {"Absolute", false, false},
    {"Relative", true, false},
    {"ThroughASecondLink", false, true},
    {"RelativeThroughASecondLink", true, true},
};

class LinkedSources : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkedSources, AreWrittenIntoTheRegularFileTheLinkNames)
{
    const LinkCase& c = GetParam();
    Scratch scratch;
    const fs::path real = scratch.elsewhere() / "real.vxs";
    Scratch::file(real);
    // A relative link is resolved from the folder that holds it, here programs, hence the step up
    // through "..".
    fs::path named = c.relative ? fs::path("../elsewhere/real.vxs") : real;
    if (c.chained) {
        // The middle link lies beside the real file, so its relative form is the bare name. With
        // both flags set the chain is programs/demo.vxs, ../elsewhere/middle.vxs, real.vxs;
        // resolving the last step from programs would look for a file that is not there.
        fs::create_symlink(c.relative ? fs::path("real.vxs") : real, scratch.elsewhere() / "middle.vxs");
        named = c.relative ? fs::path("../elsewhere/middle.vxs") : scratch.elsewhere() / "middle.vxs";
    }
    const fs::path link = scratch.programs() / "demo.vxs";
    fs::create_symlink(named, link);

    const auto target = saveTarget(link);
    ASSERT_TRUE(std::holds_alternative<SaveTarget>(target));
    // Compared as files, not as text, since a path resolved through a relative link may be spelled
    // differently from real.
    EXPECT_TRUE(fs::equivalent(std::get<SaveTarget>(target).path, real));
    // equivalent follows links and would accept the link itself, so this line makes sure that the
    // path is the end of the chain.
    EXPECT_FALSE(fs::is_symlink(std::get<SaveTarget>(target).path));
    EXPECT_TRUE(std::get<SaveTarget>(target).exists);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedSources, ::testing::ValuesIn(linkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveTarget, ALinkToAMissingFileNamesThatFile)
{
    Scratch scratch;
    const fs::path link = scratch.programs() / "demo.vxs";
    // A link may be made to a name that does not exist, so no file is needed first.
    fs::create_symlink(scratch.elsewhere() / "gone.vxs", link);
    const auto target = saveTarget(link);
    ASSERT_TRUE(std::holds_alternative<SaveTarget>(target));
    EXPECT_EQ(std::get<SaveTarget>(target).path, scratch.elsewhere() / "gone.vxs");
    EXPECT_FALSE(std::get<SaveTarget>(target).exists);
}

struct RefusedCase {
    const char* name;
    bool pipe;   // a named pipe, or else a folder
    bool linked; // reached through a link
    // The end of the reason only. For a linked case the beginning holds the scratch path, which is
    // known only while the test runs.
    const char* reason;
};

const RefusedCase refusedCases[] = {
    {"APipe", true, false, "it is a named pipe, not a regular file"},
    {"AFolder", false, false, "it is a folder, not a regular file"},
    {"ALinkToAPipe", true, true, "which is a named pipe, not a regular file"},
    {"ALinkToAFolder", false, true, "which is a folder, not a regular file"},
};

class NoRegularFile : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(NoRegularFile, IsRefusedAndSaysWhatItIs)
{
    const RefusedCase& c = GetParam();
    Scratch scratch;
    // Without a link the thing stands at the source path itself. With one it goes to the other
    // folder, leaving that path free for the link.
    const fs::path thing = (c.linked ? scratch.elsewhere() : scratch.programs()) / "demo.vxs";
    if (c.pipe) {
        // Skipping returns from the test body, and the scratch folders are still removed on the
        // way out.
        if (!makeNamedPipe(thing))
            GTEST_SKIP() << "no named pipes on this platform";
    } else
        fs::create_directory(thing);
    const fs::path source = scratch.programs() / "demo.vxs";
    if (c.linked)
        fs::create_symlink(thing, source);

    const auto target = saveTarget(source);
    ASSERT_TRUE(std::holds_alternative<SaveRefused>(target));
    const std::string& reason = std::get<SaveRefused>(target).reason;
    EXPECT_TRUE(reason.ends_with(c.reason)) << reason;
    if (c.linked) {
        // The link's target must be named in full, so that the user can see which file stands in
        // the way.
        EXPECT_TRUE(reason.starts_with("it is a link to " + thing.string())) << reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Refused, NoRegularFile, ::testing::ValuesIn(refusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveTarget, ALoopOfLinksIsRefused)
{
    Scratch scratch;
    // The first link points at a name not yet made; the second closes the loop, a to b to a.
    fs::create_symlink(scratch.programs() / "b.vxs", scratch.programs() / "a.vxs");
    fs::create_symlink(scratch.programs() / "a.vxs", scratch.programs() / "b.vxs");
    const auto target = saveTarget(scratch.programs() / "a.vxs");
    ASSERT_TRUE(std::holds_alternative<SaveRefused>(target));
    // The loop is reported through the limit on the length of a chain, so the text speaks of 40
    // links although only two exist.
    EXPECT_EQ(std::get<SaveRefused>(target).reason, "it is a link in a chain of more than 40 links");
}

} // namespace
