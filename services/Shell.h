#pragma once
// Opening a web address with the desktop's default handler, behind an
// interface so that tests can catch the addresses.

#include <QString>

namespace lobex {

class Shell {
public:
    virtual ~Shell() = default;
    virtual bool openUrl(const QString& address) = 0;
};

// QDesktopServices::openUrl.
class DesktopShell final : public Shell {
public:
    bool openUrl(const QString& address) override;
};

} // namespace lobex
