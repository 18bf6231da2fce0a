// The program's reader of its sound archives (sfx.paq, music.paq). One
// archive is set at a time; every lookup opens it again and takes the first
// entry whose name matches without regard to ASCII case, from an index of one
// walk over the entries (walked again when the file's size or time changes).
// A name the archive does not hold is opened as a loose file under that exact
// name.
// Single shared state: one lookup at a time.
#pragma once
#include <cstddef>
#include <cstdio>

extern char soundArchivePath[256];
extern bool soundArchiveSet;

// Sets the archive; a file that cannot be opened clears it (false). Archives
// and loose files are regular files only (no devices or pipes).
bool PAQ_SetArchive(const char* path);
// Opens an entry of the archive, or else the loose file, and reports its size.
bool PAQ_OpenEntry(const char* name, int* size);
// Reads from the entry opened last; returns the bytes read.
int PAQ_ReadOpenEntry(void* dst, int bytes);
void PAQ_CloseEntry();
// Reads a whole entry into a new buffer (malloc) that the caller frees.
bool PAQ_ReadEntry(const char* name, unsigned char** data, int* size);
// The same with `room` bytes left free in front of the entry's bytes, which
// start at *data + room.
bool PAQ_ReadEntryWithRoom(const char* name, size_t room, unsigned char** data, int* size);
// Reads one NUL-terminated name into the name buffer; false at the end of the
// file or for a name longer than the buffer.
bool PAQ_ReadName(FILE* file);

// Tests: no archive, nothing open.
void PAQ_Reset();
