// The entry of lobex-print.so: the real print dialog and printer, served
// to a viewer of the same interface and release.

#include "services/PrintModule.h"
#include "services/QtPrintDevices.h"

#include <cstring>
#include <string>

extern "C" __attribute__((visibility("default"))) lobex::PrintDevices*
lobex_print_module_open(int interfaceVersion, const char* release, const char** builtFor)
{
    static const std::string self = "interface " + std::to_string(lobex::printModuleInterface) + " of Lobex " +
                                    lobex::printModuleRelease();
    if (builtFor != nullptr)
        *builtFor = self.c_str();
    if (interfaceVersion != lobex::printModuleInterface || release == nullptr ||
        std::strcmp(release, lobex::printModuleRelease()) != 0)
        return nullptr;
    return new lobex::QtPrintDevices;
}
