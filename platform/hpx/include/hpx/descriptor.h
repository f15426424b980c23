// The INI text that describes a simulated device (a panel's controller, a CE device): sections
// of "Key=Value" lines, names compared without regard to case, a later key of the same name
// replacing an earlier one. Blank lines and lines starting with ';' or '#' are ignored; blanks
// around names and values are cut. Any other line makes the whole text damaged, so that a typing
// slip is reported instead of half a device being simulated.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::hpx {

class Descriptor {
public:
    // Longest descriptor accepted; a longer file is damaged.
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // nullopt with the reason ("line 3: ...") in `error` when the text is damaged.
    static std::optional<Descriptor> parse(std::string_view text, std::string* error = nullptr);

    // Reads and parses a file. nullopt with a Windows error number in `winError`: 2 missing,
    // 13 damaged (or too long), else the file system's error.
    static std::optional<Descriptor> load(const std::filesystem::path& file,
                                          std::uint32_t* winError = nullptr,
                                          std::string* error = nullptr);

    // The value; nullopt when the key is missing.
    std::optional<std::string> text(std::string_view section, std::string_view key) const;

    // A decimal number (optional sign). Missing or empty: `fallback`. nullopt when the value is
    // not a number or lies outside [min, max].
    std::optional<std::int32_t> number(std::string_view section, std::string_view key,
                                       std::int32_t fallback, std::int32_t min = INT32_MIN,
                                       std::int32_t max = INT32_MAX) const;

    // True when the key exists with a text that is not empty.
    bool has(std::string_view section, std::string_view key) const;

private:
    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };
    std::vector<Entry> entries_;
};

// A whole decimal number, optional sign, nothing else; nullopt otherwise or outside int32.
std::optional<std::int32_t> parseDecimal(std::string_view text);

} // namespace tav::hpx
