// Under LeakSanitizer: the X, GLX and Mesa libraries keep allocations for the life of the process
// (driver caches, the display connection), which are not ours to free. SDL and GLVND unload those
// libraries when the window closes, after which the leak report cannot name them; so they are
// loaded here first, never to be unloaded, and suppressed by name.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libX11.so\n"
         "leak:libxcb\n"
         "leak:libXext\n"
         "leak:libXi.so\n"
         "leak:libXcursor\n"
         "leak:libXrandr\n"
         "leak:libxkbcommon\n"
         "leak:libGLX_mesa.so\n"
         "leak:libGLX.so\n"
         "leak:libGLdispatch.so\n"
         "leak:libEGL\n"
         "leak:swrast_dri.so\n"
         "leak:libLLVM\n"
         "leak:libdbus-1.so\n"
         "leak:libSDL2-2.0.so\n"
         "leak:libasound.so\n"
         "leak:libpulse\n";
}

namespace {
const bool g_pinned [[maybe_unused]] = [] {
  for (const char* lib : {"libX11.so.6", "libX11-xcb.so.1", "libxcb.so.1", "libXext.so.6", "libXi.so.6",
                          "libXcursor.so.1", "libXrandr.so.2", "libXfixes.so.3", "libXrender.so.1", "libXss.so.1",
                          "libxkbcommon.so.0", "libGLX_mesa.so.0", "libGLX.so.0", "libGL.so.1",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
  return true;
}();
}  // namespace
