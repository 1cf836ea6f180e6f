#pragma once
// A quick reader for the kind of BMP the game's own pictures are: uncompressed 24-bit,
// rows stored right after the 54-byte header, bottom-up or (with a negative height)
// top-down.  It makes exactly the 32-bit picture that Allegro's reader and its
// 24 -> 32 colour conversion make, in one pass over the rows (Allegro fetches every
// byte through the packfile on its own and then converts the whole picture once
// more), and a top-down one the right way up, where Allegro's reader would ask for a
// picture of negative height.  Anything else is left to Allegro.
#include <allegro.h>

#include <cstddef>

namespace bmpreader {

constexpr std::size_t kHeaderBytes = 54;

// The number of pixel bytes after the header when it describes a picture of the
// simple kind that is loaded into the current colour depth as 32 bits; 0 otherwise.
std::size_t simplePixelBytes(const unsigned char* header, std::size_t length);

// The picture from such a header and its pixel bytes; the palette becomes the one
// Allegro gives a true-colour picture.  Null when Allegro cannot make the bitmap.
BITMAP* makePicture(const unsigned char* header, const unsigned char* pixels, RGB* palette);

}  // namespace bmpreader
