// A file's cases share one preparation: a source is assembled once, however many cases and
// threads run it, and its temporary folder goes with the last case.

#include "batchRig.h"

#include "batch/programShelf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ProgramShelf, EachFileIsAssembledOnceForAllItsCasesOnEveryThread)
{
    BatchRig rig;
    rig.write("a.vxs", "%c\n        hlt\n");
    rig.write("b.vxs", "%c\n        hlt\n");
    constexpr std::size_t cases = 6;
    ProgramShelf shelf({"a.vxs", "b.vxs"}, cases, rig.dir.path, false);

    std::vector<std::shared_ptr<const PreparedProgram>> taken(2 * cases);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < taken.size(); ++k)
        threads.emplace_back([&, k] { taken[k] = shelf.take(k / cases); });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(shelf.prepared(), 2u);
    for (std::size_t k = 0; k < taken.size(); ++k) {
        ASSERT_TRUE(taken[k] && taken[k]->loadPath()) << "case " << k;
        EXPECT_EQ(taken[k].get(), taken[k / cases * cases].get()) << "case " << k;
    }
    EXPECT_NE(taken.front().get(), taken.back().get());

    // The shelf has let go of both: the folder goes with the last case that holds it.
    const std::filesystem::path hex = *taken.front()->loadPath();
    ASSERT_TRUE(std::filesystem::exists(hex));
    for (std::size_t k = 0; k < cases; ++k)
        taken[k].reset();
    EXPECT_FALSE(std::filesystem::exists(hex.parent_path()));
}

} // namespace
