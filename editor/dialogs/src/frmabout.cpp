#include "editordialogs/frmabout.h"

#include <element/helpscale.h>
#include <model/clslanguage.h>
#include <model/clstargetsystem.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QtGlobal>

#include <dlfcn.h>
#include <zip.h>

#include <cmath>
#include <exception>

namespace tav::editor {

namespace {

// The picture's design size in twips.
constexpr double PictureWidth = 1620;
constexpr double PictureHeight = 3705;

// Rounds to the nearest pixel, a half going to the even number in the default rounding mode. At 15
// twips per pixel 1620 gives 108, and 1900 gives 126.67 and so 127.
int px(double twips) {
    return static_cast<int>(std::nearbyint(twips / element::TwipsPerPixelX()));
}
int py(double twips) {
    return static_cast<int>(std::nearbyint(twips / element::TwipsPerPixelY()));
}

// The picture: a tall band with an operator panel's keys in front of a dark blue sky.
QPixmap aboutPicture(QSize size) {
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(20, 45, 90));
    sky.setColorAt(1, QColor(60, 120, 190));
    // A new QPixmap has undefined content, so the gradient must cover all of it before anything
    // else is drawn.
    p.fillRect(picture.rect(), sky);
    const double w = size.width();
    const double h = size.height();
    const QRectF panel(w * 0.12, h * 0.30, w * 0.76, h * 0.52);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(70, 72, 78));
    p.drawRoundedRect(panel, 6, 6);
    const QRectF screen(panel.left() + panel.width() * 0.1, panel.top() + panel.width() * 0.1,
                        panel.width() * 0.8, panel.height() * 0.25);
    p.setBrush(QColor(170, 210, 240));
    p.drawRect(screen);
    const double key = panel.width() * 0.22;
    // Three keys and four gaps fill the panel's width exactly: the keys take 0.66 of it and each
    // gap a quarter of the remaining 0.34. A panel 100 wide has keys of 22 and gaps of 8.5.
    const double gap = (panel.width() - 3 * key) / 4;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Heights derive from the panel's width, so the rows fit only while the panel is tall
            // enough. In a picture of 108 by 247 pixels the last row ends about 122 pixels below
            // the panel's top, within its height of about 128.
            const QRectF r(panel.left() + gap + column * (key + gap),
                           screen.bottom() + gap + row * (key * 0.8 + gap * 0.8), key, key * 0.8);
            p.setBrush(row == 3 && column == 2 ? QColor(60, 170, 90) : QColor(225, 225, 225));
            p.drawRoundedRect(r, 2, 2);
        }
    }
    p.setPen(QColor(235, 240, 250));
    QFont font = p.font();
    font.setBold(true);
    // The integer division gives 15 for a width of 108. The lower limit of 10 keeps the size valid
    // and legible in a very narrow picture.
    font.setPixelSize(std::max(10, size.width() / 7));
    p.setFont(font);
    p.drawText(QRectF(0, h * 0.08, w, h * 0.15), Qt::AlignCenter, QStringLiteral("TAVORA"));
    p.end();
    return picture;
}

// Draws a list line "name<TAB>    Vversion" as two columns, the version right-aligned, so that
// the versions stand under each other whatever the names' lengths.
class ComponentLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString line = index.data(Qt::DisplayRole).toString();
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        // initStyleOption has put the whole line into the text. With it emptied, the style draws
        // only the item itself, and the two columns are painted on top below.
        base.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);
        const QRect area = option.rect.adjusted(3, 0, -3, 0);
        // Trimming removes the four spaces that ComponentLine puts behind the tab, so they matter
        // only where a line is drawn without this delegate.
        const QString version = line.mid(tab + 1).trimmed();
        const int versionWidth = option.fontMetrics.horizontalAdvance(version);
        // The version keeps its full width and the name gets what is left, less a gap of 8 pixels.
        // With an area of 200 and a version of 50 the name has 142; a longer one loses its middle,
        // so its start and its ending stay visible.
        const QString name = option.fontMetrics.elidedText(line.left(tab), Qt::ElideMiddle,
                                                           area.width() - versionWidth - 8);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, name);
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, version);
        painter->restore();
    }
};

} // namespace

// The delegate splits at the first tab, so a name must not contain one.
QString ComponentLine(const QString& name, const QString& version) {
    return name + QStringLiteral("\t    V") + version;
}

QStringList frmAbout::OwnLibraries() {
    QStringList files;
    for (const char* name :
         {"ORV.TAV.BaseElement", "ORV.TAV.PanelViewer", "ORV.TAV.GlobalFunctions",
          "ORV.TAV.IniFileReader", "ORV.TAV.OSBasics", "ORV.TAV.SystemCreator"}) {
        files << QStringLiteral("lib%1.so").arg(QLatin1String(name));
    }
    return files;
}

// Asks the dynamic linker which file holds the address of a model function. The result ends in a
// slash because Load joins it directly with file names; it is empty when the lookup fails, and
// Load then uses the bare names.
QString frmAbout::LoadedLibraryFolder() {
    // The model library is one of the editor's own; its folder holds the others.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&tav::model::ParseDataNumber), &info) == 0 ||
        !info.dli_fname) {
        return {};
    }
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + QLatin1Char('/');
}

// An empty programFile stands for the running program and an empty libraryFolder for the folder of
// the loaded libraries. A folder that is passed in has to end in a slash.
frmAbout::frmAbout(QWidget* parent, const QString& programFile, const QString& libraryFolder)
    : QDialog(parent), m_imgAboutPic(new QLabel(this)),
      m_labProductName(new QLabel(QStringLiteral("@6009"), this)),
      m_labVersion(new QLabel(QStringLiteral("@6007"), this)),
      m_lstTavoraLocalComponents(new QListWidget(this)),
      m_lstWindowsComponents(new QListWidget(this)),
      m_labWarranty(new QLabel(QStringLiteral("@6006"), this)), m_labCopyRights(new QLabel(this)),
      m_cmdOK(new QPushButton(QStringLiteral("@100"), this)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("@6002"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(px(5265), py(5865));

    m_imgAboutPic->setObjectName(QStringLiteral("imgAboutPic"));
    m_imgAboutPic->setFrameShape(QFrame::Box);
    m_imgAboutPic->setGeometry(px(120), py(150), px(PictureWidth), py(PictureHeight));
    m_imgAboutPic->setScaledContents(true);

    // The texts stand right of the picture; the lists, the separator and the warranty run
    // below it over the whole width.
    const double left = 1900;
    const double right = 5265 - 120;
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSizeF(11);
    m_labProductName->setObjectName(QStringLiteral("labProductName"));
    m_labProductName->setFont(bold);
    m_labProductName->setGeometry(px(left), py(150), px(right - left), py(360));
    m_labVersion->setObjectName(QStringLiteral("labVersion"));
    m_labVersion->setGeometry(px(left), py(540), px(right - left), py(240));
    m_lstTavoraLocalComponents->setObjectName(QStringLiteral("lstTavoraLocalComponents"));
    m_lstTavoraLocalComponents->setGeometry(px(left), py(900), px(right - left), py(1400));
    m_lstWindowsComponents->setObjectName(QStringLiteral("lstWindowsComponents"));
    // The second list ends at 2400 + 1455 = 3855 twips, level with the lower edge of the picture's
    // design size at 150 + 3705.
    m_lstWindowsComponents->setGeometry(px(left), py(2400), px(right - left), py(1455));
    for (QListWidget* list : {m_lstTavoraLocalComponents, m_lstWindowsComponents}) {
        list->setSelectionMode(QAbstractItemView::NoSelection);
        // A view does not own its delegate, so the list is made its parent and deletes it.
        list->setItemDelegate(new ComponentLineDelegate(list));
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setFocusPolicy(Qt::NoFocus);
    }
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("fraSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(px(120), py(3990), px(right - 120), py(30));
    m_labWarranty->setObjectName(QStringLiteral("labWarranty"));
    m_labWarranty->setWordWrap(true);
    m_labWarranty->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labWarranty->setGeometry(px(120), py(4110), px(right - 120), py(720));
    m_labCopyRights->setObjectName(QStringLiteral("labCopyRights"));
    m_labCopyRights->setGeometry(px(120), py(4900), px(right - 120), py(240));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdOK->setGeometry(px(right - 1335), py(5865 - 120 - 375), px(1335), py(375));
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    try {
        Load(programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile,
             libraryFolder.isEmpty() ? LoadedLibraryFolder() : libraryFolder);
    } catch (const std::exception&) {
        // The box shows what was filled in.
    }
}

// Step 3 has to follow step 2: the version label starts as @6007, and the finished version text
// replaces whatever the translation made of it. The minor number is padded to two digits, so 5, 3
// and 12 read "Version 5.03 Build:12".
void frmAbout::Load(const QString& programFile, const QString& libraryFolder) {
    // 1. The picture, at the display's scale.
    const double scale = element::GetDpiScaleFactor();
    const double width = PictureWidth * scale;
    // At scale 1 this leaves 3675 twips, or 245 pixels at 15 twips per pixel. The label is resized
    // before the picture is drawn, because the picture takes the label's size.
    const double height = PictureHeight * scale - 30;
    m_imgAboutPic->resize(px(width), py(height));
    m_imgAboutPic->setPixmap(aboutPicture(m_imgAboutPic->size()));
    // 2.
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    // 3.
    m_labVersion->setText(QStringLiteral("Version %1.%2 Build:%3")
                              .arg(TAV_VERSION_MAJOR)
                              .arg(TAV_VERSION_MINOR, 2, 10, QLatin1Char('0'))
                              .arg(TAV_BUILD_NUMBER));
    // 4. The label shows its text as it stands ('&' marks no shortcut on a label without a
    // buddy), so the copyright is taken unchanged.
    m_labCopyRights->setTextFormat(Qt::PlainText);
    m_labCopyRights->setText(GetFileVersionRecord(programFile).LegalCopyright);
    // 5. The suite's own libraries by their records; then what this build uses of the
    // platform, with the versions it runs with.
    m_lstTavoraLocalComponents->clear();
    // Each list is cleared before it is filled, so running Load again does not double the lines.
    for (const QString& file : OwnLibraries()) {
        const udtFileVersionRecord record = GetFileVersionRecord(libraryFolder + file);
        m_lstTavoraLocalComponents->addItem(
            ComponentLine(record.OriginalFileName, record.FileVersion));
    }
    m_lstWindowsComponents->clear();
    // qVersion() reports the Qt loaded at run time, so one string serves the three Qt lines; their
    // names are fixed labels and no file is read for them.
    const QString qt = QString::fromLatin1(qVersion());
    for (const char* library : {"libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6"}) {
        m_lstWindowsComponents->addItem(ComponentLine(QLatin1String(library), qt));
    }
    m_lstWindowsComponents->addItem(
        ComponentLine(QStringLiteral("libzip.so"), QString::fromLatin1(zip_libzip_version())));
    m_lstWindowsComponents->addItem(ComponentLine(
        QStringLiteral("libOrvLyt.so"),
        GetFileVersionRecord(libraryFolder + QStringLiteral("libOrvLyt.so")).FileVersion));
}

} // namespace tav::editor
