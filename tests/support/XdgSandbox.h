/*
 * Moves a process's environment into a temporary folder on construction and puts the earlier
 * values back on destruction. Changes go through setVariable and unsetVariable, which first record
 * the present state in one list that the destructor walks backwards. The environment belongs to
 * the whole process, so sandboxes that overlap must end in the reverse order of their creation.
 */
#pragma once
// A private home for one test: HOME and the XDG folders point into a
// temporary folder while the sandbox lives, so nothing touches the real
// user's stores.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace lobex::test {

class XdgSandbox {
public:
    XdgSandbox()
    {
        QDir().mkpath(path(QStringLiteral("home")));
        QDir().mkpath(path(QStringLiteral("runtime")));
        // The XDG base directory specification wants the runtime folder open to its owner alone,
        // mode 0700; mkpath by itself leaves the mode to the umask.
        QFile::setPermissions(path(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setVariable("HOME", path(QStringLiteral("home")));
        setVariable("XDG_DATA_HOME", dataHome());
        setVariable("XDG_CONFIG_HOME", configHome());
        setVariable("XDG_CACHE_HOME", path(QStringLiteral("cache")));
        setVariable("XDG_RUNTIME_DIR", path(QStringLiteral("runtime")));
        // The system's own MIME database and desktop entries stay visible.
        unsetVariable("XDG_DATA_DIRS");
        unsetVariable("XDG_CONFIG_DIRS");
        unsetVariable("XDG_CURRENT_DESKTOP");
    }

    ~XdgSandbox()
    {
        // Backwards, because a variable changed twice has two entries and the oldest must win. If
        // HOME was /a, then the sandbox's folder, then /b, the entries hold /a and the sandbox's
        // folder; restoring in reverse ends at /a.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name.constData(), it->value);
            else
                qunsetenv(it->name.constData());
        }
    }

    XdgSandbox(const XdgSandbox&) = delete;
    XdgSandbox& operator=(const XdgSandbox&) = delete;

    QString path(const QString& relative) const { return root.filePath(relative); }
    QString dataHome() const { return path(QStringLiteral("data")); }
    QString configHome() const { return path(QStringLiteral("config")); }

    void setVariable(const char* name, const QString& value)
    {
        remember(name);
        qputenv(name, value.toLocal8Bit());
    }

    void unsetVariable(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }

private:
    void remember(const char* name)
    {
        saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }

    // wasSet keeps a variable that was set but empty apart from one that was not set, since
    // qgetenv gives an empty array for both.
    struct SavedVariable {
        QByteArray name;
        bool wasSet;
        QByteArray value;
    };

    QTemporaryDir root;
    std::vector<SavedVariable> saved;
};

} // namespace lobex::test
