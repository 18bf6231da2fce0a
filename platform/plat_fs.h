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
// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out);
// fopen through NativePath.
FILE* OpenFile(const char* path, const char* mode);
bool FileExists(const char* path);
// Writes a whole file through a temporary file renamed over the old one.
bool WriteFileAtomic(const char* path, const void* data, size_t size);

} // namespace plat
