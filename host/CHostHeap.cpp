#include "host/CHostHeap.h"

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "host/CModuleLink.h"

#if defined(__SANITIZE_ADDRESS__)
#define GAME_HOST_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_HOST_ASAN_HEAP 1
#endif
#endif

#ifdef GAME_HOST_ASAN_HEAP
// The sanitizer runtime's own count (its allocator_interface.h, which not
// every compiler installs).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

namespace {

// Only the module's code reaches the hooks, and only on the host's thread
// (every entry point runs there), so the count takes no lock; its own map
// allocates through the host's allocator, never through a hook.
struct CCount {
    std::unordered_map<const void*, size_t> blocks;
    int64_t bytes = 0;
};

CCount& Count() {
    static CCount* count = new CCount();  // outlives the module's last free at exit
    return *count;
}

void Note(const void* block, size_t size) {
    if (!block) return;
    CCount& c = Count();
    auto [it, added] = c.blocks.emplace(block, size);
    if (!added) {
        c.bytes -= static_cast<int64_t>(it->second);
        it->second = size;
    }
    c.bytes += static_cast<int64_t>(size);
}

void Forget(const void* block) {
    if (!block) return;
    CCount& c = Count();
    const auto it = c.blocks.find(block);
    // Blocks from before the count (the module's static constructors) were
    // never added.
    if (it == c.blocks.end()) return;
    c.bytes -= static_cast<int64_t>(it->second);
    c.blocks.erase(it);
}

using AllocFn = void* (*)(size_t);
using AllocNothrowFn = void* (*)(size_t, const void*);
using FreeFn = void (*)(void*);
using FreeSizedFn = void (*)(void*, size_t);
using FreeNothrowFn = void (*)(void*, const void*);
using CallocFn = void* (*)(size_t, size_t);
using ReallocFn = void* (*)(void*, size_t);

// What the module's slots held: the functions it would have called.
struct CReal {
    AllocFn malloc = nullptr;
    CallocFn calloc = nullptr;
    ReallocFn realloc = nullptr;
    FreeFn free = nullptr;
    AllocFn newScalar = nullptr;
    AllocFn newArray = nullptr;
    AllocNothrowFn newScalarNothrow = nullptr;
    AllocNothrowFn newArrayNothrow = nullptr;
    FreeFn deleteScalar = nullptr;
    FreeFn deleteArray = nullptr;
    FreeSizedFn deleteScalarSized = nullptr;
    FreeSizedFn deleteArraySized = nullptr;
    FreeNothrowFn deleteScalarNothrow = nullptr;
    FreeNothrowFn deleteArrayNothrow = nullptr;
} g_real;

void* HookMalloc(size_t n) {
    void* p = g_real.malloc(n);
    Note(p, n);
    return p;
}
void* HookCalloc(size_t count, size_t n) {
    void* p = g_real.calloc(count, n);
    Note(p, count * n);
    return p;
}
void* HookRealloc(void* block, size_t n) {
    void* p = g_real.realloc(block, n);
    // A failed realloc keeps the old block; realloc(p, 0) may free it.
    if (p || n == 0) Forget(block);
    Note(p, n);
    return p;
}
void HookFree(void* p) {
    Forget(p);
    g_real.free(p);
}
void* HookNewScalar(size_t n) {
    void* p = g_real.newScalar(n);
    Note(p, n);
    return p;
}
void* HookNewArray(size_t n) {
    void* p = g_real.newArray(n);
    Note(p, n);
    return p;
}
void* HookNewScalarNothrow(size_t n, const void* tag) {
    void* p = g_real.newScalarNothrow(n, tag);
    Note(p, n);
    return p;
}
void* HookNewArrayNothrow(size_t n, const void* tag) {
    void* p = g_real.newArrayNothrow(n, tag);
    Note(p, n);
    return p;
}
void HookDeleteScalar(void* p) {
    Forget(p);
    g_real.deleteScalar(p);
}
void HookDeleteArray(void* p) {
    Forget(p);
    g_real.deleteArray(p);
}
void HookDeleteScalarSized(void* p, size_t n) {
    Forget(p);
    g_real.deleteScalarSized(p, n);
}
void HookDeleteArraySized(void* p, size_t n) {
    Forget(p);
    g_real.deleteArraySized(p, n);
}
void HookDeleteScalarNothrow(void* p, const void* tag) {
    Forget(p);
    g_real.deleteScalarNothrow(p, tag);
}
void HookDeleteArrayNothrow(void* p, const void* tag) {
    Forget(p);
    g_real.deleteArrayNothrow(p, tag);
}

struct CHook {
    const char* name;  // the mangled names of the size_t forms for this target
    void* hook;
    void** real;
};

#define GAME_HOST_HOOK(name, fn, slot) {name, reinterpret_cast<void*>(&fn), reinterpret_cast<void**>(&g_real.slot)}
#if SIZE_MAX > 0xFFFFFFFFu
#define GAME_HOST_SZ "m"
#else
#define GAME_HOST_SZ "j"
#endif
const CHook kHooks[] = {
    GAME_HOST_HOOK("malloc", HookMalloc, malloc),
    GAME_HOST_HOOK("calloc", HookCalloc, calloc),
    GAME_HOST_HOOK("realloc", HookRealloc, realloc),
    GAME_HOST_HOOK("free", HookFree, free),
    GAME_HOST_HOOK("_Znw" GAME_HOST_SZ, HookNewScalar, newScalar),
    GAME_HOST_HOOK("_Zna" GAME_HOST_SZ, HookNewArray, newArray),
    GAME_HOST_HOOK("_Znw" GAME_HOST_SZ "RKSt9nothrow_t", HookNewScalarNothrow, newScalarNothrow),
    GAME_HOST_HOOK("_Zna" GAME_HOST_SZ "RKSt9nothrow_t", HookNewArrayNothrow, newArrayNothrow),
    GAME_HOST_HOOK("_ZdlPv", HookDeleteScalar, deleteScalar),
    GAME_HOST_HOOK("_ZdaPv", HookDeleteArray, deleteArray),
    GAME_HOST_HOOK("_ZdlPv" GAME_HOST_SZ, HookDeleteScalarSized, deleteScalarSized),
    GAME_HOST_HOOK("_ZdaPv" GAME_HOST_SZ, HookDeleteArraySized, deleteArraySized),
    GAME_HOST_HOOK("_ZdlPvRKSt9nothrow_t", HookDeleteScalarNothrow, deleteScalarNothrow),
    GAME_HOST_HOOK("_ZdaPvRKSt9nothrow_t", HookDeleteArrayNothrow, deleteArrayNothrow),
};
#undef GAME_HOST_HOOK

// Dynamic-section addresses: most loaders relocate them in place, some leave
// them relative to the load address.
uintptr_t Absolute(const link_map* map, ElfW(Addr) value) {
    return value < map->l_addr ? map->l_addr + value : value;
}

struct CSlot {
    void** slot;
    const CHook* hook;
};

// The module's import slots of the hooked names, from its PLT and data
// relocation tables.
template <typename Rel>
void FindSlots(const link_map* map, uintptr_t table, size_t bytes, const ElfW(Sym)* symbols,
               const char* strings, std::vector<CSlot>& out) {
    const Rel* rel = reinterpret_cast<const Rel*>(table);
    for (size_t i = 0; i < bytes / sizeof(Rel); ++i) {
#if SIZE_MAX > 0xFFFFFFFFu
        const size_t symbol = ELF64_R_SYM(rel[i].r_info);
#else
        const size_t symbol = ELF32_R_SYM(rel[i].r_info);
#endif
        if (symbol == 0) continue;
        const char* name = strings + symbols[symbol].st_name;
        for (const CHook& hook : kHooks)
            if (std::strcmp(name, hook.name) == 0)
                out.push_back({reinterpret_cast<void**>(map->l_addr + rel[i].r_offset), &hook});
    }
}

}  // namespace

size_t HostHeapInUse() {
#ifdef GAME_HOST_ASAN_HEAP
    // glibc's own counters see nothing here: the sanitizer serves every
    // allocation.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

bool CountModuleHeap(const CModuleLink& link, std::string& error) {
    link_map* map = nullptr;
    if (!link.handle || dlinfo(link.handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_ld) {
        error = "the module's link map cannot be read";
        return false;
    }
    uintptr_t symtab = 0, strtab = 0, jmprel = 0, rela = 0, rel = 0;
    size_t pltBytes = 0, relaBytes = 0, relBytes = 0;
    ElfW(Sxword) pltKind = 0;
    for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB: symtab = Absolute(map, d->d_un.d_ptr); break;
        case DT_STRTAB: strtab = Absolute(map, d->d_un.d_ptr); break;
        case DT_JMPREL: jmprel = Absolute(map, d->d_un.d_ptr); break;
        case DT_PLTRELSZ: pltBytes = d->d_un.d_val; break;
        case DT_PLTREL: pltKind = static_cast<ElfW(Sxword)>(d->d_un.d_val); break;
        case DT_RELA: rela = Absolute(map, d->d_un.d_ptr); break;
        case DT_RELASZ: relaBytes = d->d_un.d_val; break;
        case DT_REL: rel = Absolute(map, d->d_un.d_ptr); break;
        case DT_RELSZ: relBytes = d->d_un.d_val; break;
        default: break;
        }
    }
    if (!symtab || !strtab) {
        error = "the module has no dynamic symbol table";
        return false;
    }
    const auto* symbols = reinterpret_cast<const ElfW(Sym)*>(symtab);
    const auto* strings = reinterpret_cast<const char*>(strtab);
    std::vector<CSlot> slots;
    if (jmprel && pltKind == DT_RELA) FindSlots<ElfW(Rela)>(map, jmprel, pltBytes, symbols, strings, slots);
    if (jmprel && pltKind == DT_REL) FindSlots<ElfW(Rel)>(map, jmprel, pltBytes, symbols, strings, slots);
    if (rela) FindSlots<ElfW(Rela)>(map, rela, relaBytes, symbols, strings, slots);
    if (rel) FindSlots<ElfW(Rel)>(map, rel, relBytes, symbols, strings, slots);

    // A slot counts only when it holds what the loader bound the name to, so
    // that nothing but a resolved import is ever rewritten.
    std::vector<CSlot> bound;
    for (const CSlot& s : slots) {
        void* target = dlsym(link.handle, s.hook->name);
        if (target && *s.slot == target) bound.push_back(s);
    }
    // A module without these imports allocates nothing of its own: its
    // count stays 0.

    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (const CSlot& s : bound) {
        *s.hook->real = *s.slot;
        const uintptr_t start = reinterpret_cast<uintptr_t>(s.slot) & ~(page - 1);
        // Import slots sit in pages made read-only after loading; they stay
        // writable from here on, which a desktop test host can afford.
        if (mprotect(reinterpret_cast<void*>(start), page, PROT_READ | PROT_WRITE) != 0) {
            error = "the module's import slots cannot be written";
            return false;
        }
        *s.slot = s.hook->hook;
    }
    return true;
}

int64_t ModuleHeapBytes() { return Count().bytes; }
int64_t ModuleHeapBlocks() { return static_cast<int64_t>(Count().blocks.size()); }
