#include "fontWarmUp.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

namespace {

// A second thread that allocates gets a malloc arena of its own, about a megabyte kept for the
// life of the program. The simulator's threads allocate little and seldom, so one arena serves
// them all; set before the first of them starts.
std::thread startWorker()
{
    mallopt(M_ARENA_MAX, 1);
    return std::thread([] { FcInit(); });
}

} // namespace

FontWarmUp::FontWarmUp() : worker(startWorker()) {}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::finish()
{
    if (worker.joinable())
        worker.join();
}
