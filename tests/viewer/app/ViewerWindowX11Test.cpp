// The viewer's main window under a window manager: started with or without
// a file on the command line, its frame's top edge (title bar included) is
// at the top of the screen, and its caption is empty until a pattern is
// loaded, then the call sign and figure number.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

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
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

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
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr);
        if (reply == nullptr)
            return std::nullopt;
        std::optional<std::string> value;
        if (reply->type != XCB_ATOM_NONE) {
            const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
            const int length = xcb_get_property_value_length(reply);
            value = std::string(bytes, bytes + length);
        }
        std::free(reply);
        return value;
    }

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
        auto* reply = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root(), 0, 0), nullptr);
        if (reply == nullptr)
            return std::nullopt;
        const std::pair<int, int> position{reply->dst_x, reply->dst_y};
        std::free(reply);
        return position;
    }

private:
    xcb_connection_t* connection_;
};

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
    // One window manager for all cases, as on a desktop.
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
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

    static void TearDownTestSuite()
    {
        if (windowManager == nullptr)
            return;
        windowManager->terminate();
        if (!windowManager->waitForFinished(5000))
            windowManager->kill();
        windowManager->waitForFinished(5000);
        delete windowManager;
        windowManager = nullptr;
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
        // The marker exists: no first-run question.
        QFile marker(folder.filePath(QStringLiteral("config/Lobex/assoc.txt")));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write("*.fig files are associated to Lobex.exe.\r\n");
        marker.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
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
    }

    // The viewer's window once the window manager has framed it.
    std::optional<xcb_window_t> managedWindow()
    {
        std::optional<xcb_window_t> found;
        waitFor([&] {
            for (const uint32_t client : display.cardinals(display.root(), "_NET_CLIENT_LIST")) {
                if (display.cardinals(client, "_NET_FRAME_EXTENTS").size() == 4) {
                    found = client;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    static inline QProcess* windowManager = nullptr;
    static inline bool windowManagerRuns = false;
    Display display;
    QTemporaryDir folder;
    QProcess viewer;
};

struct StartCase {
    const char* name;
    const char* file; // in the examples, or nullptr
    const char* caption;
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

class ViewerStart : public ViewerWindow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ViewerStart, FrameAtTheTopOfTheScreenAndCaption)
{
    const StartCase& c = GetParam();
    QStringList arguments;
    if (c.file != nullptr)
        arguments << QStringLiteral(LOBEX_EXAMPLES "/") + QString::fromLatin1(c.file);
    viewer.start(QStringLiteral(LOBEX_VIEWER), arguments);
    ASSERT_TRUE(viewer.waitForStarted());

    const std::optional<xcb_window_t> window = managedWindow();
    ASSERT_TRUE(window.has_value()) << "the viewer's window did not show";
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

} // namespace
