// The installation's catalogues against the text numbers the programs use: every number that the
// sources look up (LoadLanguageStringX with a literal number, or a named text constant such as
// `constexpr int TextTitle = 2015;`) or show as a caption ("@<number>" in code and in .ui files)
// must be in the English and in the German catalogue, and neither
// catalogue may be broken or hold a number twice. Tests are not scanned: they use numbers that
// are missing on purpose.
#include "model/clshardwarelib.h"
#include "model/clslanguage.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tav::model;

namespace {

const QString Root = QStringLiteral(TAV_SOURCE_DATA_DIR "/..");
const QStringList Modules = {"lyt",      "common", "model",  "scancodes",
                             "controls", "editor", "device", "shellext"};
const QStringList Catalogues = {"ORV.TAV.ENGLISH.lng", "ORV.TAV.GERMAN.lng"};

// Where each number is used, for the failure message.
std::map<int, QString> usedNumbers() {
    static const QRegularExpression call(
        QStringLiteral(R"(LoadLanguageStringX\s*\(\s*(\d+)\s*\))"));
    static const QRegularExpression caption(QStringLiteral(R"((?:"|>)@(\d+)(?:"|<))"));
    static const QRegularExpression constant(
        QStringLiteral(R"(constexpr\s+[\w:]+\s+k?Text\w*\s*=\s*(\d+)\s*;)"));
    std::map<int, QString> used;
    for (const QString& module : Modules) {
        QDirIterator it(Root + "/" + module, {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relative = file.mid(Root.size() + 1);
            if (relative.contains(QLatin1String("/tests/")) ||
                relative.contains(QLatin1String("/build")))
                continue;
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (const auto* re : {&call, &caption, &constant}) {
                auto matches = re->globalMatch(text);
                while (matches.hasNext())
                    used.emplace(matches.next().captured(1).toInt(), relative);
            }
        }
    }
    return used;
}

std::optional<LanguageCatalogue> installed(const QString& name) {
    QString error;
    auto catalogue = LanguageCatalogue::load(Root + "/data/Language/" + name, &error);
    EXPECT_TRUE(catalogue) << error.toStdString();
    return catalogue;
}

TEST(TextNumbersTest, CataloguesLoadAndHoldTheSameNumbers) {
    const auto english = installed(Catalogues[0]);
    const auto german = installed(Catalogues[1]);
    ASSERT_TRUE(english && german);
    EXPECT_EQ(english->ids(), german->ids());
    for (int id : english->ids())
        EXPECT_EQ(english->text(id).isEmpty(), german->text(id).isEmpty()) << id;
}

TEST(TextNumbersTest, EveryNumberTheSourcesUseIsInEveryCatalogue) {
    const auto used = usedNumbers();
    for (const QString& name : Catalogues) {
        const auto catalogue = installed(name);
        ASSERT_TRUE(catalogue);
        for (const auto& [id, where] : used)
            EXPECT_TRUE(catalogue->contains(id))
                << "text " << id << " (used in " << where.toStdString() << ") is missing from "
                << name.toStdString();
    }
}

// The model keeps its text numbers in tables (the family captions, a reason text per validation
// code) that the scan cannot read; the model lists them itself, from the same tables.
TEST(TextNumbersTest, EveryNumberTheModelShowsIsInEveryCatalogue) {
    const std::vector<std::int32_t> numbers = HardwareLibTextNumbers();
    ASSERT_GE(numbers.size(), 23u); // 3 texts of the report and its title, 12 reasons, 8 families
    for (const QString& name : Catalogues) {
        const auto catalogue = installed(name);
        ASSERT_TRUE(catalogue);
        for (const std::int32_t id : numbers) {
            EXPECT_TRUE(catalogue->contains(id)) << "text " << id << " (hardware library tree) is "
                                                 << "missing from " << name.toStdString();
            EXPECT_FALSE(catalogue->text(id).isEmpty()) << id << " in " << name.toStdString();
        }
    }
}

// The texts of the key element's dialogs and of the hardware library tree, listed here until
// every one of them is looked up by code that the scan above sees.
TEST(TextNumbersTest, TheKeyDialogsAndHardwareTreeTextsAreThere) {
    std::set<int> required = {
        100,   101,   103,   111,   112,   153,   154,   155,   159,   160,   163,   164,   165,
        168,   2001,  2002,  2003,  2004,  2005,  2006,  2007,  2008,  2009,  2013,  2014,  2015,
        2016,  2017,  2018,  2101,  2107,  2108,  2109,  2400,  2401,  2402,  2500,  2501,  2503,
        2504,  2505,  2700,  2701,  2702,  2800,  2801,  2900,  2901,  2902,  2903,  2904,  2905,
        2907,  2908,  2909,  2911,  2912,  5822,  5823,  6001,  6002,  10017, 10018, 10768, 10814,
        10815, 10816, 10845, 10846, 10928, 10929, 10955, 10956, 10959, 10961, 10967};
    for (int id = 2403; id <= 2408; ++id)
        required.insert(id); // the wizard's question
    for (int id = 2600; id <= 2608; ++id)
        required.insert(id); // special panel functions
    for (int id = 2610; id <= 2626; ++id)
        required.insert(id); // Windows shortcuts
    for (int id = 10400; id <= 10413; ++id)
        required.insert(id); // LED functions
    for (int id = 10847; id <= 10858; ++id)
        required.insert(id); // reasons of invalid hardware description files
    for (int id = 10859; id <= 10871; ++id)
        required.insert(id); // element properties
    for (const QString& name : Catalogues) {
        const auto catalogue = installed(name);
        ASSERT_TRUE(catalogue);
        for (int id : required) {
            EXPECT_TRUE(catalogue->contains(id)) << id << " in " << name.toStdString();
            EXPECT_FALSE(catalogue->text(id).isEmpty()) << id << " in " << name.toStdString();
        }
    }
}

// Names that code compares to tell entries apart must differ within a catalogue.
TEST(TextNumbersTest, NamesThatAreComparedAreDistinct) {
    const std::vector<std::vector<int>> groups = {
        {10400, 10401, 10402, 10403, 10404, 10405, 10406, 10407, 10408, 10409, 10410, 10411, 10412,
         10413, 10961},
        {2600, 2601, 2602, 2603, 2604, 2605, 2606, 2607, 2608},
        {2610, 2611, 2612, 2613, 2614, 2615, 2616, 2617, 2618, 2619, 2620, 2621, 2622, 2623, 2624,
         2625, 2626, 10928, 10929},
    };
    for (const QString& name : Catalogues) {
        const auto catalogue = installed(name);
        ASSERT_TRUE(catalogue);
        for (const auto& group : groups) {
            std::set<QString> texts;
            for (int id : group) {
                EXPECT_TRUE(texts.insert(catalogue->text(id)).second)
                    << id << " repeats a name in " << name.toStdString();
                EXPECT_FALSE(catalogue->text(id).contains('['))
                    << id << " in " << name.toStdString();
            }
        }
    }
}

} // namespace
