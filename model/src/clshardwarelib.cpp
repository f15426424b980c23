/*
 * Fills a tree with the hardware library's .tvd files, grouped under family nodes, and shows the
 * texts and picture of the node selected in it. HardwareLibCheckHWCFiles adds the family nodes
 * that suit the target system, connector and extension type, then validates, filters and
 * classifies each file and hands it to a TreeFiller. The filler stores key, file name, image key
 * and a running number in the item's data roles, and SelectItem later reads the file name and the
 * number back from there. Icons travel as a property of the tree, so SetImageList has to run
 * before the scan. clsPictureBox keeps the preview picture and its place in twips and draws it
 * when Qt asks for a repaint.
 */
#include "model/clshardwarelib.h"

#include "common/inireader.h"
#include "model/clsgdiplus.h"
#include "model/clshwcfileparser.h"
#include "model/clslanguage.h"
#include "model/clsregistry.h"
#include "model/clstargetsystem.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <stdexcept>

namespace tav::model {
namespace {

// Text numbers.
constexpr std::int64_t kTitleText = 6002;
constexpr std::int64_t kReportInvalidText = 10845;
constexpr std::int64_t kReportReasonText = 10846; // + the validation code for the reason
// Validation codes with a reason text of their own.
constexpr std::int32_t kFirstReasonCode = 1;
// A code outside 1 to 12 still gives a report line, but without a reason text at its end.
constexpr std::int32_t kLastReasonCode = 12;

// The report box keeps about this many characters: its oldest line goes before each append.
constexpr int kReportLimit = 32000;

// Margins of a preview that does not fit the box, in the box's scale units.
constexpr double kPreviewMargin = 100;

// SetImageList writes this dynamic property and TreeFiller reads it; both must use the same name
// or the nodes get no icons.
constexpr char kImageListProperty[] = "tavImageList";

// Values of lngExtConType with a meaning of their own; 1 to 4 name the side of the panel's
// extension connector.
constexpr std::int32_t kMainPanels = -1;
constexpr std::int32_t kExtensionOptions = 10;

enum class Family { BS16, TX12, Corvex, LM45, Tolex, BS1214, ExtensionOption, ExtensionUnit };

// One row per family. The image names are keys into the map given to SetImageList, not file names.
struct FamilyNode {
    Family family;
    const char* key;
    // A text number, resolved through clsLanguage when the node is added, so the caption follows
    // the language in force at that moment.
    std::int64_t caption;
    const char* image;     // of the family node
    const char* fileImage; // of its file nodes
};

// In the order the family nodes are added.
constexpr FamilyNode kFamilies[] = {
    {Family::BS16, "BS16", 10959, "BRISA", "BRISA"},
    {Family::TX12, "TX12", 163, "TX12", "TX12"},
    {Family::Corvex, "CORVEX", 10017, "CORVEX", "CORVEX"},
    {Family::LM45, "LM45", 165, "LM45", "LM45"},
    {Family::Tolex, "TOLEX", 10018, "TOLEX", "TOLEX"},
    {Family::BS1214, "BS1214", 164, "BRISA", "BRISA"},
    {Family::ExtensionOption, "EXTENSIONOPTION", 10967, "EXTENSIONUNIT", "EXTENSIONUNIT"},
    {Family::ExtensionUnit, "EXTENSIONUNIT", 10768, "EXTENSIONUNIT", "EXTENSIONUNIT"},
};

} // namespace

// Collects the text numbers used here: three fixed ones, the reasons 10847 to 10858 (10846 + 1 to
// 10846 + 12) and the eight family captions, 23 in all. It is built from the same constants and
// table as the scan, so a new family row is included without a change here.
std::vector<std::int32_t> HardwareLibTextNumbers() {
    std::vector<std::int32_t> numbers = {static_cast<std::int32_t>(kTitleText),
                                         static_cast<std::int32_t>(kReportInvalidText),
                                         static_cast<std::int32_t>(kReportReasonText)};
    for (std::int32_t code = kFirstReasonCode; code <= kLastReasonCode; ++code)
        numbers.push_back(static_cast<std::int32_t>(kReportReasonText + code));
    for (const FamilyNode& node : kFamilies)
        numbers.push_back(static_cast<std::int32_t>(node.caption));
    return numbers;
}

namespace {

// Linear search by enumerator. Every Family value has a row in kFamilies, so the first row is
// returned only for a value outside the enumeration.
const FamilyNode& familyNode(Family family) {
    for (const FamilyNode& node : kFamilies) {
        if (node.family == family) {
            return node;
        }
    }
    return kFamilies[0];
}

// The paths helpers take std::string while the tree and the parser take QString. This and
// toLocalPath convert with Qt's file name encoding and must be used as a pair, or names with
// non-ASCII characters would not survive the round trip.
QString fromLocalPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string toLocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool isKeyword(const QString& text, const char* keyword) {
    return text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// The file of `name` in `folder`: exactly, else without regard to case; "" when none.
QString findFile(const QString& folder, const QString& name) {
    if (folder.isEmpty() || name.isEmpty()) {
        return {};
    }
    const auto found =
        paths::findInFolder(toLocalPath(folder), toLocalPath(name), paths::EntryKind::Files);
    return found ? fromLocalPath(found->string()) : QString();
}

void ensureVisible(QTreeWidgetItem* node) {
    // Starts at the parent: the ancestors are opened, while the node's own children stay as they
    // are.
    for (QTreeWidgetItem* parent = node->parent(); parent != nullptr; parent = parent->parent()) {
        parent->setExpanded(true);
    }
    if (QTreeWidget* tree = node->treeWidget()) {
        tree->scrollToItem(node);
    }
}

// Adds one line to the report and scrolls to it; a null box means that no report is wanted. The
// line break is written before the text, so a first line in an empty box comes after a blank one.
void appendReportLine(QPlainTextEdit* box, const QString& line) {
    if (box == nullptr) {
        return;
    }
    QTextDocument* document = box->document();
    // characterCount() counts one paragraph separator more than the text holds.
    if (document->characterCount() - 1 > kReportLimit && document->blockCount() > 1) {
        // Selects from the start of the first line to the start of the second, so its separator
        // goes too. That needs a second block, hence the blockCount() test above. One line goes
        // per append, so the text can stay above the limit when new lines are longer than the old
        // ones.
        QTextCursor first(document->firstBlock());
        first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        first.removeSelectedText();
    }
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(QLatin1Char('\n') + line);
    // The caret on the last character, so that the box shows the newest line.
    QTextCursor caret(document);
    caret.movePosition(QTextCursor::End);
    // KeepAnchor leaves the last character selected, not just the caret in front of it.
    caret.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
    box->setTextCursor(caret);
    box->ensureCursorVisible();
    // Lets the box repaint during a long scan. Handlers of other pending events can run here too,
    // before the scan has finished.
    QCoreApplication::processEvents();
}

// One scan of the library into the tree.
class TreeFiller {
public:
    // Copies the image map once, so icons set on the tree after this point do not reach the
    // running scan. A tree without the property gives an empty map and nodes without icons.
    TreeFiller(QTreeWidget* tree, const QString& targetSystem)
        : m_tree(tree), m_targetSystem(targetSystem),
          m_images(tree->property(kImageListProperty).toMap()) {}

    QTreeWidgetItem* addFamily(const FamilyNode& family) {
        auto* node = new QTreeWidgetItem(m_tree); // the tree owns its nodes
        decorate(node, QString::fromLatin1(family.key),
                 clsLanguage().LoadLanguageStringX(family.caption), QString(),
                 QString::fromLatin1(family.image));
        // addFile looks up its parent here, so a family must be added before its files.
        m_families.insert(family.family, node);
        ensureVisible(node);
        return node;
    }

    // A node of `fileName` under the family; nothing when the family node does not exist.
    void addFile(Family family, const QString& fileName, const QString& orderNumber) {
        QTreeWidgetItem* parent = m_families.value(family, nullptr);
        if (parent == nullptr) {
            return;
        }
        QString key = fileName;
        // A file can appear under several families, but keys stay unique within the scan. The
        // counters pile up at the end: when "a.tvd" is taken the key becomes "a.tvd0", and when
        // that is taken too, "a.tvd01". The tag keeps the plain file name, so use the tag and not
        // the key to find the file.
        for (int counter = 0; m_keys.contains(key); ++counter) {
            key += QString::number(counter);
        }
        auto* node = new QTreeWidgetItem(parent); // owned by its family node
        decorate(node, key, orderNumber, fileName,
                 QString::fromLatin1(familyNode(family).fileImage));
        // With a single family the files are opened to view at once; with several, the families
        // are left collapsed.
        if (m_singleFamily) {
            ensureVisible(node);
        }
    }

    // Must be set before the first addFile, because that method reads it for each node.
    void setSingleFamily(bool single) { m_singleFamily = single; }
    const QString& targetSystem() const { return m_targetSystem; }

private:
    void decorate(QTreeWidgetItem* node, const QString& key, const QString& caption,
                  const QString& tag, const QString& image) {
        node->setText(0, caption);
        node->setData(0, clsHardwareLib::KeyRole, key);
        node->setData(0, clsHardwareLib::TagRole, tag);
        node->setData(0, clsHardwareLib::ImageKeyRole, image);
        // Families and files share one running number. SelectItem needs it because walking the
        // tree goes family by family, which is not the order in which the nodes were added.
        node->setData(0, clsHardwareLib::OrderRole, m_nextOrder++);
        // An image key without an entry leaves the item without an icon; the key itself is still
        // stored in ImageKeyRole.
        const QVariant icon = m_images.value(image);
        if (icon.canConvert<QIcon>()) {
            node->setIcon(0, icon.value<QIcon>());
        }
        m_keys.insert(key);
    }

    QTreeWidget* m_tree;
    QString m_targetSystem;
    QVariantMap m_images;
    // Borrowed pointers: the tree owns the items, so clearing it during a scan would leave these
    // dangling.
    QMap<Family, QTreeWidgetItem*> m_families;
    QSet<QString> m_keys;
    int m_nextOrder = 0;
    bool m_singleFamily = false;
};

// Whether the family node belongs in the tree.
bool familyWanted(Family family, const clsTargetSystem& ts, const QString& name,
                  const QString& linkConnector, std::int32_t extConType) {
    // The main panel conditions below repeat the ones in classifyMainPanel, less the keywords of
    // the file. Keep the two in step: addFile silently drops a file whose family node was not
    // added.
    const bool mainPanels = extConType == kMainPanels;
    const bool intern = isKeyword(linkConnector, "INTERN");
    switch (family) {
    case Family::BS16:
        return mainPanels && isKeyword(linkConnector, "BSLINK") && ts.HardwareLib_BS16(name) == 1;
    case Family::TX12:
        return mainPanels && ts.HardwareLib_TX12(name) == 1;
    case Family::Corvex:
        return mainPanels && !intern && ts.HardwareLib_Corvexs(name) == 1;
    case Family::LM45:
        return mainPanels && ts.HardwareLib_LM45(name) == 1;
    case Family::Tolex:
        return mainPanels && intern &&
               (ts.HardwareLib_CV5x1(name) == 1 || ts.HardwareLib_CV5xK(name) == 1 ||
                ts.HardwareLib_TX18(name) == 1 || ts.HardwareLib_TX22(name) == 1 ||
                ts.HardwareLib_TX32(name) == 1 || ts.HardwareLib_TX24(name) == 1);
    case Family::BS1214:
        return mainPanels && ts.HardwareLib_BS1214(name) == 1;
    case Family::ExtensionOption:
        return extConType == kExtensionOptions;
    case Family::ExtensionUnit:
        // Any other number, such as 0 or 11, also gets this family node, but classifyExtension
        // adds files to it only for 1 to 4.
        return extConType != kMainPanels && extConType != kExtensionOptions;
    }
    return false;
}

// Puts one file under each family that both the file and the target system support. The tests are
// independent, so a file that lists TX12 and BS1214 can get a node in both. A flag counts as set
// only when it equals 1.
void classifyMainPanel(TreeFiller& filler, const QString& file, const QString& fileName,
                       const QString& orderNumber, const QString& linkConnector) {
    const clsHWCFileParser parser;
    const clsTargetSystem ts;
    const QString& name = filler.targetSystem();
    const auto lists = [&](const char* keyword) {
        return parser.Get_Hardwarelibrary_IsSupported(file, QLatin1String(keyword));
    };
    const bool intern = isKeyword(linkConnector, "INTERN");
    if (lists("TX12") && ts.HardwareLib_TX12(name) == 1) {
        filler.addFile(Family::TX12, fileName, orderNumber);
    }
    if (lists("CORVEX") && !intern && ts.HardwareLib_Corvexs(name) == 1) {
        filler.addFile(Family::Corvex, fileName, orderNumber);
    }
    if (intern) {
        // Only the first group that fits gives a node.
        using Flag = std::int32_t (clsTargetSystem::*)(const QString&) const;
        // Pairs each file keyword with the target system flag that must go with it. Keyword and
        // flag have to match in the same row: a file listing only TX18 gets no node on a system
        // that has only the TX22 flag.
        const std::pair<const char*, Flag> groups[] = {
            {"CV5x1", &clsTargetSystem::HardwareLib_CV5x1},
            {"CV5xK", &clsTargetSystem::HardwareLib_CV5xK},
            {"TX18", &clsTargetSystem::HardwareLib_TX18},
            {"TX22", &clsTargetSystem::HardwareLib_TX22},
            {"TX32", &clsTargetSystem::HardwareLib_TX32},
            {"TX24", &clsTargetSystem::HardwareLib_TX24},
        };
        for (const auto& [keyword, flag] : groups) {
            if (lists(keyword) && (ts.*flag)(name) == 1) {
                filler.addFile(Family::Tolex, fileName, orderNumber);
                // Without the break, a file that lists several of these groups would appear more
                // than once under the one Tolex node.
                break;
            }
        }
    }
    if (lists("BS1214") && ts.HardwareLib_BS1214(name) == 1) {
        filler.addFile(Family::BS1214, fileName, orderNumber);
    }
    // The file's keyword is LUMO45, unlike the key LM45 of the family node.
    if (lists("LUMO45") && ts.HardwareLib_LM45(name) == 1) {
        filler.addFile(Family::LM45, fileName, orderNumber);
    }
    if (isKeyword(linkConnector, "BSLINK") && lists("BS16") && ts.HardwareLib_BS16(name) == 1) {
        filler.addFile(Family::BS16, fileName, orderNumber);
    }
}

// Handles the scans that are not for main panels: units for connector types 1 to 4, options for
// type 10. Any other type adds nothing.
void classifyExtension(TreeFiller& filler, const QString& file, const QString& fileName,
                       const QString& orderNumber, std::int32_t extConType,
                       const QString& mainPanelFile) {
    const clsHWCFileParser parser;
    if (extConType >= 1 && extConType <= 4) {
        if (!parser.Get_Hardwarelibrary_IsSupported(file, QStringLiteral("EXTENSIONUNIT"))) {
            return;
        }
        // The unit's connector must face the panel's: top meets bottom, right meets left.
        constexpr std::int32_t opposite[] = {0, 3, 4, 1, 2};
        // Connectors are numbered from 1. For a panel connector of type 1 the unit needs one of
        // type 3, for type 2 one of type 4, and the other way round; entry 0 of the table only
        // fills the index.
        const std::int32_t connectors = parser.CountExtensionConnectorsInHWCFile(file);
        for (std::int32_t n = 1; n <= connectors; ++n) {
            if (parser.Get_ExtensionConnectorType(file, n) == opposite[extConType]) {
                filler.addFile(Family::ExtensionUnit, fileName, orderNumber);
                // The first fitting connector is enough; going on would add the same unit once per
                // matching connector.
                return;
            }
        }
    } else if (extConType == kExtensionOptions) {
        // An option must also accept the chosen main panel, which is why this type alone uses
        // mainPanelFile.
        if (parser.Get_Hardwarelibrary_IsSupported(file, QStringLiteral("EXTENSIONOPTION")) &&
            parser.Get_MainPanel_IsSupported(file, mainPanelFile)) {
            filler.addFile(Family::ExtensionOption, fileName, orderNumber);
        }
    }
}

} // namespace

// --- clsPictureBox -------------------------------------------------------------------------

clsPictureBox::clsPictureBox(QWidget* parent) : QFrame(parent) {
    // The frame takes room from contentsRect(), which is why the Scale sizes come out smaller than
    // Width and Height.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

// Overrides the resolution used for the twip conversions; zero or a negative number returns to the
// widget's own logical resolution.
void clsPictureBox::SetDotsPerInch(int dotsPerInch) {
    m_dotsPerInch = dotsPerInch > 0 ? dotsPerInch : 0;
    update();
}

int clsPictureBox::dpiX() const {
    return m_dotsPerInch > 0 ? m_dotsPerInch : logicalDpiX();
}

int clsPictureBox::dpiY() const {
    return m_dotsPerInch > 0 ? m_dotsPerInch : logicalDpiY();
}

// A twip is 1/1440 inch, so 96 dots per inch give 15 twips per pixel and 120 give 12.
double clsPictureBox::TwipsPerPixelX() const {
    return 1440.0 / dpiX();
}

double clsPictureBox::TwipsPerPixelY() const {
    return 1440.0 / dpiY();
}

// The whole widget in twips, frame included. At 96 dots per inch, a box 200 pixels wide gives
// 3000.
int clsPictureBox::Width() const {
    return static_cast<int>(std::lround(width() * TwipsPerPixelX()));
}

int clsPictureBox::Height() const {
    return static_cast<int>(std::lround(height() * TwipsPerPixelY()));
}

// The area inside the frame in twips. With a one pixel frame on each side, 200 pixels leave 198,
// which gives 2970 at 96 dots per inch.
int clsPictureBox::ScaleWidth() const {
    return static_cast<int>(std::lround(contentsRect().width() * TwipsPerPixelX()));
}

int clsPictureBox::ScaleHeight() const {
    return static_cast<int>(std::lround(contentsRect().height() * TwipsPerPixelY()));
}

void clsPictureBox::Cls() {
    m_picture = QImage();
    m_rect = QRectF();
    update();
}

// Stores the picture and its rectangle and requests a repaint; nothing is drawn yet. The rectangle
// is in twips, measured from the inner corner of the frame. One picture is held at a time, so a
// second call replaces the first.
void clsPictureBox::PaintPicture(const QImage& picture, double x, double y, double width,
                                 double height) {
    m_picture = picture;
    m_rect = QRectF(x, y, width, height);
    update();
}

void clsPictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect inner = contentsRect();
    // Keeps a picture larger than the inner area from painting over the frame.
    painter.setClipRect(inner);
    const QRectF target(inner.left() + m_rect.x() / TwipsPerPixelX(),
                        inner.top() + m_rect.y() / TwipsPerPixelY(),
                        m_rect.width() / TwipsPerPixelX(), m_rect.height() / TwipsPerPixelY());
    painter.drawImage(target, m_picture);
}

// --- clsHardwareLib ------------------------------------------------------------------------

void clsHardwareLib::SetImageList(QTreeWidget* tree, const QMap<QString, QIcon>& images) {
    if (tree == nullptr) {
        return;
    }
    QVariantMap map;
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        map.insert(it.key(), QVariant::fromValue(it.value()));
    }
    tree->setProperty(kImageListProperty, map);
}

QString clsHardwareLib::NodeKey(const QTreeWidgetItem* node) {
    return node == nullptr ? QString() : node->data(0, KeyRole).toString();
}

// Family nodes are created with an empty tag; SelectItem relies on this to tell them from file
// nodes.
QString clsHardwareLib::NodeTag(const QTreeWidgetItem* node) {
    return node == nullptr ? QString() : node->data(0, TagRole).toString();
}

// Rebuilds the tree from the library folder. The result is 0 even after a failure, which is
// reported in a message box, so callers cannot detect one from the return value.
std::int32_t clsHardwareLib::HardwareLibCheckHWCFiles(
    QTreeWidget* trvOutputTreeView, const QString& strTargetSystem, const QString& strLinkConnector,
    std::int32_t lngExtConType, std::int32_t XRes, std::int32_t YRes, bool FilterResolution,
    QPlainTextEdit* DebugTextBox, bool ShowCV4, bool ShowDisplaysWithoutButtons,
    const QString& strMainPanelHWCFileName) const {
    // Created outside the try block because the handler at the end needs it for the title of the
    // message.
    const clsLanguage language;
    try {
        if (trvOutputTreeView == nullptr) {
            throw std::invalid_argument("no tree view to fill");
        }
        trvOutputTreeView->clear();
        TreeFiller filler(trvOutputTreeView, strTargetSystem);

        // Family nodes; a failure here (a flag that is not a number) counts as none added.
        int families = 0;
        try {
            const clsTargetSystem ts;
            for (const FamilyNode& family : kFamilies) {
                if (familyWanted(family.family, ts, strTargetSystem, strLinkConnector,
                                 lngExtConType)) {
                    filler.addFamily(family);
                    ++families;
                }
            }
        } catch (const std::exception&) {
            // Family nodes added before the failure stay in the tree and still receive files; the
            // zero only stops them from being treated as a single family.
            families = 0;
        }
        filler.setSingleFamily(families == 1);

        // File names are appended to this string directly, so it has to end with a separator.
        const QString folder = clsHWCFileParser::HardwareLibraryFolder();
        if (folder.isEmpty()) {
            throw std::runtime_error("the installation's hardware library folder is unknown");
        }
        // The main panel of an extension option is a file of the library.
        const auto mainPanelName = paths::safeName(toLocalPath(strMainPanelHWCFileName));
        const QString mainPanelFile =
            mainPanelName ? folder + fromLocalPath(*mainPanelName) : QString();

        const clsHWCFileParser parser;
        for (const std::string& entry :
             paths::listFolder(toLocalPath(folder), paths::EntryKind::Files)) {
            const QString fileName = fromLocalPath(entry);
            if (!fileName.endsWith(QLatin1String(".tvd"), Qt::CaseInsensitive)) {
                continue;
            }
            // Keeps the window responding, once per library file.
            QCoreApplication::processEvents();
            const QString file = folder + fileName;

            const std::int32_t code = parser.IsValidHWCFile(file);
            if (code != clsHWCFileParser::ValidFile) {
                QString line = language.LoadLanguageStringX(kReportInvalidText) + QLatin1Char(' ') +
                               file + QLatin1Char(' ') +
                               language.LoadLanguageStringX(kReportReasonText);
                // Code 3, for example, adds text 10849.
                if (code >= kFirstReasonCode && code <= kLastReasonCode) {
                    line += language.LoadLanguageStringX(kReportReasonText + code);
                }
                appendReportLine(DebugTextBox, line);
                continue;
            }

            std::int32_t x = 0;
            std::int32_t y = 0;
            const std::int32_t resolution = parser.Get_Resolution(file, x, y);
            // An unreadable resolution is treated as 0 x 0, which the filter below lets through.
            if (resolution != 0) {
                x = 0;
                y = 0;
            }
            const QString orderNumber = parser.Get_Ordernumber(file);
            const bool hasKeys = parser.IsSectionAvailable(file, QStringLiteral("PANELKEYS")) ==
                                 common::clsIniReader::SectionPresent;
            // The order number is the node's caption and what SelectItem searches for, so a file
            // without one cannot be offered.
            if (orderNumber.isEmpty()) {
                continue;
            }
            // With the filter on, a wanted 640 x 480 drops a file of 800 x 600. A wanted size of 0
            // x 0 accepts every file, and a file of 0 x 0 passes for every wanted size.
            bool show = !FilterResolution || (XRes == 0 && YRes == 0) || (x == 0 && y == 0) ||
                        (x == XRes && y == YRes && resolution == 0);
            // For main panels with the user option off, this hides every file: the tree then shows
            // family nodes without children.
            if (!ShowCV4) {
                show = show && !parser.IsTVDCV4(file);
                // Once the project holds such a panel, only extension units and options are
                // offered, unless the user has switched that option on.
                if (lngExtConType == kMainPanels &&
                    !clsRegistry().LoadTavoraUserSpecificOption(enumShowCV5ifCV4Exists)) {
                    show = false;
                }
            }
            if (!ShowDisplaysWithoutButtons && !hasKeys) {
                show = false;
            }
            if (!show) {
                continue;
            }
            // A failure while classifying one file costs only that file's nodes.
            try {
                if (lngExtConType == kMainPanels) {
                    classifyMainPanel(filler, file, fileName, orderNumber, strLinkConnector);
                } else {
                    classifyExtension(filler, file, fileName, orderNumber, lngExtConType,
                                      mainPanelFile);
                }
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception& failure) {
        // Reached when a failure outside the per-file handler ends the scan; nodes added until
        // then stay in the tree.
        dialogs::critical(trvOutputTreeView, language.LoadLanguageStringX(kTitleText),
                          QString::fromStdString(failure.what()));
    }
    return 0;
}

// Shows the selected file's order number, description and preview, after selecting a node by order
// number if one is given. Returns 0 when a file was shown, even without a picture, and -1 for a
// family node or a failure.
std::int32_t clsHardwareLib::SelectItem(QTreeWidget* trvInputTreeView, QLabel* labOutputOrderNumber,
                                        QLabel* labOutputDescription,
                                        clsPictureBox* imgOutputPreview,
                                        QCheckBox* chkImpDefKeyConfig,
                                        const QString& strPreselectOrderNumber) const {
    const auto hidePreview = [&] {
        // This check is needed because the handler at the end also calls this when the missing
        // control is the preview itself.
        if (imgOutputPreview != nullptr) {
            imgOutputPreview->hide();
        }
    };
    try {
        if (trvInputTreeView == nullptr || labOutputOrderNumber == nullptr ||
            labOutputDescription == nullptr || imgOutputPreview == nullptr ||
            chkImpDefKeyConfig == nullptr) {
            throw std::invalid_argument("a control is missing");
        }
        if (!strPreselectOrderNumber.isEmpty()) {
            // The first node in the order the nodes were added.
            QTreeWidgetItem* first = nullptr;
            for (QTreeWidgetItemIterator it(trvInputTreeView); *it != nullptr; ++it) {
                QTreeWidgetItem* node = *it;
                // The caption must match exactly. A file listed under several families has several
                // matching nodes, and the lowest running number wins, wherever it stands in the
                // tree. Without a match the current selection is kept.
                if (node->text(0) == strPreselectOrderNumber &&
                    (first == nullptr ||
                     node->data(0, OrderRole).toInt() < first->data(0, OrderRole).toInt())) {
                    first = node;
                }
            }
            if (first != nullptr) {
                trvInputTreeView->setCurrentItem(first);
            }
        }
        QTreeWidgetItem* selected = trvInputTreeView->currentItem();
        if (selected == nullptr) {
            throw std::runtime_error("no node is selected");
        }
        const QString tag = NodeTag(selected);
        if (tag.isEmpty()) {
            // For a family node only the preview is hidden; the labels and the check box keep what
            // the last file left in them.
            hidePreview();
            return -1;
        }
        const auto name = paths::safeName(toLocalPath(tag));
        const QString folder = clsHWCFileParser::HardwareLibraryFolder();
        if (!name || folder.isEmpty()) {
            throw std::runtime_error("the node names no file of the hardware library");
        }
        const QString path = folder + fromLocalPath(*name);

        const clsHWCFileParser parser;
        // The texts are set before the picture is loaded, so they stay on show when the picture
        // fails and the result is -1.
        labOutputOrderNumber->setText(parser.Get_Ordernumber(path));
        // Only switches whether the box can be used; its check mark is left alone.
        chkImpDefKeyConfig->setEnabled(
            parser.IsSectionAvailable(path, QStringLiteral("KEYDEFAULTCONFIG")) ==
            common::clsIniReader::SectionPresent);
        const bool german = clsRegistry().GetTavoraLanguage().toUpper() == QLatin1String("GERMAN");
        labOutputDescription->setText(german ? parser.Get_049Remark(path)
                                             : parser.Get_001Remark(path));

        // A preview that is named but missing is not replaced by the bitmap.
        const QString preview = parser.Get_PreviewPicture(path);
        const QString pictureFile =
            preview.isEmpty() ? findFile(clsHWCFileParser::BitmapFolder(), parser.Get_Bitmap(path))
                              : findFile(clsHWCFileParser::PreviewFolder(), preview);
        if (pictureFile.isEmpty()) {
            // A file without a picture is no failure, hence 0 here.
            hidePreview();
            return 0;
        }
        imgOutputPreview->show();
        imgOutputPreview->Cls();
        const std::optional<QImage> picture = clsGdiPlus().LoadPic(pictureFile, true);
        // Covers both ways of getting no picture: an empty optional and a null image.
        if (!picture || picture->isNull()) {
            throw std::runtime_error("the picture cannot be loaded");
        }
        const double w = std::nearbyint(picture->width() * imgOutputPreview->TwipsPerPixelX());
        const double h = std::nearbyint(picture->height() * imgOutputPreview->TwipsPerPixelY());
        const double innerWidth = imgOutputPreview->ScaleWidth();
        const double innerHeight = imgOutputPreview->ScaleHeight();
        if (imgOutputPreview->Width() < w) {
            const double width = innerWidth - 2 * kPreviewMargin;
            if (width <= 0) {
                throw std::runtime_error("the picture box is too small for the preview");
            }
            // Keeps the proportions. At 15 twips per pixel, a 300 x 120 picture is 4500 x 1800; a
            // 200 x 150 box has 2970 x 2220 inside, so width is 2970 - 200 = 2770, height 1800 /
            // (4500 / 2770) = 1108 and the top edge (2220 - 1108) / 2 = 556.
            const double height = std::nearbyint(h / (w / width));
            imgOutputPreview->PaintPicture(*picture, kPreviewMargin, (innerHeight - height) / 2,
                                           width, height);
        } else if (imgOutputPreview->Height() < h) {
            const double height = innerHeight - 2 * kPreviewMargin;
            if (height <= 0) {
                throw std::runtime_error("the picture box is too small for the preview");
            }
            // The same with the sides exchanged. In that box, a 100 x 200 picture is 1500 x 3000,
            // so height is 2220 - 200 = 2020, width 1010 and the left edge (2970 - 1010) / 2 =
            // 980.
            const double width = std::nearbyint(w / (h / height));
            imgOutputPreview->PaintPicture(*picture, (innerWidth - width) / 2, kPreviewMargin,
                                           width, height);
        } else {
            // A picture that fits is stretched over the whole inner area, without margins and with
            // each direction scaled on its own.
            imgOutputPreview->PaintPicture(*picture, 0, 0, innerWidth, innerHeight);
        }
        return 0;
    } catch (const std::exception&) {
        // No message appears here, unlike in the scan; the caller learns of the failure from -1
        // alone.
        hidePreview();
        return -1;
    }
}

} // namespace tav::model
