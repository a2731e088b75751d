#pragma once

#include <stdexcept>
#include <string>

namespace tavika {

// A fault that ends the run before encoding: the message is the one-line report for
// the error output, worded so that the editor can find the line it names.
class AssemblyStop : public std::runtime_error {
public:
    explicit AssemblyStop(const std::string& report) : std::runtime_error(report) {}
};

}  // namespace tavika
