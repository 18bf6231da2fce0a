// Files. Paths in the program use backslashes; they become slashes only here,
// where a real file is opened, with a case-insensitive match per component
// when the exact name does not exist (data files mix letter cases).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// The host path for a program path ('\\' -> '/', case-insensitive fallback).
std::string NativePath(const char* path);
// Reads a whole regular file of at most maxBytes; false when it cannot be
// opened or read, is no regular file (a device, a pipe) or is larger.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX);
// fopen through NativePath.
FILE* OpenFile(const char* path, const char* mode);
// Opens a regular file for reading ("rb"); null for anything else, without
// blocking on a pipe. On failure errno is ENOENT or ENOTDIR only when nothing
// is there.
FILE* OpenRegularFile(const char* path);
bool FileExists(const char* path);
// Writes a whole file through a temporary file renamed over the old one. The
// temporary is made afresh (a stale one is removed first) and never through
// a symbolic link.
bool WriteFileAtomic(const char* path, const void* data, size_t size);

} // namespace plat
