#pragma once
// Read-only access to the entries of a ZIP archive through Allegro packfiles, so that
// Allegro's own loaders and pack_fgets read an entry like any file.
//
// Accepted archives: no archive comment (the end record is the last 22 bytes), the
// central directory directly before it and at most 1 MiB long, entries stored (0) or deflated (8) with their
// sizes in the local header.  No CRC is checked; nothing is ever written.
#include <allegro.h>

// The archive as a packfile whose only working operation is pack_fclose; null when the
// file is missing, unreadable or not an archive of the accepted kind.
PACKFILE* openZipArchive(const char* fileName);

// The named entry ('\' matches '/', case-sensitive, first match in directory order) as a
// read-only packfile of its own.  Null on any failure; when the directory has no such
// name *allegro_errno is also set to ENOENT.  The entry reopens the archive file and stays
// valid after the archive packfile is closed.
PACKFILE* openZipEntry(PACKFILE* archive, const char* entryName);
