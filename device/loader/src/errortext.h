// The text of a system error code as the loader shows it: the system's message first, then the
// loader's own table, else "Error: " and the number.
#pragma once

#include <QString>

#include <cstdint>

namespace tav::loader {

// 121 counts as 1460. Code 0 (no error was reported) gives "Error: 0": the system's text for it
// ("completed successfully") would read as a success under a failure.
QString ErrorText(std::uint32_t code);

} // namespace tav::loader
