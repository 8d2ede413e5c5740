/*
 * Reads the client's static libraries as archives of ELF objects and fails when they define a
 * writable global that no allow-list pattern covers. ReadLibrary walks an archive and hands its
 * object members to ReadObject, which appends what it finds to one shared list. Malformed input
 * comes back as an error text, and the main test demands that there are none before it judges the
 * globals, since a half-read library could hide some. The other two tests pin down the pattern
 * matching and the choice of sections that this verdict rests on.
 */
#include <cxxabi.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ClientLibraries.h"

namespace {

// A writable global of a library: its demangled name, and the library and object that define it.
struct Global {
    std::string name;
    // The library's file name and the member's name with a space between, as in "libgame.a
    // Bank.o".
    std::string where;
};

struct Allowed {
    std::string pattern;
    // Matching uses the pattern alone, but ReadAllowList refuses an entry without a reason.
    std::string reason;
};

// T must be trivially copyable. The bytes are copied because an offset in the file need not be
// aligned for T. Comparing by subtraction keeps a huge offset from wrapping round: with 100 bytes,
// offset 96 and an 8-byte T, 4 < 8 gives nullopt.
template <class T>
std::optional<T> ReadAt(std::span<const char> bytes, std::uint64_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The view points into the table and must not outlive its bytes. A string that lacks its
// terminator ends with the table; an offset outside it gives an empty view.
std::string_view StringAt(std::span<const char> table, std::uint64_t offset) {
    if (offset >= table.size())
        return {};
    const char* start = table.data() + offset;
    return {start, strnlen(start, table.size() - offset)};
}

// Writable data: initialised, zeroed and thread-local. Data made read-only once relocated is not.
bool IsWritableSection(std::string_view name) {
    for (std::string_view kind : {".data", ".bss", ".tdata", ".tbss"}) {
        // The kind must be the whole name or be followed by a dot, so ".bss._ZN1A1bE" counts and
        // ".bssx" does not. ".data.rel.ro.local" passes as a ".data" name and is refused by the
        // return.
        if (name.starts_with(kind) && (name.size() == kind.size() || name[kind.size()] == '.'))
            return !name.starts_with(".data.rel.ro");
    }
    return false;
}

std::string Demangled(std::string_view mangled) {
    std::string name(mangled);
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free. A name it
    // cannot demangle, such as a plain C name, stays as it was.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                 std::free);
    if (status == 0 && plain)
        name = plain.get();
    // The string ABI tag only clutters the names the allow-list gives.
    constexpr std::string_view tag = "[abi:cxx11]";
    // The search resumes at the same position because erasing moves the rest of the name there,
    // perhaps with another tag in front.
    for (std::size_t at = name.find(tag); at != std::string::npos; at = name.find(tag, at))
        name.erase(at, tag.size());
    return name;
}

// What the compiler makes for itself: guard variables of statics, references to unwinding data,
// and reserved names.
bool IsCompilerMade(std::string_view name) {
    // These are prefixes of mangled names, so the test has to come before Demangled. Ordinary
    // mangled C++ names start with "_Z" and are not caught by the "__" prefix.
    return name.starts_with("_ZGV") || name.starts_with("DW.ref.") || name.starts_with("__") ||
           name.starts_with(".");
}

// The defined data objects in writable sections of one relocatable ELF object; an error when it is not one.
std::optional<std::string> ReadObject(std::span<const char> elf, const std::string& where,
                                      std::vector<Global>& found) {
    const auto header = ReadAt<Elf64_Ehdr>(elf, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
        header->e_ident[EI_CLASS] != ELFCLASS64)
        return where + " is not a 64-bit ELF object";
    const auto first = ReadAt<Elf64_Shdr>(elf, header->e_shoff);
    if (!first)
        return where + " has no section table";
    // Objects with many sections keep the real count and name table index in the first section header.
    const std::uint64_t count = header->e_shnum != 0 ? header->e_shnum : first->sh_size;
    const std::uint32_t namesIndex = header->e_shstrndx != SHN_XINDEX ? header->e_shstrndx : first->sh_link;
    std::vector<Elf64_Shdr> sections;
    // The count comes from the file and may be wrong; the first header that does not fit ends the
    // loop with an error.
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto section = ReadAt<Elf64_Shdr>(elf, header->e_shoff + i * sizeof(Elf64_Shdr));
        if (!section)
            return where + " has a cut section table";
        sections.push_back(*section);
    }
    // Sections such as .bss have a size but no bytes in the file, so their offset and size must
    // not be used to slice it. A range that leaves the file gives an empty span too.
    auto contents = [&](const Elf64_Shdr& section) -> std::span<const char> {
        if (section.sh_type == SHT_NOBITS || section.sh_offset > elf.size() ||
            elf.size() - section.sh_offset < section.sh_size)
            return {};
        return elf.subspan(section.sh_offset, section.sh_size);
    };
    if (namesIndex >= sections.size())
        return where + " names no section name table";
    const std::span<const char> sectionNames = contents(sections[namesIndex]);

    for (std::size_t s = 0; s < sections.size(); ++s) {
        // A symbol table's sh_link is the index of its string table; checking it here lets the
        // lookup below index the sections directly.
        if (sections[s].sh_type != SHT_SYMTAB || sections[s].sh_link >= sections.size())
            continue;
        const std::span<const char> symbols = contents(sections[s]);
        const std::span<const char> names = contents(sections[sections[s].sh_link]);
        std::span<const char> extendedIndices;
        // A symbol has only 16 bits for its section index. Objects with more sections put the real
        // index in a parallel table, one 32-bit word per symbol, whose sh_link names the symbol
        // table it serves.
        for (const Elf64_Shdr& other : sections) {
            if (other.sh_type == SHT_SYMTAB_SHNDX && other.sh_link == s)
                extendedIndices = contents(other);
        }
        for (std::size_t i = 0; i < symbols.size() / sizeof(Elf64_Sym); ++i) {
            // The division drops a partial entry at the end, so the read has its full 24 bytes and
            // the optional holds a value: 50 bytes give two symbols.
            const auto symbol = *ReadAt<Elf64_Sym>(symbols, i * sizeof(Elf64_Sym));
            const int type = ELF64_ST_TYPE(symbol.st_info);
            if (type != STT_OBJECT && type != STT_TLS)
                continue;
            std::uint32_t index = symbol.st_shndx;
            // A missing extended index becomes SHN_UNDEF, and the symbol is then skipped like a
            // reference to data defined elsewhere.
            if (index == SHN_XINDEX)
                index = ReadAt<Elf64_Word>(extendedIndices, i * sizeof(Elf64_Word)).value_or(SHN_UNDEF);
            if (index == SHN_UNDEF || index >= sections.size())
                continue;
            const std::string_view mangled = StringAt(names, symbol.st_name);
            if (IsCompilerMade(mangled) ||
                !IsWritableSection(StringAt(sectionNames, sections[index].sh_name)))
                continue;
            found.push_back({Demangled(mangled), where});
        }
    }
    return std::nullopt;
}

// Every member of a static library, read as an ELF object.
std::optional<std::string> ReadLibrary(const std::string& path, std::vector<Global>& found) {
    // Opened at its end so that tellg gives the size. A failed open or a short read leaves the
    // stream failed, which the check of the magic below reports.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(file ? static_cast<std::size_t>(file.tellg()) : 0);
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::span<const char> archive(bytes);
    constexpr std::string_view magic = "!<arch>\n";
    if (!file || !std::string_view(bytes.data(), bytes.size()).starts_with(magic))
        return path + " is not a static library";
    const std::string library = path.substr(path.find_last_of('/') + 1);
    // Views into the archive's "//" member, which comes ahead of the members whose names refer to
    // it.
    std::string_view longNames;
    constexpr std::size_t headerSize = 60;
    for (std::size_t at = magic.size(); at + headerSize <= archive.size();) {
        const std::string_view header(archive.data() + at, headerSize);
        // The size is decimal text padded with spaces, where strtoull stops; the copy supplies the
        // terminator it needs.
        const std::size_t size = std::strtoull(std::string(header.substr(48, 10)).c_str(), nullptr, 10);
        const std::size_t start = at + headerSize;
        if (size > archive.size() - start)
            return path + " has a cut member";
        const std::span<const char> member = archive.subspan(start, size);
        std::string name(header.substr(0, 16));
        name.erase(name.find_last_not_of(' ') + 1);
        if (name == "//") {
            longNames = {member.data(), member.size()};
        } else if (name != "/" && name != "/SYM64/") {
            // A long name is given as an offset into the name table: "/18" means the text from
            // byte 18 up to the next "/\n". A short name stands in the header itself and ends with
            // a slash, as in "Bank.o/".
            if (name.size() > 1 && name[0] == '/') {
                const std::size_t offset = std::strtoull(name.c_str() + 1, nullptr, 10);
                name = offset < longNames.size() ? std::string(longNames.substr(offset)) : std::string();
                name = name.substr(0, name.find("/\n"));
            } else if (name.ends_with('/')) {
                name.pop_back();
            }
            if (auto error = ReadObject(member, library + " " + name, found))
                return error;
        }
        // Members start at even offsets. One of 7 bytes that starts at 68 is followed by a padding
        // byte, and the next header is at 76.
        at = start + size + size % 2;
    }
    return std::nullopt;
}

// `*` stands for any run of characters.
bool Matches(std::string_view pattern, std::string_view name) {
    // The text before the first star must begin the name; the rest of the pattern is then tried at
    // each later position. For "A::F(*)::*" against "A::F(int, char)::cache" the star is at 5, and
    // ")::*" first fits at 14.
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos)
        return pattern == name;
    if (!name.starts_with(pattern.substr(0, star)))
        return false;
    const std::string_view rest = pattern.substr(star + 1);
    // The end of the name is tried as well, so a star can stand for nothing: "*" matches ""
    // because the empty rest equals the empty name.
    for (std::size_t from = star; from <= name.size(); ++from) {
        if (Matches(rest, name.substr(from)))
            return true;
    }
    return false;
}

// One entry a line, "pattern # reason"; lines starting with # and empty lines are comments.
std::vector<Allowed> ReadAllowList(const std::string& path, std::vector<std::string>& errors) {
    // An unreadable file adds an error and yields no entries, as the first getline fails.
    std::ifstream file(path);
    if (!file)
        errors.push_back("cannot read " + path);
    std::vector<Allowed> entries;
    std::string line;
    // Skipped lines are counted too, so the number in an error is the line's place in the file.
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        // The first " # " divides the line, so a reason may hold further ones. "engine::Sinks  #
        // log" splits at 14, and the space left after the pattern is trimmed; untrimmed, it would
        // never match.
        const std::size_t mark = line.find(" # ");
        if (mark == std::string::npos || line.find_first_not_of(' ', mark + 3) == std::string::npos) {
            errors.push_back(path + ":" + std::to_string(number) + " gives no reason");
            continue;
        }
        std::string pattern = line.substr(0, mark);
        pattern.erase(pattern.find_last_not_of(' ') + 1);
        entries.push_back({pattern, line.substr(line.find_first_not_of(' ', mark + 3))});
    }
    return entries;
}

TEST(WritableGlobalsTest, EveryWritableGlobalOfTheLibrariesIsAProcessWideRegistryOnTheAllowList) {
    std::vector<std::string> errors;
    const std::vector<Allowed> allowed = ReadAllowList(deepreign_test::allowListFile, errors);
    std::vector<Global> globals;
    for (const char* library : deepreign_test::clientLibraries) {
        if (auto error = ReadLibrary(library, globals))
            errors.push_back(*error);
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
    // An empty list would let the check below pass without having tested anything.
    ASSERT_GT(globals.size(), 0u) << "the reader finds no globals at all";

    // A name defined by several objects (an inline variable) is reported once, where first found.
    std::map<std::string, std::string> named;
    for (const Global& global : globals)
        named.emplace(global.name, global.where);
    std::map<std::string, std::string> unlisted;
    for (const auto& [name, where] : named) {
        // A plain reference for the lambda to capture, since some compilers refuse to capture a
        // structured binding.
        const std::string& global = name;
        const bool listed = std::any_of(allowed.begin(), allowed.end(),
                                        [&](const Allowed& entry) { return Matches(entry.pattern, global); });
        if (!listed)
            unlisted.emplace(name, where);
    }
    // All unlisted names go into one failure message, sorted by name because they come from a map.
    std::ostringstream report;
    for (const auto& [name, where] : unlisted)
        report << "\n  " << name << "  (" << where << ")";
    EXPECT_TRUE(unlisted.empty()) << "writable globals that are neither client state nor on "
                                  << deepreign_test::allowListFile
                                  << " (per-client things belong in a client state struct):" << report.str();
}

TEST(WritableGlobalsTest, PatternsMatchWholeNamesWithStarsForAnyRun) {
    struct Case {
        std::string_view pattern;
        std::string_view name;
        bool matches;
    };
    // Most matching cases are paired with a name that differs only near its end, which a mere
    // prefix match would accept.
    for (const Case& c : std::initializer_list<Case>{
             {"engine::Sinks", "engine::Sinks", true},
             {"engine::Sinks", "engine::SinksX", false},
             {"engine::LiveState<*>::live", "engine::LiveState<Foo::State>::live", true},
             {"engine::LiveState<*>::live", "engine::LiveState<Foo::State>::index", false},
             {"*Registered", "(anonymous namespace)::stateRegistered", true},
             {"*Registered", "(anonymous namespace)::stateRegisteredSoon", false},
             {"A::F(*)::*", "A::F(int, char)::cache", true},
             {"*", "", true},
         })
        EXPECT_EQ(Matches(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
}

TEST(WritableGlobalsTest, OnlyWritableDataSectionsCount) {
    // Compilers can give each variable its own section, with the mangled name appended, hence the
    // longer names here.
    for (std::string_view section :
         {".data", ".bss", ".tbss", ".tdata", ".data.rel.local", ".bss._ZN1A1bE", ".data.rel.local._ZN1A1bE"})
        EXPECT_TRUE(IsWritableSection(section)) << section;
    for (std::string_view section : {".data.rel.ro", ".data.rel.ro.local", ".rodata", ".text", ".bssx",
                                     ".databank", ".data.rel.ro._ZTV1A"})
        EXPECT_FALSE(IsWritableSection(section)) << section;
}

}  // namespace
