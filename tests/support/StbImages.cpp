// The one place of the web build's tests where stb's image reader and writer are compiled
// (GoldenImage.hpp uses them there instead of libpng). Empty in every other build.
#ifdef __EMSCRIPTEN__
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#endif
