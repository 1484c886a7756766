// The counting allocators of the benchmark binary. malloc and the rest are defined here, so every
// library of the process calls these instead of the C library's, which they hand on to (its
// __libc_ entry points). Whose code asked is found from the return address: the loaded objects'
// code ranges are read once before main and again on request, into a table looked up without
// allocating or locking. SDL and the benchmark library may run threads, so the counters are
// atomic (relaxed: only the totals matter).
#include "bench/alloc_counter.hpp"

#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

enum Kind : std::uint8_t { GAME, C_LIBRARY, LIBRARY };

constexpr int MAX_OBJECTS = 512;  // files: the binary and its libraries
constexpr int MAX_RANGES = 1024;  // their code segments
constexpr int UNKNOWN = 0;        // the object of code found in none of them

// Without initialisers, so that the tables are zeroed before any code runs: initialised
// dynamically they could be cleared after the constructor below has filled them.
struct Object {
  char name[64];
  Kind kind;
  std::atomic<std::uint64_t> count;
};
Object g_objects[MAX_OBJECTS];
std::atomic<int> g_object_count{1};  // [0] is the unknown one

struct Range {
  std::uintptr_t lo, hi;
  int object;
};
struct RangeTable {
  Range ranges[MAX_RANGES];
  int size;
};
// Two tables, the one being read and the one being rebuilt; a rebuild publishes its table whole.
RangeTable g_tables[2];
std::atomic<RangeTable*> g_table{nullptr};

std::atomic<std::uint64_t> g_by_kind[3];

Kind kind_of(const char* path) {
  const char* base = std::strrchr(path, '/');
  base = base ? base + 1 : path;
  if (!*base) return GAME;  // the main program
  if (std::strncmp(base, "libstdc++", 9) == 0 || std::strncmp(base, "libfmt", 6) == 0 ||
      std::strncmp(base, "libgcc_s", 8) == 0) {
    return GAME;  // the game's C++ calls into these for its own containers and texts
  }
  if (std::strncmp(base, "libc.so", 7) == 0 || std::strncmp(base, "libm.so", 7) == 0 ||
      std::strncmp(base, "ld-linux", 8) == 0) {
    return C_LIBRARY;
  }
  return LIBRARY;
}

int object_named(const char* path) {
  const char* base = std::strrchr(path, '/');
  base = base ? base + 1 : path;
  const char* name = *base ? base : "vc_bench";
  const int n = g_object_count.load(std::memory_order_acquire);
  for (int i = 1; i < n; ++i) {
    if (std::strncmp(g_objects[i].name, name, sizeof g_objects[i].name - 1) == 0) return i;
  }
  if (n >= MAX_OBJECTS) return UNKNOWN;
  std::strncpy(g_objects[n].name, name, sizeof g_objects[n].name - 1);
  g_objects[n].kind = kind_of(path);
  g_object_count.store(n + 1, std::memory_order_release);
  return n;
}

int add_object_ranges(dl_phdr_info* info, std::size_t, void* out) {
  auto* table = static_cast<RangeTable*>(out);
  const int object = object_named(info->dlpi_name ? info->dlpi_name : "");
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X) || table->size >= MAX_RANGES) continue;
    const std::uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
    table->ranges[table->size++] = Range{lo, lo + ph.p_memsz, object};
  }
  return 0;
}

void read_loaded_objects() {
  RangeTable* current = g_table.load(std::memory_order_acquire);
  RangeTable* next = current == &g_tables[0] ? &g_tables[1] : &g_tables[0];
  next->size = 0;
  dl_iterate_phdr(add_object_ranges, next);
  std::sort(next->ranges, next->ranges + next->size,
            [](const Range& a, const Range& b) { return a.lo < b.lo; });
  g_table.store(next, std::memory_order_release);
}

__attribute__((constructor)) void read_objects_at_start() {
  std::strncpy(g_objects[UNKNOWN].name, "unknown", sizeof g_objects[UNKNOWN].name - 1);
  g_objects[UNKNOWN].kind = LIBRARY;
  read_loaded_objects();
}

void note(const void* caller) {
  const auto pc = reinterpret_cast<std::uintptr_t>(caller);
  int object = UNKNOWN;
  if (const RangeTable* t = g_table.load(std::memory_order_acquire)) {
    const Range* end = t->ranges + t->size;
    const Range* r = std::upper_bound(t->ranges, end, pc,
                                      [](std::uintptr_t v, const Range& x) { return v < x.lo; });
    if (r != t->ranges && pc < (r - 1)->hi) object = (r - 1)->object;
  }
  g_objects[object].count.fetch_add(1, std::memory_order_relaxed);
  g_by_kind[g_objects[object].kind].fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

#ifdef VC_ALLOC_COUNTER_NEW_ONLY
#define VC_RAW_MALLOC std::malloc
#define VC_RAW_ALIGNED(align, size) std::aligned_alloc(align, size)
bool alloc_counter::counts_malloc() {
  return false;
}
#else
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}
#define VC_RAW_MALLOC __libc_malloc
#define VC_RAW_ALIGNED(align, size) __libc_memalign(align, size)
bool alloc_counter::counts_malloc() {
  return true;
}

extern "C" {
void* malloc(std::size_t size) noexcept {
  note(__builtin_return_address(0));
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
  note(__builtin_return_address(0));
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) noexcept {
  note(__builtin_return_address(0));
  return __libc_realloc(p, size);
}
void free(void* p) noexcept {
  __libc_free(p);
}
void* aligned_alloc(std::size_t align, std::size_t size) noexcept {
  note(__builtin_return_address(0));
  return __libc_memalign(align, size);
}
void* memalign(std::size_t align, std::size_t size) noexcept {
  note(__builtin_return_address(0));
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) noexcept {
  note(__builtin_return_address(0));
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22;  // EINVAL
  void* p = __libc_memalign(align, size);
  if (!p && size) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void* valloc(std::size_t size) noexcept {
  note(__builtin_return_address(0));
  return __libc_memalign(4096, size);
}
void* pvalloc(std::size_t size) noexcept {
  note(__builtin_return_address(0));
  return __libc_memalign(4096, (size + 4095) / 4096 * 4096);
}
}
#endif

alloc_counter::Counts alloc_counter::counts() {
  return {g_by_kind[GAME].load(std::memory_order_relaxed),
          g_by_kind[C_LIBRARY].load(std::memory_order_relaxed),
          g_by_kind[LIBRARY].load(std::memory_order_relaxed)};
}

void alloc_counter::note_loaded_objects() {
  read_loaded_objects();
}

std::vector<std::pair<std::string, std::uint64_t>> alloc_counter::by_object() {
  std::vector<std::pair<std::string, std::uint64_t>> out;
  const int n = g_object_count.load(std::memory_order_acquire);
  for (int i = 0; i < n; ++i) {
    const std::uint64_t c = g_objects[i].count.load(std::memory_order_relaxed);
    if (c) out.emplace_back(g_objects[i].name, c);
  }
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.second > b.second; });
  return out;
}

// ---- operator new ----------------------------------------------------------------------------
// Counted where it is called from, and handed to the C library's allocator directly, so that it
// is not counted a second time as a malloc.

namespace {

__attribute__((always_inline)) inline void* counted_alloc(std::size_t size, std::size_t align,
                                                          const void* caller) {
  note(caller);
  if (size == 0) size = 1;
  if (align <= alignof(std::max_align_t)) return VC_RAW_MALLOC(size);
  return VC_RAW_ALIGNED(align, (size + align - 1) / align * align);
}

void* or_throw(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

constexpr std::size_t PLAIN = alignof(std::max_align_t);

}  // namespace

#define VC_CALLER __builtin_return_address(0)
void* operator new(std::size_t size) {
  return or_throw(counted_alloc(size, PLAIN, VC_CALLER));
}
void* operator new[](std::size_t size) {
  return or_throw(counted_alloc(size, PLAIN, VC_CALLER));
}
void* operator new(std::size_t size, std::align_val_t a) {
  return or_throw(counted_alloc(size, static_cast<std::size_t>(a), VC_CALLER));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return or_throw(counted_alloc(size, static_cast<std::size_t>(a), VC_CALLER));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return counted_alloc(size, PLAIN, VC_CALLER);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return counted_alloc(size, PLAIN, VC_CALLER);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted_alloc(size, static_cast<std::size_t>(a), VC_CALLER);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted_alloc(size, static_cast<std::size_t>(a), VC_CALLER);
}

void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
