#pragma once

namespace tavrello::platform {

// Hands memory the allocator keeps after large frees back to the system.
// glibc keeps what a request freed in that thread's arena; with a pool of
// request threads each big report would otherwise leave its own peak behind
// (measured: +180 MB resident per month's day book on a 1M-voucher book, on
// every call, until the server held gigabytes).
void releaseFreedMemory();

// Caps the allocator's per-thread arenas. Each arena keeps what its last big
// answer left behind that trimming cannot reach (about 23 MB after a month's
// day book at 1M vouchers); glibc's default of 8 per core let a 2-core
// server settle at 16 of them. Call before any thread starts.
void limitAllocatorArenas();

}  // namespace tavrello::platform
