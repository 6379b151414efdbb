#include "mainform.h"

#include "LobexSettings.h"
#include "desktop/WindowFrame.h"
#include "desktop/WindowPlacement.h"
#include "geometry/Twips.h"
#include "resources/LinkCursor.h"
#include "core/BeamFigures.h"
#include "core/MountingNote.h"
#include "core/NumberText.h"
#include "core/PatternLoader.h"
#include "core/Rotation.h"
#include "core/Scaling.h"
#include "core/formats/PatternFormats.h"
#include "viewer/app/CheckWindows.h"
#include "viewer/app/ExhibitCommands.h"
#include "viewer/check/PatternCheckWindow.h"
#include "viewer/app/MenuActions.h"
#include "viewer/app/SaveCommands.h"
#include "services/Dialogs.h"
#include "services/Preferences.h"
#include "services/Shell.h"
#include "viewer/app/SheetZoom.h"
#include "sheet/PatternSheet.h"
#include "viewer/sheetview/SheetView.h"
#include "viewer/values/scroller.h"
#include "viewer/windows/Dialog.h"
#include "viewer/windows/ElevationWindow.h"
#include "viewer/windows/Fhyper.h"
#include "viewer/windows/HyperJump.h"
#include "viewer/windows/PatternInformation.h"
#include "viewer/windows/SideWindowPlaces.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <variant>

namespace lobex {

namespace {

// The window's first place and size before start-up collapses it.
constexpr double initialLeftTwips = 45;
constexpr double initialTopTwips = 30;
constexpr double initialWidthTwips = 6405;
constexpr double initialHeightTwips = 7200;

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

// The open and compare dialogs' filters, from the table of formats: the
// pattern files' own filter first and selected, then all pattern files,
// every format the loader reads, and any other file (the content decides).
QString patternFileFilters()
{
    QStringList filters;
    for (const FormatFilter& filter : openDialogFilters())
        filters.push_back(dialogFilter(QString::fromStdString(filter.label), QString::fromStdString(filter.patterns)));
    return filters.join(QStringLiteral(";;"));
}

} // namespace

mainform::mainform(ViewerDialogs& dialogs, Shell& shell, PrintDevices& printDevices, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      shell_(shell),
      printDevices_(printDevices),
      quit_([] { QCoreApplication::exit(0); }),
      checks_(std::make_unique<CheckWindows>(*this, dialogs, document_))
{
    setWindowIcon(QIcon(QStringLiteral(":/images/lobex.png")));
    setAutoFillBackground(true);
    checks_->setShowWindow([this](QWidget& window, const QString& name) { sideWindows().show(window, name); });
    createMenus();
    createSheet();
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

ElevationWindow* mainform::elevationWindow() const
{
    return elevation_;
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
    actions_ = std::make_unique<MenuActions>(buildMenuActions(*menuBar()));
    const MenuActions& a = *actions_;
    connect(a.load, &QAction::triggered, this, &mainform::loadPattern);
    for (const MenuActions::SaveItem& item : a.saveItems) {
        connect(item.action, &QAction::triggered, this,
                [this, item] { saveFile(item.format, item.polarization); });
    }
    connect(a.list, &QAction::triggered, this, &mainform::listValues);
    connect(a.view, &QAction::triggered, this, &mainform::drawPatternSheet);
    connect(a.print, &QAction::triggered, this, &mainform::printSheet);
    connect(a.saveExhibit, &QAction::triggered, this, &mainform::saveExhibit);
    connect(a.printExhibit, &QAction::triggered, this, &mainform::printExhibit);
    connect(a.end, &QAction::triggered, this, [this] { quit_(); });
    connect(a.rotate, &QAction::triggered, this, &mainform::rotatePattern);
    connect(a.rms, &QAction::triggered, this, [this] { chooseScale(true); });
    connect(a.maximum, &QAction::triggered, this, [this] { chooseScale(false); });
    connect(a.upgrade, &QAction::triggered, this, &mainform::showDownloadWindow);
    connect(a.information, &QAction::triggered, this, &mainform::showPatternInformation);
    connect(a.elevation, &QAction::triggered, this, &mainform::showElevationPattern);
    connect(a.compareWith, &QAction::triggered, this, &mainform::compareWith);
    connect(a.clearComparison, &QAction::triggered, this, &mainform::clearComparison);
    connect(a.showComparison, &QAction::triggered, this, [this] { checks_->showComparison(); });
    connect(a.patternCheck, &QAction::triggered, this, [this] { checks_->showPatternCheck(); });
    connect(a.zoomIn, &QAction::triggered, this, [this] { stepZoom(1); });
    connect(a.zoomOut, &QAction::triggered, this, [this] { stepZoom(-1); });
    connect(a.actualSize, &QAction::triggered, this, [this] { applyZoom(100, true); });
    // The window may have gone to another screen since the last zoom.
    connect(a.toolsMenu(), &QMenu::aboutToShow, this, [this] { updateZoomItems(); });
}

void mainform::showPatternInformation()
{
    if (!information_) {
        information_ = new PatternInformation(this);
        information_->setFrequencyChosen([this](double megahertz) { reloadAtFrequency(megahertz); });
    }
    information_->showFacts(source_, sourceFile_, document_.header.comments(), beamFigureRows(document_));
    sideWindows().show(*information_, QStringLiteral("PatternInformation"));
}

void mainform::showElevationPattern()
{
    if (!elevation_)
        elevation_ = new ElevationWindow(this);
    elevation_->showCuts(document_.antennaFacts.elevationCuts);
    sideWindows().show(*elevation_, QStringLiteral("ElevationPattern"));
}

void mainform::followLoadedFile()
{
    const std::vector<ElevationCut>& cuts = document_.antennaFacts.elevationCuts;
    actions_->elevation->setEnabled(!cuts.empty());
    if (elevation_)
        elevation_->showCuts(cuts);
    if (information_)
        information_->showFacts(source_, sourceFile_, document_.header.comments(), beamFigureRows(document_));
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

const std::vector<int>& mainform::zoomSteps()
{
    return sheetZoom::steps();
}

void mainform::setPreferences(ViewerPreferences& preferences)
{
    preferences_ = &preferences;
}

void mainform::setAvailableArea(std::function<QSize()> area)
{
    availableArea_ = std::move(area);
}

std::optional<sheetZoom::Room> mainform::zoomRoom() const
{
    QSize available;
    if (availableArea_) {
        available = availableArea_();
    } else {
        const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
        if (shownOn == nullptr)
            return std::nullopt;
        available = shownOn->availableGeometry().size();
    }
    // The frame as far as the window system has told it; nothing before the
    // window first shows.
    const QSize frame = frameGeometry().size() - geometry().size();
    return sheetZoom::Room{static_cast<double>(logicalDpiX()),
                           static_cast<double>(logicalDpiY()),
                           baseHeight,
                           {frame.width(), frame.height()},
                           {available.width(), available.height()},
                           menuBar()->sizeHint().width()};
}

// Zoom In needs a next step whose window fits the screen; Zoom Out a
// smaller step.
void mainform::updateZoomItems()
{
    actions_->zoomIn->setEnabled(sheetZoom::stepUp(zoomPercent_, zoomRoom()).has_value());
    actions_->zoomOut->setEnabled(sheetZoom::stepDown(zoomPercent_).has_value());
}

// One step up or down the zoom steps from the zoom shown.
void mainform::stepZoom(int direction)
{
    const std::optional<int> next =
        direction > 0 ? sheetZoom::stepUp(zoomPercent_, zoomRoom()) : sheetZoom::stepDown(zoomPercent_);
    if (next)
        applyZoom(*next, true);
    else
        updateZoomItems();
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
    document_.totalRotation = 0;
    collapseMainWindow();

    if (!firstRunSetup_)
        setFirstRunSetup(FirstRunSetup::forRunningProgram());
    checkMarkerFile();

    for (QAction* action : actions_->disabledAtStartUp)
        action->setEnabled(false);

    angleTables_ = AngleTables::build();

    // The zoom the user kept last time; one that is not a zoom step is
    // ignored. A kept zoom above the actual size whose window would not fit
    // this screen comes down to the largest step that fits, the actual size
    // at least; the preference stays for a larger screen.
    if (!preferences_) {
        ownPreferences_ = std::make_unique<IniViewerPreferences>();
        preferences_ = ownPreferences_.get();
    }
    if (const std::optional<int> shown = sheetZoom::startingZoom(preferences_->sheetZoomPercent(), zoomRoom()))
        applyZoom(*shown, false);
    updateZoomItems();

    // The caption shows the name upper-cased as given; the load uses it as
    // it is, since file names here are case-sensitive.
    const QString name = commandLineFileName(commandLine);
    if (!name.isEmpty())
        setWindowTitle(name.toUpper());
    document_.totalRotation = 0;
    pendingFileName_ = name;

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
    if (!pendingFileName_.isEmpty())
        loadPattern();
    if (!firstRun_)
        showFramed();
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

// The first show: the frame is asked for as late as possible, so that the
// window's place before it is the frame's.
void mainform::showFramed()
{
    askFixedFrame(*this, FrameButtons::minimizeAndClose, TaskbarEntry::shown);
    showWithFrameTop(*this, 0);
}

// The sheet-shown window is the sheet's size, never narrower than the menu
// bar, so that no menu hides behind the bar's extension button at small
// zooms (the room right of a narrow sheet stays white).
void mainform::showSheetSize()
{
    const sheetZoom::Size size = sheetZoom::sheetWindowSize(zoomPercent_, logicalDpiX(), logicalDpiY(), baseHeight,
                                                            menuBar()->sizeHint().width());
    setFixedSize(size.width, size.height);
}

bool mainform::prepareForLoad()
{
    QFont linkFont = Label2->font();
    linkFont.setUnderline(true);
    Label2->setFont(linkFont);
    setLabelColors(*Label2, QColor(0, 0, 255));
    Label2->setCursor(linkCursor());
    document_.justRotated = false;
    if (values_)
        values_->setScrollPosition(0);
    const bool sheetWasShown = sheetShown_;
    collapseMainWindow();
    Picture1->clearSheet();
    if (values_)
        values_->clearRows();
    return sheetWasShown;
}

void mainform::loadPattern()
{
    const bool sheetWasShown = prepareForLoad();
    QString name;
    if (pendingFileName_.isEmpty()) {
        name = askForPatternFile(QStringLiteral("Open a Pattern File"));
    } else {
        name = pendingFileName_;
        pendingFileName_.clear();
    }
    if (name.size() < 4) {
        // Nothing was read: the values window goes on showing the document.
        refillValuesLists();
        return;
    }
    readPatternFile(name, std::nullopt, sheetWasShown);
}

void mainform::reloadAtFrequency(double megahertz)
{
    if (sourceFile_.empty())
        return;
    // The sheet stays shown while the file is read again: the window keeps
    // its size and place, and the drawing of the new pattern replaces it.
    document_.justRotated = false;
    if (values_)
        values_->setScrollPosition(0);
    readPatternFile(QString::fromStdString(sourceFile_), megahertz, sheetShown_);
    // Also after a failed read: the choice shows again the frequency read.
    followLoadedFile();
}

void mainform::readPatternFile(const QString& name, std::optional<double> frequency, bool sheetWasShown)
{
    LoadResult result = loadPatternFile(QFile::encodeName(name).toStdString(), document_, std::nullopt, frequency);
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
    imported_ = loaded.kind == PatternFileKind::imported;
    // The suite's commands that need a pattern.
    for (QAction* action : {actions_->information, actions_->compareWith, actions_->patternCheck,
                            actions_->saveExhibit, actions_->printExhibit})
        action->setEnabled(true);
    switch (loaded.kind) {
    case PatternFileKind::pat:
        document_ = std::move(loaded.document);
        followLoadedFile();
        setWindowTitle(QStringLiteral("Pattern File ") + name);
        drawPatternSheet();
        return;
    case PatternFileKind::fig:
    case PatternFileKind::imported:
        document_ = std::move(loaded.document);
        followLoadedFile();
        fillValuesWindow();
        break;
    case PatternFileKind::other:
        break;
    }
    if (loaded.enablesMenus)
        enableLoadedMenus();
    checks_->setPatternName(patternName());
    drawPatternSheet();
}

void mainform::enableLoadedMenus()
{
    for (QAction* action : actions_->enabledByLoad)
        action->setEnabled(true);
}

void mainform::drawPatternSheet()
{
    setBackground(Qt::white);
    Label1->show();
    Picture1->show();
    Picture1->clearSheet();
    showSheetSize();
    sheetShown_ = true;

    // The note reads the just-rotated flag: right after a rotation it tells
    // of the index plate, and every later drawing of the same pattern of the
    // rotation instead. The traces are closed for whoever reads element 360.
    mountingNote_ = buildMountingNote(document_);
    Label1->setText(QString::fromStdString(mountingNote_));
    document_.justRotated = false;
    closeTraces(document_);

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

// The values window is built when List first shows it, not at start-up or
// load; List fills it from the document.
scroller& mainform::ensureValuesWindow()
{
    if (!values_)
        values_ = new scroller(this);
    return *values_;
}

void mainform::refillValuesLists()
{
    computeDbTexts(document_, userDecimalSeparator());
    if (values_)
        values_->fillFromDocument(document_);
}

void mainform::fillValuesWindow()
{
    refillValuesLists();
    QString caption = QString::fromStdString(document_.header.callSign() + "#"
                                             + document_.header.figureNumber());
    if (imported_ && caption == QStringLiteral("#"))
        caption = patternName();
    setWindowTitle(caption);
    if (values_)
        values_->setWindowTitle(caption);
    checks_->setPatternName(patternName());
    checks_->refresh();
}

void mainform::chooseScale(bool rmsMode)
{
    actions_->rms->setChecked(rmsMode);
    actions_->maximum->setChecked(!rmsMode);
    scalePattern();
}

void mainform::scalePattern()
{
    if (actions_->rms->isChecked())
        lobex::scalePattern(document_, ScaleMode::rms);
    else if (actions_->maximum->isChecked())
        lobex::scalePattern(document_, ScaleMode::maximum);
    fillValuesWindow();
    drawPatternSheet();
}

void mainform::rotatePattern()
{
    if (values_)
        values_->clearRows();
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
    scroller& values = ensureValuesWindow();
    fillValuesWindow();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    values.show();
    values.raise();
    values.activateWindow();
}

void mainform::printSheet()
{
    const std::optional<FieldArray>& reference = checks_->reference();
    runPrintCommand(this, document_, printState_, mountingNote_, printDevices_, dialogs_,
                    reference ? &*reference : nullptr);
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
    return checks_->comparisonWindow();
}

PatternCheckWindow* mainform::patternCheckWindow() const
{
    return checks_->patternCheckWindow();
}

const std::optional<FieldArray>& mainform::referencePattern() const
{
    return checks_->reference();
}

QString mainform::askForPatternFile(const QString& title)
{
    // The folder of the last pattern chosen, while it is there.
    QString folder = preferences_ != nullptr ? preferences_->patternFolder().value_or(QString()) : QString();
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        folder.clear();
    const QString name = dialogs_.openFileName(this, title, patternFileFilters(), folder).trimmed();
    if (!name.isEmpty() && preferences_ != nullptr)
        preferences_->setPatternFolder(QFileInfo(name).absolutePath());
    return name;
}

void mainform::compareWith()
{
    const QString name = askForPatternFile(QStringLiteral("Compare With a Reference Pattern"));
    if (name.isEmpty() || !checks_->loadReference(name))
        return;
    Picture1->setReferenceField(&*checks_->reference());
    actions_->clearComparison->setEnabled(true);
    actions_->showComparison->setEnabled(true);
    redrawSheet();
    checks_->showComparison();
}

void mainform::clearComparison()
{
    Picture1->setReferenceField(nullptr);
    checks_->clearReference();
    actions_->clearComparison->setEnabled(false);
    actions_->showComparison->setEnabled(false);
    redrawSheet();
}

void mainform::closeEvent(QCloseEvent* event)
{
    if (downloadWindow_)
        downloadWindow_->close();
    if (firstRun_)
        firstRun_->close();
    if (values_)
        values_->close();
    checks_->close();
    if (information_)
        information_->close();
    if (elevation_)
        elevation_->close();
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

QString mainform::patternName() const
{
    const PatternHeader& header = document_.header;
    if (header.callSign().empty() && header.figureNumber().empty())
        return QFileInfo(QString::fromStdString(sourceFile_)).fileName();
    return QString::fromStdString(header.callSign() + "#" + header.figureNumber());
}

ExhibitInput mainform::exhibitInput() const
{
    const std::optional<FieldArray>& reference = checks_->reference();
    const PatternCheckWindow* check = checks_->patternCheckWindow();
    return {reference ? &*reference : nullptr, check != nullptr ? check->options() : CheckOptions{},
            {QFileInfo(QString::fromStdString(sourceFile_)).fileName().toStdString(),
             checks_->referenceName().toStdString(), exhibitDateToday()}};
}

void mainform::saveExhibit()
{
    runSaveExhibitCommand(dialogs_, this, document_, exhibitInput());
}

void mainform::printExhibit()
{
    runPrintExhibitCommand(this, document_, printState_, printDevices_, dialogs_, exhibitInput());
}

} // namespace lobex
