#pragma once

#include <stdexcept>
#include <string>

namespace noci {

// An error that the program reports to the user; what() is UTF-8 text meant for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message)
        : std::runtime_error(message)
    {
    }
};

} // namespace noci
