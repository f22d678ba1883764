#pragma once
// The front ends of the program's tests: one folder of pages each.

#include <filesystem>
#include <string>

inline std::filesystem::path pages(const std::string& name) { return std::filesystem::path(VELMORA_TEST_PAGES) / name; }
