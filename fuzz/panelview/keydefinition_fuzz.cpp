// Arbitrary text as a key definition string: the parser must not fail, must give only the
// values its rules allow, and whatever it read in full must survive a build and a second parse.
#include "panelview/clsorvhwcfileparser.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Parsed {
    std::int32_t result = 0;
    std::int32_t x = 0, y = 0, button = -1, led = 0, key = 0, form = 0, sizeX = 0, sizeY = 0;
    std::array<std::int32_t, 7> keys{};
};

Parsed parse(const QString& text) {
    Parsed p;
    p.button = -1; // so that "KPOS=0.-1" of a built string reads back as it was written
    p.result = tav::panelview::clsOrvHWCFileParser().GetHWCKeyDefinitionString(
        text, p.x, p.y, p.button, p.led, p.key, p.form, p.sizeX, p.sizeY, p.keys[0], p.keys[1],
        p.keys[2], p.keys[3], p.keys[4], p.keys[5], p.keys[6]);
    return p;
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Parsed p = parse(text);
    check(p.result == 0 || p.result == 1);
    check(p.form == 0 || p.form == 1);
    if (p.result != 0) {
        return 0;
    }
    // A resolved kind: a key switch has no button or LED; other kinds have no key numbers.
    if (p.key != -1) {
        check(p.button == -1 && p.led == -1);
    }
    if (p.button != -1 || p.led != -1) {
        for (const std::int32_t k : p.keys) {
            check(k == -1);
        }
    }
    const QString built = tav::panelview::clsOrvHWCFileParser().BuildHWCKeyDefinitionString(
        p.x, p.y, p.button, p.led, p.key, p.sizeX, p.sizeY, p.form);
    const Parsed again = parse(built);
    check(again.result == 0);
    check(again.x == p.x && again.y == p.y && again.sizeX == p.sizeX && again.sizeY == p.sizeY);
    check(again.form == p.form && again.button == p.button && again.led == p.led &&
          again.key == p.key);
    return 0;
}
