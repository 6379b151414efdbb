#pragma once
// The viewer's main window: the menu, the collapsed and sheet-shown window
// states, start-up, and the commands that load, draw, scale, rotate, list,
// print and save the one pattern document it owns.

#include "sheet/AngleTables.h"
#include "core/PatternDocument.h"
#include "core/formats/SourceFacts.h"
#include "export/PatternExport.h"
#include "viewer/app/ExhibitCommands.h"
#include "viewer/app/SheetZoom.h"
#include "viewer/sheetview/PrintCommand.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace lobex {

class CheckWindows;
class ComparisonWindow;
class Dialog;
class ElevationWindow;
class Fhyper;
class PatternCheckWindow;
class PatternInformation;
class PrintDevices;
class SheetView;
class SideWindowPlaces;
class Shell;
class ViewerDialogs;
class ViewerPreferences;
class scroller;
struct FirstRunSetup;
struct MenuActions;

class mainform : public QMainWindow {
    Q_OBJECT

public:
    // The dialogs, the shell and the printer are the platform's; tests pass
    // their own.
    mainform(ViewerDialogs& dialogs, Shell& shell, PrintDevices& printDevices, QWidget* parent = nullptr);
    ~mainform() override;

    // The window's start-up: collapse, angle tables, marker file, menus, and
    // the load of a file named on the command line (the program's arguments
    // without its own name). Shows the window unless the first-run dialog
    // takes over.
    void startUp(const QStringList& commandLine);

    // What End runs to end the process; the application's exit by default.
    void setQuitFunction(std::function<void()> quit);

    // Where start-up looks for the marker file and what the first-run dialog
    // does; the running program's by default. Set before startUp.
    void setFirstRunSetup(FirstRunSetup setup);

    // Where the sheet's zoom and the folder of the last pattern chosen are
    // kept for the user; the user's own INI file by default. Set before
    // startUp.
    void setPreferences(ViewerPreferences& preferences);

    // The zoom steps of the sheet in percent, smallest first; 100 is the
    // actual size.
    static const std::vector<int>& zoomSteps();
    int zoomPercent() const { return zoomPercent_; }

    // The room the window may take on its screen: the available geometry of
    // the window's screen by default. Zoom In stops at the last step whose
    // window, frame included, fits it. Tests pass their own.
    void setAvailableArea(std::function<QSize()> area);

    // The file name given by the command line: the arguments joined with
    // blanks, without blanks or one pair of quotation marks around them.
    static QString commandLineFileName(const QStringList& arguments);

    const PatternDocument& document() const { return document_; }
    // Height of the collapsed window (client area) in twips.
    double collapsedHeightTwips() const { return baseHeight; }
    // The values window (built by the first List) and the download window,
    // once created.
    scroller* valuesWindow() const;
    Fhyper* downloadWindow() const;
    Dialog* firstRunDialog() const;
    // The comparison with a reference and the pattern check (Tools menu):
    // the reference as loaded (its composite), and the two windows once
    // created.
    const std::optional<FieldArray>& referencePattern() const;
    ComparisonWindow* comparisonWindow() const;
    PatternCheckWindow* patternCheckWindow() const;
    // The Pattern Information window, once shown.
    PatternInformation* informationWindow() const;
    // The Elevation Pattern window, once shown.
    ElevationWindow* elevationWindow() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createSheet();
    int twipsToScreenX(double twips) const;
    int twipsToScreenY(double twips) const;
    void setBackground(const QColor& color);

    void checkMarkerFile();
    void collapseMainWindow();
    void placeFrameAtTop();
    void showFramed();
    void showSheetSize();
    void loadPattern();
    // Reads the named file (at the frequency given, for an NSMA file of
    // several) and shows it; what loadPattern does once it has a name.
    void readPatternFile(const QString& name, std::optional<double> frequency, bool sheetWasShown);
    // Collapses the window and empties the sheet and the values window
    // before a load; answers whether the sheet was shown.
    bool prepareForLoad();
    // The last file read again at another of its frequencies (Pattern
    // Information's choice).
    void reloadAtFrequency(double megahertz);
    // The windows that follow the file: Pattern Information and Elevation
    // Pattern refilled, the elevation item on while the file holds a cut.
    void followLoadedFile();
    void enableLoadedMenus();
    void drawPatternSheet();
    void fillValuesWindow();
    // The values window's lists and table from the document, captions left.
    void refillValuesLists();
    scroller& ensureValuesWindow();
    void chooseScale(bool rmsMode);
    void scalePattern();
    void rotatePattern();
    void listValues();
    void printSheet();
    // File > Save Exhibit... and Print Exhibit...
    void saveExhibit();
    void printExhibit();
    ExhibitInput exhibitInput() const;
    // The pattern's name for window titles: the call sign and figure number,
    // or the file's name when the header names neither.
    QString patternName() const;
    void saveFile(ExportFormat format, Polarization polarization);
    void showDownloadWindow();
    // The open dialog for a pattern file, in the folder of the last one
    // chosen; the folder of the file chosen is kept. Empty when cancelled.
    QString askForPatternFile(const QString& title);
    // Tools menu: the reference to compare with.
    void compareWith();
    // Draws the shown sheet again (new zoom, reference came or went).
    void redrawSheet();
    void clearComparison();
    void placeSheetLabels();
    void stepZoom(int direction);
    void applyZoom(int percent, bool keep);
    // What decides which zoom steps fit: the window's resolution and frame
    // and the available area; nothing where no screen is known.
    std::optional<sheetZoom::Room> zoomRoom() const;
    void updateZoomItems();
    void showAzimuthInValues(int azimuth);
    void showPatternInformation();
    void showElevationPattern();
    // Places the side windows beside the sheet and keeps where the user
    // moves them; made once the preferences are known.
    SideWindowPlaces& sideWindows();

    ViewerDialogs& dialogs_;
    Shell& shell_;
    PrintDevices& printDevices_;
    std::function<void()> quit_;
    // Holds the marker file's places (Textfl); the marker decides where an
    // installed viewer looks, so the window keeps no path of its own.
    std::unique_ptr<FirstRunSetup> firstRunSetup_;
    std::unique_ptr<ViewerPreferences> ownPreferences_;
    ViewerPreferences* preferences_ = nullptr;
    int zoomPercent_ = 100;
    std::function<QSize()> availableArea_;

    PatternDocument document_;
    AngleTables angleTables_;
    PrintState printState_;
    std::string mountingNote_; // the caption of Label1 from the last drawing

    // The file named on the command line, waiting to be loaded (Text1).
    QString pendingFileName_;
    double baseHeight = 0;
    bool sheetShown_ = false;

    SheetView* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPointer<scroller> values_;
    QPointer<Fhyper> downloadWindow_;
    QPointer<Dialog> firstRun_;

    std::unique_ptr<MenuActions> actions_;
    // The reference and the Comparison and Pattern Check windows.
    std::unique_ptr<CheckWindows> checks_;
    // What the last loaded file held, for the Pattern Information window.
    SourceFacts source_;
    std::string sourceFile_;
    QPointer<PatternInformation> information_;
    QPointer<ElevationWindow> elevation_;
    // An imported file is titled by its file name when its header names no
    // call sign or figure number.
    bool imported_ = false;
    SideWindowPlaces* sideWindows_ = nullptr; // a child of this window
};

} // namespace lobex
