// The one place the OGG Vorbis decoder from Debian's libstb-dev is compiled (it ships as a single
// header with its implementation; libstb is not linked).
#include <stb/stb_vorbis.h>
