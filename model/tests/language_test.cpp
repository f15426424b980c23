// Language texts: the catalogue format, lookups with their limits, the settings that name the
// catalogue, and the translation of a form with every kind of widget that carries texts.
#include "model/clslanguage.h"

#include "platform/dialogs.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "returnspromptly.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace tav::model;

namespace {

// The letters run from a to z and start over, so longText(255) is exactly the beginning of
// longText(300). Comparing the two shows both where a text was cut and that nothing before the cut
// changed.
QString longText(int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(QChar('a' + i % 26));
    return s;
}

TEST(LanguageCatalogueTest, ParsesTextsWithEscapesAndRefusesBrokenLines) {
    // Line ends are mixed on purpose, and the numbers are out of order. The literal is split after
    // \x9c because a hex escape takes in every hex digit that follows, and the b and e of "ber"
    // would count as such.
    const QByteArray good = "# comment\r\n"
                            "\r\n"
                            "5001\tLabel text\r\n"
                            "7\tTwo\\nlines\\tand a \\\\ backslash\n"
                            "65535\t\xc3\x9c"
                            "ber\n"
                            "42\t\n";
    QString error;
    const auto catalogue = LanguageCatalogue::parse(good, &error);
    ASSERT_TRUE(catalogue) << error.toStdString();
    EXPECT_EQ(catalogue->text(5001), "Label text");
    EXPECT_EQ(catalogue->text(7), "Two\nlines\tand a \\ backslash");
    EXPECT_EQ(catalogue->text(65535), QString::fromUtf8("Über"));
    // An empty text and an unknown number both read as "", so only contains() tells them apart.
    EXPECT_TRUE(catalogue->contains(42));
    EXPECT_EQ(catalogue->text(42), "");
    EXPECT_EQ(catalogue->text(99999), "");
    EXPECT_EQ(catalogue->text(-1), "");
    // The numbers come back in ascending order, not in the order of the file.
    EXPECT_EQ(catalogue->ids(), QList<int>({7, 42, 5001, 65535}));

    struct Broken {
        QByteArray bytes;
        const char* reason; // part of the error text
    };
    const Broken broken[] = {
        {"1\tok\nno tab here\n", "line 2"},
        {"\ttext\n", "line 1"},
        {"12a\ttext\n", "not a text number"},
        {"-1\ttext\n", "not a text number"},
        {"65536\ttext\n", "not a text number"},
        {"1\tone\n2\ttwo\n1\tagain\n", "given twice"},
        {"1\tbad \\x escape\n", "escape"},
        {"1\ttrailing \\\n", "escape"},
        {"1\t\xff\xfe\n", "UTF-8"},
        {"1\ta\rb\n", "carriage return"},
    };
    for (const Broken& b : broken) {
        QString why;
        EXPECT_FALSE(LanguageCatalogue::parse(b.bytes, &why)) << b.bytes.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String(b.reason))) << why.toStdString();
    }
}

TEST(LanguageCatalogueTest, TextsAreCutTo255Characters) {
    // These 300 characters take 600 bytes in the file. A limit counted in bytes would leave only
    // about 127 of them instead of 255.
    const QString umlauts = QString(300, QChar(0x00FC)); // 2 bytes each in the file
    QString pairs;
    for (int i = 0; i < 130; ++i)
        pairs.append(QString::fromUcs4(U"\U0001F600", 1)); // 260 UTF-16 units
    // Text 3 sits exactly on the limit and must come through whole. Text 4 has 130 pairs of two
    // units each: 127 pairs make 254 units, and the 255th unit would be the first half of the next
    // pair.
    const QByteArray bytes = "1\t" + longText(300).toUtf8() + "\n2\t" + umlauts.toUtf8() + "\n3\t" +
                             longText(255).toUtf8() + "\n4\t" + pairs.toUtf8() + "\n";
    const auto catalogue = LanguageCatalogue::parse(bytes);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->text(1), longText(255));
    EXPECT_EQ(catalogue->text(2), QString(255, QChar(0x00FC)));
    EXPECT_EQ(catalogue->text(3), longText(255));
    // Never half a character: the pair that would be split is left out.
    EXPECT_EQ(catalogue->text(4).size(), 254);
    EXPECT_FALSE(catalogue->text(4).back().isHighSurrogate());
}

// An installation of the test's own: a machine hive naming a language and a catalogue.
class LanguageTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, but after the language member is built. The settings
    // therefore have to take effect when a lookup is made, not when the object is constructed. The
    // environment variables stay set after the test ends.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test has a folder named after itself, emptied first, so files from an earlier run
        // or another test can't answer a lookup.
        root = fs::path(TAV_TEST_BINARY_DIR) / "language-root" / info->name();
        fs::remove_all(root);
        fs::create_directories(root / "Registry");
        fs::create_directories(root / "Language");
        fs::create_directories(root / "config");
        setenv("TAVORA_ROOT", root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        settings("\"Language\"=\"TESTLANG\"\r\n\"SetupPath\"=\"%INSTALLROOT%\"\r\n");
        // Text 5005 itself begins with the marker, to show that a translated caption isn't looked
        // up again, and 6000 is longer than the limit of 255.
        catalogue("ORV.TAV.TESTLANG.lng", "5001\tLabel text\n"
                                          "5002\tButton text\n"
                                          "5003\tTool tip text\n"
                                          "5004\tSecond line\\nof a message\n"
                                          "5005\t@5001\n"
                                          "6000\t" +
                                              longText(300).toStdString() + "\n");
    }

    // Replaces the whole hive, so a value left out of the argument is really missing afterwards
    // and not kept from SetUp. The caller supplies the line ends. The file is closed on return,
    // ready for the next lookup.
    void settings(const std::string& general) {
        std::ofstream(root / "Registry" / "HKLM.reg", std::ios::binary)
            << "REGEDIT4\r\n[SOFTWARE\\ORVEL\\TAVORA\\GENERAL]\r\n"
            << general;
    }
    // Overwrites a catalogue of the same name completely; texts not given again are gone.
    void catalogue(const std::string& name, const std::string& content) {
        std::ofstream(root / "Language" / name, std::ios::binary) << content;
    }

    fs::path root;
    clsLanguage language;
};

TEST_F(LanguageTest, LooksTextsUpInTheInstallationsCatalogue) {
    // The check answers 0 for a catalogue that can be used and 1 for one that can't, whatever the
    // cause.
    EXPECT_EQ(language.CheckIfLanguageDLLIsInstalled(), 0);
    EXPECT_EQ(language.LoadLanguageStringX(5001), "Label text");
    EXPECT_EQ(language.LoadLanguageStringX(5004), "Second line\nof a message");
    EXPECT_EQ(language.LoadLanguageStringX(6000), longText(255));
    EXPECT_EQ(language.LoadLanguageStringX(99999), "");
    EXPECT_EQ(language.LoadLanguageStringX(-5), "");
    // Every call reads the catalogue anew.
    catalogue("ORV.TAV.TESTLANG.lng", "5001\tChanged\n");
    EXPECT_EQ(language.LoadLanguageStringX(5001), "Changed");
}

TEST_F(LanguageTest, TheLanguageWordFindsItsFileWithoutRegardToCase) {
    // The file on disk keeps its upper-case name. SetupPath also ends in a slash here, which must
    // lead to the same folder.
    settings("\"Language\"=\"testlang\"\r\n\"SetupPath\"=\"%INSTALLROOT%/\"\r\n");
    EXPECT_EQ(language.CheckIfLanguageDLLIsInstalled(), 0);
    EXPECT_EQ(language.LoadLanguageStringX(5002), "Button text");
}

TEST_F(LanguageTest, WithoutAUsableCatalogueEveryTextIsEmpty) {
    // A file outside the Language folder that a crafted language word would reach.
    std::ofstream(root / "ORV.TAV.lng", std::ios::binary) << "5001\tOutside\n";
    fs::create_directories(root / "Language" / "sub");
    std::ofstream(root / "Language" / "sub" / "x.lng", std::ios::binary) << "5001\tOutside\n";
    // The first four cases lack a value or name no existing file. In the sixth, putting the word
    // into the file name would give Language/ORV.TAV.TESTLANG/../../ORV.TAV.lng, which by its dots
    // points at the file written above in the root. The right answer for all of them is no
    // catalogue, not the text "Outside".
    const std::string settingsCases[] = {
        "\"SetupPath\"=\"%INSTALLROOT%\"\r\n",                            // no Language
        "\"Language\"=\"TESTLANG\"\r\n",                                  // no SetupPath
        "\"Language\"=\"FRENCH\"\r\n\"SetupPath\"=\"%INSTALLROOT%\"\r\n", // no such file
        "\"Language\"=\"\"\r\n\"SetupPath\"=\"%INSTALLROOT%\"\r\n",
        "\"Language\"=\"..\"\r\n\"SetupPath\"=\"%INSTALLROOT%/Language\"\r\n",
        "\"Language\"=\"TESTLANG/../../ORV.TAV\"\r\n\"SetupPath\"=\"%INSTALLROOT%\"\r\n",
        "\"Language\"=\"sub/x\"\r\n\"SetupPath\"=\"%INSTALLROOT%\"\r\n",
    };
    for (const auto& general : settingsCases) {
        settings(general);
        EXPECT_EQ(language.CheckIfLanguageDLLIsInstalled(), 1) << general;
        EXPECT_EQ(language.LoadLanguageStringX(5001), "") << general;
    }
    // A broken catalogue does not load at all.
    settings("\"Language\"=\"TESTLANG\"\r\n\"SetupPath\"=\"%INSTALLROOT%\"\r\n");
    // The number given twice spoils the whole file, so even the first 5001 is not returned.
    catalogue("ORV.TAV.TESTLANG.lng", "5001\tLabel text\n5001\tTwice\n");
    EXPECT_EQ(language.CheckIfLanguageDLLIsInstalled(), 1);
    EXPECT_EQ(language.LoadLanguageStringX(5001), "");
}

// A form with each kind of widget that carries a translatable text.
struct Form {
    // Owns the widgets below through Qt's parent links. The pointers are only borrowed and are
    // valid as long as the form lives.
    QMainWindow window;
    QLabel* marked = nullptr;
    QLabel* plainNumber = nullptr;
    QLabel* markerInside = nullptr;
    QLabel* missingId = nullptr;
    QLabel* later = nullptr;
    QPushButton* button = nullptr;
    QCheckBox* check = nullptr;
    QRadioButton* radio = nullptr;
    QGroupBox* group = nullptr;
    QTabWidget* tabs = nullptr;
    QTreeWidget* tree = nullptr;
    QTableWidget* table = nullptr;
    QMenu* menu = nullptr;
    QAction* menuAction = nullptr;
    QAction* toolAction = nullptr;
    QToolBar* toolbar = nullptr;
    QDockWidget* dock = nullptr;

    // The order in which the children are created matters. The walk stops at a faulty caption, and
    // the test for that expects the widgets made before it to be translated and those made after
    // it to be unchanged.
    explicit Form(const QString& faultyCaption = QString()) {
        window.setWindowTitle("@5002");
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        marked = new QLabel("@5001", central);
        plainNumber = new QLabel("5001", central);
        markerInside = new QLabel("x@5001", central);
        missingId = new QLabel("@4999", central);
        button = new QPushButton("@5002", central);
        button->setToolTip("@5003");
        check = new QCheckBox("@5001", central);
        radio = new QRadioButton("@5002", central);
        group = new QGroupBox("@5003", central);
        // Goes between group and later, so that one label on each side shows where the walk
        // stopped. Without a caption no label is added.
        if (!faultyCaption.isEmpty())
            new QLabel(faultyCaption, central);
        later = new QLabel("@5001", central);
        tabs = new QTabWidget(central);
        // The pages are made without a parent; addTab hands them to the tab widget, which then
        // deletes them.
        tabs->addTab(new QWidget, "@5001");
        tabs->addTab(new QWidget, "@5002");
        // Only the second tab gets a tip of its own. The tip set next belongs to the tab widget as
        // a whole, and the two are stored separately.
        tabs->setTabToolTip(1, "@5003");
        tabs->setToolTip("@5003");
        tree = new QTreeWidget(central);
        // Header captions belong to items and not to child widgets, so a walk over widgets alone
        // would miss them. "Plain" has no marker and must stay.
        tree->setHeaderLabels({"@5001", "@5002", "Plain"});
        table = new QTableWidget(1, 2, central);
        table->setHorizontalHeaderLabels({"@5002", "@5003"});
        table->setVerticalHeaderLabels({"@5001"});
        // The list type is spelled out because pointers to different widget classes give no common
        // type to deduce. The widgets already have central as their parent, so adding them to the
        // layout doesn't change their order as children.
        for (QWidget* w :
             std::initializer_list<QWidget*>{marked, plainNumber, markerInside, missingId, button,
                                             check, radio, group, later, tabs, tree, table})
            layout->addWidget(w);
        window.setCentralWidget(central);
        menu = window.menuBar()->addMenu("@5001");
        menuAction = menu->addAction("@5002");
        menuAction->setToolTip("@5003");
        toolbar = window.addToolBar("@5003");
        toolAction = toolbar->addAction("@5001");
        toolbar->addAction(menuAction); // shown twice, translated once
        dock = new QDockWidget("@5002", &window);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
};

TEST_F(LanguageTest, TranslatesEveryKindOfCaptionInPlace) {
    // Stands in for the user while it lives and records the messages asked, so the empty list
    // below proves that the walk raised none.
    tav::dialogs::ScriptedDialogs script;
    Form form;
    language.TranslateAllTexts(&form.window, "@");
    EXPECT_TRUE(script.asked().empty());

    EXPECT_EQ(form.window.windowTitle(), "Button text");
    EXPECT_EQ(form.marked->text(), "Label text");
    // The marker counts only at the very start of a caption: neither a bare number nor "x@5001" is
    // touched.
    EXPECT_EQ(form.plainNumber->text(), "5001");
    EXPECT_EQ(form.markerInside->text(), "x@5001");
    // A number the catalogue doesn't have empties the caption without a message, unlike a marker
    // followed by something that is no number.
    EXPECT_EQ(form.missingId->text(), "");
    EXPECT_EQ(form.button->text(), "Button text");
    EXPECT_EQ(form.button->toolTip(), "Tool tip text");
    EXPECT_EQ(form.check->text(), "Label text");
    EXPECT_EQ(form.radio->text(), "Button text");
    EXPECT_EQ(form.group->title(), "Tool tip text");
    EXPECT_EQ(form.tabs->tabText(0), "Label text");
    EXPECT_EQ(form.tabs->tabText(1), "Button text");
    EXPECT_EQ(form.tabs->tabToolTip(1), "Tool tip text");
    EXPECT_EQ(form.tabs->toolTip(), "Tool tip text");
    EXPECT_EQ(form.tree->headerItem()->text(0), "Label text");
    EXPECT_EQ(form.tree->headerItem()->text(1), "Button text");
    EXPECT_EQ(form.tree->headerItem()->text(2), "Plain");
    EXPECT_EQ(form.table->horizontalHeaderItem(0)->text(), "Button text");
    EXPECT_EQ(form.table->horizontalHeaderItem(1)->text(), "Tool tip text");
    EXPECT_EQ(form.table->verticalHeaderItem(0)->text(), "Label text");
    EXPECT_EQ(form.menu->title(), "Label text");
    EXPECT_EQ(form.menuAction->text(), "Button text");
    EXPECT_EQ(form.menuAction->toolTip(), "Tool tip text");
    EXPECT_EQ(form.toolAction->text(), "Label text");
    EXPECT_EQ(form.toolbar->windowTitle(), "Tool tip text");
    EXPECT_EQ(form.dock->windowTitle(), "Button text");

    // A text that itself starts with the marker is not translated a second time.
    QWidget other;
    // 5005 gives "@5001". A second lookup would turn that into "Label text".
    auto* again = new QLabel("@5005", &other);
    language.TranslateAllTexts(&other, "@");
    EXPECT_EQ(again->text(), "@5001");
}

TEST_F(LanguageTest, AMarkedTextThatIsNoNumberStopsTheWalkWithAMessage) {
    // Covers digits followed by a letter and a marker with nothing after it.
    for (const QString& faulty : {QString("@12a"), QString("@")}) {
        SCOPED_TRACE(faulty.toStdString());
        tav::dialogs::ScriptedDialogs script;
        // The answer has to be ready before the walk starts, because the message is asked from
        // inside it.
        script.answerMessage(tav::dialogs::Button::Ok);
        Form form(faulty);
        language.TranslateAllTexts(&form.window, "@");
        // ASSERT and not EXPECT, since the lines below index the first message and must not run on
        // an empty list.
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_TRUE(script.asked()[0].text.endsWith("\nTranslate All Texts"));
        EXPECT_TRUE(script.asked()[0].text.contains(faulty));
        EXPECT_EQ(script.asked()[0].buttons, tav::dialogs::Buttons::Ok);
        // What came before is translated; what comes after and the window title are not.
        EXPECT_EQ(form.marked->text(), "Label text");
        EXPECT_EQ(form.group->title(), "Tool tip text");
        EXPECT_EQ(form.later->text(), "@5001");
        EXPECT_EQ(form.tabs->tabText(0), "@5001");
        EXPECT_EQ(form.window.windowTitle(), "@5002");
    }
}

// A catalogue that is not a regular file (a FIFO would block its reader until someone writes to
// it, a folder reads nothing) cannot be loaded, and says so at once.
TEST_F(LanguageTest, ACatalogueThatIsNoRegularFileIsNotInstalled) {
    const fs::path path = root / "Language" / "ORV.TAV.TESTLANG.lng";
    // mkfifo fails if the name is taken, so the catalogue from SetUp has to go first. The name
    // stays the one the settings lead to.
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Neither starting value is a possible result here, so the checks after the call also prove
    // that the lambda ran to its end and filled both variables.
    std::int32_t installed = -1;
    QString text = QStringLiteral("untouched");
    EXPECT_TRUE(tav::testing::returnsPromptly(
        [&] {
            installed = language.CheckIfLanguageDLLIsInstalled();
            text = language.LoadLanguageStringX(5001);
        },
        path));
    EXPECT_EQ(installed, 1);
    EXPECT_EQ(text, QString());
    // The FIFO must be gone before a folder can take its name. Opening a folder doesn't block, so
    // the last check needs no time limit.
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_EQ(language.CheckIfLanguageDLLIsInstalled(), 1);
}

TEST_F(LanguageTest, AMissingCatalogueIsReportedAndLeavesTheForm) {
    fs::remove(root / "Language" / "ORV.TAV.TESTLANG.lng");
    EXPECT_EQ(language.CheckIfLanguageDLLIsInstalled(), 1);
    tav::dialogs::ScriptedDialogs script;
    Form form;
    language.TranslateAllTexts(&form.window, "@");
    // The whole form gives one message, not one for each marked caption.
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(script.asked()[0].text.contains("ORV.TAV.TESTLANG.lng"));
    EXPECT_TRUE(script.asked()[0].text.endsWith("\nTranslate All Texts"));
    // The captions keep their markers and are not emptied, as they would be for a number missing
    // from a catalogue that loads.
    EXPECT_EQ(form.marked->text(), "@5001");
    EXPECT_EQ(form.window.windowTitle(), "@5002");
}

TEST(InstalledLanguageTest, TheInstallationsCatalogueLoads) {
    // Points the lookups at the data in the source tree instead of a folder made by a test. It has
    // to come before the first lookup.
    setenv("TAVORA_ROOT", TAV_SOURCE_DATA_DIR, 1);
    const clsLanguage language;
    EXPECT_EQ(language.CheckIfLanguageDLLIsInstalled(), 0);
    // Only asks that there is some text, so rewording the catalogue doesn't break the test.
    EXPECT_FALSE(language.LoadLanguageStringX(101).isEmpty());
}

} // namespace
