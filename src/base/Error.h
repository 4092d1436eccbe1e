#pragma once

#include <stdexcept>
#include <string>

/// The program's own error: a message meant for the user. Readers and writers throw it;
/// the window or the command line that ran them shows the message.
class THueloftError : public std::runtime_error
{
public:
    explicit THueloftError(const std::string &Message) : std::runtime_error(Message) {}
};
