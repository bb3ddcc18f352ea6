// The profile tables the built-in catalogue is made from, read by the tests:
// one record per row, its name and its fourteen numbers.
#pragma once

#include "engine.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pellidor::test {

inline constexpr const char* kProfileTableHeader = "Name,B,H,t,s,r1,r2,A,Jy,Jz,P,Wy,Wz,y0,z0";

// The numbers of a profile in the tables' column order.
inline constexpr std::array<double ProfileRecord::*, 14> kProfileNumbers{
    &ProfileRecord::B,  &ProfileRecord::H,  &ProfileRecord::t,  &ProfileRecord::s,
    &ProfileRecord::r1, &ProfileRecord::r2, &ProfileRecord::A,  &ProfileRecord::Jy,
    &ProfileRecord::Jz, &ProfileRecord::P,  &ProfileRecord::Wy, &ProfileRecord::Wz,
    &ProfileRecord::y0, &ProfileRecord::z0,
};

// The table of family `number` (01.csv, 02.csv ...).
inline std::string profileTablePath(int number)
{
    char file[8];
    std::snprintf(file, sizeof file, "%02d.csv", number);
    return std::string(PELLIDOR_PROFILE_TABLES) + "/" + file;
}

// The rows of a family's table, the header checked and left out; a row that
// does not read fails the test.
inline std::vector<ProfileRecord> readProfileTable(int number)
{
    const std::string path = profileTablePath(number);
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, kProfileTableHeader) << path;
    std::vector<ProfileRecord> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream parts(line);
        for (std::string cell; std::getline(parts, cell, ',');)
            cells.push_back(cell);
        if (cells.size() != kProfileNumbers.size() + 1) {
            ADD_FAILURE() << path << ": " << line;
            continue;
        }
        ProfileRecord row;
        row.Name = cells[0];
        for (std::size_t i = 0; i < kProfileNumbers.size(); ++i) {
            const std::string& text = cells[i + 1];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row.*kProfileNumbers[i]);
            if (error != std::errc() || end != text.data() + text.size())
                ADD_FAILURE() << path << ": not a number: '" << text << "'";
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace pellidor::test
