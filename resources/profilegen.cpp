// Build-time tool: turns the profile catalogue tables (profiles/families.csv
// and profiles/NN.csv) into the built-in data items 102 (profile records and
// two zero bytes) and 103 (family index).
//   profilegen <tables folder> <output folder> [--require-all]
// A missing family table fails the build with --require-all; without it the
// family's range is filled with empty records so that every size stays right.
#include "profilefile.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace pellidor;

namespace {

using Row = std::vector<std::string>;

const Row kFamilyHeader{"index", "first", "last", "name"};
const Row kProfileHeader{"Name", "B", "H", "t", "s", "r1", "r2", "A",
                         "Jy", "Jz", "P", "Wy", "Wz", "y0", "z0"};

struct Failure : std::runtime_error {
    Failure(const fs::path& file, std::size_t line, const std::string& what)
        : std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what)
    {
    }
};

// One line of comma-separated fields; a field in double quotes may hold
// commas and doubled quotes.
Row splitCsvLine(const std::string& line)
{
    Row fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The rows of a UTF-8 table, header first; blank lines are skipped.
std::vector<Row> readCsv(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Failure(file, 0, "cannot be read");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::vector<Row> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            rows.push_back(splitCsvLine(line));
    }
    return rows;
}

double number(const std::string& text, const fs::path& file, std::size_t line)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw Failure(file, line, "not a number: \"" + text + "\"");
    return value;
}

int wholeNumber(const std::string& text, const fs::path& file, std::size_t line)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw Failure(file, line, "not a whole number: \"" + text + "\"");
    return value;
}

// A text that must fit its fixed-width field byte for byte.
void checkFixedText(const std::string& text, int length, const fs::path& file, std::size_t line)
{
    if (text.empty())
        throw Failure(file, line, "empty name");
    if (!fitsCodePage(text))
        throw Failure(file, line, "\"" + text + "\" has a character outside Windows-1251");
    if (QString::fromStdString(text).size() > length)
        throw Failure(file, line, "\"" + text + "\" is longer than " + std::to_string(length) + " characters");
}

void checkHeader(const std::vector<Row>& rows, const Row& header, const fs::path& file)
{
    if (rows.empty() || rows.front() != header)
        throw Failure(file, 1, "the header must be the columns of the record in order");
}

std::vector<ProfileIndexRecord> readFamilies(const fs::path& file)
{
    const auto rows = readCsv(file);
    checkHeader(rows, kFamilyHeader, file);
    std::vector<ProfileIndexRecord> families;
    for (std::size_t line = 2; line <= rows.size(); ++line) {
        const Row& row = rows[line - 1];
        if (row.size() != kFamilyHeader.size())
            throw Failure(file, line, "expected " + std::to_string(kFamilyHeader.size()) + " fields");
        ProfileIndexRecord family{row[3], wholeNumber(row[1], file, line), wholeNumber(row[2], file, line)};
        const int expectedFirst = families.empty() ? 1 : families.back().LastRecord + 1;
        if (wholeNumber(row[0], file, line) != int(families.size()) + 1 ||
            family.FirstRecord != expectedFirst || family.LastRecord < family.FirstRecord)
            throw Failure(file, line, "families must be numbered from 1 with adjoining record ranges");
        checkFixedText(family.FamilyName, kFamilyNameLength, file, line);
        families.push_back(family);
    }
    return families;
}

std::vector<ProfileRecord> readProfiles(const fs::path& file, const ProfileIndexRecord& family)
{
    const auto rows = readCsv(file);
    checkHeader(rows, kProfileHeader, file);
    const auto expected = std::size_t(family.LastRecord - family.FirstRecord + 1);
    if (rows.size() - 1 != expected)
        throw Failure(file, rows.size(), "holds " + std::to_string(rows.size() - 1) + " profiles, the family " +
                                             std::to_string(expected));
    std::vector<ProfileRecord> profiles;
    for (std::size_t line = 2; line <= rows.size(); ++line) {
        const Row& row = rows[line - 1];
        if (row.size() != kProfileHeader.size())
            throw Failure(file, line, "expected " + std::to_string(kProfileHeader.size()) + " fields");
        checkFixedText(row[0], kProfileNameLength, file, line);
        double v[14];
        for (int i = 0; i < 14; ++i)
            v[i] = number(row[i + 1], file, line);
        profiles.push_back({row[0], family.FamilyName, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                            v[8], v[9], v[10], v[11], v[12], v[13]});
    }
    return profiles;
}

void writeFile(const fs::path& file, const QByteArray& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
    if (!out.flush())
        throw Failure(file, 0, "cannot be written");
}

int run(const fs::path& tables, const fs::path& output, bool requireAll)
{
    const auto families = readFamilies(tables / "families.csv");
    QByteArray records;
    QByteArray index;
    for (std::size_t i = 0; i < families.size(); ++i) {
        const auto& family = families[i];
        const std::string number = std::to_string(i + 1);
        const fs::path table = tables / ((number.size() < 2 ? "0" : "") + number + ".csv");
        std::vector<ProfileRecord> profiles;
        if (fs::exists(table)) {
            profiles = readProfiles(table, family);
        } else if (requireAll) {
            throw Failure(table, 0, "missing: every family needs its table");
        } else {
            std::fprintf(stderr, "profilegen: warning: %s is missing; family %zu gets empty records\n",
                         table.string().c_str(), i + 1);
            ProfileRecord empty;
            empty.Type = family.FamilyName;
            profiles.assign(std::size_t(family.LastRecord - family.FirstRecord + 1), empty);
        }
        for (const auto& profile : profiles)
            records += encodeProfileRecord(profile);
        index += encodeIndexRecord(family);
    }
    records.append(2, '\0');
    fs::create_directories(output);
    writeFile(output / "102.bin", records);
    writeFile(output / "103.bin", index);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool requireAll = argc == 4 && std::string(argv[3]) == "--require-all";
    if (argc != 3 && !requireAll) {
        std::fprintf(stderr, "usage: profilegen <tables folder> <output folder> [--require-all]\n");
        return 2;
    }
    try {
        return run(argv[1], argv[2], requireAll);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "profilegen: error: %s\n", error.what());
        return 1;
    }
}
