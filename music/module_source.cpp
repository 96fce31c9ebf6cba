// The installable module source and the in-memory file that reads the embedded module.
#include "music/module_source.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/memory.h"

namespace vesk {

namespace {

ModuleSource installedSource;

struct ResourceBytes {
    const uint8_t* data = nullptr;
    int32_t size = 0;
};
ResourceBytes resourceBytes;

}  // namespace

void setModuleSource(SourceOpen open, SourceClose close, SourceRead read, SourceSeek seek, SourceTell tell) {
    if (open && close && read && seek && tell) {
        installedSource = ModuleSource{open, close, read, seek, tell};
    } else {
        installedSource = ModuleSource{};
    }
}

const ModuleSource& moduleSource() { return installedSource; }

bool moduleSourceInstalled() { return installedSource.open != nullptr; }

void setResourceBytes(const uint8_t* bytes, int32_t sizeBytes) {
    if (!bytes || sizeBytes <= 0) {
        resourceBytes = ResourceBytes{};
        return;
    }
    resourceBytes = ResourceBytes{bytes, sizeBytes};
}

void* openResourceFile(const char* /*type*/) {
    auto* file = static_cast<ResourceFile*>(memAlloc(sizeof(ResourceFile)));
    if (!file) return nullptr;
    // A missing resource gives an empty file, which the loader's signature check then refuses.
    file->data = resourceBytes.data;
    file->size = resourceBytes.size;
    file->position = 0;
    return file;
}

int closeResourceFile(void* handle) {
    memFree(handle);
    return 1;
}

int32_t readResourceFile(void* destination, int32_t byteCount, void* handle) {
    auto* file = static_cast<ResourceFile*>(handle);
    int32_t n = byteCount;
    // Compared in 64 bits so that a huge count cannot overflow the sum.
    if (int64_t{file->position} + n >= file->size) n = file->size - file->position;
    if (n <= 0) return 0;  // also refuses a negative count, which would otherwise copy backwards
    std::memcpy(destination, file->data + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

void* seekResourceFile(void* handle, int32_t offset, uint8_t origin) {
    auto* file = static_cast<ResourceFile*>(handle);
    switch (origin) {
        case 0: file->position = offset; break;
        case 1: file->position = static_cast<int32_t>(std::clamp<int64_t>(int64_t{file->position} + offset, INT32_MIN, INT32_MAX)); break;
        case 2: file->position = static_cast<int32_t>(std::clamp<int64_t>(int64_t{file->size} + offset, INT32_MIN, INT32_MAX)); break;
        default: break;
    }
    if (file->position > file->size) file->position = file->size;
    // The loader never seeks before the start; a caller that does is held at 0 so reads stay inside.
    if (file->position < 0) file->position = 0;
    return handle;
}

int32_t tellResourceFile(void* handle) { return static_cast<ResourceFile*>(handle)->position; }

void installResourceFileSource() {
    setModuleSource(openResourceFile, closeResourceFile, readResourceFile, seekResourceFile, tellResourceFile);
}

ModuleStream::ModuleStream(const char* type) : source_(installedSource) {
    if (source_.open) handle_ = source_.open(type);
}

ModuleStream::~ModuleStream() {
    if (handle_) source_.close(handle_);
}

int32_t ModuleStream::read(void* destination, int32_t byteCount) {
    return handle_ ? source_.read(destination, byteCount, handle_) : 0;
}

void ModuleStream::seek(int32_t offset, uint8_t origin) {
    if (handle_) source_.seek(handle_, offset, origin);
}

int32_t ModuleStream::tell() { return handle_ ? source_.tell(handle_) : 0; }

}  // namespace vesk
