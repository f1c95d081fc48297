#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Fuzz input as a command line: the arguments are the parts between newlines.
inline std::vector<std::string> FuzzArgs(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    return args;
}
