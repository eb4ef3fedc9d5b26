#include "ServerService.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace ledger {
namespace {

const std::string_view kServerPrograms[] = {"mariadbd.exe", "mysqld.exe"};

// Those who may change an administrator's files: the Administrators group, the system and
// TrustedInstaller, by their SDDL names or their SIDs.
const std::string_view kAdministrators[] = {
    "BA", "SY", "S-1-5-32-544", "S-1-5-18",
    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"};

std::string lower(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

bool anAdministrator(std::string_view sid)
{
    return std::find(std::begin(kAdministrators), std::end(kAdministrators), sid)
           != std::end(kAdministrators);
}

// The rights that change a file or folder, or what it holds: write data (add a file), append (add
// a folder), delete a child, delete, change the rights or the owner, and the generic ones.
constexpr std::uint32_t kChanges = 0x2 | 0x4 | 0x40 | 0x10000 | 0x40000 | 0x80000 | 0x2000000
                                   | 0x10000000 | 0x40000000;

struct RightName {
    std::string_view name;
    std::uint32_t mask;
};
const RightName kRightNames[] = {
    {"GA", 0x10000000}, {"GR", 0x80000000}, {"GW", 0x40000000}, {"GX", 0x20000000},
    {"RC", 0x20000},    {"SD", 0x10000},    {"WD", 0x40000},    {"WO", 0x80000},
    {"RP", 0x10},       {"WP", 0x20},       {"CC", 0x1},        {"DC", 0x2},
    {"LC", 0x4},        {"SW", 0x8},        {"LO", 0x80},       {"DT", 0x40},
    {"CR", 0x100},      {"FA", 0x1f01ff},   {"FR", 0x120089},   {"FW", 0x120116},
    {"FX", 0x1200a0}};

// The rights of an ACE's rights field, or every right where a part of it is unknown.
std::uint32_t rightsOf(std::string_view field)
{
    if (field.rfind("0x", 0) == 0 || field.rfind("0X", 0) == 0) {
        const std::string digits(field.substr(2));
        char* end = nullptr;
        const unsigned long mask = std::strtoul(digits.c_str(), &end, 16);
        return digits.empty() || *end != '\0' ? ~0u : static_cast<std::uint32_t>(mask);
    }
    if (field.size() % 2 != 0)
        return ~0u;
    std::uint32_t rights = 0;
    for (std::size_t at = 0; at < field.size(); at += 2) {
        const std::string_view token = field.substr(at, 2);
        const auto known = std::find_if(std::begin(kRightNames), std::end(kRightNames),
                                        [&](const RightName& right) { return right.name == token; });
        if (known == std::end(kRightNames))
            return ~0u;
        rights |= known->mask;
    }
    return rights;
}

// The fields of one ACE: type; flags; rights; object; inherited object; account.
std::vector<std::string_view> fieldsOf(std::string_view ace)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= ace.size(); ++at)
        if (at == ace.size() || ace[at] == ';') {
            fields.push_back(ace.substr(start, at - start));
            start = at + 1;
        }
    return fields;
}

// Whether an ACE lets an account other than the administrators change the object itself. An ACE
// only for what the object's children inherit (IO) is not the object's.
bool letsAnotherChange(std::string_view ace)
{
    const std::vector<std::string_view> fields = fieldsOf(ace);
    if (fields.size() < 6)
        return true;
    const std::string_view type = fields[0];
    const bool allows = type == "A" || type == "OA" || type == "XA" || type == "ZA";
    if (!allows)
        return false; // denies and audits only take away
    for (std::size_t at = 0; at + 1 < fields[1].size(); at += 2)
        if (fields[1].substr(at, 2) == "IO")
            return false;
    return (rightsOf(fields[2]) & kChanges) != 0 && !anAdministrator(fields[5]);
}

// The value of one part of an SDDL text ("O:", "G:", "D:", "S:"), to the next part.
std::optional<std::string_view> partOf(std::string_view sddl, std::string_view name)
{
    std::size_t at = 0;
    int depth = 0;
    for (; at + 1 < sddl.size(); ++at) {
        if (sddl[at] == '(')
            ++depth;
        else if (sddl[at] == ')')
            --depth;
        else if (depth == 0 && sddl.substr(at, 2) == name && (at == 0 || sddl[at - 1] != '-'))
            break;
    }
    if (at + 1 >= sddl.size())
        return std::nullopt;
    std::size_t end = at + 2;
    depth = 0;
    for (; end < sddl.size(); ++end) {
        if (sddl[end] == '(')
            ++depth;
        else if (sddl[end] == ')')
            --depth;
        else if (depth == 0 && end + 1 < sddl.size() && sddl[end + 1] == ':'
                 && std::isupper(static_cast<unsigned char>(sddl[end])))
            break;
    }
    return sddl.substr(at + 2, end - at - 2);
}

} // namespace

std::optional<std::string> serverProgramOf(const std::string& commandLine,
                                           const std::vector<std::string>& folders)
{
    std::string program;
    if (!commandLine.empty() && commandLine.front() == '"') {
        const std::size_t close = commandLine.find('"', 1);
        if (close == std::string::npos)
            return std::nullopt;
        program = commandLine.substr(1, close - 1);
    } else {
        program = commandLine.substr(0, commandLine.find(' '));
    }
    const bool plain = program.size() > 3 && std::isalpha(static_cast<unsigned char>(program[0]))
                       && program.compare(1, 2, ":\\") == 0
                       && program.find('/') == std::string::npos
                       && (program + "\\").find("\\.\\") == std::string::npos
                       && (program + "\\").find("\\..\\") == std::string::npos;
    if (!plain)
        return std::nullopt;
    const std::string name = lower(program.substr(program.rfind('\\') + 1));
    if (std::find(std::begin(kServerPrograms), std::end(kServerPrograms), name)
        == std::end(kServerPrograms))
        return std::nullopt;
    const std::string lowered = lower(program);
    for (const std::string& folder : folders)
        if (!folder.empty() && lowered.rfind(lower(folder) + "\\", 0) == 0)
            return program;
    return std::nullopt;
}

bool onlyAdministratorsMayChange(const std::string& sddl)
{
    const std::optional<std::string_view> owner = partOf(sddl, "O:");
    const std::optional<std::string_view> dacl = partOf(sddl, "D:");
    if (!owner || !anAdministrator(*owner) || !dacl)
        return false;
    // The DACL's flags come before its first ACE; without one (NO_ACCESS_CONTROL) anyone may.
    std::size_t at = dacl->find('(');
    if (dacl->find("NO_ACCESS_CONTROL") != std::string_view::npos)
        return false;
    while (at != std::string_view::npos) {
        const std::size_t close = dacl->find(')', at);
        if (close == std::string_view::npos)
            return false;
        if (letsAnotherChange(dacl->substr(at + 1, close - at - 1)))
            return false;
        at = dacl->find('(', close);
    }
    return true;
}

} // namespace ledger
