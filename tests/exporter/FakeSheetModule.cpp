// Stand-ins for sheet modules that the program must refuse: one built for
// another interface and release, whose entry declines every caller and says
// what it was built for, and (without LOBEX_FAKE_ENTRY) one without the
// entry at all.
#ifdef LOBEX_FAKE_ENTRY
extern "C" __attribute__((visibility("default"))) void* lobex_sheet_module_open(int, const char*, unsigned long long,
                                                                                  const char** builtFor)
{
    *builtFor = "interface 0, layout 1, of Lobex 6.99";
    return nullptr;
}
#else
extern "C" __attribute__((visibility("default"))) int lobex_sheet_module_other()
{
    return 0;
}
#endif
