// Read by the sanitizers in the sanitizer builds (ignored elsewhere).

// Mesa's software rasteriser loses some of its own allocations when it draws without
// multisampling, as the renderer does there; frames of the driver only, so leaks of ours are
// still reported.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }

// The driver is loaded at run time, and its threads' dynamic TLS blocks are not always well
// formed when the leak checker walks them (it crashed on one said to start at 0xf67): the
// checker leaves dynamic TLS out.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
