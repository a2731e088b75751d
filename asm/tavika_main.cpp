/*
 * Hands the arguments and output streams to run_tavika, whose result becomes the exit status.
 */
#include "command_line.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    return tavika::run_tavika(argc, argv, std::cout, std::cerr);
}
