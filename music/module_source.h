// Where the loader gets module bytes: five installable callbacks, and the in-memory file that serves
// the embedded module (its bytes installed by the caller, so the library needs no resource lookup).
#pragma once

#include <cstdint>

namespace vesk {

constexpr int MODULE_RESOURCE_ID = 143;

using SourceOpen = void* (*)(const char* type);
using SourceClose = int (*)(void* handle);
using SourceRead = int32_t (*)(void* destination, int32_t byteCount, void* handle);
using SourceSeek = void* (*)(void* handle, int32_t offset, uint8_t origin);
using SourceTell = int32_t (*)(void* handle);

// The installed set: all five set, or all null.
struct ModuleSource {
    SourceOpen open = nullptr;
    SourceClose close = nullptr;
    SourceRead read = nullptr;
    SourceSeek seek = nullptr;
    SourceTell tell = nullptr;
};

// Installs the five callbacks when none is null; any null one clears all five.
void setModuleSource(SourceOpen open, SourceClose close, SourceRead read, SourceSeek seek, SourceTell tell);
const ModuleSource& moduleSource();
bool moduleSourceInstalled();

// The handle the in-memory callbacks hand out.
struct ResourceFile {
    int32_t size;           // bytes
    int32_t position;       // 0..size
    const uint8_t* data;    // read-only, owned by whoever installed the bytes
};

// Makes `bytes` the resource that openResourceFile serves (for every type string); the bytes must
// outlive every load. Null or a size of 0 makes an empty resource.
void setResourceBytes(const uint8_t* bytes, int32_t sizeBytes);

void* openResourceFile(const char* type);
int closeResourceFile(void* handle);
int32_t readResourceFile(void* destination, int32_t byteCount, void* handle);
void* seekResourceFile(void* handle, int32_t offset, uint8_t origin);
int32_t tellResourceFile(void* handle);

// Installs the five in-memory callbacks above as the module source.
void installResourceFileSource();

// The loader's side of one load: forwards to the installed callbacks; on a null stream reads and tells
// give 0 and seeks do nothing.
class ModuleStream {
public:
    explicit ModuleStream(const char* type);
    ~ModuleStream();
    ModuleStream(const ModuleStream&) = delete;
    ModuleStream& operator=(const ModuleStream&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    int32_t read(void* destination, int32_t byteCount);
    void seek(int32_t offset, uint8_t origin);
    int32_t tell();

private:
    ModuleSource source_;
    void* handle_ = nullptr;
};

}  // namespace vesk
