// Read by LeakSanitizer in the sanitizer builds (ignored elsewhere). Mesa's software
// rasteriser loses some of its own allocations when it draws without multisampling, as the
// renderer does there; frames of the driver only, so leaks of ours are still reported.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }
