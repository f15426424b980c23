/*
 * Reads and writes text settings in the machine and user registry hives, converting between
 * QString and Windows-1252 bytes on the way in and out. Enumerators become stored value names by
 * table lookup, and an enumerator outside its table gives an empty name, to which each loader
 * reacts in its own way: an empty text, "0", false or an exception. Lookups then pass through
 * read(), which cuts the data at the first zero character, and single-value saves pass through
 * write(). CopyRegTree and RegistryKeysAvailable work on whole keys instead and share the rule
 * that source names are trimmed. The methods keep no state between calls, so each one goes to the
 * hive afresh.
 */
#include "model/clsregistry.h"

#include "platform/cp1252.h"
#include "platform/registry.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tav::model {

namespace {

namespace reg = tav::registry;

// Value names, indexed by the enumerations. The spellings are the stored ones and must not be
// "corrected": existing hives use them.
constexpr std::array<const char*, 3> GeneralNames = {"Language", "SetupPath", "AppVersion"};

// The position in the table is the enumerator's value, so an entry inserted in the middle would
// make the later enumerators read and write a different stored setting.
constexpr std::array<const char*, 22> OptionNames = {
    "AutoComplete",
    "SyntaxCheck",
    "ButtonWizard",
    "ShowXLabel",
    "ShowXLabelPermanent",
    "ShowButtonDefined",
    "UseProjectWizard",
    "EditShowSplashScreen",
    "Conv2HwcShowSplashScreen",
    "DisableLowLevelKeys",
    "AutoConfigureTargetSystem",
    "OnLineModeQuestion",
    "Backup",
    "CheckResolution",
    "TreatExtUnitAsStandaloneDevice",
    "WindowsCESupport",
    "ImportDefaultKeyConfiguration",
    "ShowPanelsWithNoKeys",
    "FixProjectFolder",
    "AdminCheck",
    "ShowCV5ifCV4Exists",
    "ManualDeviceAddressConfig",
};

// UserSettingsVersion, for instance, is reached as index 12, counting from 0 along the rows.
constexpr std::array<const char*, 14> ParameterNames = {
    "SizeOfXElement",      "FocusWidth",      "FocusColor",       "DirectInputFocusColor",
    "WorkSpaceColor",      "KeyDefinedColor", "Zoomfactor",       "Conv2HwcSetFilesPath",
    "DefaultProjectPath",  "VZPath",          "VZHtmlHelpGerman", "VZHtmlHelpEnglish",
    "UserSettingsVersion", "Tolerance",
};

// These values live under KeyParameters beside the ones above, not under KeyWindowPositions,
// although they describe a dialog.
constexpr std::array<const char*, 5> PositionNames = {
    "ConfigDialogTop",
    "ConfigDialogLeft",
    "ConfigDialogMsFlexGridRow0Width",
    "ConfigDialogMsFlexGridRow1Width",
    "ConfigDialogMsFlexGridRow2Width",
};

// Suffixes of the six window values, in the order they are written.
constexpr std::array<const char*, 6> WindowSuffixes = {"Left",   "Top",   "Width",
                                                       "Height", "State", "Position"};
// Used by ReadWindowPosition when the stored State is absent or blank; the other five window
// values fall back to 0.
constexpr std::int32_t DefaultWindowState = 2;

// The array size is deduced, so the bound follows the table when entries are added. An index
// outside it, such as -1 or 22 for OptionNames, gives an empty string, which callers test for
// before they touch the hive.
template <std::size_t N>
QString nameAt(const std::array<const char*, N>& names, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return {};
    return QString::fromLatin1(names[static_cast<std::size_t>(index)]);
}

// Root keys arrive as plain 32-bit numbers. Only the two roots below are supported, and any other
// gives nullopt, which callers report as their ordinary failure.
std::optional<reg::Hive> hiveOf(std::int32_t root) {
    if (root == HKEY_LOCAL_MACHINE)
        return reg::Hive::Machine;
    if (root == HKEY_CURRENT_USER)
        return reg::Hive::User;
    return std::nullopt;
}

// Does not stop at a zero character itself; cutAtZero adds that for the readers that want it.
QString fromBytes(std::string_view bytes) {
    return QString::fromStdU16String(tav::cp1252::decode(bytes));
}

// Text for the hive; nullopt when a character has no Windows-1252 byte, since storing a
// replacement character would silently change a path.
std::optional<std::string> toBytes(const QString& text) {
    bool lossless = true;
    std::string bytes = tav::cp1252::encode(text.toStdU16String(), &lossless);
    if (!lossless)
        return std::nullopt;
    return bytes;
}

// A stored text up to its first zero character, as every reader takes it.
QString cutAtZero(std::string_view bytes) {
    // The bytes "AB", zero, "CD" give "AB"; data without a zero is taken whole.
    const auto zero = bytes.find('\0');
    return fromBytes(zero == std::string_view::npos ? bytes : bytes.substr(0, zero));
}

// nullopt means that the key or name has no Windows-1252 form or that readValue returned nothing.
// A value that exists but is empty comes back as an empty string, so callers can tell the two
// apart.
std::optional<QString> read(reg::Hive hive, const QString& key, const QString& name) {
    const auto k = toBytes(key);
    const auto n = toBytes(name);
    if (!k || !n)
        return std::nullopt;
    const auto data = reg::readValue(hive, *k, *n);
    if (!data)
        return std::nullopt;
    return cutAtZero(*data);
}

// The three texts are converted before the hive is touched, so a value with, say, a Cyrillic
// letter returns false and leaves the stored data as it was.
bool write(reg::Hive hive, const QString& key, const QString& name, const QString& value) {
    const auto k = toBytes(key);
    const auto n = toBytes(name);
    const auto v = toBytes(value);
    if (!k || !n || !v)
        return false;
    return reg::writeValue(hive, *k, *n, *v);
}

// A whole decimal number with optional blanks around it and an optional sign.
std::optional<std::int64_t> parseInteger(const QString& text) {
    const QByteArray t = text.trimmed().toLatin1();
    const char* first = t.constData();
    const char* last = first + t.size();
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
    if (first != last && *first == '+')
        ++first;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // The end test refuses trailing text: "1" gives 1, while "1.0" and "1x" give nullopt. A number
    // too large for 64 bits fails through ec.
    if (ec != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

// A window value as a 32-bit number: decimal, optional sign and fraction, the fraction rounded
// half to even. nullopt for anything else or a number outside 32 bits.
std::optional<std::int32_t> parseWindowNumber(const QString& text) {
    const QByteArray t = text.trimmed().toLatin1();
    if (t.isEmpty())
        return std::nullopt;
    // The characters are checked first because from_chars would also accept words such as "inf"
    // and "nan". A sign is allowed only in first place.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char c = t[i];
        const bool sign = (c == '+' || c == '-') && i == 0;
        if (!sign && c != '.' && (c < '0' || c > '9'))
            return std::nullopt;
    }
    if (t.count('.') > 1)
        return std::nullopt;
    const char* first = t.constData();
    const char* last = first + t.size();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    // A lone sign or a lone "." passes the character check but holds no digits, so it fails here.
    if (ec != std::errc() || end != last)
        return std::nullopt;
    const double rounded = std::nearbyint(value); // the default mode rounds halves to even
    // The range is tested after rounding and before the cast, since casting a double that does not
    // fit is undefined. 2147483647.4 rounds down and is accepted; 2147483647.5 rounds to
    // 2147483648 and is refused.
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// Removes one separator at most, of either kind. A drive root such as "C:\" becomes "C:", so
// callers must add a separator before they append a name.
QString withoutTrailingSeparator(QString path) {
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

} // namespace

// As in the three lookups that follow, an enumerator outside the table gives an empty string
// rather than an error.
QString clsRegistry::OptionValueName(enumZukOption option) {
    return nameAt(OptionNames, option);
}

QString clsRegistry::ParameterValueName(enumZukParameters parameter) {
    return nameAt(ParameterNames, parameter);
}

QString clsRegistry::PositionValueName(enumZukPosition position) {
    return nameAt(PositionNames, position);
}

QString clsRegistry::GeneralValueName(enumGeneralSettings setting) {
    return nameAt(GeneralNames, setting);
}

// Returns 0 on success and 1 for any failure. It copies the values listed for the one source key
// and does not itself go down into subkeys. Unlike WriteValue, it accepts the machine hive as
// target.
std::int32_t clsRegistry::CopyRegTree(std::int32_t lngSourceKey, const QString& strSourceSubKey,
                                      std::int32_t lngTargetKey,
                                      const QString& strTargetSubKey) const {
    const auto source = hiveOf(lngSourceKey);
    const auto target = hiveOf(lngTargetKey);
    const auto sourceKey = toBytes(strSourceSubKey);
    const auto targetKey = toBytes(strTargetSubKey);
    if (!source || !target || !sourceKey || !targetKey)
        return 1;
    // An unreadable source ends here with 1, but a source without values goes on, and the target
    // key is then created with an empty list.
    const auto values = reg::values(*source, *sourceKey);
    if (!values)
        return 1;
    std::vector<reg::Value> copied;
    copied.reserve(values->size());
    for (const auto& value : *values) {
        // Names are trimmed as they are copied; the data goes across whole, without any limit on
        // its length and without losing its last character.
        const auto nameBytes = toBytes(fromBytes(value.name).trimmed());
        // Leaving here is harmless to the target, because nothing is written until the list is
        // complete.
        if (!nameBytes)
            return 1;
        copied.push_back(reg::Value{*nameBytes, value.data});
    }
    // One write of the target hive, so a copy that cannot be stored leaves no half-copied key.
    return reg::createKeyWithValues(*target, *targetKey, copied) ? 0 : 1;
}

// Tells whether each source value has a namesake in the target. Data is not compared and extra
// target values are ignored, so it confirms that the names are there, not that the contents match.
// A source key without values gives true as long as both keys can be listed.
bool clsRegistry::RegistryKeysAvailable(std::int32_t lngSourceKey, const QString& strSourceSubKey,
                                        std::int32_t lngTargetKey,
                                        const QString& strTargetSubKey) const {
    const auto source = hiveOf(lngSourceKey);
    const auto target = hiveOf(lngTargetKey);
    const auto sourceKey = toBytes(strSourceSubKey);
    const auto targetKey = toBytes(strTargetSubKey);
    if (!source || !target || !sourceKey || !targetKey)
        return false;
    const auto sourceValues = reg::values(*source, *sourceKey);
    const auto targetValues = reg::values(*target, *targetKey);
    if (!sourceValues || !targetValues)
        return false;
    for (const auto& value : *sourceValues) {
        // Trimmed because CopyRegTree stores trimmed names; without this a source name with outer
        // blanks would not be found in its own copy.
        const QString name = fromBytes(value.name).trimmed();
        bool found = false;
        for (const auto& candidate : *targetValues) {
            if (fromBytes(candidate.name).compare(name, Qt::CaseInsensitive) == 0) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

void clsRegistry::ReadWindowPosition(const QString& WindowName, std::int32_t& Left,
                                     std::int32_t& Top, std::int32_t& Width, std::int32_t& Height,
                                     std::int32_t& State, std::int32_t& Position) const {
    // The read order differs from the write order (Height before Width); it matters only for
    // which arguments keep the caller's values when a text is not a number.
    struct Slot {
        const char* suffix;
        // Points at the caller's variable, so storing through it changes the argument at once,
        // even if a later slot ends the read.
        std::int32_t* target;
        std::int32_t fallback;
    };
    const std::array<Slot, 6> readOrder = {{{"Left", &Left, 0},
                                            {"Top", &Top, 0},
                                            {"Height", &Height, 0},
                                            {"Width", &Width, 0},
                                            {"State", &State, DefaultWindowState},
                                            {"Position", &Position, 0}}};
    for (const Slot& slot : readOrder) {
        // The value name is the window name directly followed by the suffix: "Main" and "Left"
        // give "MainLeft".
        const auto text = read(reg::Hive::User, QString::fromLatin1(KeyWindowPositions),
                               WindowName + QLatin1String(slot.suffix));
        // A missing or blank text is not an error: the slot gets its fallback and reading goes on.
        if (!text || text->trimmed().isEmpty()) {
            *slot.target = slot.fallback;
            continue;
        }
        const auto number = parseWindowNumber(*text);
        // Text that is not a number ends the whole read. If Height holds "abc", Left and Top are
        // already updated, while Height, Width, State and Position keep what the caller passed in.
        if (!number)
            return;
        *slot.target = *number;
    }
}

// Needs the key to exist already and returns false without writing when it does not.
bool clsRegistry::SaveWindowPosition(const QString& WindowName, std::int32_t Left, std::int32_t Top,
                                     std::int32_t Width, std::int32_t Height, std::int32_t State,
                                     std::int32_t Position) const {
    const QString key = QString::fromLatin1(KeyWindowPositions);
    if (!KeyExists(HKEY_CURRENT_USER, key))
        return false;
    // Must stay in the order of WindowSuffixes, since the loop pairs the two by index; a swap
    // would store a number under another name.
    const std::array<std::int32_t, 6> numbers = {Left, Top, Width, Height, State, Position};
    bool ok = true;
    // write() stands to the left of the && so that it runs even after a failure. One value that
    // cannot be stored does not keep the rest from being saved, yet the result stays false.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        ok = write(reg::Hive::User, key, WindowName + QLatin1String(WindowSuffixes[i]),
                   QString::number(numbers[i])) &&
             ok;
    return ok;
}

QString clsRegistry::GetTavoraLanguage() const {
    return LoadTavoraGeneralSettings(enumLanguage);
}

// Reads the machine hive. An unknown setting, a missing value and a stored empty text give the
// same empty result.
QString clsRegistry::LoadTavoraGeneralSettings(enumGeneralSettings Setting) const {
    const QString name = GeneralValueName(Setting);
    if (name.isEmpty())
        return {};
    return read(reg::Hive::Machine, QString::fromLatin1(KeyGeneral), name).value_or(QString());
}

// The two failures differ: a parameter outside the table gives "0", a missing value gives an empty
// string.
QString clsRegistry::LoadTavoraUserSpecificParameters(enumZukParameters ZukWinParameter) const {
    const QString name = ParameterValueName(ZukWinParameter);
    if (name.isEmpty())
        return QStringLiteral("0");
    return read(reg::Hive::User, QString::fromLatin1(KeyParameters), name).value_or(QString());
}

// On means a stored integer of exactly 1. "1" and " +1 " give true; "-1", "2", "1.0" and a missing
// value give false.
bool clsRegistry::LoadTavoraUserSpecificOption(enumZukOption option) const {
    const QString name = OptionValueName(option);
    if (name.isEmpty())
        return false;
    const auto text = read(reg::Hive::User, QString::fromLatin1(KeyOptions), name);
    if (!text)
        return false;
    const auto number = parseInteger(*text);
    return number && *number == 1;
}

// Has no default to offer, so both an unknown position and a missing value throw RegistryError. A
// value that exists but is empty is returned as it is.
QString clsRegistry::ZukWinPositions(enumZukPosition enumWhichPosition) const {
    const QString name = PositionValueName(enumWhichPosition);
    if (name.isEmpty())
        throw RegistryError("Invalid procedure call: no dialog position number " +
                            std::to_string(static_cast<std::int32_t>(enumWhichPosition)));
    const auto text = read(reg::Hive::User, QString::fromLatin1(KeyParameters), name);
    if (!text)
        throw RegistryError("Invalid procedure call: the user setting " + name.toStdString() +
                            " is missing");
    return *text;
}

// Reads the same value that LoadTavoraGeneralSettings can return, but throws when it is missing
// instead of giving an empty path.
QString clsRegistry::TavoraSetupPath() const {
    const auto text =
        read(reg::Hive::Machine, QString::fromLatin1(KeyGeneral), QStringLiteral("SetupPath"));
    if (!text)
        throw RegistryError("Invalid procedure call: the installation setting SetupPath is "
                            "missing");
    return withoutTrailingSeparator(*text);
}

QString clsRegistry::DevoraPath() const {
    const auto text =
        read(reg::Hive::Machine, QString::fromLatin1(KeyOrvel), QStringLiteral("OrvDevoraPath"));
    if (!text)
        throw RegistryError("Invalid procedure call: the installation setting OrvDevoraPath is "
                            "missing");
    return withoutTrailingSeparator(*text);
}

// Returns 1 when the key is missing, which is tested first and so applies to every parameter. Only
// the two parameters named below are written; for the others 0 means that nothing was stored.
std::int32_t clsRegistry::SaveTavoraUserSpecificParameters(enumZukParameters ZukWinParameter,
                                                           const QString& strValue) const {
    const QString key = QString::fromLatin1(KeyParameters);
    if (!KeyExists(HKEY_CURRENT_USER, key))
        return 1;
    if (ZukWinParameter != enumZukWinEditProjectFolder &&
        ZukWinParameter != enumUserSettingsVersion)
        return 0;
    return write(reg::Hive::User, key, ParameterValueName(ZukWinParameter), strValue) ? 0 : 1;
}

// Only enumShowXPermanent reaches the hive. For other options true comes back without a write, so
// it does not prove that the value was stored.
bool clsRegistry::SaveZukWinOption(enumZukOption ZukWinOption, std::int16_t intValue) const {
    if (ZukWinOption != enumShowXPermanent)
        return true;
    // A stored True of -1 would read back as off, so every non-zero value is stored as "1".
    return write(reg::Hive::User, QString::fromLatin1(KeyOptions), OptionValueName(ZukWinOption),
                 intValue != 0 ? QStringLiteral("1") : QStringLiteral("0"));
}

// False also covers an unsupported root and a key name with no Windows-1252 form.
bool clsRegistry::KeyExists(std::int32_t lngRootKey, const QString& strSubKey) const {
    const auto hive = hiveOf(lngRootKey);
    const auto key = toBytes(strSubKey);
    return hive && key && reg::keyExists(*hive, *key);
}

// Unlike the internal read(), this returns the data past a zero character too, so callers may
// receive embedded zeros.
std::optional<QString> clsRegistry::ReadValue(std::int32_t lngRootKey, const QString& strSubKey,
                                              const QString& strValueName) const {
    const auto hive = hiveOf(lngRootKey);
    if (!hive)
        return std::nullopt;
    const auto key = toBytes(strSubKey);
    const auto name = toBytes(strValueName);
    if (!key || !name)
        return std::nullopt;
    const auto data = reg::readValue(*hive, *key, *name);
    if (!data)
        return std::nullopt;
    return fromBytes(*data);
}

// Writes to the user hive only; a machine root returns false before anything is converted. The key
// is not checked for existence first, as SaveWindowPosition does.
bool clsRegistry::WriteValue(std::int32_t lngRootKey, const QString& strSubKey,
                             const QString& strValueName, const QString& strValue) const {
    const auto hive = hiveOf(lngRootKey);
    if (!hive || *hive != reg::Hive::User)
        return false;
    return write(*hive, strSubKey, strValueName, strValue);
}

} // namespace tav::model
