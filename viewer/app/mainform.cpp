#include "mainform.h"

#include "LobexSettings.h"
#include "desktop/WindowFrame.h"
#include "desktop/WindowPlacement.h"
#include "geometry/Twips.h"
#include "resources/LinkCursor.h"
#include "viewer/check/ComparisonWindow.h"
#include "viewer/check/PatternCheckWindow.h"
#include "core/FccChecks.h"
#include "core/MountingNote.h"
#include "core/PatternComparison.h"
#include "core/NumberText.h"
#include "core/PatternLoader.h"
#include "core/Rotation.h"
#include "core/Scaling.h"
#include "viewer/app/SaveCommands.h"
#include "viewer/services/ViewerServices.h"
#include "sheet/PatternSheet.h"
#include "viewer/sheetview/SheetView.h"
#include "viewer/values/scroller.h"
#include "viewer/windows/Dialog.h"
#include "viewer/windows/Fhyper.h"
#include "viewer/windows/HyperJump.h"
#include "viewer/windows/PatternInformation.h"
#include "viewer/windows/SideWindowPlaces.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <variant>

namespace lobex {

namespace {

// Twips the sheet-shown window adds to the collapsed height (7300 - 200), and
// its width.
constexpr double sheetExtraHeightTwips = 7100;
constexpr double sheetWindowWidthTwips = 6300;

// The window's first place and size before start-up collapses it.
constexpr double initialLeftTwips = 45;
constexpr double initialTopTwips = 30;
constexpr double initialWidthTwips = 6405;
constexpr double initialHeightTwips = 7200;

// The items a load enables when its pattern passes the enabling test.
constexpr const char* loadedItems[] = {"Vie", "lst", "Txt", "RSF", "vert", "horz",
                                       "RADVERT", "Radhorz", "Prtstp", "Rotate", "sve", "scl"};

// The items start-up disables.
constexpr const char* startUpDisabledItems[] = {"Vie", "lst", "Prtstp", "Rotate", "sve", "scl"};

QFont sheetLabelFont(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void setLabelColors(QLabel& label, const QColor& text)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, Qt::white);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
}

QMenu* addSubmenu(QMenu& parent, const char* name, const QString& caption)
{
    QMenu* menu = parent.addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* addItem(QWidget& parent, const char* name, const QString& caption,
                 const QKeySequence& shortcut = QKeySequence())
{
    QAction* action = parent.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

// The open dialog's filters: the pattern files' own filter first and
// selected; then every format the loader reads, and any other file (the
// content decides).
QString patternFileFilters()
{
    return
        dialogFilter(QStringLiteral("Marlo Pattern Files *.fig"), QStringLiteral("*.fig")) + QStringLiteral(";;")
        + dialogFilter(QStringLiteral("All pattern files (*.fig *.pat)"), QStringLiteral("*.fig *.pat"))
        + QStringLiteral(";;")
        + dialogFilter(QStringLiteral("NSMA Files (*.adf)"), QStringLiteral("*.adf")) + QStringLiteral(";;")
        + dialogFilter(QStringLiteral("MSI Planet Files (*.msi *.pln)"), QStringLiteral("*.msi *.pln"))
        + QStringLiteral(";;")
        + dialogFilter(QStringLiteral("EDX and ComStudy Files (*.pat)"), QStringLiteral("*.pat"))
        + QStringLiteral(";;")
        + dialogFilter(QStringLiteral("FCC CSV and Column Files (*.csv *.txt *.tsv)"),
                       QStringLiteral("*.csv *.txt *.tsv"))
        + QStringLiteral(";;")
        + dialogFilter(QStringLiteral("SPLAT! Azimuth Files (*.az)"), QStringLiteral("*.az"))
        + QStringLiteral(";;") + dialogFilter(QStringLiteral("All files (*)"), QStringLiteral("*"));
}

} // namespace

mainform::mainform(ViewerDialogs& dialogs, Shell& shell, PrintDevices& printDevices, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      shell_(shell),
      printDevices_(printDevices),
      quit_([] { QCoreApplication::exit(0); })
{
    setWindowIcon(QIcon(QStringLiteral(":/images/lobex.png")));
    setAutoFillBackground(true);
    createMenus();
    createSheet();
    createZoomItems();
    move(twipsToScreenX(initialLeftTwips), twipsToScreenY(initialTopTwips));
    setFixedSize(twipsToScreenX(initialWidthTwips), twipsToScreenY(initialHeightTwips));
}

mainform::~mainform() = default;

scroller* mainform::valuesWindow() const
{
    return values_;
}

Fhyper* mainform::downloadWindow() const
{
    return downloadWindow_;
}

Dialog* mainform::firstRunDialog() const
{
    return firstRun_;
}

PatternInformation* mainform::informationWindow() const
{
    return information_;
}

void mainform::setFirstRunSetup(FirstRunSetup setup)
{
    firstRunSetup_ = std::make_unique<FirstRunSetup>(std::move(setup));
}

void mainform::setQuitFunction(std::function<void()> quit)
{
    quit_ = std::move(quit);
}

void mainform::createMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("Fle"));
    file->menuAction()->setObjectName(QStringLiteral("Fle"));
    connect(addItem(*file, "Lod", QStringLiteral("&Load"), QKeySequence(QStringLiteral("Ctrl+L"))),
            &QAction::triggered, this, &mainform::loadPattern);

    QMenu* save = addSubmenu(*file, "sve", QStringLiteral("&Save"));
    QMenu* text = addSubmenu(*save, "Txt", QStringLiteral("&Text"));
    connect(addItem(*text, "horz", QStringLiteral("&Horizontal"), QKeySequence(QStringLiteral("Ctrl+H"))),
            &QAction::triggered, this, [this] { saveFile(ExportFormat::text, Polarization::horizontal); });
    connect(addItem(*text, "vert", QStringLiteral("&Vertical"), QKeySequence(QStringLiteral("Ctrl+V"))),
            &QAction::triggered, this, [this] { saveFile(ExportFormat::text, Polarization::vertical); });
    QMenu* comStudy = addSubmenu(*save, "RSF", QStringLiteral("&ComStudy"));
    connect(addItem(*comStudy, "Radhorz", QStringLiteral("&Horizontal")), &QAction::triggered, this,
            [this] { saveFile(ExportFormat::comstudy, Polarization::horizontal); });
    connect(addItem(*comStudy, "RADVERT", QStringLiteral("&Vertical")), &QAction::triggered, this,
            [this] { saveFile(ExportFormat::comstudy, Polarization::vertical); });
    QMenu* spreadSheet = addSubmenu(*save, "csv", QStringLiteral("&Spread Sheet"));
    connect(addItem(*spreadSheet, "csvh", QStringLiteral("&Horizontal")), &QAction::triggered, this,
            [this] { saveFile(ExportFormat::csv, Polarization::horizontal); });
    connect(addItem(*spreadSheet, "csvv", QStringLiteral("&Vertical")), &QAction::triggered, this,
            [this] { saveFile(ExportFormat::csv, Polarization::vertical); });

    // The exchange formats that the loader reads, written back.
    QMenu* other = addSubmenu(*save, "oth", QStringLiteral("&Other Formats"));
    connect(addItem(*other, "othNsma", QStringLiteral("&NSMA (both polarizations)")), &QAction::triggered, this,
            [this] { saveFile(ExportFormat::nsma, Polarization::horizontal); });
    const struct {
        const char* name;
        const char* caption;
        ExportFormat format;
    } otherFormats[] = {
        {"othMsi", "&MSI Planet", ExportFormat::msi},
        {"othEdx", "&EDX", ExportFormat::edx},
        {"othFcc", "&FCC CSV", ExportFormat::fccCsv},
        {"othSplat", "&SPLAT! Azimuth", ExportFormat::splatAz},
    };
    for (const auto& entry : otherFormats) {
        QMenu* menu = addSubmenu(*other, entry.name, QString::fromLatin1(entry.caption));
        const std::string base = entry.name;
        const ExportFormat format = entry.format;
        QAction* horizontal = addItem(*menu, "", QStringLiteral("&Horizontal"));
        horizontal->setObjectName(QString::fromStdString(base + "H"));
        connect(horizontal, &QAction::triggered, this, [this, format] { saveFile(format, Polarization::horizontal); });
        QAction* vertical = addItem(*menu, "", QStringLiteral("&Vertical"));
        vertical->setObjectName(QString::fromStdString(base + "V"));
        connect(vertical, &QAction::triggered, this, [this, format] { saveFile(format, Polarization::vertical); });
    }

    connect(addItem(*file, "lst", QStringLiteral("Lis&t"), QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, &mainform::listValues);
    connect(addItem(*file, "Vie", QStringLiteral("&View")), &QAction::triggered, this,
            &mainform::drawPatternSheet);
    connect(addItem(*file, "Prtstp", QStringLiteral("&Print"), QKeySequence(QStringLiteral("Ctrl+P"))),
            &QAction::triggered, this, &mainform::printSheet);
    connect(addItem(*file, "Nd", QStringLiteral("&End"), QKeySequence(QStringLiteral("Ctrl+E"))),
            &QAction::triggered, this, [this] { quit_(); });

    connect(addItem(*bar, "Rotate", QStringLiteral("&Rotate")), &QAction::triggered, this,
            &mainform::rotatePattern);

    QMenu* scale = bar->addMenu(QStringLiteral("&Scale"));
    scale->setObjectName(QStringLiteral("scl"));
    scale->menuAction()->setObjectName(QStringLiteral("scl"));
    QAction* rms = addItem(*scale, "rms", QStringLiteral("&RMS"));
    rms->setCheckable(true);
    connect(rms, &QAction::triggered, this, [this] { chooseScale(true); });
    QAction* maxi = addItem(*scale, "maxi", QStringLiteral("&Maximum"));
    maxi->setCheckable(true);
    connect(maxi, &QAction::triggered, this, [this] { chooseScale(false); });

    connect(addItem(*bar, "UPG", QStringLiteral("&UpGrade")), &QAction::triggered, this,
            &mainform::showDownloadWindow);

    createToolsMenu();

    // The window's own state before start-up: only the exports that need a
    // pattern are off; start-up disables the rest.
    for (const char* name : {"Txt", "horz", "vert", "RSF", "Radhorz", "RADVERT"})
        item(name)->setEnabled(false);
}


void mainform::showPatternInformation()
{
    if (!information_)
        information_ = new PatternInformation(this);
    information_->showFacts(source_, sourceFile_);
    sideWindows().show(*information_, QStringLiteral("PatternInformation"));
}

void mainform::createSheet()
{
    auto* area = new QWidget(this);
    setCentralWidget(area);

    Picture1 = new SheetView(area);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(0, 0);

    // A click on the chart brings its azimuth into the values window.
    Picture1->setAzimuthClickHandler([this](int azimuth) { showAzimuthInValues(azimuth); });

    Label1 = new QLabel(Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setFont(sheetLabelFont(screenSheet::mountingNoteFontPoints, true));
    setLabelColors(*Label1, QColor(0, 0, 128));
    Label1->hide();

    Label2 = new QLabel(Picture1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setText(QString::fromUtf8(settings::hostLabel));
    Label2->setFont(sheetLabelFont(screenSheet::webAddressFontPoints, false));
    setLabelColors(*Label2, QColor(0, 0, 255));
    placeSheetLabels();
    Label2->installEventFilter(this);
}

// The two labels of the sheet at their places and sizes for the sheet's
// zoom; their fonts keep everything but the size.
void mainform::placeSheetLabels()
{
    const double zoom = Picture1->zoom();
    const double dpiX = logicalDpiX() * zoom;
    const double dpiY = logicalDpiY() * zoom;
    const auto place = [&](QLabel& label, const screenSheet::TwipsRect& rect, double points) {
        const PixelRect r = twipsRectBySize(rect.x, rect.y, rect.width, rect.height, dpiX, dpiY);
        label.setGeometry(r.x, r.y, r.width, r.height);
        QFont font = label.font();
        font.setPointSizeF(points * zoom);
        label.setFont(font);
    };
    place(*Label1, screenSheet::mountingNoteLabel, screenSheet::mountingNoteFontPoints);
    place(*Label2, screenSheet::webAddressLabel, screenSheet::webAddressFontPoints);
    // A host name longer than the label's place widens it up to the sheet's
    // edge, so that the link is not cut off in the middle.
    const int textWidth = Label2->fontMetrics().horizontalAdvance(Label2->text()) + 1;
    const double width = screenSheet::webLabelWidth(Label2->width(), textWidth, Label2->x(),
                                                    twipsToPixels(screenSheet::widthTwips, dpiX));
    Label2->resize(static_cast<int>(width), Label2->height());
}

QMenu* mainform::toolsMenu()
{
    if (auto* tools = menuBar()->findChild<QMenu*>(QStringLiteral("Tools"), Qt::FindDirectChildrenOnly))
        return tools;
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("Tools"));
    tools->menuAction()->setObjectName(QStringLiteral("Tools"));
    return tools;
}

void mainform::createZoomItems()
{
    QMenu* tools = toolsMenu();
    QAction* zoomIn = addItem(*tools, "zoomIn", QStringLiteral("Zoom In"));
    // Ctrl+= is Ctrl++ without the Shift most keyboards need for "+".
    zoomIn->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    connect(zoomIn, &QAction::triggered, this, [this] { stepZoom(1); });
    connect(addItem(*tools, "zoomOut", QStringLiteral("Zoom Out"), QKeySequence(QStringLiteral("Ctrl+-"))),
            &QAction::triggered, this, [this] { stepZoom(-1); });
    connect(addItem(*tools, "actualSize", QStringLiteral("Actual Size"), QKeySequence(QStringLiteral("Ctrl+0"))),
            &QAction::triggered, this, [this] { applyZoom(100, true); });
    // The window may have gone to another screen since the last zoom.
    connect(tools, &QMenu::aboutToShow, this, [this] { updateZoomItems(); });
}

const std::vector<int>& mainform::zoomSteps()
{
    static const std::vector<int> steps{50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
    return steps;
}

void mainform::setPreferences(ViewerPreferences& preferences)
{
    preferences_ = &preferences;
}

void mainform::setAvailableArea(std::function<QSize()> area)
{
    availableArea_ = std::move(area);
}

bool mainform::zoomFits(int percent) const
{
    QSize available;
    if (availableArea_) {
        available = availableArea_();
    } else {
        const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
        if (shownOn == nullptr)
            return true;
        available = shownOn->availableGeometry().size();
    }
    // The frame as far as the window system has told it; nothing before the
    // window first shows.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize window = sheetWindowSize(percent / 100.0);
    return window.width() + frame.width() <= available.width()
           && window.height() + frame.height() <= available.height();
}

// Zoom In needs a next step whose window fits the screen; Zoom Out a
// smaller step.
void mainform::updateZoomItems()
{
    const std::vector<int>& steps = zoomSteps();
    const auto next = std::upper_bound(steps.begin(), steps.end(), zoomPercent_);
    item("zoomIn")->setEnabled(next != steps.end() && zoomFits(*next));
    item("zoomOut")->setEnabled(zoomPercent_ > steps.front());
}

// One step up or down the zoom steps from the zoom shown.
void mainform::stepZoom(int direction)
{
    const std::vector<int>& steps = zoomSteps();
    if (direction > 0) {
        const auto next = std::upper_bound(steps.begin(), steps.end(), zoomPercent_);
        if (next != steps.end() && zoomFits(*next))
            applyZoom(*next, true);
        else
            updateZoomItems();
    } else {
        const auto next = std::lower_bound(steps.begin(), steps.end(), zoomPercent_);
        if (next != steps.begin())
            applyZoom(*std::prev(next), true);
    }
}

// Shows the sheet at a zoom: the sheet and its labels take the new size,
// a shown sheet is drawn again at it (its mounting note and the values
// window stay as they are), and the window follows. A kept zoom is written
// to the user's preferences.
void mainform::applyZoom(int percent, bool keep)
{
    if (percent != zoomPercent_) {
        zoomPercent_ = percent;
        Picture1->setZoom(percent / 100.0);
        placeSheetLabels();
        if (sheetShown_) {
            showSheetSize();
            redrawSheet();
        }
    }
    updateZoomItems();
    if (keep && preferences_ != nullptr)
        preferences_->setSheetZoomPercent(zoomPercent_);
}

void mainform::showAzimuthInValues(int azimuth)
{
    // Only an open values window follows the chart; the List command opens it.
    if (values_ && values_->isVisible())
        values_->showAzimuth(azimuth);
}

QAction* mainform::item(const char* name) const
{
    return findChild<QAction*>(QString::fromLatin1(name));
}

int mainform::twipsToScreenX(double twips) const
{
    return twipsToPixels(twips, logicalDpiX());
}

int mainform::twipsToScreenY(double twips) const
{
    return twipsToPixels(twips, logicalDpiY());
}

void mainform::setBackground(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

QString mainform::commandLineFileName(const QStringList& arguments)
{
    QString name = arguments.join(QLatin1Char(' ')).trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2).trimmed();
    return name;
}

void mainform::startUp(const QStringList& commandLine)
{
    document_.Textaz = "0";
    collapseMainWindow();

    if (!firstRunSetup_)
        setFirstRunSetup(FirstRunSetup::forRunningProgram());
    Textfl = firstRunSetup_->marker.inProgramFolder();
    checkMarkerFile();

    for (const char* name : startUpDisabledItems)
        item(name)->setEnabled(false);

    angleTables_ = AngleTables::build();

    // The zoom the user kept last time; one that is not a zoom step is
    // ignored. A kept zoom above the actual size whose window would not fit
    // this screen comes down to the largest step that fits, the actual size
    // at least; the preference stays for a larger screen.
    if (!preferences_) {
        ownPreferences_ = std::make_unique<IniViewerPreferences>();
        preferences_ = ownPreferences_.get();
    }
    const std::optional<int> keptZoom = preferences_->sheetZoomPercent();
    if (keptZoom && std::ranges::find(zoomSteps(), *keptZoom) != zoomSteps().end()) {
        int shown = *keptZoom;
        const std::vector<int>& steps = zoomSteps();
        for (auto step = std::ranges::find(steps, shown); shown > 100 && !zoomFits(shown); --step)
            shown = *std::prev(step);
        applyZoom(shown, false);
    }
    updateZoomItems();

    // The caption shows the name upper-cased as given; the load uses it as
    // it is, since file names here are case-sensitive.
    const QString name = commandLineFileName(commandLine);
    if (!name.isEmpty())
        setWindowTitle(name.toUpper());
    document_.Textaz = "0";
    Text1 = name;

    if (firstRun_ && !name.isEmpty()) {
        // Started on a file (a double-click): once the question is answered,
        // the viewer shows that file instead of ending.
        firstRun_->setAfterAnswer([this] {
            showFramed();
            raise();
            activateWindow();
        });
    }
    // The file is loaded before the window first shows, so that the window
    // is placed and sized once, its frame at the top of the screen.
    if (!Text1.isEmpty())
        loadPattern();
    if (!firstRun_)
        showFramed();
}

// The first show: the frame is asked for as late as possible, so that the
// window's place before it is the frame's.
void mainform::showFramed()
{
    askFixedFrame(*this, FrameButtons::minimizeAndClose, TaskbarEntry::shown);
    showWithFrameTop(*this, 0);
}

void mainform::checkMarkerFile()
{
    // Without the marker the first-run dialog takes over: it hides this
    // window, shows itself without waiting, and ends the program once
    // answered or closed. Start-up goes on either way.
    firstRun_ = Dialog::showOnFirstRun(this, dialogs_, *firstRunSetup_);
}

void mainform::collapseMainWindow()
{
    setBackground(QApplication::palette().color(QPalette::Button));
    Picture1->hide();
    sheetShown_ = false;
    const QSize bar = menuBar()->sizeHint();
    setFixedSize(bar.width(), bar.height());
    placeFrameAtTop();
    baseHeight = pixelsToTwips(bar.height(), logicalDpiY());
}

// The window's top edge, title bar included, goes to the top of the screen,
// also while it waits hidden behind the first-run question.
void mainform::placeFrameAtTop()
{
    placeFrameTop(*this, 0);
}

// The sheet-shown window at a zoom: the sheet's size, never narrower than
// the menu bar, so that no menu hides behind the bar's extension button at
// small zooms (the room right of a narrow sheet stays white).
QSize mainform::sheetWindowSize(double zoom) const
{
    return {std::max(twipsToScreenX(sheetWindowWidthTwips * zoom), menuBar()->sizeHint().width()),
            twipsToScreenY(baseHeight + sheetExtraHeightTwips * zoom)};
}

void mainform::showSheetSize()
{
    setFixedSize(sheetWindowSize(Picture1->zoom()));
}

void mainform::loadPattern()
{
    QFont linkFont = Label2->font();
    linkFont.setUnderline(true);
    Label2->setFont(linkFont);
    setLabelColors(*Label2, QColor(0, 0, 255));
    Label2->setCursor(linkCursor());
    document_.justRotated = false;
    scroller& values = ensureValuesWindow();
    values.setScrollPosition(0);
    const bool sheetWasShown = sheetShown_;
    collapseMainWindow();
    Picture1->clearSheet();
    values.clearRows();

    QString name;
    if (Text1.isEmpty()) {
        const QString filters = patternFileFilters();
        name = dialogs_.openFileName(this, QStringLiteral("Open a Pattern File"), filters).trimmed();
    } else {
        name = Text1;
        Text1.clear();
    }
    if (name.size() < 4) {
        // Nothing was read: the values window goes on showing the document.
        refillValuesLists();
        return;
    }

    LoadResult result = loadPatternFile(QFile::encodeName(name).toStdString(), document_);
    if (const auto* error = std::get_if<LoadError>(&result)) {
        dialogs_.message(this, QMessageBox::Warning, QStringLiteral("Load Pattern"),
                         QString::fromStdString(error->message), QMessageBox::Ok, QMessageBox::Ok);
        // The document was not touched: show its sheet again as it was.
        if (sheetWasShown)
            drawPatternSheet();
        else
            refillValuesLists();
        return;
    }

    auto& loaded = std::get<LoadSuccess>(result);
    source_ = loaded.source;
    sourceFile_ = name.toStdString();
    item("info")->setEnabled(true);
    if (information_)
        information_->showFacts(source_, sourceFile_);
    switch (loaded.kind) {
    case PatternFileKind::pat:
        document_ = std::move(loaded.document);
        setWindowTitle(QStringLiteral("Pattern File ") + name);
        drawPatternSheet();
        return;
    case PatternFileKind::fig:
    case PatternFileKind::imported:
        document_ = std::move(loaded.document);
        fillValuesWindow();
        break;
    case PatternFileKind::other:
        break;
    }
    if (loaded.enablesMenus)
        enableLoadedMenus();
    drawPatternSheet();
}

void mainform::enableLoadedMenus()
{
    for (const char* name : loadedItems)
        item(name)->setEnabled(true);
}

void mainform::drawPatternSheet()
{
    setBackground(Qt::white);
    Label1->show();
    Picture1->show();
    Picture1->clearSheet();
    showSheetSize();
    sheetShown_ = true;

    mountingNote_ = buildMountingNote(document_);
    Label1->setText(QString::fromStdString(mountingNote_));

    drawPatternSheetContent(Picture1->surface(), document_, angleTables_, userDecimalSeparator(),
                            Picture1->referenceField());
    Picture1->update();
    Picture1->setReadoutDocument(&document_);

    fillValuesWindow();
}

void mainform::redrawSheet()
{
    // The shown sheet drawn again (at a new zoom, with or without the
    // reference); the values window and the mounting note stay as they are.
    if (!sheetShown_)
        return;
    Picture1->clearSheet();
    drawPatternSheetContent(Picture1->surface(), document_, angleTables_, userDecimalSeparator(),
                            Picture1->referenceField());
    Picture1->update();
}

scroller& mainform::ensureValuesWindow()
{
    if (!values_)
        values_ = new scroller(this);
    return *values_;
}

void mainform::refillValuesLists()
{
    computeDbTexts(document_, userDecimalSeparator());
    ensureValuesWindow().fillFromDocument(document_);
}

void mainform::fillValuesWindow()
{
    refillValuesLists();
    scroller& values = ensureValuesWindow();
    const QString caption = QString::fromStdString(document_.header.callSign() + "#"
                                                   + document_.header.figureNumber());
    setWindowTitle(caption);
    values.setWindowTitle(caption);
    refreshCheckWindows();
}

void mainform::chooseScale(bool rmsMode)
{
    item("rms")->setChecked(rmsMode);
    item("maxi")->setChecked(!rmsMode);
    scalePattern();
}

void mainform::scalePattern()
{
    if (item("rms")->isChecked())
        lobex::scalePattern(document_, ScaleMode::rms);
    else if (item("maxi")->isChecked())
        lobex::scalePattern(document_, ScaleMode::maximum);
    fillValuesWindow();
    drawPatternSheet();
}

void mainform::rotatePattern()
{
    ensureValuesWindow().clearRows();
    std::optional<int> amount;
    while (!amount) {
        const std::optional<QString> typed =
            dialogs_.inputText(this, QStringLiteral("Pattern Rotation"),
                               QStringLiteral("Enter a value from -359 to 359."), QStringLiteral("1"));
        amount = parseRotationInput(typed.value_or(QString()).toStdString());
    }
    lobex::rotatePattern(document_, *amount);
    fillValuesWindow();
    drawPatternSheet();
}

void mainform::listValues()
{
    setBackground(Qt::white);
    showSheetSize();
    fillValuesWindow();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    scroller& values = ensureValuesWindow();
    values.show();
    values.raise();
    values.activateWindow();
}

void mainform::printSheet()
{
    runPrintCommand(this, document_, printState_, mountingNote_, printDevices_, reference_ ? &*reference_ : nullptr);
}

void mainform::saveFile(ExportFormat format, Polarization polarization)
{
    runSaveCommand(dialogs_, this, document_, format, polarization);
}

SideWindowPlaces& mainform::sideWindows()
{
    if (!preferences_) {
        ownPreferences_ = std::make_unique<IniViewerPreferences>();
        preferences_ = ownPreferences_.get();
    }
    if (!sideWindows_)
        sideWindows_ = new SideWindowPlaces(*this, *preferences_);
    return *sideWindows_;
}

void mainform::showDownloadWindow()
{
    if (!downloadWindow_)
        downloadWindow_ = new Fhyper(shell_, this);
    downloadWindow_->show();
    downloadWindow_->raise();
    downloadWindow_->activateWindow();
}

ComparisonWindow* mainform::comparisonWindow() const
{
    return comparison_;
}

PatternCheckWindow* mainform::patternCheckWindow() const
{
    return check_;
}

// The suite's own commands, after the menus of the original window.
void mainform::createToolsMenu()
{
    QMenu* tools = toolsMenu();
    QAction* information = addItem(*tools, "info", QStringLiteral("Pattern Information"));
    information->setEnabled(false); // until a file is loaded
    connect(information, &QAction::triggered, this, &mainform::showPatternInformation);
    connect(addItem(*tools, "cmpWith", QStringLiteral("Compare With...")), &QAction::triggered, this,
            &mainform::compareWith);
    QAction* clear = addItem(*tools, "cmpClear", QStringLiteral("Clear Comparison"));
    clear->setEnabled(false);
    connect(clear, &QAction::triggered, this, &mainform::clearComparison);
    QAction* comparison = addItem(*tools, "cmpShow", QStringLiteral("Comparison"));
    comparison->setEnabled(false);
    connect(comparison, &QAction::triggered, this, &mainform::showComparison);
    connect(addItem(*tools, "fccCheck", QStringLiteral("Pattern Check")), &QAction::triggered, this,
            &mainform::showPatternCheck);
}

void mainform::compareWith()
{
    const QString filters = patternFileFilters();
    const QString name =
        dialogs_.openFileName(this, QStringLiteral("Compare With a Reference Pattern"), filters).trimmed();
    if (name.isEmpty())
        return;
    LoadResult result = loadPatternFile(QFile::encodeName(name).toStdString(), PatternDocument());
    if (const auto* error = std::get_if<LoadError>(&result)) {
        dialogs_.message(this, QMessageBox::Warning, QStringLiteral("Compare With"),
                         QString::fromStdString(error->message), QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    const auto& loaded = std::get<LoadSuccess>(result);
    reference_ = referenceField(loaded.document);
    referenceName_ = QFileInfo(name).fileName();
    Picture1->setReferenceField(&*reference_);
    item("cmpClear")->setEnabled(true);
    item("cmpShow")->setEnabled(true);
    redrawSheet();
    showComparison();
}

void mainform::clearComparison()
{
    Picture1->setReferenceField(nullptr);
    reference_.reset();
    referenceName_.clear();
    item("cmpClear")->setEnabled(false);
    item("cmpShow")->setEnabled(false);
    redrawSheet();
    if (comparison_)
        comparison_->hide();
    refreshCheckWindows();
}

void mainform::showComparison()
{
    if (!reference_)
        return;
    if (!comparison_)
        comparison_ = new ComparisonWindow(this);
    refreshCheckWindows();
    sideWindows().show(*comparison_, QStringLiteral("Comparison"));
}

void mainform::showPatternCheck()
{
    if (!check_)
        check_ = new PatternCheckWindow(this);
    refreshCheckWindows();
    sideWindows().show(*check_, QStringLiteral("PatternCheck"));
}

void mainform::refreshCheckWindows()
{
    const char decimalPoint = userDecimalSeparator();
    const FieldArray* reference = reference_ ? &*reference_ : nullptr;
    if (comparison_ && reference)
        comparison_->setComparison(comparePatterns(document_.horizontalField, document_.verticalField, *reference),
                                   referenceName_, decimalPoint);
    if (check_)
        check_->setCheck(checkPattern(document_.horizontalField, document_.verticalField, reference),
                         reference != nullptr, decimalPoint);
}

void mainform::closeEvent(QCloseEvent* event)
{
    if (downloadWindow_)
        downloadWindow_->close();
    if (firstRun_)
        firstRun_->close();
    if (values_)
        values_->close();
    if (comparison_)
        comparison_->close();
    if (check_)
        check_->close();
    if (information_)
        information_->close();
    event->accept();
}

bool mainform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && Label2->rect().contains(mouse->position().toPoint())) {
            HyperJump(shell_, QString::fromUtf8(settings::homePageAddress));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace lobex
