// The viewer's main window under a window manager: started with or without
// a file on the command line, and on its first run with a file once the
// question is answered, its frame's top edge (title bar included) is at the
// top of the screen, and its caption is empty until a pattern is loaded,
// then the call sign and figure number. Each window of the viewer and
// bindwell gets a fixed frame: never resized or maximized, minimized only
// where the window allows it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// How long the test waits at most for the window manager and the viewer.
constexpr auto patience = 20s;

class Display {
public:
    Display() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok() const { return xcb_connection_has_error(connection_) == 0; }
    // The root window of the first screen. A failed connection has no setup data to read it from.
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

    // The 0 asks the server to create the atom when it does not exist yet, so XCB_ATOM_NONE comes
    // back only when the request itself failed.
    xcb_atom_t atom(const char* name) const
    {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        if (reply == nullptr)
            return XCB_ATOM_NONE;
        const xcb_atom_t found = reply->atom;
        std::free(reply);
        return found;
    }

    // The property's raw bytes, or nothing when the window lacks it.
    std::optional<std::string> property(xcb_window_t window, const char* name) const
    {
        // The length counts units of four bytes, so up to 16384 bytes are read and a longer
        // property is cut there. A window that has closed meanwhile gives a null reply, treated
        // like a missing property.
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr);
        if (reply == nullptr)
            return std::nullopt;
        std::optional<std::string> value;
        // A property that exists but is empty still has a type and gives an empty string. The
        // caption test needs this difference: "" is the expected caption without a file, while a
        // missing name reads as "(none)".
        if (reply->type != XCB_ATOM_NONE) {
            const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
            const int length = xcb_get_property_value_length(reply);
            value = std::string(bytes, bytes + length);
        }
        std::free(reply);
        return value;
    }

    // Reads the property as 32-bit values, the size XCB delivers for format 32. A missing property
    // gives an empty list, and bytes beyond a multiple of four are dropped: 10 bytes give two
    // values. memcpy avoids reading the string's bytes through a pointer of another type.
    std::vector<uint32_t> cardinals(xcb_window_t window, const char* name) const
    {
        const std::optional<std::string> bytes = property(window, name);
        std::vector<uint32_t> values;
        if (bytes && bytes->size() >= 4) {
            values.resize(bytes->size() / 4);
            std::memcpy(values.data(), bytes->data(), values.size() * 4);
        }
        return values;
    }

    // The client window's top-left corner on the screen.
    std::optional<std::pair<int, int>> screenPosition(xcb_window_t window) const
    {
        // Translates the window's own (0, 0) into root coordinates. A window manager usually puts
        // the client inside a frame window, and its plain geometry would then be relative to that
        // frame, not to the screen.
        auto* reply = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root(), 0, 0), nullptr);
        if (reply == nullptr)
            return std::nullopt;
        const std::pair<int, int> position{reply->dst_x, reply->dst_y};
        std::free(reply);
        return position;
    }

    // A click of the first pointer button at a point of the screen, as a
    // user's, through the XTEST extension.
    void click(int x, int y) const
    {
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), static_cast<int16_t>(x),
                            static_cast<int16_t>(y), 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection_);
    }

    xcb_connection_t* connection() const { return connection_; }

    void deleteProperty(xcb_window_t window, const char* name) const
    {
        xcb_delete_property(connection_, window, atom(name));
        xcb_flush(connection_);
    }

    std::string atomName(xcb_atom_t atom) const
    {
        auto* reply = xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr);
        if (reply == nullptr)
            return {};
        std::string name(xcb_get_atom_name_name(reply), static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
        std::free(reply);
        return name;
    }

    // A press and release of one key, as a user's.
    void key(uint8_t keycode) const
    {
        xcb_test_fake_input(connection_, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_;
};

// Polls every 50 ms until the condition holds or patience runs out. The last call after the
// deadline catches a change made during the final sleep. The condition may run many times and may
// store what it found, as managedWindow does.
template <typename Condition>
bool waitFor(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

class ViewerWindow : public ::testing::Test {
protected:
    // One window manager for all cases of every suite, as on a desktop:
    // started by the first suite, stopped when the program ends (restarting
    // it between suites raced the next suite's first window).
    static void SetUpTestSuite()
    {
        if (windowManager != nullptr || qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty())
            return;
        windowManager = new QProcess;
        windowManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        windowManager->start(openbox, {});
        if (!windowManager->waitForStarted())
            return;
        Display display;
        windowManagerRuns = display.ok() && waitFor([&display] {
            return !display.cardinals(display.root(), "_NET_SUPPORTING_WM_CHECK").empty();
        });
    }

    static void stopWindowManager()
    {
        if (windowManager == nullptr)
            return;
        windowManager->terminate();
        if (!windowManager->waitForFinished(5000))
            windowManager->kill();
        windowManager->waitForFinished(5000);
        delete windowManager;
        windowManager = nullptr;
        // The next suite's window manager counts as running once it has
        // announced itself, not on what this one left on the root window.
        Display display;
        if (display.ok())
            display.deleteProperty(display.root(), "_NET_SUPPORTING_WM_CHECK");
        windowManagerRuns = false;
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X11 display: run under xvfb-run";
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            GTEST_SKIP() << "openbox is not installed: window placement needs a window manager";
        ASSERT_TRUE(windowManagerRuns) << "the window manager did not start";
        ASSERT_TRUE(display.ok());
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("config/Lobex"))));
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("runtime"))));
        QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("HOME"), folder.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        viewer.setProcessEnvironment(environment);
    }

    void TearDown() override
    {
        if (viewer.state() != QProcess::NotRunning) {
            viewer.terminate();
            if (!viewer.waitForFinished(5000))
                viewer.kill();
            viewer.waitForFinished(5000);
        }
        // The next case starts once the window manager has let go of this
        // case's windows.
        waitFor([this] { return display.cardinals(display.root(), "_NET_CLIENT_LIST").empty(); });
    }

    // The marker exists: no first-run question.
    void writeMarker()
    {
        QFile marker(folder.filePath(QStringLiteral("config/Lobex/assoc.txt")));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write("*.fig files are associated to Lobex.exe.\r\n");
        marker.close();
    }

    // The viewer's window once the window manager has framed it; with a
    // caption, the framed window of that caption.
    std::optional<xcb_window_t> managedWindow(const char* caption = nullptr)
    {
        std::optional<xcb_window_t> found;
        waitFor([&] {
            for (const uint32_t client : display.cardinals(display.root(), "_NET_CLIENT_LIST")) {
                if (display.cardinals(client, "_NET_FRAME_EXTENTS").size() == 4
                    && (caption == nullptr || display.property(client, "_NET_WM_NAME") == caption)) {
                    found = client;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // The captions of the windows the window manager holds, for messages.
    std::string shownCaptions()
    {
        std::string captions;
        for (const uint32_t client : display.cardinals(display.root(), "_NET_CLIENT_LIST"))
            captions += "[" + display.property(client, "_NET_WM_NAME").value_or("") + "] ";
        return captions;
    }

    // The frame's top edge on the screen, once the window manager has
    // placed it and left it there.
    std::optional<int> frameTop(xcb_window_t window)
    {
        std::optional<int> top;
        const auto current = [&]() -> std::optional<int> {
            const std::vector<uint32_t> extents = display.cardinals(window, "_NET_FRAME_EXTENTS");
            const auto position = display.screenPosition(window);
            if (extents.size() != 4 || extents[2] == 0 || !position)
                return std::nullopt;
            return position->second - static_cast<int>(extents[2]);
        };
        // Settled: the same place on two looks 200 ms apart.
        waitFor([&] {
            const std::optional<int> first = current();
            QThread::msleep(200);
            top = current();
            return first.has_value() && first == top;
        });
        return top;
    }

    static inline QProcess* windowManager = nullptr;
    static inline bool windowManagerRuns = false;
    Display display;
    QTemporaryDir folder;
    QProcess viewer;
};

// Stops the window manager once every suite has run.
class WindowManagerEnvironment final : public ::testing::Environment {
public:
    void TearDown() override { ViewerWindowAccess::stop(); }

private:
    struct ViewerWindowAccess : ViewerWindow {
        static void stop() { stopWindowManager(); }
    };
};

const ::testing::Environment* const windowManagerEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowManagerEnvironment);

struct StartCase {
    const char* name;
    const char* file; // in the examples, or nullptr
    const char* caption;
};

// GoogleTest finds this by its name and prints the case with it; otherwise it would show the
// struct's raw bytes, pointers included.
void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

class ViewerStart : public ViewerWindow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ViewerStart, FrameAtTheTopOfTheScreenAndCaption)
{
    const StartCase& c = GetParam();
    writeMarker();
    QStringList arguments;
    if (c.file != nullptr)
        arguments << QStringLiteral(LOBEX_EXAMPLES "/") + QString::fromLatin1(c.file);
    viewer.start(QStringLiteral(LOBEX_VIEWER), arguments);
    ASSERT_TRUE(viewer.waitForStarted());

    const std::optional<xcb_window_t> window = managedWindow();
    ASSERT_TRUE(window.has_value()) << "the viewer's window did not show; the viewer "
                                    << (viewer.state() == QProcess::NotRunning ? "has ended" : "still runs")
                                    << ", its errors: " << viewer.readAllStandardError().toStdString();
    const auto caption = [&] { return display.property(*window, "_NET_WM_NAME").value_or("(none)"); };
    waitFor([&] { return caption() == c.caption; });
    EXPECT_EQ(caption(), c.caption);
    // The frame's top edge: the client area's place less the title bar the
    // window manager added; nothing while it has added none.
    const auto frameTop = [&]() -> std::optional<int> {
        const std::vector<uint32_t> extents = display.cardinals(*window, "_NET_FRAME_EXTENTS");
        const auto position = display.screenPosition(*window);
        if (extents.size() != 4u || extents[2] == 0u || !position)
            return std::nullopt;
        return position->second - static_cast<int>(extents[2]);
    };
    // The window manager frames and places the window in its own time: wait
    // for the frame at the top, then look once more.
    waitFor([&] { return frameTop() == 0; });

    const std::vector<uint32_t> extents = display.cardinals(*window, "_NET_FRAME_EXTENTS");
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_GT(extents[2], 0u) << "the window manager gave the window no title bar";
    const auto position = display.screenPosition(*window);
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(frameTop(), 0) << "client area at y = " << position->second << ", title bar " << extents[2] << " px";
}

INSTANTIATE_TEST_SUITE_P(Viewer, ViewerStart,
                         ::testing::Values(StartCase{"WithoutAFile", nullptr, ""},
                                           // As a file manager starts it on a double-click.
                                           StartCase{"WithAFile", "face-mount.fig", "KLMN#5678"}),
                         [](const ::testing::TestParamInfo<StartCase>& testCase) { return std::string(testCase.param.name); });

struct FirstRunCase {
    const char* name;
    const char* button; // the answer clicked
    // The button's centre in the dialog's client area, in twips.
    int centreX;
    int centreY;
};

void PrintTo(const FirstRunCase& c, std::ostream* out)
{
    *out << c.name;
}

class ViewerFirstRun : public ViewerWindow, public ::testing::WithParamInterface<FirstRunCase> {};

// A file manager starts the viewer on a file before the question was ever
// answered: the question comes first, and after the answer the file's sheet
// shows with the frame's top edge at the top of the screen.
TEST_P(ViewerFirstRun, AnswerShowsTheSheetWithItsFrameAtTheTop)
{
    const FirstRunCase& c = GetParam();
    // A copy of the program in a folder of its own, so that the marker the
    // answer writes beside it goes nowhere else.
    const QString program = folder.filePath(QStringLiteral("bin/lobex"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("bin"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LOBEX_VIEWER), program));
    viewer.start(program, {QStringLiteral(LOBEX_EXAMPLES "/face-mount.fig")});
    ASSERT_TRUE(viewer.waitForStarted());

    const std::optional<xcb_window_t> question = managedWindow("Lobex Association");
    ASSERT_TRUE(question.has_value()) << "the first-run question did not show";
    ASSERT_TRUE(frameTop(*question).has_value());
    const auto dialogAt = display.screenPosition(*question);
    ASSERT_TRUE(dialogAt.has_value());
    // The dialog's places are twips; at 96 dots per inch 15 make a pixel.
    display.click(dialogAt->first + c.centreX / 15, dialogAt->second + c.centreY / 15);

    if (std::string(c.button) == "YES") {
        // The result comes in a message box; its OK button has the focus.
        const std::optional<xcb_window_t> box = managedWindow("Association");
        ASSERT_TRUE(box.has_value()) << "no result box after YES";
        ASSERT_TRUE(frameTop(*box).has_value());
        // Return presses the box's default button, OK.
        constexpr uint8_t returnKey = 36; // Return on Xvfb's default keyboard
        display.key(returnKey);
    }

    const std::optional<xcb_window_t> sheet = managedWindow("KLMN#5678");
    ASSERT_TRUE(sheet.has_value()) << "the sheet did not show after " << c.button;
    const std::optional<int> top = frameTop(*sheet);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(*top, 0) << "after " << c.button;
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("bin/assoc.txt"))))
        << "the answer left no marker beside the program";
}

INSTANTIATE_TEST_SUITE_P(Viewer, ViewerFirstRun,
                         ::testing::Values(FirstRunCase{"AnsweredNo", "NO", 3000 + 1215 / 2, 4080 + 375 / 2},
                                           FirstRunCase{"AnsweredYes", "YES", 4560 + 1215 / 2, 4080 + 375 / 2}),
                         [](const ::testing::TestParamInfo<FirstRunCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

// The Motif hints as window managers read them: flags, functions,
// decorations.
constexpr uint32_t motifResize = 1U << 1;
constexpr uint32_t motifMinimize = 1U << 3;
constexpr uint32_t motifMaximize = 1U << 4;
constexpr uint32_t motifDecorResizeHandles = 1U << 2;
constexpr uint32_t motifDecorMinimize = 1U << 5;
constexpr uint32_t motifDecorMaximize = 1U << 6;

enum class Program { viewerWithMarker, viewerFirstRun, bindwell };

struct FrameCase {
    const char* name;
    Program program;
    const char* caption;
    const char* windowType; // the first type the window names
    bool minimize;          // the window offers a minimize button
    bool inTaskbar;
};

void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowFrames : public ViewerWindow, public ::testing::WithParamInterface<FrameCase> {
protected:
    std::vector<std::string> atomNames(xcb_window_t window, const char* property)
    {
        std::vector<std::string> names;
        for (const uint32_t atom : display.cardinals(window, property))
            names.push_back(display.atomName(atom));
        return names;
    }
};

bool holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What the window manager (openbox) allows and what the frame's hints ask,
// for each fixed window. Openbox keeps a minimize button on every dialog
// whatever the hints say, so only the hints carry "no minimize".
TEST_P(WindowFrames, FixedFrameWithTheButtonsTheWindowNames)
{
    const FrameCase& c = GetParam();
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("bin"))));
    switch (c.program) {
    case Program::viewerWithMarker:
        writeMarker();
        viewer.start(QStringLiteral(LOBEX_VIEWER), {QStringLiteral(LOBEX_EXAMPLES "/face-mount.fig")});
        break;
    case Program::viewerFirstRun: {
        const QString program = folder.filePath(QStringLiteral("bin/lobex"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LOBEX_VIEWER), program));
        viewer.start(program, {});
        break;
    }
    case Program::bindwell: {
        const QString program = folder.filePath(QStringLiteral("bin/bindwell"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LOBEX_BINDWELL), program));
        viewer.start(program, {});
        break;
    }
    }
    ASSERT_TRUE(viewer.waitForStarted());
    std::optional<xcb_window_t> window = managedWindow(c.caption);
    ASSERT_TRUE(window.has_value()) << c.caption << " did not show; shown: " << shownCaptions() << "; program "
                                    << (viewer.state() == QProcess::NotRunning ? "ended" : "runs") << ", said: "
                                    << viewer.readAllStandardError().toStdString();
    if (std::string(c.windowType) == "_NET_WM_WINDOW_TYPE_UTILITY") {
        // The values window: List (Ctrl+S) in the main window opens it.
        ASSERT_TRUE(frameTop(*window).has_value());
        constexpr uint8_t control = 37;
        constexpr uint8_t sKey = 39; // on Xvfb's default keyboard
        xcb_test_fake_input(display.connection(), XCB_KEY_PRESS, control, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        display.key(sKey);
        xcb_test_fake_input(display.connection(), XCB_KEY_RELEASE, control, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(display.connection());
        const xcb_window_t main = *window;
        window.reset();
        waitFor([&] {
            for (const uint32_t client : display.cardinals(display.root(), "_NET_CLIENT_LIST")) {
                if (client != main && display.cardinals(client, "_NET_FRAME_EXTENTS").size() == 4)
                    window = client;
            }
            return window.has_value();
        });
        ASSERT_TRUE(window.has_value()) << "List opened no values window";
        EXPECT_EQ(display.cardinals(*window, "WM_TRANSIENT_FOR"), std::vector<uint32_t>{main})
            << "the values window is not kept above the main window";
    }
    ASSERT_TRUE(frameTop(*window).has_value());

    const std::vector<std::string> types = atomNames(*window, "_NET_WM_WINDOW_TYPE");
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), c.windowType);

    const std::vector<std::string> allowed = atomNames(*window, "_NET_WM_ALLOWED_ACTIONS");
    ASSERT_TRUE(holds(allowed, "_NET_WM_ACTION_MOVE"));
    EXPECT_TRUE(holds(allowed, "_NET_WM_ACTION_CLOSE"));
    EXPECT_FALSE(holds(allowed, "_NET_WM_ACTION_RESIZE"));
    EXPECT_FALSE(holds(allowed, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(holds(allowed, "_NET_WM_ACTION_MAXIMIZE_VERT"));
    if (c.minimize) {
        EXPECT_TRUE(holds(allowed, "_NET_WM_ACTION_MINIMIZE"));
    }

    const std::vector<uint32_t> motif = display.cardinals(*window, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    EXPECT_EQ(motif[1] & motifResize, 0u) << "the hints offer resizing";
    EXPECT_EQ(motif[1] & motifMaximize, 0u) << "the hints offer maximizing";
    EXPECT_EQ((motif[1] & motifMinimize) != 0, c.minimize);
    EXPECT_EQ(motif[2] & (motifDecorResizeHandles | motifDecorMaximize), 0u);
    EXPECT_EQ((motif[2] & motifDecorMinimize) != 0, c.minimize);

    EXPECT_EQ(holds(atomNames(*window, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"), !c.inTaskbar);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WindowFrames,
    ::testing::Values(
        FrameCase{"MainWindow", Program::viewerWithMarker, "KLMN#5678", "_NET_WM_WINDOW_TYPE_NORMAL", true, true},
        FrameCase{"ValuesWindow", Program::viewerWithMarker, "KLMN#5678", "_NET_WM_WINDOW_TYPE_UTILITY", false,
                  false},
        // The program's only window while it asks stays in the task bar.
        FrameCase{"FirstRunDialog", Program::viewerFirstRun, "Lobex Association", "_NET_WM_WINDOW_TYPE_DIALOG", false,
                  true},
        FrameCase{"Bindwell", Program::bindwell, "Lobex Association", "_NET_WM_WINDOW_TYPE_DIALOG", false, true}),
    [](const ::testing::TestParamInfo<FrameCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
