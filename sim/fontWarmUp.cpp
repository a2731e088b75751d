#include "fontWarmUp.h"

#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp() : worker([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::finish()
{
    if (worker.joinable())
        worker.join();
}
