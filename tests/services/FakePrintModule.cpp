// Stand-ins for the print module in its tests: built once with an entry
// that refuses every viewer (a module of another build), and once without
// any entry.

#include "services/PrintDevices.h"

#ifdef LOBEX_FAKE_PRINT_MODULE_ENTRY
extern "C" __attribute__((visibility("default"))) lobex::PrintDevices*
lobex_print_module_open(int, const char*, const char** builtFor)
{
    *builtFor = "interface 0 of Lobex 0.0.1";
    return nullptr;
}
#else
extern "C" __attribute__((visibility("default"))) int lobex_fake_print_module_marker()
{
    return 1;
}
#endif
